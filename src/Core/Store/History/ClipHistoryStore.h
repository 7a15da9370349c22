#pragma once

#include "Core/Store/History/HistoryEntry.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class ProjectSidecarStore;
class RecordedCommand;

/// The clip history panel's store: one entry per undo step that changed the clip,
/// oldest first, with its category and the first value it changed, built from the
/// editor's undo stack on a worker. The newest entry is the clip's current state.
/// Milestones are kept in the package's sidecar ("clip-history.json") by entry id,
/// so they come back while the steps are on the stack. Main thread.
class ClipHistoryStore : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "clip-history.json";

    /// Over the package at `packagePath` (empty: milestones last as long as the store).
    explicit ClipHistoryStore(QString packagePath, JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~ClipHistoryStore() override;

    /// The entries of one clip from `steps` (oldest first), with their times from
    /// `timeOf`; pure, for a worker.
    static QList<HistoryEntry> entriesFor(const QList<std::shared_ptr<const RecordedCommand>>& steps,
                                          const QString& clipID, const std::function<QDateTime(const QUuid&)>& timeOf);
    /// Reads the clip's history from the store's undo stack (on a worker); an empty id clears it.
    void load(const EditorStore& store, const QString& clipID);
    bool isLoading() const { return m_loading; }
    const QString& clipID() const { return m_clipID; }

    const QList<HistoryEntry>& entries() const { return m_entries; }
    qint64 currentIndex() const { return m_currentIndex; }
    const std::optional<HistoryCategory>& filterCategory() const { return m_filterCategory; }
    const QString& searchText() const { return m_searchText; }
    bool milestonesOnly() const { return m_milestonesOnly; }
    void setFilterCategory(std::optional<HistoryCategory> category);
    void setSearchText(const QString& text);
    void setMilestonesOnly(bool only);
    /// The entries that pass the category, the search (description, case-insensitive)
    /// and the milestone filter, in stored order.
    QList<HistoryEntry> filteredEntries() const;

    /// Marks the first entry with the id as the current state.
    void jumpTo(const QString& id);
    void toggleMilestone(const QString& id);
    std::optional<HistoryEntry> entry(const QString& id) const;

    /// "<n>s ago" up to 59 s (also for the future), "<n>m ago" up to 59 min, else "<n>h ago".
    static QString timeAgo(const QDateTime& timestamp, const QDateTime& now);
    /// Puts the entry's clip back on the current timeline as the one undo step
    /// "Revert Clip", leaving every other clip as it is. Why it could not, or nothing.
    static std::optional<QString> revert(EditorStore& store, const HistoryEntry& entry);

Q_SIGNALS:
    void changed();

private:
    void persistMilestones();

    QString m_packagePath;
    std::unique_ptr<ProjectSidecarStore> m_sidecar;
    QSet<QString> m_milestones;
    QString m_clipID;
    QList<HistoryEntry> m_entries;
    qint64 m_currentIndex = 0;
    std::optional<HistoryCategory> m_filterCategory;
    QString m_searchText;
    bool m_milestonesOnly = false;
    bool m_loading = false;
    std::unique_ptr<JobSlot<QList<HistoryEntry>>> m_reads;
};

} // namespace oryn
