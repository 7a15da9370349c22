/*
 * Holds one brief per project in memory and writes the whole set back on each change. Loading
 * sorts entries into readable briefs with their save order and unreadable ones kept as raw JSON,
 * and persist() joins both again. save() changes memory first, writes, and undoes the change if
 * the write fails. Listeners and the activity log hear of a save after it has succeeded.
 */
#include "Creator/CreatorBriefStore.h"

#include "Core/Activity/ActivityCenter.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QLoggingCategory>

#include <cmath>
#include <memory>

namespace oryn {

namespace {

Q_LOGGING_CATEGORY(lcCreatorBriefs, "oryn.creator.briefs")

CreatorBriefStore* g_substitute = nullptr;

} // namespace

CreatorBriefStore::CreatorBriefStore(UserDefaults& defaults, QObject* parent)
    : PersistedStore(defaults, PersistedKeys::creatorBriefs(), lcCreatorBriefs(), parent)
{
    loadValue([this](const Json& stored) -> JsonStatus {
        // A value that is no object has no entries to read one by one, so the load as a whole
        // fails here.
        if (!stored.is_object())
            return std::unexpected(jsonTypeMismatch("object", stored));
        QStringList faults;
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const QString projectID = QString::fromStdString(it.key());
            CreatorBrief brief;
            if (auto status = fromJson(it.value(), brief); status) {
                m_briefs.insert(projectID, brief);
                // Removing the key before appending keeps it in the list once, even if it comes up
                // again; the later entry then decides its place.
                m_savedOrder.removeAll(projectID);
                m_savedOrder.append(projectID);
            } else {
                m_unreadable.append({projectID, it.value()});
                faults.append(status.error().within(projectID).message());
            }
        }
        if (!faults.isEmpty())
            qCCritical(lcCreatorBriefs).noquote()
                << QStringLiteral("ORYN/CreatorBriefLab: Failed to decode briefs — %1; kept as stored")
                       .arg(faults.join(QStringLiteral("; ")));
        // Faulty entries do not fail the load: they are kept in m_unreadable and reported together
        // in one log line.
        return {};
    });
}

CreatorBriefStore::~CreatorBriefStore() = default;

CreatorBriefStore& CreatorBriefStore::shared()
{
    // Checked first, so the default store is not created while a substitute is in place.
    if (g_substitute)
        return *g_substitute;
    static const std::unique_ptr<CreatorBriefStore> store = std::make_unique<CreatorBriefStore>(UserDefaults::shared());
    return *store;
}

void CreatorBriefStore::setShared(CreatorBriefStore* store)
{
    g_substitute = store;
}

std::optional<CreatorBrief> CreatorBriefStore::brief(const QString& projectID) const
{
    if (auto it = m_briefs.constFind(projectID); it != m_briefs.cend())
        return *it;
    return std::nullopt;
}

std::optional<QString> CreatorBriefStore::latestProjectID() const
{
    if (m_savedOrder.isEmpty())
        return std::nullopt;
    return m_savedOrder.constLast();
}

bool CreatorBriefStore::persist()
{
    // Unreadable entries go first and briefs follow from oldest to latest save, which puts the
    // latest brief at the end for the next load to find.
    return saveValue([this] {
        std::vector<JsonMember> members;
        for (const auto& [projectID, raw] : std::as_const(m_unreadable))
            if (!m_briefs.contains(projectID))
                members.emplace_back(projectID.toStdString(), raw);
        for (const QString& projectID : std::as_const(m_savedOrder))
            members.emplace_back(projectID.toStdString(), toJson(m_briefs.value(projectID)));
        return jsonObjectFrom(std::move(members));
    });
}

std::expected<void, QString> CreatorBriefStore::save(const CreatorBrief& brief, const QString& projectID)
{
    // JSON has no form for NaN or infinity, so such a length is refused before anything changes.
    if (!std::isfinite(brief.durationSeconds))
        return std::unexpected(QStringLiteral("the length is not a finite number"));
    // Both the old brief and the old order are needed to undo the insert; a project that had no
    // brief is removed again instead.
    const auto previous = this->brief(projectID);
    const QStringList previousOrder = m_savedOrder;
    m_briefs.insert(projectID, brief);
    m_savedOrder.removeAll(projectID);
    m_savedOrder.append(projectID);
    if (!persist()) {
        m_savedOrder = previousOrder;
        if (previous)
            m_briefs.insert(projectID, *previous);
        else
            m_briefs.remove(projectID);
        return std::unexpected(QStringLiteral("the briefs could not be written"));
    }
    // A brief saved over an unreadable entry replaces it for good.
    m_unreadable.removeIf([&](const auto& entry) { return entry.first == projectID; });
    Q_EMIT changed();
    ActivityCenter::shared().log(ActivityEntry::Kind::aiAction, QStringLiteral("Brief saved"), brief.summary());
    return {};
}

void CreatorBriefStore::clear(const QString& projectID)
{
    // An unreadable entry under this key is not touched and is written out again. The signal is
    // sent if a readable brief was there, since briefs() is otherwise unchanged.
    const bool removed = m_briefs.remove(projectID) > 0;
    m_savedOrder.removeAll(projectID);
    persist();
    if (removed)
        Q_EMIT changed();
}

} // namespace oryn
