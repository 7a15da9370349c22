#pragma once

#include "Core/Models/IsoTimestamp.h"
#include "Core/Models/Media/AssetFavoriteRange.h"
#include "Core/Models/Media/AssetKeywordRange.h"
#include "Core/Models/Media/AssetRangeRating.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

/// The kind of media a pool entry holds.
enum class NLEMediaAssetType { video, audio, image };

template <>
struct EnumTraits<NLEMediaAssetType> {
    static constexpr std::array<EnumCase<NLEMediaAssetType>, 3> cases{{
        {NLEMediaAssetType::video, "video"},
        {NLEMediaAssetType::audio, "audio"},
        {NLEMediaAssetType::image, "image"},
    }};
};

/// One file of the media pool: where it lies, what import learnt of it, its cache
/// keys and proxy, and the organising metadata of the browser. Clips refer to it
/// by `id`.
struct MediaAsset {
    QString id;
    QString filePath;
    QString name;
    NLEMediaAssetType type = NLEMediaAssetType::video;
    qint64 durationFrames = 0;
    double frameRate = 30.0;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<QString> codec;
    std::optional<qint64> audioChannels;
    std::optional<QString> thumbnailCacheKey;
    std::optional<QString> waveformCacheKey;
    std::optional<bool> hasAudio;
    std::optional<QString> proxyFilePath;
    std::optional<bool> useProxy;
    QList<AssetKeywordRange> keywordRanges;
    QList<AssetFavoriteRange> ratingRanges;
    std::optional<QString> assetNotes;
    AssetRangeRating assetRating = AssetRangeRating::unrated;
    QList<QString> assetKeywords;
    /// When the file joined the pool, to the second; none in projects saved
    /// before the pool kept it.
    std::optional<IsoTimestamp> importedAt;
    /// The file's size and content digest as import read them, so a file renamed in
    /// its folder can be found again; absent for assets recorded before.
    std::optional<qint64> fileSize;
    std::optional<QString> contentHash;

    bool operator==(const MediaAsset&) const = default;
};

size_t qHash(const MediaAsset& asset, size_t seed = 0);

Json toJson(const MediaAsset& asset);
/// Strict: the ten non-optional keys are required, and an optional of the wrong
/// type fails the read too.
JsonStatus fromJson(const Json& j, MediaAsset& out);

} // namespace oryn
