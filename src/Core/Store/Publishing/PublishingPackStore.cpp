#include "Core/Store/Publishing/PublishingPackStore.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcPublishingPacks, "oryn.publishingPacks")

namespace oryn {

PublishingPackStore::PublishingPackStore(UserDefaults& defaults, ApprovalRequester requester,
                                         std::function<QDateTime()> now, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_requester(std::move(requester))
    , m_now(now ? std::move(now) : [] { return QDateTime::currentDateTimeUtc(); })
{
    const auto text = m_defaults.stringValue(QString::fromLatin1(kDefaultsKey));
    if (!text)
        return;
    const auto tree = parseJson(text->toUtf8());
    if (!tree || !tree->is_array()) {
        qCWarning(lcPublishingPacks) << "The stored publishing packs could not be read; they are kept aside.";
        m_defaults.setString(QString::fromLatin1(kDefaultsKey) + QStringLiteral(".unreadable"), *text);
        return;
    }
    for (const Json& entry : *tree) {
        PublishingPack pack;
        if (fromJson(entry, pack))
            m_packs.append(std::move(pack));
        else {
            qCWarning(lcPublishingPacks) << "A stored publishing pack could not be read and is kept as it is.";
            m_unreadable.append(entry);
        }
    }
}

PublishingPackStore::~PublishingPackStore() = default;

std::optional<PublishingPack> PublishingPackStore::pack(const QString& id) const
{
    for (const auto& p : m_packs)
        if (p.id == id)
            return p;
    return std::nullopt;
}

void PublishingPackStore::persist()
{
    Json list = toJson(m_packs);
    for (const Json& kept : std::as_const(m_unreadable))
        list.push_back(kept);
    if (const auto text = encodeJson(list))
        m_defaults.setString(QString::fromLatin1(kDefaultsKey), QString::fromUtf8(*text));
}

QString PublishingPackStore::add(const QString& projectName, const QList<PublishingAsset>& assets)
{
    PublishingPack pack;
    pack.id = newUuidString();
    pack.projectName = projectName;
    pack.assets = assets;
    pack.generatedAt = m_now();
    m_packs.append(pack);
    persist();
    Q_EMIT changed();
    return pack.id;
}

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
    for (PublishingPack& p : m_packs) {
        if (p.id != packID)
            continue;
        if (p.status != PublishingPackStatus::draft || !m_requester)
            return false;
        const QString record = m_requester(p);
        if (record.isEmpty())
            return false;
        p.approvalRecordID = record;
        p.status = PublishingPackStatus::pendingApproval;
        persist();
        Q_EMIT changed();
        return true;
    }
    return false;
}

void PublishingPackStore::decide(const QString& recordID, bool approved)
{
    for (PublishingPack& p : m_packs) {
        if (p.approvalRecordID != recordID || p.status != PublishingPackStatus::pendingApproval)
            continue;
        if (approved) {
            p.status = PublishingPackStatus::approved;
            p.approvedAt = m_now();
        } else {
            p.status = PublishingPackStatus::draft;
            p.approvalRecordID.reset();
        }
        persist();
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
