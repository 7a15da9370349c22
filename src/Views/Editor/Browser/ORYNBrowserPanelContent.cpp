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

/// What every row and tile of the assets is made from, taken once so that building
/// a tile searches nothing.
struct ORYNBrowserPanel::RowFacts {
    // The display data is a copy, and filePath is the path found for it in m_assets; it stays
    // empty when no asset has the row's id, and framesOf then requests no load.
    struct Row {
        BrowserDisplayAsset display;
        QString filePath;
    };
    QList<Row> rows;
    QString selected;
    QSet<QString> favorites;
    BrowserTimelineUsage usage;
    // A QPointer turns null when the cache is destroyed, so tile callbacks that still hold these
    // facts find no cache instead of a dangling pointer.
    QPointer<ThumbnailCache> cache;
    // These two flags record whether the rating and keyword callbacks were set when the facts were
    // taken; handlers are put on a row or tile only where the matching flag is true.
    bool rating = false;
    bool keywords = false;

    // Returns nullopt while nothing is cached for the row, which differs from a cached but empty
    // list. A miss on a video with a known path also starts a load, so calling this has a side
    // effect and belongs in building or updating a tile, not in a loop over all rows.
    std::optional<QList<QImage>> framesOf(const Row& row) const
    {
        if (!cache)
            return std::nullopt;
        const auto it = cache->cache().constFind(row.display.id);
        if (it != cache->cache().constEnd())
            return *it;
        // Ask for the filmstrip of a tile coming on screen; it shows when ready.
        if (row.display.type == NLEMediaAssetType::video && !row.filePath.isEmpty())
            cache->load(row.display.id, QUrl::fromLocalFile(row.filePath));
        return std::nullopt;
    }
    // A recorded count wins; an id that is merely listed in usedAssetIDs counts as 1. With a count
    // of 3 the result is 3, with no count but a listed id it is 1, with neither it is 0.
    qint64 usedCount(const QString& id) const
    {
        const auto it = usage.usedAssetCounts.constFind(id);
        if (it != usage.usedAssetCounts.constEnd())
            return *it;
        return usage.usedAssetIDs.contains(id) ? 1 : 0;
    }
    // An id without an entry gives nullopt, so the caller can tell "no label" from a label that is
    // present.
    std::optional<QString> colorLabel(const QString& id) const
    {
        const auto it = usage.assetColorLabels.constFind(id);
        return it == usage.assetColorLabels.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    std::optional<ClipQualityReport> report(const QString& id) const
    {
        const auto it = usage.assetQualityReports.constFind(id);
        return it == usage.assetQualityReports.constEnd() ? std::nullopt : std::optional<ClipQualityReport>(*it);
    }
};

// Brings the content area in line with the current inputs: it picks one content kind, shows the
// matching widget and hands the grid fresh items. It can be run repeatedly, since the studio and
// the cells are rebuilt only when their kind changes.
void ORYNBrowserPanel::syncContent()
{
    const BrowserDisplayInputs in = inputs();
    const QString selected = m_bindings.selectedAssetID.get();
    const ORYNBrowserViewMode mode = m_bindings.viewMode.get();
    // The section alone is not enough: without a makeGenerativeStudio callback this stays false
    // and the kind is chosen by the remaining rules.
    const bool studio = in.sidebarSection == ORYNSidebarSection::generative && bool(m_callbacks.makeGenerativeStudio);
    m_contentKind = contentKindFor(in, mode, studio);

    // Kind and mode together identify what the built cells look like. Grid and filmstrip both have
    // the kind "tiles", so the mode number is what tells them apart here.
    const QString cells = m_contentKind + u':' + QString::number(int(mode));
    if (cells != m_builtCells) {
        // The update callbacks given to setItems static_cast the widgets they receive to the class
        // of the current kind. Cells of the former kind therefore have to go before new items are
        // set, or a list row could be treated as a thumbnail.
        m_grid->clearBuilt();
        m_builtCells = cells;
    }
    // This comes before the early returns so that a studio left over from another section is
    // removed whatever is shown next.
    syncStudio(studio);
    m_noMedia->setVisible(m_contentKind == QLatin1String("noMedia"));
    m_noResults->setVisible(m_contentKind == QLatin1String("noResults"));
    const bool gridShown = m_contentKind == QLatin1String("templates") || m_contentKind == QLatin1String("list")
        || m_contentKind == QLatin1String("tiles");
    m_grid->setVisible(gridShown);
    if (!gridShown) {
        // Empty keys and callbacks replace the previous ones, so the hidden grid is not left with
        // callbacks for rows that are no longer current.
        m_grid->setItems({}, {}, {}, {});
        return;
    }
    if (m_contentKind == QLatin1String("templates")) {
        showTemplates(selected);
        return;
    }

    // The pointers refer into m_assets and are used only within this call; m_assets must not
    // change until the loop below is done. Where ids repeat, the first asset is kept.
    QHash<QString, const MediaAsset*> byID;
    for (const MediaAsset& a : m_assets)
        if (!byID.contains(a.id))
            byID.insert(a.id, &a);
    // Shared ownership is needed because the grid's callbacks use the facts after this function
    // has returned.
    auto facts = std::make_shared<RowFacts>();
    QStringList keys;
    for (const BrowserDisplayAsset& r : m_rows) {
        const MediaAsset* a = byID.value(r.id);
        facts->rows.append(RowFacts::Row{r, a ? a->filePath : QString()});
        // Keys and facts->rows grow in step, so index i means the same asset in both; the
        // callbacks rely on that.
        keys.append(r.id);
    }
    facts->selected = selected;
    facts->favorites = in.favoriteIDs;
    facts->usage = m_usage;
    facts->cache = m_thumbnails;
    facts->rating = bool(m_callbacks.onAssetRatingChange);
    facts->keywords = bool(m_callbacks.onAssetKeywordAdd);
    if (m_contentKind == QLatin1String("list"))
        showList(facts, keys);
    else
        showTiles(facts, keys, mode);
}

// The order of the tests decides the result: studio and template sections are settled before media
// is looked at, so they show up even in a project with no assets.
QString ORYNBrowserPanel::contentKindFor(const BrowserDisplayInputs& in, ORYNBrowserViewMode mode, bool studio) const
{
    if (studio)
        return QStringLiteral("generativeStudio");
    if (isTemplateSection(in.sidebarSection))
        return QStringLiteral("templates");
    // Testing the assets before the rows separates "nothing imported" from "everything filtered
    // out", which have different empty states.
    if (m_assets.isEmpty())
        return QStringLiteral("noMedia");
    if (m_rows.isEmpty())
        return QStringLiteral("noResults");
    return mode == ORYNBrowserViewMode::list ? QStringLiteral("list") : QStringLiteral("tiles");
}

// Creates the studio on entering the section, keeps the same widget across further syncs and drops
// it on leaving.
void ORYNBrowserPanel::syncStudio(bool studio)
{
    if (studio && !m_studio) {
        m_studio = m_callbacks.makeGenerativeStudio(this);
        // The cast requires the panel's own layout to be a QBoxLayout. The studio goes in at the
        // grid's index, directly ahead of it, with stretch 1 to fill the space of the hidden grid.
        auto* column = static_cast<QBoxLayout*>(layout());
        column->insertWidget(column->indexOf(m_grid), m_studio, 1);
    } else if (!studio && m_studio) {
        // deleteLater waits for the event loop, so the widget is hidden at once, and the pointer
        // is cleared so that a later sync builds a new studio.
        m_studio->hide();
        m_studio->deleteLater();
        m_studio = nullptr;
    }
    if (m_studio)
        m_studio->show();
}

void ORYNBrowserPanel::showTemplates(const QString& selected)
{
    // The callbacks share this copy, so their indexes stay valid even if m_templates is replaced
    // before the next setItems.
    auto templates = std::make_shared<QList<ORYNBrowserTemplate>>(m_templates);
    QStringList keys;
    for (const auto& t : *templates)
        keys.append(t.dragID());
    // The first template's kind sets the cell height for the whole grid; an empty list falls back
    // to title.
    const ORYNBrowserTemplateKind kind =
        templates->isEmpty() ? ORYNBrowserTemplateKind::title : templates->first().kind;
    LazyTileGrid::Geometry geometry;
    geometry.columns = 3;
    geometry.columnSpacing = 8;
    geometry.rowSpacing = 8;
    geometry.cellHeight = [kind](int w) { return ORYNTemplateThumbnail::cellHeight(kind, w); };
    // Makes the tap and double-tap handlers for one index, for new and updated tiles alike. Each
    // handler holds its own copy of the template and so does not depend on the index later.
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
            static_cast<ORYNTemplateThumbnail*>(w)->setState(templates->at(i), templates->at(i).dragID() == selected,
                                                             tap, doubleTap);
        });
}

void ORYNBrowserPanel::showList(const std::shared_ptr<const RowFacts>& facts, const QStringList& keys)
{
    // One function fills the properties for both new and reused rows, so the two cannot drift
    // apart. It runs per row when the grid asks for it, and framesOf inside it may start a load.
    auto props = [facts, this](int i) {
        const RowFacts& f = *facts;
        const BrowserDisplayAsset& r = f.rows.at(i).display;
        const QString id = r.id;
        ORYNBrowserListRow::Properties p;
        p.dragID = id;
        p.name = r.name;
        p.duration = r.duration;
        p.isSelected = f.selected == id;
        // Either source is enough: the asset's own rating or the set of favourite ids.
        p.isFavorite = r.rating == AssetRangeRating::favorite || f.favorites.contains(id);
        const std::optional<QList<QImage>> frames = f.framesOf(f.rows.at(i));
        if (frames && !frames->isEmpty())
            p.thumbnailFrame = frames->first();
        p.isAudio = r.type == NLEMediaAssetType::audio;
        p.qualityReport = f.report(id);
        p.resolution = r.resolution;
        p.codec = r.codec;
        p.assetRating = r.rating;
        p.assetKeywords = r.keywords;
        p.isUsedInTimeline = f.usage.usedAssetIDs.contains(id);
        p.usedCount = f.usedCount(id);
        p.colorLabel = f.colorLabel(id);
        // The lambda calls the callback without testing it, so this condition is what keeps an
        // empty callback from being invoked.
        if (f.rating)
            p.onRatingChange = [this, id](AssetRangeRating value) { m_callbacks.onAssetRatingChange(id, value); };
        if (f.keywords)
            p.onKeywordAdd = [this, id](const QString& k) { m_callbacks.onAssetKeywordAdd(id, k); };
        p.onTap = [this, id] { select(id); };
        p.onDoubleTap = [this, id] {
            // Selecting has to come first, because onAddSelectedToTimeline takes no id and refers
            // to the selection.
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
}

void ORYNBrowserPanel::showTiles(const std::shared_ptr<const RowFacts>& facts, const QStringList& keys,
                                 ORYNBrowserViewMode mode)
{
    const bool grid = mode == ORYNBrowserViewMode::grid;
    const double thumbHeight = thumbnailHeight();
    // Grid cells are at least 64 high, filmstrip cells follow the slider exactly: a height of 36
    // gives 64 in the grid and 36 in the filmstrip, while 80 gives 80 in both.
    const double cellHeight = grid ? std::max(thumbHeight, 64.0) : thumbHeight;
    auto props = [facts, cellHeight, this](int i) {
        const RowFacts& f = *facts;
        const BrowserDisplayAsset& r = f.rows.at(i).display;
        const QString id = r.id;
        ORYNClipThumbnail::Properties p;
        p.dragID = id;
        p.name = r.name;
        p.duration = r.duration;
        p.isSelected = f.selected == id;
        p.isFavorite = r.rating == AssetRangeRating::favorite || f.favorites.contains(id);
        p.isAudio = r.type == NLEMediaAssetType::audio;
        // The optional is passed on whole, so the thumbnail can tell frames not yet cached from an
        // empty result.
        p.thumbnailFrames = f.framesOf(f.rows.at(i));
        p.qualityReport = f.report(id);
        p.resolution = r.resolution;
        p.codec = r.codec;
        p.isUsedInTimeline = f.usage.usedAssetIDs.contains(id);
        p.usedCount = f.usedCount(id);
        p.cellHeight = cellHeight;
        p.colorLabel = f.colorLabel(id);
        p.onTap = [this, id] { select(id); };
        p.onDoubleTap = [this, id] {
            select(id);
            if (m_callbacks.onAddSelectedToTimeline)
                m_callbacks.onAddSelectedToTimeline();
        };
        if (f.rating) {
            // The rating is captured when the properties are made, so the toggle flips only after
            // the tile has been updated with the new rating. A favorite becomes unrated; any other
            // rating becomes favorite.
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
    // Rounding up keeps a fractional thumbnail height from being cut off: 64.5 takes 65, plus the
    // name line.
    geometry.cellHeight = [cellHeight](int) { return int(std::ceil(cellHeight)) + ORYNClipThumbnail::kNameLineHeight; };
    // The tiles receive a reference to the panel's own scheduler, so the panel must outlive them.
    Scheduler* scheduler = &m_scheduler;
    m_grid->setItems(
        geometry, keys,
        [props, scheduler](int i, QWidget* parent) -> QWidget* {
            return new ORYNClipThumbnail(props(i), *scheduler, parent);
        },
        [props](QWidget* w, int i) { static_cast<ORYNClipThumbnail*>(w)->setProperties(props(i)); });
}

} // namespace oryn
