#include "Core/Models/Publish/PublishingPack.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const PublishingAsset& asset)
{
    return RecordJson::write(asset);
}

JsonStatus fromJson(const Json& j, PublishingAsset& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const PublishingAsset& asset, size_t seed)
{
    return qHashMulti(seed, asset.id, int(asset.platform), asset.title, asset.description, asset.tags, asset.caption,
                      asset.pinnedComment, asset.thumbnailText, asset.ctaSuggestions);
}

Json toJson(const PublishingPack& pack)
{
    Json j = RecordJson::write(pack);
    if (pack.approvedAt)
        j["approvedAt"] = ReferenceDateSeconds::write(*pack.approvedAt);
    return j;
}

JsonStatus fromJson(const Json& j, PublishingPack& out)
{
    PublishingPack pack;
    if (auto status = RecordJson::read(j, pack); !status)
        return status;
    if (const auto it = j.find("approvedAt"); it != j.end() && !it->is_null()) {
        QDateTime at;
        if (auto status = ReferenceDateSeconds::read(*it, at); !status)
            return std::unexpected(status.error().within(QStringLiteral("approvedAt")));
        pack.approvedAt = at;
    }
    out = std::move(pack);
    return {};
}

} // namespace oryn
