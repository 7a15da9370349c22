#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipMetadata/ClipFlag.h"
#include "Core/Store/ClipMetadata/ClipRatingSortMode.h"
#include "Core/Store/ClipMetadata/RatingFilter.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace oryn {

class ClipMetadataSidecar;
class EditorStore;

/// The clip rating browser's model over the editor's store: the project's media
/// assets searched, filtered by rating and flag, sorted, with a selection for
/// batch actions.
///
/// Ratings are the assets' `assetRating`, written with commitProjectChange (a
/// batch is one change), so they are saved with the project. Five stars make a
/// favourite, fewer (or "Clear Rating") unrated; rejecting is its own action. Flags
/// are kept per asset id in the project's sidecar "clip-flags.json". Main thread.
class ClipRatingBrowserModel : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDocumentName = "clip-flags.json";
    static constexpr qsizetype kMaxSearchLength = 1000;

    /// `packagePath`: the project's package (empty: flags live as long as the model).
    ClipRatingBrowserModel(EditorStore& store, const QString& packagePath, QObject* parent = nullptr);
    ~ClipRatingBrowserModel() override;

    EditorStore& store() const { return m_store; }
    RatingFilter ratingFilter() const { return m_ratingFilter; }
    void setRatingFilter(RatingFilter filter);
    ClipFlag flagFilter() const { return m_flagFilter; }
    /// Choosing the current flag again goes back to every flag.
    void chooseFlagFilter(ClipFlag flag);
    const QString& searchText() const { return m_searchText; }
    void setSearchText(const QString& text);
    ClipRatingSortMode sortMode() const { return m_sortMode; }
    void setSortMode(ClipRatingSortMode mode);
    const QSet<QString>& selectedIDs() const { return m_selected; }
    void toggleSelected(const QString& id);

    /// The assets shown: search, rating filter, flag filter, then a stable sort.
    QList<MediaAsset> filteredAssets() const;
    ClipFlag flag(const QString& assetID) const { return m_flags.value(assetID, ClipFlag::none); }
    /// The current timeline's rate (30 without one), for durations.
    double frameRate() const;
    /// "m:ss" of `frames` at `rate` (a rate below 1 counts as 1).
    static QString durationText(qint64 frames, double rate);

    void rateAsset(const QString& id, int stars);
    void rejectAsset(const QString& id);
    void flagAsset(const QString& id, ClipFlag flag);
    /// "Rate n" on every selected asset, as one change; the selection stays.
    void rateSelected(int stars);
    /// Rejects every selected asset as one change and empties the selection.
    void rejectSelected();

    const QStringList& problems() const;
    const QString& status() const { return m_status; }

Q_SIGNALS:
    void changed();

private:
    void rate(const QList<QString>& ids, const std::function<AssetRangeRating(AssetRangeRating)>& next);

    EditorStore& m_store;
    std::unique_ptr<ClipMetadataSidecar> m_sidecar;
    QMap<QString, ClipFlag> m_flags;
    RatingFilter m_ratingFilter = RatingFilter::all;
    ClipFlag m_flagFilter = ClipFlag::none;
    QString m_searchText;
    ClipRatingSortMode m_sortMode = ClipRatingSortMode::name;
    QSet<QString> m_selected;
    QString m_status;
};

} // namespace oryn
