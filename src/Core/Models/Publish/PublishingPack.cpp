/*
 * Implements the JSON functions of the publishing pack and its assets through RecordJson, and the
 * hash of an asset.
 */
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

// Hashes all nine members that operator== compares, with the platform as its integer value; keep
// the two in step when a member is added.
size_t qHash(const PublishingAsset& asset, size_t seed)
{
    return qHashMulti(seed, asset.id, int(asset.platform), asset.title, asset.description, asset.tags, asset.caption,
                      asset.pinnedComment, asset.thumbnailText, asset.ctaSuggestions);
}

Json toJson(const PublishingPack& pack)
{
    return RecordJson::write(pack);
}

JsonStatus fromJson(const Json& j, PublishingPack& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
