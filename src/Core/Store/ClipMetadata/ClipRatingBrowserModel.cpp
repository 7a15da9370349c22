#include "Platform/Foundation/JsonCodec.h"
#include "Core/Store/ClipMetadata/ClipRatingBrowserModel.h"

#include "Core/Models/Timecode.h"
#include "Core/Store/ClipMetadata/ClipMetadataSidecar.h"
#include "Core/Store/EditorStore.h"

#include <algorithm>

namespace oryn {

ClipRatingBrowserModel::ClipRatingBrowserModel(EditorStore& store, const QString& packagePath, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_sidecar(std::make_unique<ClipMetadataSidecar>(packagePath, QString::fromLatin1(kDocumentName)))
{
    if (const std::optional<Json>& document = m_sidecar->loaded()) {
        QMap<QString, ClipFlag> flags;
        if (const JsonStatus read = fromJson(*document, flags); read)
            m_flags = std::move(flags);
        else
            m_sidecar->setAside(read.error().message());
    }
    connect(&m_store, &EditorStore::projectChanged, this, &ClipRatingBrowserModel::changed);
    connect(&m_store, &EditorStore::selectedTimelineIDChanged, this, &ClipRatingBrowserModel::changed);
}

ClipRatingBrowserModel::~ClipRatingBrowserModel() = default;

const QStringList& ClipRatingBrowserModel::problems() const
{
    return m_sidecar->problems();
}

void ClipRatingBrowserModel::setRatingFilter(RatingFilter filter)
{
    if (m_ratingFilter == filter)
        return;
    m_ratingFilter = filter;
    Q_EMIT changed();
}

void ClipRatingBrowserModel::chooseFlagFilter(ClipFlag flag)
{
    m_flagFilter = m_flagFilter == flag ? ClipFlag::none : flag;
    Q_EMIT changed();
}

void ClipRatingBrowserModel::setSearchText(const QString& text)
{
    const QString capped = text.left(kMaxSearchLength);
    if (m_searchText == capped)
        return;
    m_searchText = capped;
    Q_EMIT changed();
}

void ClipRatingBrowserModel::setSortMode(ClipRatingSortMode mode)
{
    if (m_sortMode == mode)
        return;
    m_sortMode = mode;
    Q_EMIT changed();
}

void ClipRatingBrowserModel::toggleSelected(const QString& id)
{
    if (!m_selected.remove(id))
        m_selected.insert(id);
    Q_EMIT changed();
}

QList<MediaAsset> ClipRatingBrowserModel::filteredAssets() const
{
    QList<MediaAsset> shown;
    const QList<MediaAsset> assets = m_store.mediaAssets();
    for (const MediaAsset& asset : assets) {
        if (!m_searchText.isEmpty() && !asset.name.contains(m_searchText, Qt::CaseInsensitive))
            continue;
        switch (m_ratingFilter) {
        case RatingFilter::all: break;
        case RatingFilter::favorites:
        case RatingFilter::fourStar:
            if (asset.assetRating != AssetRangeRating::favorite)
                continue;
            break;
        case RatingFilter::rejected:
            if (asset.assetRating != AssetRangeRating::rejected)
                continue;
            break;
        case RatingFilter::unrated:
            if (asset.assetRating != AssetRangeRating::unrated)
                continue;
            break;
        }
        if (m_flagFilter != ClipFlag::none && flag(asset.id) != m_flagFilter)
            continue;
        shown.append(asset);
    }
    switch (m_sortMode) {
    case ClipRatingSortMode::name:
        std::stable_sort(shown.begin(), shown.end(),
                         [](const MediaAsset& a, const MediaAsset& b) { return a.name < b.name; });
        break;
    case ClipRatingSortMode::rating:
        std::stable_sort(shown.begin(), shown.end(), [](const MediaAsset& a, const MediaAsset& b) {
            return a.assetRating == AssetRangeRating::favorite && b.assetRating != AssetRangeRating::favorite;
        });
        break;
    case ClipRatingSortMode::duration:
        std::stable_sort(shown.begin(), shown.end(),
                         [](const MediaAsset& a, const MediaAsset& b) { return a.durationFrames > b.durationFrames; });
        break;
    case ClipRatingSortMode::dateAdded: break;
    }
    return shown;
}

double ClipRatingBrowserModel::frameRate() const
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    return timeline ? timeline->frameRate : 30.0;
}

QString ClipRatingBrowserModel::durationText(qint64 frames, double rate)
{
    return Timecode::readout(frames, rate, u"m:ss");
}

void ClipRatingBrowserModel::rate(const QList<QString>& ids,
                                  const std::function<AssetRangeRating(AssetRangeRating)>& next)
{
    m_store.commitProjectChange([&](Project& project) {
        for (const QString& id : ids) {
            const auto it = std::find_if(project.mediaAssets.begin(), project.mediaAssets.end(),
                                         [&](const MediaAsset& asset) { return asset.id == id; });
            if (it != project.mediaAssets.end())
                it->assetRating = next(it->assetRating);
        }
    });
}

namespace {
AssetRangeRating fromStars(int stars)
{
    return stars >= 5 ? AssetRangeRating::favorite : AssetRangeRating::unrated;
}
} // namespace

void ClipRatingBrowserModel::rateAsset(const QString& id, int stars)
{
    rate({id}, [stars](AssetRangeRating) { return fromStars(stars); });
}

void ClipRatingBrowserModel::rejectAsset(const QString& id)
{
    rate({id}, [](AssetRangeRating rating) {
        return rating == AssetRangeRating::rejected ? AssetRangeRating::unrated : AssetRangeRating::rejected;
    });
}

void ClipRatingBrowserModel::rateSelected(int stars)
{
    rate(m_selected.values(), [stars](AssetRangeRating) { return fromStars(stars); });
}

void ClipRatingBrowserModel::rejectSelected()
{
    rate(m_selected.values(), [](AssetRangeRating) { return AssetRangeRating::rejected; });
    m_selected.clear();
    Q_EMIT changed();
}

void ClipRatingBrowserModel::flagAsset(const QString& id, ClipFlag flag)
{
    const QList<MediaAsset> assets = m_store.mediaAssets();
    if (std::none_of(assets.begin(), assets.end(), [&](const MediaAsset& a) { return a.id == id; }))
        return;
    if (this->flag(id) == flag)
        return;
    if (flag == ClipFlag::none)
        m_flags.remove(id);
    else
        m_flags.insert(id, flag);
    if (const auto failed = m_sidecar->write(toJson(m_flags)))
        m_status = QStringLiteral("Flags not saved: ") + *failed;
    Q_EMIT changed();
}

} // namespace oryn
