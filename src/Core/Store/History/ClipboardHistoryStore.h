#pragma once

#include "Core/Store/History/ClipboardEntry.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
struct Clip;

/// What the user copied from clips in one editor session, newest first: every
/// copy action records its entry here. A copy equal to an earlier unpinned one
/// (same kind, clip and values) moves it to the top; at most 50 unpinned entries
/// stay (the oldest goes), pinned entries stay until unpinned and removed. The
/// panel's filter and search are its own view state. Main thread, in memory.
class ClipboardHistoryStore : public QObject {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxHistory = 50;

    /// The store of an editor store (its child), made on first use.
    static ClipboardHistoryStore& of(EditorStore& store);

    /// An "Attributes" entry: the clip's effects, audio settings and speed.
    static ClipboardEntry attributesOf(const Clip& clip);
    /// A "Color Grade" entry of the grade `effect` copied from `clip`.
    static ClipboardEntry gradeOf(const Clip& clip, const Effect& effect);

    const QList<ClipboardEntry>& entries() const { return m_entries; }
    void record(ClipboardEntry entry);

    const std::optional<ClipboardEntryType>& filterType() const { return m_filterType; }
    const QString& searchText() const { return m_searchText; }
    void setFilterType(std::optional<ClipboardEntryType> type);
    void setSearchText(const QString& text);
    /// Filter, search (title, source clip or summary, case-insensitive), pinned first.
    QList<ClipboardEntry> filteredEntries() const;

    /// Toggles the pin of the first entry with the id.
    void pin(const QString& id);
    /// Removes every entry with the id unless the first of them is pinned.
    void remove(const QString& id);
    /// Removes every unpinned entry.
    void clearAll();

    /// Puts the entry's payload on `targets` as one undo step "Paste <type>"; the
    /// number of clips pasted onto (0: nothing changed).
    static qsizetype paste(EditorStore& store, const ClipboardEntry& entry, const QList<QString>& targets);

Q_SIGNALS:
    void changed();

private:
    explicit ClipboardHistoryStore(QObject* parent);

    QList<ClipboardEntry> m_entries;
    std::optional<ClipboardEntryType> m_filterType;
    QString m_searchText;
};

} // namespace oryn
