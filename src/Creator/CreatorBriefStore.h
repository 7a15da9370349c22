#pragma once

#include "Creator/CreatorBrief.h"
#include "Platform/Foundation/PersistedStore.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>
#include <optional>
#include <utility>

namespace oryn {

class UserDefaults;

/// One creator brief per project key ("dashboard", "plan-room", a project's id),
/// kept across launches as one JSON object under "oryn.creator.briefs.v1".
///
/// Each stored brief is read on its own: one that cannot be read is logged once,
/// left out of briefs() and written back unchanged by every save, so nothing the
/// user saved is lost to another entry's fault. A stored value of more than 4 MB
/// is not parsed; it is copied to "<key>.tooLarge" and the store starts empty.
/// Briefs are written in the order they were saved, so which one was saved last
/// is known across launches.
///
/// Main thread only; changed() follows every change of briefs().
class CreatorBriefStore : public PersistedStore {
    Q_OBJECT

public:
    static constexpr qsizetype kMaxStoredBytes = 4LL * 1024 * 1024;

    explicit CreatorBriefStore(UserDefaults& defaults, QObject* parent = nullptr);
    ~CreatorBriefStore() override;

    /// The process-wide store on UserDefaults::shared(), made on first use, or the
    /// substitute when one is set.
    static CreatorBriefStore& shared();
    /// Substitutes `store` (not owned; it must outlive its use), for tests;
    /// nullptr restores the default one.
    static void setShared(CreatorBriefStore* store);

    const QMap<QString, CreatorBrief>& briefs() const { return m_briefs; }
    std::optional<CreatorBrief> brief(const QString& projectID) const;
    /// Stored entries that could not be read, kept as they are.
    qsizetype unreadableCount() const { return m_unreadable.size(); }
    /// The project whose brief was saved most recently; none while no brief is stored.
    std::optional<QString> latestProjectID() const;

    /// Stores `brief` for the project and adds a "Brief saved" activity entry with
    /// its summary. When it cannot be written (a length that is not a finite
    /// number, a failed write) nothing changes, no entry is added and the reason
    /// is returned.
    std::expected<void, QString> save(const CreatorBrief& brief, const QString& projectID);
    /// Removes the project's brief (if any) and rewrites the stored value.
    void clear(const QString& projectID);

private:
    bool persist();

    QMap<QString, CreatorBrief> m_briefs;
    /// The keys of m_briefs from the oldest save to the latest.
    QStringList m_savedOrder;
    /// Entries that did not read: project key and compact JSON, in stored order.
    QList<std::pair<QString, Json>> m_unreadable;
};

} // namespace oryn
