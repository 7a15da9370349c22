#pragma once

#include "Core/Input/ShortcutEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

class ShortcutBinder;
class ShortcutStore;

/// The keyboard remap panel without its widgets: the search, which command is
/// recording, the warning banner, and what each row shows.
///
/// A row shows the key that runs its command now (ShortcutBinder::liveKey) in this
/// platform's notation, or "—" without one; without a binder it shows the stored
/// key string. A recorded key is stored whether or not it clashes (the banner names
/// the command that had it, compared in canonical form); a recording for a command
/// nothing in this build can run is refused with a message and stores nothing.
///
/// Main thread only; changed() follows every change of its own state and of the
/// store and binder.
class KeyboardRemapModel : public QObject {
    Q_OBJECT
public:
    /// `binder` may be null (the rows then show the stored keys and every command may record).
    KeyboardRemapModel(ShortcutStore& store, ShortcutBinder* binder, QObject* parent = nullptr);

    ShortcutStore& store() const { return m_store; }

    /// The groups of the table in order of first appearance (21 with the built-in table).
    static QStringList categoriesInOrder();
    /// Every row when the search is empty; otherwise the rows whose name, group or
    /// shown key contains the lower-cased search text, in table order.
    QList<ShortcutEntry> filteredEntries() const;
    /// The rows of one group, in table order.
    static QList<ShortcutEntry> entries(const QString& category);

    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    const std::optional<QString>& recordingID() const { return m_recording; }
    const std::optional<QString>& conflictMessage() const { return m_conflict; }

    /// The key a row shows: "—" when its command has none.
    QString shownKey(const QString& id) const;
    /// The key string of the command now (override or table default), for searching.
    bool isCustom(const QString& id) const;
    bool isBindable(const QString& id) const;
    /// The other command that took this row's key by a later assignment (the row is
    /// marked), or empty.
    QString shadowedByName(const QString& id) const;
    /// "Reset to default (key)" for a row's reset button.
    static QString resetToolTip(const ShortcutEntry& entry);
    int overrideCount() const;

    /// The key button: clears the banner and starts recording the command.
    void startRecording(const QString& id);
    void cancelRecording();
    /// A key string arrives from the recorder.
    void record(const QString& key);
    void reset(const QString& id);
    void resetAll();
    void dismissBanner();

Q_SIGNALS:
    void changed();

private:
    ShortcutStore& m_store;
    QPointer<ShortcutBinder> m_binder;
    QString m_searchText;
    std::optional<QString> m_recording;
    std::optional<QString> m_conflict;
};

} // namespace oryn
