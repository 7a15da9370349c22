#pragma once

#include "Core/Models/Timeline.h"
#include "Core/Store/TimelineHistoryEntry.h"

#include <QList>
#include <QMap>
#include <QObject>

namespace oryn {

/// A snapshot-based history model: named entries pointing by key to the
/// timelines before and after each edit, and a position among them. It carries
/// data only; the editor's undo and redo are the editor store's.
class TimelineHistory : public QObject {
    Q_OBJECT

public:
    /// The most entries a history is meant to hold.
    static constexpr qint64 kMaxEntries = 200;

    explicit TimelineHistory(QObject* parent = nullptr);

    const QList<TimelineHistoryEntry>& entries() const { return m_entries; }
    void setEntries(QList<TimelineHistoryEntry> entries);
    /// -1 while there are no entries.
    qint64 currentIndex() const { return m_currentIndex; }
    void setCurrentIndex(qint64 index);

Q_SIGNALS:
    void changed();

private:
    QList<TimelineHistoryEntry> m_entries;
    qint64 m_currentIndex = -1;
    QMap<QString, Timeline> m_snapshots;
};

} // namespace oryn
