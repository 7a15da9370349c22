/*
 * Builds the browser's controls once in the constructor, then keeps them current through sync(),
 * which turns the store, the bindings and the stored settings into derived lists and hands those
 * to the header, filter block, content and footer in turn. The setters change a view-local field,
 * a stored setting or the window's selection and then only request a sync, so the derived lists
 * stay as they were until it runs; flush() closes that gap. The window owns the selection, which
 * may name an item the filters hide, so the footer and Add go by shownSelection() instead of the
 * raw id.
 */
#include "Views/Editor/Browser/ORYNBrowserPanel.h"

#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/BrowserChoices.h"
#include "Media/Browser/BrowserDisplayPipeline.h"
#include "Media/Browser/RevealTarget.h"
#include "Media/Browser/TitleTemplatePreviews.h"
#include "Media/ThumbnailCache.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/FileManagerReveal.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Browser/BrowserTransportLegend.h"
#include "Views/Editor/Browser/LazyTileGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

using namespace PanelKit;

// The sync functions use the controls without null checks, so every control has to exist before
// the sync() at the end. m_sync is created after them, and refresh() dereferences it, so nothing
// earlier in this body may call refresh().
ORYNBrowserPanel::ORYNBrowserPanel(EditorStore& store, ThumbnailCache& thumbnails, BrowserPanelBindings bindings,
                                   BrowserPanelCallbacks callbacks, UserDefaults* defaults, Scheduler* scheduler,
                                   QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_thumbnails(&thumbnails)
    , m_bindings(std::move(bindings))
    , m_callbacks(std::move(callbacks))
    , m_defaults(defaults ? *defaults : UserDefaults::shared())
    , m_scheduler(scheduler ? *scheduler : Scheduler::shared())
    , m_titlePreviews(new TitleTemplatePreviews(JobRegistry::media(), this))
{
    // Filled in here so that revealAsset() can call it without a check.
    if (!m_callbacks.revealFile)
        m_callbacks.revealFile = [](const QUrl& url) { FileManagerReveal::reveal(url); };
    // A plain child widget does not paint its palette's Window colour unless this is on.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ZODColor::bg());
    setPalette(pal);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = bar(this, QMargins(8, 4, 8, 4), 8, nullptr, ZODColor::bgPanel());
    // The cast is unchecked: it relies on bar() giving its widget a QHBoxLayout.
    buildHeader(static_cast<QHBoxLayout*>(header->layout()));
    column->addWidget(header);

    // The pill row and the chip strip share this parent, so hiding it takes both out of the
    // column.
    m_filterBlock = new QWidget(this);
    auto* block = new QVBoxLayout(m_filterBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(0);
    auto* filterRow = bar(m_filterBlock, QMargins(8, 4, 8, 4), 4, nullptr, ZODColor::bgPanel());
    buildFilterRow(static_cast<QHBoxLayout*>(filterRow->layout()));
    block->addWidget(filterRow);
    m_chipStrip = new QScrollArea(m_filterBlock);
    m_chipStrip->setFrameShape(QFrame::NoFrame);
    m_chipStrip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipStrip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipStrip->setWidgetResizable(true);
    m_chipStrip->setFixedHeight(24);
    PanelKit::styleScrollAreaAndPage(m_chipStrip, {.fill = PanelKit::SheetColour::hex(ZODColor::bgPanel())});
    block->addWidget(m_chipStrip);
    column->addWidget(m_filterBlock);

    column->addWidget(divider(ZODColor::borderSubtle(), this));
    m_grid = new LazyTileGrid(this);
    m_grid->setAccessibleName(QStringLiteral("Media"));
    // The grid and the two empty-state pages have the same stretch. Qt's box layout skips hidden
    // widgets, so a page shown alone gets all the spare height, while two visible ones would split
    // it.
    column->addWidget(m_grid, 1);
    m_noMedia = buildNoMedia();
    column->addWidget(m_noMedia, 1);
    m_noResults = buildNoResults();
    column->addWidget(m_noResults, 1);
    m_legend = new BrowserTransportLegend(this);
    column->addWidget(m_legend);
    column->addWidget(divider(ZODColor::borderSubtle(), this));

    auto* footer = bar(this, QMargins(8, 4, 8, 4), 8, nullptr, ZODColor::bgPanel());
    auto* footerRow = static_cast<QHBoxLayout*>(footer->layout());
    m_summary = new QLabel(footer);
    m_summary->setObjectName(QStringLiteral("browserSummary"));
    m_summary->setFont(ORYNType::systemFont(10));
    PanelKit::styleBox(m_summary, {.text = PanelKit::SheetColour::hexArgb(ZODColor::textSecondary())});
    footerRow->addWidget(m_summary);
    footerRow->addStretch(1);
    m_add = new QPushButton(QStringLiteral("Add  \u21b5"), footer);
    m_add->setFont(ORYNType::systemFont(10, ORYNFontWeight::semibold));
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    footerRow->addWidget(m_add);
    column->addWidget(footer);

    m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape acts only while the focus is in this panel or one of its children; elsewhere in the
    // window it keeps its other uses.
    m_escape->setContext(Qt::WidgetWithChildrenShortcut);
    // The search starts closed, so there is nothing yet for Escape to close.
    m_escape->setEnabled(false);
    connect(m_escape, &QShortcut::activated, this, [this] { closeSearch(); });

    m_sync = new SyncCoalescer(this, [this] { sync(); });
    m_sync->observe(&m_store, &EditorStore::projectChanged);
    m_sync->observe(&m_store, &EditorStore::timelineChanged);
    m_sync->observe(&m_store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&m_store.analysis(), &AnalysisResults::clipQualityReportsChanged);
    m_sync->observe(m_thumbnails.data(), &ThumbnailCache::cacheChanged);
    // Called directly, not requested, so the lists and the footer are filled in when the
    // constructor returns.
    sync();
}

ORYNBrowserPanel::~ORYNBrowserPanel()
{
    // The pending task captures this panel, and the scheduler may outlive it. Zero means that no
    // task is waiting.
    if (m_focusTask)
        m_scheduler.cancel(m_focusTask);
}

// Matching is exact and case-sensitive: "red" gives red, while "Red" falls through to the grey.
QColor ORYNBrowserPanel::colorForLabel(const QString& label)
{
    if (label == u"red")
        return QColor(255, 59, 48);
    if (label == u"orange")
        return QColor(255, 149, 0);
    if (label == u"yellow")
        return QColor(255, 204, 0);
    if (label == u"green")
        return ZODColor::green();
    if (label == u"blue")
        return ZODColor::accent();
    if (label == u"purple")
        return QColor(175, 82, 222);
    return QColor(142, 142, 147);
}

void ORYNBrowserPanel::refresh()
{
    m_sync->request();
}

void ORYNBrowserPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Dragging an edge sends many resize events; requesting lets them share a sync.
    m_sync->request();
}

void ORYNBrowserPanel::flush()
{
    m_sync->flush();
}

// ---- persisted settings

QString ORYNBrowserPanel::typeFilterRaw() const
{
    return m_defaults.stringValue(QLatin1String(kTypeFilterKey)).value_or(QString());
}
QString ORYNBrowserPanel::smartCollectionRaw() const
{
    // Only a missing value falls back to the default. A stored string is returned as it is, even
    // if it names no known collection.
    return m_defaults.stringValue(QLatin1String(kSmartCollectionKey)).value_or(QStringLiteral("All"));
}
QString ORYNBrowserPanel::sortKeyRaw() const
{
    return m_defaults.stringValue(QLatin1String(kSortKeyKey)).value_or(QStringLiteral("Name"));
}
bool ORYNBrowserPanel::sortAscending() const
{
    return m_defaults.boolValue(QLatin1String(kSortAscendingKey)).value_or(true);
}
double ORYNBrowserPanel::thumbnailHeight() const
{
    const double h = m_defaults.doubleValue(QLatin1String(kThumbnailHeightKey)).value_or(52.0);
    // The finite check has to come first, because std::clamp passes NaN through. A stored 20 reads
    // as 36, 250 as 100, and infinity or NaN as 52.
    return std::isfinite(h) ? std::clamp(h, 36.0, 100.0) : 52.0;
}

void ORYNBrowserPanel::persistString(const char* key, const QString& value)
{
    m_defaults.setString(QLatin1String(key), value);
    refresh();
}

void ORYNBrowserPanel::setTypeFilterRaw(const QString& raw)
{
    persistString(kTypeFilterKey, raw);
}

void ORYNBrowserPanel::setSmartCollectionRaw(const QString& raw)
{
    persistString(kSmartCollectionKey, raw);
}

void ORYNBrowserPanel::setThumbnailHeight(double height)
{
    // Snaps to steps of 4 counted from 36: 53 is 4.25 steps up and becomes 52, while 54 is 4.5
    // steps, rounds away from zero to 5 and becomes 56.
    const double snapped = std::clamp(36.0 + 4.0 * std::round((height - 36.0) / 4.0), 36.0, 100.0);
    // Movement within one step writes nothing and costs no sync. The contains() test matters for
    // 52: with no stored value the getter already returns 52, yet an explicit choice of it must
    // still be saved.
    if (snapped == thumbnailHeight() && m_defaults.contains(QLatin1String(kThumbnailHeightKey)))
        return;
    m_defaults.setDouble(QLatin1String(kThumbnailHeightKey), snapped);
    refresh();
}

void ORYNBrowserPanel::chooseSortKey(const QString& raw)
{
    // The comparison includes the fallback key: with nothing stored, choosing "Name" counts as
    // choosing the current key and turns the order descending.
    if (sortKeyRaw() == raw) {
        m_defaults.setBool(QLatin1String(kSortAscendingKey), !sortAscending());
    } else {
        m_defaults.setString(QLatin1String(kSortKeyKey), raw);
        // Direction is not remembered per key, so leaving a descending sort for another key starts
        // ascending again.
        m_defaults.setBool(QLatin1String(kSortAscendingKey), true);
    }
    refresh();
}

void ORYNBrowserPanel::setFilterText(const QString& text)
{
    if (m_filterText == text)
        return;
    m_filterText = text;
    refresh();
}

void ORYNBrowserPanel::setKeywordFilter(std::optional<QString> keyword)
{
    m_keywordFilter = std::move(keyword);
    refresh();
}

void ORYNBrowserPanel::openSearch()
{
    m_searchExpanded = true;
    refresh();
    // The field appears with the next sync; focus it a moment later.
    if (m_focusTask)
        m_scheduler.cancel(m_focusTask);
    // The id is zeroed first so that neither openSearch() nor the destructor cancels a task that
    // has already run. The flush then applies any sync still pending, since a field that is not
    // yet visible cannot take the focus.
    m_focusTask = m_scheduler.schedule(50, [this] {
        m_focusTask = 0;
        flush();
        m_search->setFocus(Qt::OtherFocusReason);
    });
}

void ORYNBrowserPanel::closeSearch()
{
    m_searchExpanded = false;
    // Closing also drops the typed text, so the search no longer narrows the rows.
    m_filterText.clear();
    // Focus is given up before the sync can hide the field; otherwise Qt would move it to the next
    // widget in the tab chain.
    if (m_search->hasFocus())
        m_search->clearFocus();
    refresh();
}

// ---- derived values and actions

BrowserDisplayInputs ORYNBrowserPanel::inputs() const
{
    // Mixes values of two ages: the assets and usage come from the last sync, while the bindings
    // and stored settings are read live. An unset binding function gives an empty set, an empty
    // string or the libraries section.
    BrowserDisplayInputs in;
    in.mediaAssets = m_assets;
    in.favoriteIDs = m_bindings.favoriteIDs ? m_bindings.favoriteIDs() : QSet<QString>();
    in.clipQualityReports = m_usage.assetQualityReports;
    in.sidebarFilter = m_bindings.sidebarFilter ? m_bindings.sidebarFilter() : QString();
    in.sidebarSection = m_bindings.sidebarSection ? m_bindings.sidebarSection() : ORYNSidebarSection::libraries;
    in.filterText = m_filterText;
    in.typeFilterRaw = typeFilterRaw();
    in.smartCollectionRaw = smartCollectionRaw();
    in.sortKeyRaw = sortKeyRaw();
    in.sortAscending = sortAscending();
    in.keywordFilter = m_keywordFilter;
    return in;
}

QString ORYNBrowserPanel::rowCountText() const
{
    // Counts asset rows even in a template section; selectionSummary() is the one that switches to
    // templates.
    return CountText::of(m_rows.size(), u"clip");
}

QString ORYNBrowserPanel::selectionSummary() const
{
    const bool templates = isTemplateSection(inputs().sidebarSection);
    // A hidden selection counts as none here: with 12 rows shown and the selected one filtered
    // out, the text is "12 clips".
    if (!shownSelection().isEmpty())
        return templates ? QStringLiteral("1 item selected") : QStringLiteral("1 clip selected");
    return templates ? CountText::of(m_templates.size(), u"item") : CountText::of(m_rows.size(), u"clip");
}

void ORYNBrowserPanel::select(const QString& id)
{
    m_bindings.selectedAssetID.set(id);
    refresh();
}

QString ORYNBrowserPanel::shownSelection() const
{
    const QString selection = m_bindings.selectedAssetID.get();
    if (selection.isEmpty())
        return {};
    // Templates are matched by drag identifier and assets by id, so an asset left selected on
    // entering a template section counts as hidden.
    if (isTemplateSection(inputs().sidebarSection)) {
        for (const ORYNBrowserTemplate& t : m_templates)
            if (t.dragID() == selection)
                return selection;
        return {};
    }
    for (const BrowserDisplayAsset& row : m_rows)
        if (row.id == selection)
            return selection;
    return {};
}

QString ORYNBrowserPanel::nothingToAdd() const
{
    // An empty result has two meanings, a shown selection or no selection at all, so callers that
    // need to tell them apart must also ask shownSelection().
    if (m_bindings.selectedAssetID.get().isEmpty() || !shownSelection().isEmpty())
        return {};
    const bool templates = isTemplateSection(inputs().sidebarSection);
    const bool anyShown = templates ? !m_templates.isEmpty() : !m_rows.isEmpty();
    if (!anyShown)
        return QStringLiteral("Nothing to add: no item matches the search.");
    return QStringLiteral("Nothing to add: the selected item is hidden. Select a shown one.");
}

void ORYNBrowserPanel::add()
{
    // What the footer shows may be a turn old: the search typed this turn counts.
    flush();
    const QString selection = shownSelection();
    if (selection.isEmpty()) {
        // With the selection known not to be shown, an empty reason means that nothing is
        // selected. syncFooter() cannot derive that refusal, so it is stored; the reason for a
        // hidden selection is worked out there.
        if (nothingToAdd().isEmpty())
            m_addRefusal = QStringLiteral("Nothing to add: select an item first.");
        syncFooter();
        return;
    }
    // Decoding tells the two kinds of selection apart: an id that decodes is a template, and any
    // other is taken as an asset. The asset callback gets no id, so its receiver has to know the
    // selection itself.
    if (const auto t = ORYNBrowserTemplate::decodeDragID(selection)) {
        if (m_callbacks.onAddTemplateToTimeline)
            m_callbacks.onAddTemplateToTimeline(*t);
    } else if (m_callbacks.onAddSelectedToTimeline) {
        m_callbacks.onAddSelectedToTimeline();
    }
}

bool ORYNBrowserPanel::revealAsset(const QString& assetID)
{
    // Looks through all the project's assets, not the filtered rows, so a hidden asset can be
    // revealed too.
    const std::optional<QUrl> url = RevealTarget::forAsset(m_assets, assetID);
    if (!url)
        return false;
    m_callbacks.revealFile(*url);
    return true;
}

QString ORYNBrowserPanel::contentKind() const
{
    return m_contentKind;
}

void ORYNBrowserPanel::sync()
{
    const std::optional<Project>& project = m_store.project();
    m_assets = project ? project->mediaAssets : QList<MediaAsset>();
    // Must precede inputs(), which copies the quality reports out of m_usage, just as it copies
    // m_assets.
    m_usage = m_usageCache.update(m_store.currentTimeline(), m_store.analysis().clipQualityReports());
    const BrowserDisplayInputs in = inputs();
    m_rows = BrowserDisplayPipeline::displayAssets(in);
    m_templates = BrowserDisplayPipeline::displayTemplates(in);
    m_keywords = BrowserDisplayPipeline::allKeywords(m_assets);
    syncHeader();
    syncFilterBlock();
    syncContent();
    // Comes after the lists are rebuilt, because the footer checks the selection against m_rows or
    // m_templates.
    syncFooter();
}

void ORYNBrowserPanel::syncFooter()
{
    const bool hasSelection = !shownSelection().isEmpty();
    const QString hidden = nothingToAdd();
    // A stored refusal survives further syncs until a shown item is selected. Until then a hidden
    // selection's reason takes precedence over it.
    if (hasSelection)
        m_addRefusal.clear();
    // While Add would take nothing, the footer says why in place of the count.
    const QString why = hidden.isEmpty() ? m_addRefusal : hidden;
    m_summary->setText(why.isEmpty() ? selectionSummary() : why);
    // Enabled only for a shown selection: a hidden one says why on the button.
    m_add->setEnabled(hasSelection);
    m_add->setToolTip(hasSelection           ? QStringLiteral("Add selected item to timeline")
                          : hidden.isEmpty() ? QStringLiteral("Select an item first")
                                             : hidden);
    // Setting a style sheet makes Qt restyle the button, so it is done only when the enabled state
    // differs from the one last styled.
    if (m_shownCanAdd.update(hasSelection))
        m_add->setStyleSheet(buttonStyle(hasSelection ? ZODColor::accent() : ZODColor::bgHover(),
                                         hasSelection ? ZODColor::textPrimary() : ZODColor::textDisabled(), 4, 4, 8));
}

QWidget* ORYNBrowserPanel::itemWidget(const QString& id) const
{
    return m_grid->widgetFor(id);
}

} // namespace oryn
