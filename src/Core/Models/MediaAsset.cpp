/*
 * Hashes media assets and their keyword and rating ranges, and converts them to and from JSON with
 * explicit writer and reader chains. Each key is spelled once in toJson and once in fromJson, so a
 * new or renamed field has to be changed in both. The readers fill a local value, test the
 * reader's status once after all keys, and only then move the value into the caller's object.
 */
#include "Core/Models/MediaAsset.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const AssetKeywordRange& r, size_t seed)
{
    // All five members that equality compares go in, so ranges that differ only in color are
    // likely to hash apart.
    return hashFields(seed, r.id, r.keyword, r.startFrame, r.endFrame, r.color);
}

Json toJson(const AssetKeywordRange& k)
{
    return JsonObjectWriter()
        .put("id", k.id)
        .put("keyword", k.keyword)
        .put("startFrame", k.startFrame)
        .put("endFrame", k.endFrame)
        .put("color", k.color)
        .take();
}

JsonStatus fromJson(const Json& j, AssetKeywordRange& out)
{
    AssetKeywordRange k;
    JsonObjectReader r(j);
    // Every key is required, but the order of startFrame and endFrame is not checked, so a
    // reversed range is accepted as it stands.
    r.required("id", k.id)
        .required("keyword", k.keyword)
        .required("startFrame", k.startFrame)
        .required("endFrame", k.endFrame)
        .required("color", k.color);
    if (!r.ok())
        return r.status();
    out = std::move(k);
    return {};
}

size_t qHash(const AssetFavoriteRange& r, size_t seed)
{
    // The rating counts as part of the identity: the same frames marked favorite and rejected are
    // two different values.
    return hashFields(seed, r.id, r.rating, r.startFrame, r.endFrame);
}

Json toJson(const AssetFavoriteRange& f)
{
    return JsonObjectWriter()
        .put("id", f.id)
        .put("rating", f.rating)
        .put("startFrame", f.startFrame)
        .put("endFrame", f.endFrame)
        .take();
}

JsonStatus fromJson(const Json& j, AssetFavoriteRange& out)
{
    AssetFavoriteRange f;
    JsonObjectReader r(j);
    r.required("id", f.id)
        .required("rating", f.rating)
        .required("startFrame", f.startFrame)
        .required("endFrame", f.endFrame);
    if (!r.ok())
        return r.status();
    out = std::move(f);
    return {};
}

size_t qHash(const MediaAsset& a, size_t seed)
{
    // The result of the first call seeds the second, so that all 23 fields contribute to one hash.
    // Dropping a field here would only cause more collisions; adding something that equality
    // ignores would break lookups of equal assets.
    seed = hashFields(seed, a.id, a.filePath, a.name, a.type, a.durationFrames, a.frameRate, a.width, a.height, a.codec,
                      a.audioChannels);
    return hashFields(seed, a.thumbnailCacheKey, a.waveformCacheKey, a.hasAudio, a.proxyFilePath, a.useProxy,
                      a.keywordRanges, a.ratingRanges, a.assetNotes, a.assetRating, a.assetKeywords, a.importedAt,
                      a.fileSize, a.contentHash);
}

Json toJson(const MediaAsset& a)
{
    // Optional members are handed to the writer as they are, without a test here for whether they
    // are set.
    return JsonObjectWriter()
        .put("id", a.id)
        .put("filePath", a.filePath)
        .put("name", a.name)
        .put("type", a.type)
        .put("durationFrames", a.durationFrames)
        .put("frameRate", a.frameRate)
        .put("width", a.width)
        .put("height", a.height)
        .put("codec", a.codec)
        .put("audioChannels", a.audioChannels)
        .put("thumbnailCacheKey", a.thumbnailCacheKey)
        .put("waveformCacheKey", a.waveformCacheKey)
        .put("hasAudio", a.hasAudio)
        .put("proxyFilePath", a.proxyFilePath)
        .put("useProxy", a.useProxy)
        .put("keywordRanges", a.keywordRanges)
        .put("ratingRanges", a.ratingRanges)
        .put("assetNotes", a.assetNotes)
        .put("assetRating", a.assetRating)
        .put("assetKeywords", a.assetKeywords)
        .put("importedAt", a.importedAt)
        .put("fileSize", a.fileSize)
        .put("contentHash", a.contentHash)
        .take();
}

JsonStatus fromJson(const Json& j, MediaAsset& out)
{
    MediaAsset a;
    JsonObjectReader r(j);
    // The chain runs through all these keys before the status is looked at, so the values in the
    // local asset mean nothing until the check near the end has passed.
    r.required("id", a.id)
        .required("filePath", a.filePath)
        .required("name", a.name)
        .required("type", a.type)
        .required("durationFrames", a.durationFrames)
        .required("frameRate", a.frameRate)
        .optional("width", a.width)
        .optional("height", a.height)
        .optional("codec", a.codec)
        .optional("audioChannels", a.audioChannels)
        .optional("thumbnailCacheKey", a.thumbnailCacheKey)
        .optional("waveformCacheKey", a.waveformCacheKey)
        .optional("hasAudio", a.hasAudio)
        .optional("proxyFilePath", a.proxyFilePath)
        .optional("useProxy", a.useProxy)
        .required("keywordRanges", a.keywordRanges)
        .required("ratingRanges", a.ratingRanges)
        .optional("assetNotes", a.assetNotes)
        .required("assetRating", a.assetRating)
        .required("assetKeywords", a.assetKeywords);
    // Written since the pool keeps them, and only conveniences (finding recent
    // imports, finding a renamed file): a value another program wrote some other
    // way costs that value, not the project.
    IsoTimestamp imported;
    // The optional is set only when tolerant returns true. Otherwise importedAt stays empty and
    // does not take the default timestamp passed as the fallback.
    if (r.tolerant("importedAt", imported, IsoTimestamp{}))
        a.importedAt = imported;
    qint64 size = 0;
    // Two conditions guard the size: the value must have been read and must not be negative. A
    // stored 0 is kept, while -5 leaves fileSize empty without failing the asset.
    if (r.tolerant("fileSize", size, qint64{0}) && size >= 0)
        a.fileSize = size;
    QString hash;
    // Reading into a plain string first keeps an unread hash apart from an empty one: the former
    // leaves contentHash unset.
    if (r.tolerant("contentHash", hash, QString()))
        a.contentHash = hash;
    // Failures of the strict keys above surface here, before out is touched.
    if (!r.ok())
        return r.status();
    out = std::move(a);
    return {};
}

} // namespace oryn
