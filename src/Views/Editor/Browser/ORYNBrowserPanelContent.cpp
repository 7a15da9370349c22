// The browser panel's content area: template grid, asset tiles, list rows and
// the empty states, wired to the panel's selection and callbacks.

#include "Core/Models/Media/MediaAsset.h"
#include "Media/ThumbnailCache.h"
#include "Views/Editor/Browser/LazyTileGrid.h"
#include "Views/Editor/Browser/ORYNBrowserListRow.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"
#include "Views/Editor/Browser/ORYNClipThumbnail.h"
#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"

#include <QBoxLayout>
#include <QUrl>

#include <memory>

namespace oryn {

void ORYNBrowserPanel::syncContent()
{
    const BrowserDisplayInputs in = inputs();
    const QString selected = m_bindings.selectedAssetID.get();
    const ORYNBrowserViewMode mode = m_bindings.viewMode.get();
    const bool studio = in.sidebarSection == ORYNSidebarSection::generative && bool(m_callbacks.makeGenerativeStudio);
    if (studio)
        m_contentKind = QStringLiteral("generativeStudio");
    else if (isTemplateSection(in.sidebarSection))
        m_contentKind = QStringLiteral("templates");
    else if (m_assets.isEmpty())
        m_contentKind = QStringLiteral("noMedia");
    else if (m_rows.isEmpty())
        m_contentKind = QStringLiteral("noResults");
    else
        m_contentKind = mode == ORYNBrowserViewMode::list ? QStringLiteral("list") : QStringLiteral("tiles");

    const QString cells = m_contentKind + u':' + QString::number(int(mode));
    if (cells != m_builtCells) {
        m_grid->clearBuilt();
        m_builtCells = cells;
    }
    if (studio && !m_studio) {
        m_studio = m_callbacks.makeGenerativeStudio(this);
        auto* column = static_cast<QBoxLayout*>(layout());
        column->insertWidget(column->indexOf(m_grid), m_studio, 1);
    } else if (!studio && m_studio) {
        m_studio->hide();
        m_studio->deleteLater();
        m_studio = nullptr;
    }
    if (m_studio)
        m_studio->show();
    m_noMedia->setVisible(m_contentKind == QLatin1String("noMedia"));
    m_noResults->setVisible(m_contentKind == QLatin1String("noResults"));
    const bool gridShown = m_contentKind == QLatin1String("templates") || m_contentKind == QLatin1String("list")
        || m_contentKind == QLatin1String("tiles");
    m_grid->setVisible(gridShown);
    if (!gridShown) {
        m_grid->setItems({}, {}, {}, {});
        return;
    }

    if (m_contentKind == QLatin1String("templates")) {
        auto templates = std::make_shared<QList<ORYNBrowserTemplate>>(m_templates);
        QStringList keys;
        for (const auto& t : *templates)
            keys.append(t.dragID());
        const ORYNBrowserTemplateKind kind =
            templates->isEmpty() ? ORYNBrowserTemplateKind::title : templates->first().kind;
        LazyTileGrid::Geometry geometry;
        geometry.columns = 3;
        geometry.columnSpacing = 8;
        geometry.rowSpacing = 8;
        geometry.cellHeight = [kind](int w) { return ORYNTemplateThumbnail::cellHeight(kind, w); };
        auto handlers = [this, templates](int i) {
            const ORYNBrowserTemplate t = templates->at(i);
            return std::pair{std::function<void()>([this, t] { select(t.dragID()); }), std::function<void()>([this, t] {
                                 select(t.dragID());
                                 if (m_callbacks.onAddTemplateToTimeline)
                                     m_callbacks.onAddTemplateToTimeline(t);
                             })};
        };
        m_grid->setItems(
            geometry, keys,
            [templates, selected, handlers, previews = m_titlePreviews](int i, QWidget* parent) -> QWidget* {
                auto [tap, doubleTap] = handlers(i);
                auto* tile = new ORYNTemplateThumbnail(templates->at(i), templates->at(i).dragID() == selected, tap,
                                                       doubleTap, parent);
                tile->setPreviews(previews);
                return tile;
            },
            [templates, selected, handlers](QWidget* w, int i) {
                auto [tap, doubleTap] = handlers(i);
                static_cast<ORYNTemplateThumbnail*>(w)->setState(templates->at(i),
                                                                 templates->at(i).dragID() == selected, tap, doubleTap);
            });
        return;
    }

    // Lookups for the rows, taken once so that building a tile searches nothing.
    QHash<QString, const MediaAsset*> byID;
    for (const MediaAsset& a : m_assets)
        if (!byID.contains(a.id))
            byID.insert(a.id, &a);
    struct Row {
        BrowserDisplayAsset display;
        QString filePath;
    };
    auto rows = std::make_shared<QList<Row>>();
    QStringList keys;
    for (const BrowserDisplayAsset& r : m_rows) {
        const MediaAsset* a = byID.value(r.id);
        rows->append(Row{r, a ? a->filePath : QString()});
        keys.append(r.id);
    }
    const QSet<QString> favorites = in.favoriteIDs;
    const BrowserTimelineUsage usage = m_usage;
    const double thumbHeight = thumbnailHeight();
    QPointer<ThumbnailCache> cache = m_thumbnails;
    const bool rating = bool(m_callbacks.onAssetRatingChange);
    const bool keywords = bool(m_callbacks.onAssetKeywordAdd);

    auto framesOf = [cache](const Row& row) -> std::optional<QList<QImage>> {
        if (!cache)
            return std::nullopt;
        const auto it = cache->cache().constFind(row.display.id);
        if (it != cache->cache().constEnd())
            return *it;
        // Ask for the filmstrip of a tile coming on screen; it shows when ready.
        if (row.display.type == NLEMediaAssetType::video && !row.filePath.isEmpty())
            cache->load(row.display.id, QUrl::fromLocalFile(row.filePath));
        return std::nullopt;
    };
    auto usedCount = [usage](const QString& id) -> qint64 {
        const auto it = usage.usedAssetCounts.constFind(id);
        if (it != usage.usedAssetCounts.constEnd())
            return *it;
        return usage.usedAssetIDs.contains(id) ? 1 : 0;
    };
    auto colorLabel = [usage](const QString& id) -> std::optional<QString> {
        const auto it = usage.assetColorLabels.constFind(id);
        return it == usage.assetColorLabels.constEnd() ? std::nullopt : std::optional<QString>(*it);
    };
    auto report = [usage](const QString& id) -> std::optional<ClipQualityReport> {
        const auto it = usage.assetQualityReports.constFind(id);
        return it == usage.assetQualityReports.constEnd() ? std::nullopt : std::optional<ClipQualityReport>(*it);
    };

    if (m_contentKind == QLatin1String("list")) {
        auto props = [=, this](int i) {
            const BrowserDisplayAsset& r = rows->at(i).display;
            const QString id = r.id;
            ORYNBrowserListRow::Properties p;
            p.dragID = id;
            p.name = r.name;
            p.duration = r.duration;
            p.isSelected = selected == id;
            p.isFavorite = r.rating == AssetRangeRating::favorite || favorites.contains(id);
            const std::optional<QList<QImage>> frames = framesOf(rows->at(i));
            if (frames && !frames->isEmpty())
                p.thumbnailFrame = frames->first();
            p.isAudio = r.type == NLEMediaAssetType::audio;
            p.qualityReport = report(id);
            p.resolution = r.resolution;
            p.codec = r.codec;
            p.assetRating = r.rating;
            p.assetKeywords = r.keywords;
            p.isUsedInTimeline = usage.usedAssetIDs.contains(id);
            p.usedCount = usedCount(id);
            p.colorLabel = colorLabel(id);
            if (rating)
                p.onRatingChange = [this, id](AssetRangeRating value) { m_callbacks.onAssetRatingChange(id, value); };
            if (keywords)
                p.onKeywordAdd = [this, id](const QString& k) { m_callbacks.onAssetKeywordAdd(id, k); };
            p.onTap = [this, id] { select(id); };
            p.onDoubleTap = [this, id] {
                select(id);
                if (m_callbacks.onAddSelectedToTimeline)
                    m_callbacks.onAddSelectedToTimeline();
            };
            return p;
        };
        LazyTileGrid::Geometry geometry;
        geometry.columns = 1;
        geometry.rowSpacing = 0;
        geometry.margins = QMargins(0, 4, 0, 4);
        geometry.cellHeight = [](int) { return ORYNBrowserListRow::kRowHeight; };
        m_grid->setItems(
            geometry, keys,
            [props](int i, QWidget* parent) -> QWidget* { return new ORYNBrowserListRow(props(i), parent); },
            [props](QWidget* w, int i) { static_cast<ORYNBrowserListRow*>(w)->setProperties(props(i)); });
        return;
    }

    const bool grid = mode == ORYNBrowserViewMode::grid;
    const double cellHeight = grid ? std::max(thumbHeight, 64.0) : thumbHeight;
    auto props = [=, this](int i) {
        const BrowserDisplayAsset& r = rows->at(i).display;
        const QString id = r.id;
        ORYNClipThumbnail::Properties p;
        p.dragID = id;
        p.name = r.name;
        p.duration = r.duration;
        p.isSelected = selected == id;
        p.isFavorite = r.rating == AssetRangeRating::favorite || favorites.contains(id);
        p.isAudio = r.type == NLEMediaAssetType::audio;
        p.thumbnailFrames = framesOf(rows->at(i));
        p.qualityReport = report(id);
        p.resolution = r.resolution;
        p.codec = r.codec;
        p.isUsedInTimeline = usage.usedAssetIDs.contains(id);
        p.usedCount = usedCount(id);
        p.cellHeight = cellHeight;
        p.colorLabel = colorLabel(id);
        p.onTap = [this, id] { select(id); };
        p.onDoubleTap = [this, id] {
            select(id);
            if (m_callbacks.onAddSelectedToTimeline)
                m_callbacks.onAddSelectedToTimeline();
        };
        if (rating) {
            const AssetRangeRating current = r.rating;
            p.onToggleFavorite = [this, id, current] {
                m_callbacks.onAssetRatingChange(
                    id, current == AssetRangeRating::favorite ? AssetRangeRating::unrated : AssetRangeRating::favorite);
            };
        }
        p.onRevealInFinder = [this, id] { revealAsset(id); };
        return p;
    };
    LazyTileGrid::Geometry geometry;
    geometry.columns = grid ? 2 : 3;
    geometry.columnSpacing = 4;
    geometry.rowSpacing = 4;
    geometry.cellHeight = [cellHeight](int) { return int(std::ceil(cellHeight)) + ORYNClipThumbnail::kNameLineHeight; };
    Scheduler* scheduler = &m_scheduler;
    m_grid->setItems(
        geometry, keys,
        [props, scheduler](int i, QWidget* parent) -> QWidget* {
            return new ORYNClipThumbnail(props(i), *scheduler, parent);
        },
        [props](QWidget* w, int i) { static_cast<ORYNClipThumbnail*>(w)->setProperties(props(i)); });
}

} // namespace oryn
