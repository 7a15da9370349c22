/*
 * Hashes media assets and their keyword and rating ranges, and converts them to and from JSON
 * through one field table per type. Each toJson and fromJson hands its value to RecordJson, which
 * works from the matching recordFields. The asset reader alone adds a step of its own, a check of
 * the file size after the generic read.
 */
#include "Core/Models/Media/MediaAsset.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// Covers the same members as the defaulted equality of the struct, which keeps equal ranges on
// equal hashes.
size_t qHash(const AssetKeywordRange& r, size_t seed)
{
    return hashFields(seed, r.id, r.keyword, r.startFrame, r.endFrame, r.color);
}

// The return type is deduced from the body, so this definition has to stand ahead of the code that
// uses it. The strings are the keys in stored JSON: changing one stops existing data from being
// read, while a member can be renamed freely.
constexpr auto recordFields(std::type_identity<AssetKeywordRange>)
{
    using A = AssetKeywordRange;
    return std::tuple{field("id", &A::id), field("keyword", &A::keyword), field("startFrame", &A::startFrame),
                      field("endFrame", &A::endFrame), field("color", &A::color)};
}

Json toJson(const AssetKeywordRange& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AssetKeywordRange& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const AssetFavoriteRange& r, size_t seed)
{
    return hashFields(seed, r.id, r.rating, r.startFrame, r.endFrame);
}

constexpr auto recordFields(std::type_identity<AssetFavoriteRange>)
{
    using A = AssetFavoriteRange;
    return std::tuple{field("id", &A::id), field("rating", &A::rating), field("startFrame", &A::startFrame),
                      field("endFrame", &A::endFrame)};
}

Json toJson(const AssetFavoriteRange& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, AssetFavoriteRange& out)
{
    return RecordJson::read(j, out);
}

size_t qHash(const MediaAsset& a, size_t seed)
{
    // The first ten fields produce the seed for the remaining thirteen, so the two calls act as
    // one chain and their order affects the result. Editing any of these fields may change the
    // hash, so an asset used as a key in a hashed container must not be altered in place.
    seed = hashFields(seed, a.id, a.filePath, a.name, a.type, a.durationFrames, a.frameRate, a.width, a.height, a.codec,
                      a.audioChannels);
    return hashFields(seed, a.thumbnailCacheKey, a.waveformCacheKey, a.hasAudio, a.proxyFilePath, a.useProxy,
                      a.keywordRanges, a.ratingRanges, a.assetNotes, a.assetRating, a.assetKeywords, a.importedAt,
                      a.fileSize, a.contentHash);
}

constexpr auto recordFields(std::type_identity<MediaAsset>)
{
    using M = MediaAsset;
    // Entries made with field are read strictly. The last three use fieldTolerant, so that a badly
    // formed value there does not fail the asset.
    return std::tuple{field("id", &M::id),
                      field("filePath", &M::filePath),
                      field("name", &M::name),
                      field("type", &M::type),
                      field("durationFrames", &M::durationFrames),
                      field("frameRate", &M::frameRate),
                      field("width", &M::width),
                      field("height", &M::height),
                      field("codec", &M::codec),
                      field("audioChannels", &M::audioChannels),
                      field("thumbnailCacheKey", &M::thumbnailCacheKey),
                      field("waveformCacheKey", &M::waveformCacheKey),
                      field("hasAudio", &M::hasAudio),
                      field("proxyFilePath", &M::proxyFilePath),
                      field("useProxy", &M::useProxy),
                      field("keywordRanges", &M::keywordRanges),
                      field("ratingRanges", &M::ratingRanges),
                      field("assetNotes", &M::assetNotes),
                      field("assetRating", &M::assetRating),
                      field("assetKeywords", &M::assetKeywords),
                      fieldTolerant("importedAt", &M::importedAt),
                      fieldTolerant("fileSize", &M::fileSize),
                      fieldTolerant("contentHash", &M::contentHash)};
}

Json toJson(const MediaAsset& value)
{
    return RecordJson::write(value);
}

// The import date, size and content hash are written since the pool keeps them,
// and are only conveniences (finding recent imports, finding a renamed file): a
// value another program wrote some other way costs that value, not the project.
JsonStatus fromJson(const Json& j, MediaAsset& out)
{
    // Read into a local so that the size can be corrected before the caller sees the asset, and so
    // that a failure leaves out unchanged.
    MediaAsset a;
    if (auto status = RecordJson::read(j, a); !status)
        return status;
    // A negative size is a valid number to the generic read but impossible for a file: -1 becomes
    // no size at all, while 0 stays as an empty file's size.
    if (a.fileSize && *a.fileSize < 0)
        a.fileSize.reset();
    out = std::move(a);
    return {};
}

} // namespace oryn
