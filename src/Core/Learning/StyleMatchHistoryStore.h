#pragma once

#include "Core/Learning/StyleMatchSnapshot.h"
#include "Platform/Foundation/PersistedList.h"

#include <QList>
#include <QObject>

namespace oryn {

class UserDefaults;

/// A short history of style-match measurements, about one per day and module, for
/// the trend views. Kept whole under PersistedKeys::styleMatchHistory(), oldest
/// first, at most `kMaxSnapshots` long once full.
///
/// A stored entry that does not read is skipped and the others are kept, so one
/// damaged entry never costs the user the rest of the history; the skipped entries
/// are written back, oldest first and outside the cap, with every save.
///
/// Main thread only.
class StyleMatchHistoryStore : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype kMaxSnapshots = 30;

    /// Reads the stored history from `defaults` (the shared defaults when null; not owned).
    explicit StyleMatchHistoryStore(UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    static StyleMatchHistoryStore& shared();

    const QList<StyleMatchSnapshot>& snapshots() const { return m_snapshots.items(); }

    /// Adds the snapshot unless the last one has the same day and module, drops the
    /// oldest when the list grew past the cap, and saves.
    void record(const StyleMatchSnapshot& snapshot);

Q_SIGNALS:
    void snapshotsChanged();

private:
    PersistedList<StyleMatchSnapshot> m_snapshots;
};

} // namespace oryn
