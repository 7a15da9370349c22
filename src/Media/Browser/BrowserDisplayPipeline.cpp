#include "Media/Browser/BrowserDisplayPipeline.h"

#include "Core/Models/Timecode.h"
#include "Media/Browser/BrowserChoices.h"
#include "Media/Browser/BrowserTemplateCatalog.h"
#include "Media/ORYNAssetMetadata.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace oryn {

namespace {

/// A UTF-16 unit mapped so that comparing mapped units orders by code point:
/// surrogates (which encode code points above U+FFFF) move above U+E000–U+FFFF.
inline char16_t codePointOrder(char16_t c)
{
    if (c >= 0xD800)
        return c >= 0xE000 ? char16_t(c - 0x800) : char16_t(c + 0x2000);
    return c;
}

double seconds(const MediaAsset& a)
{
    return double(a.durationFrames) / std::max(a.frameRate, 1.0);
}

/// NFC of a name; names without combining-range characters are already NFC, so
/// the common case costs one scan instead of a normalisation.
QString normalizedName(const QString& name)
{
    for (QChar c : name)
        if (c.unicode() >= 0x300)
            return name.normalized(QString::NormalizationForm_C);
    return name;
}

int ratingRank(AssetRangeRating r)
{
    switch (r) {
    case AssetRangeRating::favorite: return 0;
    case AssetRangeRating::unrated: return 1;
    case AssetRangeRating::rejected: return 2;
    }
    return 1;
}

} // namespace

QString BrowserDisplayPipeline::searchText(const BrowserDisplayInputs& in)
{
    return in.filterText.isEmpty() ? in.sidebarFilter : in.filterText;
}

bool BrowserDisplayPipeline::matchesSearch(const QString& text, const QString& search)
{
    return text.contains(search, Qt::CaseInsensitive);
}

QString BrowserDisplayPipeline::durationLabel(qint64 durationFrames, double frameRate)
{
    return Timecode::readout(durationFrames, frameRate, u"m:ss");
}

int BrowserDisplayPipeline::ordinalCompare(const QString& a, const QString& b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* pa = reinterpret_cast<const char16_t*>(a.constData());
    const char16_t* pb = reinterpret_cast<const char16_t*>(b.constData());
    for (qsizetype i = 0; i < n; ++i) {
        if (pa[i] != pb[i])
            return codePointOrder(pa[i]) < codePointOrder(pb[i]) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

double BrowserDisplayPipeline::qualityScore(const ClipQualityReport& report)
{
    return report.score();
}

QColor BrowserDisplayPipeline::qualityColor(double score)
{
    if (score >= 0.75)
        return QColor::fromRgbF(0.15f, 0.72f, 0.38f);
    if (score >= 0.45)
        return QColor::fromRgbF(0.9f, 0.62f, 0.1f);
    return QColor::fromRgbF(0.82f, 0.22f, 0.22f);
}

int BrowserDisplayPipeline::qualityPercent(double score)
{
    const double p = score * 100.0;
    if (!std::isfinite(p))
        return 0;
    return int(std::clamp(std::trunc(p), -1.0e9, 1.0e9));
}

std::optional<NLEMediaAssetType> BrowserDisplayPipeline::typeFilter(const BrowserDisplayInputs& in)
{
    if (in.typeFilterRaw.isEmpty())
        return std::nullopt;
    return enumFromRaw<NLEMediaAssetType>(QStringView(in.typeFilterRaw));
}

bool BrowserDisplayPipeline::passesSmartCollection(const BrowserDisplayInputs& in, const MediaAsset& asset)
{
    const SmartCollectionFilter filter =
        enumFromRaw<SmartCollectionFilter>(QStringView(in.smartCollectionRaw)).value_or(SmartCollectionFilter::all);
    const bool rejected = asset.assetRating == AssetRangeRating::rejected;
    switch (filter) {
    case SmartCollectionFilter::all: return !rejected;
    case SmartCollectionFilter::favorites:
        return in.favoriteIDs.contains(asset.id) || asset.assetRating == AssetRangeRating::favorite;
    case SmartCollectionFilter::highQuality: {
        const auto it = in.clipQualityReports.constFind(asset.id);
        return it != in.clipQualityReports.constEnd() && qualityScore(*it) >= 0.7;
    }
    case SmartCollectionFilter::unrated:
        return !in.clipQualityReports.contains(asset.id) && asset.assetRating == AssetRangeRating::unrated;
    case SmartCollectionFilter::rejected: return rejected;
    case SmartCollectionFilter::video: return asset.type == NLEMediaAssetType::video && !rejected;
    case SmartCollectionFilter::audio: return asset.type == NLEMediaAssetType::audio && !rejected;
    }
    return !rejected;
}

QList<BrowserDisplayAsset> BrowserDisplayPipeline::displayAssets(const BrowserDisplayInputs& in)
{
    const QString search = searchText(in);
    const QString loweredSearch = search.toLower();
    const std::optional<NLEMediaAssetType> type = typeFilter(in);

    std::vector<const MediaAsset*> kept;
    kept.reserve(size_t(in.mediaAssets.size()));
    for (const MediaAsset& a : in.mediaAssets) {
        if (!search.isEmpty() && !matchesSearch(a.name, search)
            && std::none_of(a.assetKeywords.cbegin(), a.assetKeywords.cend(),
                            [&](const QString& k) { return matchesSearch(k, loweredSearch); }))
            continue;
        if (type && a.type != *type)
            continue;
        if (!passesSmartCollection(in, a))
            continue;
        if (in.keywordFilter && !a.assetKeywords.contains(*in.keywordFilter))
            continue;
        kept.push_back(&a);
    }

    const BrowserSortKey key = enumFromRaw<BrowserSortKey>(QStringView(in.sortKeyRaw)).value_or(BrowserSortKey::name);
    const bool asc = in.sortAscending;
    auto sortBy = [&](auto keyOf, auto less) {
        using K = decltype(keyOf(*kept.front()));
        std::vector<std::pair<K, const MediaAsset*>> keyed;
        keyed.reserve(kept.size());
        for (const MediaAsset* a : kept)
            keyed.emplace_back(keyOf(*a), a);
        std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& l, const auto& r) {
            return asc ? less(l.first, r.first) : less(r.first, l.first);
        });
        for (size_t i = 0; i < keyed.size(); ++i)
            kept[i] = keyed[i].second;
    };
    if (!kept.empty()) {
        switch (key) {
        case BrowserSortKey::name:
            sortBy([](const MediaAsset& a) { return normalizedName(a.name); },
                   [](const QString& l, const QString& r) { return ordinalCompare(l, r) < 0; });
            break;
        case BrowserSortKey::duration:
            sortBy([](const MediaAsset& a) { return seconds(a); }, [](double l, double r) { return l < r; });
            break;
        case BrowserSortKey::type:
            sortBy([](const MediaAsset& a) { return rawValue(a.type); },
                   [](const QString& l, const QString& r) { return ordinalCompare(l, r) < 0; });
            break;
        case BrowserSortKey::rating:
            sortBy([](const MediaAsset& a) { return ratingRank(a.assetRating); }, [](int l, int r) { return l < r; });
            break;
        case BrowserSortKey::date: break;
        }
    }

    QList<BrowserDisplayAsset> rows;
    rows.reserve(qsizetype(kept.size()));
    for (const MediaAsset* a : kept) {
        rows.append(BrowserDisplayAsset{a->id, a->name, durationLabel(a->durationFrames, a->frameRate), a->type,
                                        ORYNAssetMetadata::resolutionLabel(a->width, a->height),
                                        ORYNAssetMetadata::normalizeCodec(a->codec), a->assetRating, a->assetKeywords});
    }
    return rows;
}

QStringList BrowserDisplayPipeline::allKeywords(const QList<MediaAsset>& assets)
{
    QSet<QString> seen;
    QStringList out;
    for (const MediaAsset& a : assets)
        for (const QString& k : a.assetKeywords)
            if (!seen.contains(k)) {
                seen.insert(k);
                out.append(k);
            }
    std::stable_sort(out.begin(), out.end(), [](const QString& l, const QString& r) {
        return ordinalCompare(normalizedName(l), normalizedName(r)) < 0;
    });
    return out;
}

QList<ORYNBrowserTemplate> BrowserDisplayPipeline::displayTemplates(const BrowserDisplayInputs& in)
{
    ORYNBrowserTemplateKind kind = ORYNBrowserTemplateKind::title;
    QStringList names;
    switch (in.sidebarSection) {
    case ORYNSidebarSection::audio:
        kind = ORYNBrowserTemplateKind::soundEffect;
        names = BrowserTemplateCatalog::soundEffects() + BrowserTemplateCatalog::musicBeds();
        break;
    case ORYNSidebarSection::transitions:
        kind = ORYNBrowserTemplateKind::generator;
        names = BrowserTemplateCatalog::transitions();
        break;
    case ORYNSidebarSection::generators:
        kind = ORYNBrowserTemplateKind::generator;
        names = BrowserTemplateCatalog::generators();
        break;
    case ORYNSidebarSection::plugins:
        kind = ORYNBrowserTemplateKind::generator;
        names = BrowserTemplateCatalog::plugins();
        break;
    case ORYNSidebarSection::generative:
        kind = ORYNBrowserTemplateKind::generator;
        names = BrowserTemplateCatalog::generative();
        break;
    default: names = BrowserTemplateCatalog::titles(); break;
    }
    const QString search = searchText(in);
    QList<ORYNBrowserTemplate> out;
    for (const QString& n : names)
        if (search.isEmpty() || matchesSearch(n, search))
            out.append(ORYNBrowserTemplate::templateOf(kind, n));
    return out;
}

} // namespace oryn
