/*
 * Each change to the packs goes through m_packs first and is followed by changed(), so a listener
 * reads the new list. The approval register is reached only through m_requester, which gives a
 * record id; decide() later finds the pack by that id. The two status changes work on a copy of
 * the list and hand it back whole, so a refused call leaves the stored packs as they were.
 */
#include "Core/Store/Publishing/PublishingPackStore.h"

#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPublishingPacks, "oryn.publishingPacks")

namespace oryn {

// An empty `now` falls back to the current UTC time. An empty `requester` is accepted too, but
// then requestApproval() returns false for every pack.
PublishingPackStore::PublishingPackStore(UserDefaults& defaults, ApprovalRequester requester,
                                         std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_packs(defaults, PersistedKeys::publishingPacks(), lcPublishingPacks())
    , m_requester(std::move(requester))
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{
}

PublishingPackStore::~PublishingPackStore() = default;

std::optional<PublishingPack> PublishingPackStore::pack(const QString& id) const
{
    for (const auto& p : m_packs.items())
        if (p.id == id)
            return p;
    return std::nullopt;
}

QString PublishingPackStore::add(const QString& projectName, const QList<PublishingAsset>& assets)
{
    PublishingPack pack;
    pack.id = newUuidString();
    pack.projectName = projectName;
    pack.assets = assets;
    pack.generatedAt = m_now();
    m_packs.append(pack);
    Q_EMIT changed();
    return pack.id;
}

// The mapping can't be reversed: instagram and reels both give PublishPlatform::instagram. With no
// default label, a compiler that warns about switches can point out a new SocialPlatform value
// missing here.
std::optional<PublishPlatform> PublishingPackStore::packPlatform(SocialPlatform platform)
{
    switch (platform) {
    case SocialPlatform::youtube: return PublishPlatform::youtube;
    case SocialPlatform::youtubeShorts: return PublishPlatform::youtubeShort;
    case SocialPlatform::tiktok: return PublishPlatform::tiktok;
    case SocialPlatform::instagram:
    case SocialPlatform::reels: return PublishPlatform::instagram;
    case SocialPlatform::twitter: return PublishPlatform::xTwitter;
    case SocialPlatform::linkedin: return PublishPlatform::linkedin;
    case SocialPlatform::vimeo:
    case SocialPlatform::facebook:
    case SocialPlatform::custom: return std::nullopt;
    }
    return std::nullopt;
}

// A platform without a counterpart, such as vimeo, still gets a pack, with an empty asset list,
// and its id is returned. Only the title is trimmed; description and tags go in as given.
QString PublishingPackStore::addForTarget(const QString& projectName, const QueuePublishTarget& target)
{
    QList<PublishingAsset> assets;
    if (const auto platform = packPlatform(target.platform)) {
        PublishingAsset asset;
        asset.id = newUuidString();
        asset.platform = *platform;
        asset.title = target.title.trimmed();
        asset.description = target.description;
        asset.tags = target.tags;
        assets.append(asset);
    }
    return add(projectName, assets);
}

bool PublishingPackStore::requestApproval(const QString& packID)
{
    QList<PublishingPack> next = m_packs.items();
    for (PublishingPack& p : next) {
        if (p.id != packID)
            continue;
        if (p.status != PublishingPackStatus::draft || !m_requester)
            return false;
        // The requester sees the pack while it is still a draft, and an empty id from it leaves
        // everything unchanged. It must not change this store while it runs, because the copy
        // taken before the call is what set() receives.
        const QString record = m_requester(p);
        if (record.isEmpty())
            return false;
        p.approvalRecordID = record;
        p.status = PublishingPackStatus::pendingApproval;
        m_packs.set(std::move(next));
        Q_EMIT changed();
        return true;
    }
    return false;
}

// Only a pending pack matches, so a repeated decision on one record does nothing and emits
// nothing. Rejection also clears the record id, which unties the pack from the old request before
// a new one is filed.
void PublishingPackStore::decide(const QString& recordID, bool approved)
{
    QList<PublishingPack> next = m_packs.items();
    for (PublishingPack& p : next) {
        if (p.approvalRecordID != recordID || p.status != PublishingPackStatus::pendingApproval)
            continue;
        if (approved) {
            p.status = PublishingPackStatus::approved;
            p.approvedAt = m_now();
        } else {
            p.status = PublishingPackStatus::draft;
            p.approvalRecordID.reset();
        }
        m_packs.set(std::move(next));
        Q_EMIT changed();
        return;
    }
}

bool PublishingPackStore::isCleared(const QString& packID) const
{
    const auto p = pack(packID);
    return p && p->status == PublishingPackStatus::approved;
}

} // namespace oryn
