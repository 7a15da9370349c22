/*
 * Lists the current timeline in tabs and passes clicks on to the owner through callbacks; the
 * panel itself only reads the store. Store signals go to m_sync, which leads to syncIfShown() and
 * then sync(), where the rows of the selected tab are worked out and handed to its list model.
 * While the panel is hidden, m_behind notes that a fill is due and showEvent() makes it. Pages are
 * built on first use by tabPage(), so members belonging to a page may be used only after that
 * call. Clicks come back from the row delegate into activate().
 */
#include "Views/Editor/Timeline/Index/ORYNTimelineIndexPanel.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineIndex/TimelineIndexModel.h"
#include "Core/Store/TimelineViewState.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Editor/Timeline/Index/ORYNIndexRoleRow.h"
#include "Views/Editor/Timeline/Index/TimelineIndexListModel.h"
#include "Views/Editor/Timeline/Index/TimelineIndexRowDelegate.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace oryn {

namespace {

using Tab = ORYNTimelineContentTab;
namespace M = TimelineIndexModel;

// The enum value is the index into m_page, m_lists, m_models and m_empty, so each tab's value must
// stay within the size of those arrays.
std::size_t slot(Tab tab)
{
    return std::size_t(tab);
}

QLabel* emptyLabel(const QString& text, QWidget* parent)
{
    auto* l = PanelKit::label(text, 11, ORYNFontWeight::regular, ZODColor::textDisabled(), false, parent);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignCenter);
    l->setContentsMargins(12, 12, 12, 12);
    return l;
}

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    return PanelKit::label(text, 9, ORYNFontWeight::semibold, ZODColor::textDisabled(), false, parent);
}

/// The magnifier, the field and its clear button on the deep background, then a divider.
QWidget* searchField(const QString& placeholder, QLineEdit** field, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* col = PanelKit::column(box);
    auto* bar = new QWidget(box);
    PanelKit::fill(bar, ZODColor::bgDeep());
    auto* row = PanelKit::row(bar, QMargins(8, 4, 8, 4), 4);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textDisabled(), bar));
    auto* edit = new QLineEdit(bar);
    edit->setPlaceholderText(placeholder);
    edit->setFrame(false);
    edit->setFont(ORYNType::systemFont(11));
    PanelKit::styleBareLineEdit(edit, ZODColor::textPrimary());
    row->addWidget(edit, 1);
    auto* clear = new QPushButton(bar);
    clear->setFlat(true);
    // The button takes no focus, so after clearing, the cursor is still in the field and typing
    // can go on.
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setCursor(Qt::PointingHandCursor);
    PanelKit::styleFlatButton(clear, 0);
    clear->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("xmark.circle.fill"), 10, ZODColor::textDisabled(), 2.0)));
    clear->setIconSize(QSize(12, 12));
    clear->setFixedSize(14, 14);
    clear->setToolTip(QStringLiteral("Clear"));
    // The field starts empty and textChanged comes only with a change, so the first state has to
    // be set by hand.
    clear->hide();
    QObject::connect(clear, &QPushButton::clicked, edit, &QLineEdit::clear);
    QObject::connect(edit, &QLineEdit::textChanged, clear,
                     [clear](const QString& t) { clear->setVisible(!t.isEmpty()); });
    row->addWidget(clear);
    col->addWidget(bar);
    col->addWidget(PanelKit::divider(ZODColor::borderSubtle(), box));
    *field = edit;
    return box;
}

/// A header row: optional symbol, the title, flexible space, then `trailing`.
QWidget* tabHeader(const QString& symbol, double symbolSize, const QColor& symbolColor, QLabel* title,
                   QWidget* trailing, const QColor& background, QWidget* parent)
{
    auto* bar = new QWidget(parent);
    // An invalid colour, as the markers and versions headers pass, leaves the bar unfilled and the
    // panel's own background visible.
    if (background.isValid())
        PanelKit::fill(bar, background);
    auto* row = PanelKit::row(bar, QMargins(12, 8, 12, 8), 8);
    if (!symbol.isEmpty())
        row->addWidget(new SymbolView(symbol, symbolSize, symbolColor, bar));
    // Callers make the title and the trailing widget without a parent; from here the bar owns
    // them.
    title->setParent(bar);
    row->addWidget(title);
    row->addStretch(1);
    trailing->setParent(bar);
    row->addWidget(trailing);
    return bar;
}

/// The centred symbol with a message and a hint of a tab without entries.
QWidget* emptyColumn(const QString& symbol, double size, double symbolOpacity, const QString& message,
                     const QString& hint, double hintSize, int margin, QWidget* parent)
{
    auto* box = new QWidget(parent);
    auto* col = PanelKit::column(box, QMargins(margin, margin, margin, margin), 8);
    auto* icon = new SymbolView(symbol, size, ZODColor::withOpacity(ZODColor::textDisabled(), symbolOpacity), box);
    col->addWidget(icon, 0, Qt::AlignHCenter);
    QLabel* m = PanelKit::label(message, 11, ORYNFontWeight::regular, ZODColor::textDisabled(), false, box);
    m->setWordWrap(true);
    m->setAlignment(Qt::AlignCenter);
    col->addWidget(m);
    QLabel* h = PanelKit::label(hint, hintSize, ORYNFontWeight::regular,
                                ZODColor::withOpacity(ZODColor::textDisabled(), 0.6), false, box);
    h->setWordWrap(true);
    h->setAlignment(Qt::AlignCenter);
    col->addWidget(h);
    // Takes up the spare height, so the icon and texts stay together at the top of the box.
    col->addStretch(1);
    return box;
}

/// A list page's own empty column (under its header, above its list), filling the page.
QWidget* emptyColumnInPage(const QString& symbol, const QString& message, const QString& hint, QWidget* page)
{
    QWidget* box = emptyColumn(symbol, 24, 0.4, message, hint, 10, 20, page);
    // Position 2 comes after the header (0) and the list (1) and before the plain message. The
    // list is hidden whenever this column shows, so the column gets the room. The cast relies on
    // the page having the vertical layout that buildListPage() gives it.
    static_cast<QVBoxLayout*>(page->layout())->insertWidget(2, box, 1);
    return box;
}

} // namespace

ORYNTimelineIndexPanel::ORYNTimelineIndexPanel(EditorStore& store, TimelineIndexCallbacks callbacks,
                                               TimelineIndexVersions::Loader versionLoader, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_callbacks(std::move(callbacks))
{
    // The handler of its changed signal uses m_sync, which is created further down. That works
    // because the lambda reads the member when the signal comes, and this constructor starts no
    // load.
    m_versions = new TimelineIndexVersions(std::move(versionLoader), nullptr, this);
    PanelKit::fill(this, ZODColor::bgPanel());
    setStyleSheet(PanelKit::controlStyleSheet(10));
    auto* col = PanelKit::column(this);
    m_pages = new QStackedWidget(this);
    col->addWidget(m_pages);

    // Each tab's page is built the first time it is shown or asked for (see tabPage()).
    connect(m_versions, &TimelineIndexVersions::changed, this, [this] { m_sync->request(); });

    // Counts changes that make the cached clip rows stale. Selection is among them because the
    // rows are built with the selected ids; playhead and undo signals are left out, so they do not
    // force a rebuild. These connections are made before those of m_sync, so the counter has moved
    // on by the time m_sync hears of the same signal.
    const auto contentChanged = [this] { ++m_contentGeneration; };
    connect(&store, &EditorStore::timelineChanged, this, contentChanged);
    connect(&store, &EditorStore::projectChanged, this, contentChanged);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, contentChanged);
    connect(&store, &EditorStore::selectedClipIDsChanged, this, contentChanged);
    // Hidden (as it is until the user opens it), the index lists nothing: every
    // edit of a long timeline would otherwise make a row per clip for no one.
    m_sync = new SyncCoalescer(this, [this] { syncIfShown(); });
    m_sync->observe(&store, &EditorStore::timelineChanged);
    m_sync->observe(&store, &EditorStore::projectChanged);
    m_sync->observe(&store, &EditorStore::selectedTimelineIDChanged);
    m_sync->observe(&store, &EditorStore::selectedClipIDsChanged);
    m_sync->observe(&store, &EditorStore::playheadFrameChanged);
    m_sync->observe(&store, &EditorStore::undoStateChanged);
    m_sync->observe(&store.viewState(), &TimelineViewState::changed);
    m_sync->observe(&store.analysis(), &AnalysisResults::transcriptWordsChanged);
    // The panel is not visible yet, so this only sets m_behind and leaves the first fill to
    // showEvent().
    syncIfShown();
}

ORYNTimelineIndexPanel::~ORYNTimelineIndexPanel() = default;

// Gives the page of a tab, building it on the first call and returning the same one later.
// Building sets up widgets but no rows: for a tab that is not selected, the list stays empty until
// sync() runs with it selected.
QWidget* ORYNTimelineIndexPanel::tabPage(Tab tab)
{
    if (QWidget* built = m_page[slot(tab)])
        return built;
    QWidget* page = nullptr;
    switch (tab) {
    case Tab::clips:
        // Building the page is what sets m_clipSearch, so until then there is no field.
        // hideEvent() tests for that, and clipSearchField() builds the page first.
        page = buildListPage(tab, searchField(QStringLiteral("Filter clips\u2026"), &m_clipSearch, nullptr),
                             QStringLiteral("No clips in timeline"));
        break;
    case Tab::tags: page = buildListPage(tab, nullptr, QStringLiteral("No tagged clips")); break;
    // Roles are widgets in a scroll area, not list rows. This tab therefore fills no slot of
    // m_lists, m_models or m_empty, and sync() must not call its show helper for it.
    case Tab::roles: {
        page = new QWidget;
        auto* pageCol = PanelKit::column(page);
        auto* content = new QWidget;
        m_roleColumn = PanelKit::column(content);
        // The stretch stays the last item; syncRoles() inserts rows before it, so that a few rows
        // gather at the top instead of spreading out.
        m_roleColumn->addStretch(1);
        QScrollArea* scroll = PanelKit::scrollArea(content, page);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        pageCol->addWidget(scroll);
        break;
    }
    case Tab::captions: {
        m_captionCount =
            PanelKit::label(QStringLiteral("0"), 10, ORYNFontWeight::regular, ZODColor::textDisabled(), true);
        QLabel* title = PanelKit::label(QStringLiteral("Captions & Titles"), 10, ORYNFontWeight::semibold,
                                        ZODColor::textSecondary(), false);
        auto* top = new QWidget;
        auto* topCol = PanelKit::column(top);
        topCol->addWidget(tabHeader(QStringLiteral("captions.bubble"), 10, ZODColor::textDisabled(), title,
                                    m_captionCount, ZODColor::bgDeep(), top));
        topCol->addWidget(PanelKit::divider(ZODColor::borderSubtle(), top));
        // The plain message has no text here because this tab uses the column with symbol and hint
        // instead; sync() keeps the plain one hidden.
        page = buildListPage(tab, top, {});
        m_captionsEmpty =
            emptyColumnInPage(QStringLiteral("captions.bubble"), QStringLiteral("No captions or titles in timeline"),
                              QStringLiteral("Add titles via the Titles browser or drag a Caption clip to "
                                             "the timeline."),
                              page);
        break;
    }
    case Tab::markers: {
        m_markerCount = PanelKit::label(QStringLiteral("0"), 9, ORYNFontWeight::semibold, ZODColor::textDisabled());
        auto* top = new QWidget;
        auto* topCol = PanelKit::column(top);
        topCol->addWidget(tabHeader(QStringLiteral("bookmark.fill"), 10, ZODColor::accent(),
                                    sectionLabel(QStringLiteral("MARKERS"), nullptr), m_markerCount, {}, top));
        topCol->addWidget(PanelKit::divider(ZODColor::borderSubtle(), top));
        page = buildListPage(tab, top, QStringLiteral("No markers"));
        // Replaces the 12 point margins from emptyLabel(), so the message sits 20 points below the
        // divider.
        m_empty[slot(tab)]->setContentsMargins(0, 20, 0, 0);
        m_empty[slot(tab)]->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        break;
    }
    case Tab::transcript:
        // This tab has two empty states: the plain message, whose text sync() sets, for a search
        // without a match, and the column below for a timeline without any words.
        page = buildListPage(tab, searchField(QStringLiteral("Search transcript\u2026"), &m_wordSearch, nullptr), {});
        m_transcriptEmpty =
            emptyColumnInPage(QStringLiteral("waveform.and.mic"), QStringLiteral("No transcript available"),
                              QStringLiteral("Transcribe clips from the Info inspector to enable text "
                                             "search."),
                              page);
        break;
    case Tab::history: page = buildListPage(tab, nullptr, QStringLiteral("No edit history")); break;
    case Tab::versions: {
        m_versionCount = PanelKit::label(QStringLiteral("0"), 9, ORYNFontWeight::semibold, ZODColor::textDisabled());
        auto* trailing = new QWidget;
        auto* trailingRow = PanelKit::row(trailing, {}, 8);
        trailingRow->addWidget(m_versionCount);
        m_reload = new QPushButton(trailing);
        m_reload->setFlat(true);
        m_reload->setFocusPolicy(Qt::NoFocus);
        m_reload->setCursor(Qt::PointingHandCursor);
        m_reload->setToolTip(QStringLiteral("Reload"));
        PanelKit::styleFlatButton(m_reload, 0);
        m_reload->setIcon(
            QIcon(OrynSymbols::pixmap(QStringLiteral("arrow.clockwise"), 9, ZODColor::textDisabled(), 2.0)));
        m_reload->setIconSize(QSize(11, 11));
        m_reload->setFixedSize(14, 14);
        connect(m_reload, &QPushButton::clicked, this, [this] { loadVersions(); });
        trailingRow->addWidget(m_reload);
        auto* top = new QWidget;
        auto* topCol = PanelKit::column(top);
        topCol->addWidget(tabHeader({}, 0, {}, sectionLabel(QStringLiteral("VERSIONS"), nullptr), trailing, {}, top));
        topCol->addWidget(PanelKit::divider(ZODColor::borderSubtle(), top));
        // Here the plain message stands for a running load; the column made next is for a finished
        // load that found nothing.
        page = buildListPage(tab, top, QStringLiteral("Loading\u2026"));
        m_versionsEmpty =
            emptyColumn(QStringLiteral("clock.badge.checkmark"), 20, 1.0, QStringLiteral("No saved versions yet."),
                        QStringLiteral("Use File \u203A Save a Version (Alt+Ctrl+S) to create a "
                                       "named checkpoint."),
                        9, 16, page);
        // Replaces the even margin of 16 given above with a larger one of 24 at the top.
        m_versionsEmpty->layout()->setContentsMargins(16, 24, 16, 16);
        static_cast<QVBoxLayout*>(page->layout())->insertWidget(2, m_versionsEmpty, 1);
        break;
    }
    }
    // Connected after the switch because the fields exist only then. Typing calls sync() directly
    // instead of going through m_sync, so the list follows each keystroke.
    if (tab == Tab::clips)
        connect(m_clipSearch, &QLineEdit::textChanged, this, [this] { sync(); });
    if (tab == Tab::transcript)
        connect(m_wordSearch, &QLineEdit::textChanged, this, [this] { sync(); });
    m_page[slot(tab)] = page;
    // The stack takes ownership of the page. It is entered in m_page first, so a later call finds
    // it there and does not build a second one.
    m_pages->addWidget(page);
    return page;
}

// Builds the shared shape of a list tab, which is top part, list, then message, and enters the
// list, its model and the message in the tab's slots. The page takes over `top`, which may be
// null.
QWidget* ORYNTimelineIndexPanel::buildListPage(Tab tab, QWidget* top, const QString& empty)
{
    auto* page = new QWidget;
    auto* col = PanelKit::column(page);
    if (top) {
        top->setParent(page);
        col->addWidget(top);
    } else {
        // Adds an empty item in place of the header, so the list is item 1 on every list page.
        col->addSpacing(0);
    }
    auto* model = new TimelineIndexListModel(page);
    auto* view = new QListView(page);
    view->setModel(model);
    // Clicks reach activate() through the delegate; the view itself has selection and focus turned
    // off below.
    view->setItemDelegate(new TimelineIndexRowDelegate([this](const TimelineIndexRow& row) { activate(row); }, view));
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setFocusPolicy(Qt::NoFocus);
    // Without tracking, the view gets mouse moves only while a button is held.
    view->setMouseTracking(true);
    view->setAttribute(Qt::WA_Hover);
    // With uniform sizes Qt measures one row and uses its size for all, which saves time on long
    // lists. Rows of different heights would be laid out wrongly, so a tab may be added here only
    // if all its rows are equally high.
    view->setUniformItemSizes(tab == Tab::transcript || tab == Tab::markers);
    PanelKit::styleLook(
        view, {.normal = {.fill = PanelKit::SheetColour::transparent(), .edge = PanelKit::SheetEdge::nothing()}});
    col->addWidget(view, 1);
    QLabel* message = emptyLabel(empty, page);
    message->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // List and message have the same stretch, but normally just one of them is visible and so
    // fills the page.
    col->addWidget(message, 1);
    m_lists[slot(tab)] = view;
    m_models[slot(tab)] = model;
    m_empty[slot(tab)] = message;
    return page;
}

// Builds the page if needed, so the field can be reached before the tab was ever shown. The
// accessors below do the same for their widgets.
QLineEdit* ORYNTimelineIndexPanel::clipSearchField()
{
    tabPage(Tab::clips);
    return m_clipSearch;
}

QLineEdit* ORYNTimelineIndexPanel::transcriptSearchField()
{
    tabPage(Tab::transcript);
    return m_wordSearch;
}

QListView* ORYNTimelineIndexPanel::list(Tab tab)
{
    tabPage(tab);
    return m_lists[slot(tab)];
}

TimelineIndexListModel* ORYNTimelineIndexPanel::rows(Tab tab)
{
    tabPage(tab);
    return m_models[slot(tab)];
}

QLabel* ORYNTimelineIndexPanel::emptyMessage(Tab tab)
{
    tabPage(tab);
    return m_empty[slot(tab)];
}

// Building the page creates no role rows; the result is empty until sync() has run with Roles
// selected.
QList<ORYNIndexRoleRow*> ORYNTimelineIndexPanel::roleRows()
{
    tabPage(Tab::roles);
    return m_roleRows;
}

QPushButton* ORYNTimelineIndexPanel::reloadButton()
{
    tabPage(Tab::versions);
    return m_reload;
}

void ORYNTimelineIndexPanel::setSelectedTab(Tab tab)
{
    if (tab == m_tab)
        return;
    m_tab = tab;
    // The load starts before sync(), so the first fill already sees that it is running. On a
    // hidden panel nothing is loaded here, as showEvent() does it.
    if (tab == Tab::versions && isVisible())
        loadVersions();
    sync();
}

void ORYNTimelineIndexPanel::syncNow()
{
    m_sync->flush();
}

void ORYNTimelineIndexPanel::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // exchange() reads and clears the flag in one step. If nothing changed while the panel was
    // hidden, the rows are still right and are not built again.
    if (std::exchange(m_behind, false))
        sync();
    // hideEvent() dropped the versions, so they have to be loaded again at each showing, even when
    // no sync was due.
    if (m_tab == Tab::versions)
        loadVersions();
}

void ORYNTimelineIndexPanel::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for example when the window is minimised.
    // The panel was not closed by the user then, so searches and versions are kept.
    if (event->spontaneous())
        return;
    // Shown again, the index starts afresh, and a load still running is dropped.
    if (m_clipSearch)
        m_clipSearch->clear();
    if (m_wordSearch)
        m_wordSearch->clear();
    m_versions->clear();
    // Has to come after the fields are cleared: clearing text runs sync(), which stores the
    // playhead again. With no stored playhead, the first fill after showing does not scroll the
    // clip list.
    m_lastPlayhead.reset();
}

void ORYNTimelineIndexPanel::loadVersions()
{
    const auto& project = m_store.project();
    // Without an open project the loader is asked with no id, so versions of the previous project
    // are not requested.
    m_versions->load(project ? std::optional<QString>(project->id) : std::nullopt);
}

// Turns a clicked row into the callback for its kind. A callback that was not set is skipped, and
// kinds not named here, which open nothing, end in the default.
void ORYNTimelineIndexPanel::activate(const TimelineIndexRow& row)
{
    using Kind = TimelineIndexRow::Kind;
    switch (row.kind) {
    case Kind::clip:
    case Kind::caption:
        if (m_callbacks.onClipTap)
            m_callbacks.onClipTap(row.id);
        break;
    case Kind::marker:
    case Kind::markerEntry:
        if (m_callbacks.onMarkerTap)
            m_callbacks.onMarkerTap(row.id);
        break;
    case Kind::word:
        if (m_callbacks.onSeekToFrame)
            m_callbacks.onSeekToFrame(row.frame);
        break;
    case Kind::history:
        // Going back to a history row means undoing step by step: an undoCount of 3 calls onUndo
        // three times, and 0 calls it not at all.
        if (m_callbacks.onUndo)
            for (qint64 i = 0; i < row.undoCount; ++i)
                m_callbacks.onUndo();
        break;
    case Kind::version: {
        const auto& list = m_versions->versions();
        // The row holds only a position in the version list, which may have been cleared or
        // reloaded since the row was made, so the range is checked again before use.
        if (m_callbacks.onRestoreVersion && row.versionIndex >= 0 && row.versionIndex < list.size())
            m_callbacks.onRestoreVersion(list[row.versionIndex].timeline);
        break;
    }
    default: break;
    }
}

// Entry point for store changes. While hidden it only records that a fill is due, however many
// changes arrive, and one fill on showing covers them all.
void ORYNTimelineIndexPanel::syncIfShown()
{
    if (!isVisible()) {
        m_behind = true;
        return;
    }
    sync();
}

void ORYNTimelineIndexPanel::sync()
{
    m_behind = false;
    // Must come before the switch: on the first visit it builds the page and so sets the search
    // field, labels and models used below.
    m_pages->setCurrentWidget(tabPage(m_tab));
    const std::optional<Timeline> current = m_store.currentTimeline();
    // Points into `current`, which has to live as long as t is used. Without a timeline t is null,
    // and the cases below pass that on or test for it.
    const Timeline* t = current ? &*current : nullptr;
    const double fps = M::indexFPS(t);
    const qint64 playhead = m_store.playheadFrame();
    // Fills a list tab and shows either the list or its plain message. The rows are moved into the
    // model, so callers must read whatever they need from them, such as size or emptiness, before
    // the call.
    const auto show = [this](Tab tab, QList<TimelineIndexRow> rows, bool emptyShown) {
        m_models[slot(tab)]->setRows(std::move(rows));
        m_lists[slot(tab)]->setVisible(!emptyShown);
        m_empty[slot(tab)]->setVisible(emptyShown);
    };
    // Only the tab on screen is worked out; the others catch up when shown.
    switch (m_tab) {
    case Tab::clips: {
        const QString search = m_clipSearch->text();
        // The rows depend on the content counter and the search text. At counter 7 with the search
        // "cam", a playhead move finds the same key and keeps the rows; an edit makes the counter
        // 8, and they are built again.
        const std::pair<quint64, QString> key{m_contentGeneration, search};
        QList<TimelineIndexRow> rows;
        if (m_clipRowsFor == key) {
            // Only the playhead moved (playback): re-mark the rows, build none.
            rows = m_models[slot(Tab::clips)]->rows();
            M::markPlayhead(rows, playhead);
        } else {
            const QList<Marker> markers = M::sortedMarkers(t ? t->markers : QList<Marker>{});
            rows = M::clipRows(M::filteredClips(M::indexClipsByStart(t), search), markers, fps, playhead,
                               m_store.selectedClipIDs());
            // The playhead is not part of the key, since the branch above can correct it in
            // finished rows.
            m_clipRowsFor = key;
        }
        const bool none = rows.isEmpty();
        m_empty[slot(Tab::clips)]->setText(M::clipsEmptyMessage(search));
        // Worked out before show() takes the rows away. A result below 0 means there is no row to
        // scroll to.
        const qsizetype at = M::playheadRow(rows);
        show(Tab::clips, std::move(rows), none);
        // Scrolls only if the playhead moved since the last sync(). A selection, an edit or typing
        // in the search therefore leaves the list where the user put it.
        if (m_lastPlayhead && *m_lastPlayhead != playhead && at >= 0)
            m_lists[slot(Tab::clips)]->scrollTo(m_models[slot(Tab::clips)]->index(int(at)),
                                                QAbstractItemView::PositionAtCenter);
        break;
    }
    case Tab::tags: {
        QList<TimelineIndexRow> rows = M::tagRows(M::indexClipsByStart(t));
        const bool none = rows.isEmpty();
        show(Tab::tags, std::move(rows), none);
        break;
    }
    case Tab::roles: syncRoles(); break;
    case Tab::captions: {
        QList<TimelineIndexRow> rows = M::captionRows(M::indexClipsByStart(t), fps, playhead);
        m_captionCount->setText(QString::number(rows.size()));
        const bool none = rows.isEmpty();
        show(Tab::captions, std::move(rows), none);
        // The show helper has just switched on the plain message for an empty list, but that one
        // has no text on this tab; the column takes its place.
        m_empty[slot(Tab::captions)]->hide();
        m_captionsEmpty->setVisible(none);
        break;
    }
    case Tab::markers: {
        QList<TimelineIndexRow> rows = M::markerRows(M::sortedMarkers(t ? t->markers : QList<Marker>{}), fps);
        m_markerCount->setText(QString::number(rows.size()));
        const bool none = rows.isEmpty();
        show(Tab::markers, std::move(rows), none);
        break;
    }
    case Tab::transcript: {
        const QList<TranscriptWord>& words = m_store.analysis().transcriptWords();
        const QString query = M::transcriptQuery(m_wordSearch->text());
        QList<TimelineIndexRow> rows = M::wordRows(words, query, fps, playhead);
        // True only if there are words but none fits: 200 words and no rows show the message,
        // while no words at all leave it hidden and bring up the column.
        const bool noMatch = !words.isEmpty() && rows.isEmpty();
        m_empty[slot(Tab::transcript)]->setText(QStringLiteral("No words matching \"%1\"").arg(query));
        show(Tab::transcript, std::move(rows), noMatch);
        m_transcriptEmpty->setVisible(words.isEmpty());
        // With no words noMatch is false, so the show helper made the empty list visible. It is
        // hidden again to give the column its room.
        if (words.isEmpty())
            m_lists[slot(Tab::transcript)]->hide();
        break;
    }
    case Tab::history: {
        QList<TimelineIndexRow> rows = M::historyRows(M::undoNames(m_store), M::redoNames(m_store));
        const bool none = rows.isEmpty();
        show(Tab::history, std::move(rows), none);
        break;
    }
    case Tab::versions: {
        const QList<IndexedVersion>& list = m_versions->versions();
        m_versionCount->setText(QString::number(list.size()));
        // Counts as loading only while there is nothing to show. On a reload with 3 versions
        // present, those rows stay instead of giving way to the message.
        const bool loading = m_versions->isLoading() && list.isEmpty();
        show(Tab::versions, M::versionRows(list, QDateTime::currentDateTime()), loading);
        // Corrects the show helper, which would leave an empty list visible after a load. Thus
        // exactly one of the three appears: the rows, the loading message or the column.
        m_lists[slot(Tab::versions)]->setVisible(!list.isEmpty());
        m_versionsEmpty->setVisible(list.isEmpty() && !loading);
        break;
    }
    }
    // Stored on every tab, not just on Clips. Playhead moves already handled on another tab
    // therefore cause no scroll when the user returns to Clips.
    m_lastPlayhead = playhead;
}

// Matches the row widgets to the roles by position: surplus widgets are removed from the end,
// missing ones are added, and all are given their new data. Removal uses deleteLater() because the
// call may come from a signal of the very row that goes.
void ORYNTimelineIndexPanel::syncRoles()
{
    const std::optional<Timeline> current = m_store.currentTimeline();
    const Timeline* t = current ? &*current : nullptr;
    const TimelineViewState& view = m_store.viewState();
    const QList<TimelineIndexRoleRow> rows =
        M::roleRows(M::indexClips(t), M::indexFPS(t), view.hiddenRoles(), view.audioRoleVolumes());
    // Rows keep their widgets (and so their open state) while their key stays.
    while (m_roleRows.size() > rows.size())
        m_roleRows.takeLast()->deleteLater();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == m_roleRows.size()) {
            ORYNIndexRoleRow::Callbacks c;
            // Captures the position and not the key, because a widget can later stand for another
            // role; the key is looked up at the moment of the click. The range check covers a row
            // that was taken from the list but not yet deleted.
            c.onToggleHidden = [this, i] {
                if (i >= m_roleRows.size())
                    return;
                QSet<QString> hidden = m_store.viewState().hiddenRoles();
                const QString key = m_roleRows[i]->row().key;
                // remove() returns false if the key was not in the set, so the pair of lines
                // toggles it: a hidden role is shown, a shown one hidden. The changed copy goes to
                // the owner whole, and the row redraws once the view state reports the change.
                if (!hidden.remove(key))
                    hidden.insert(key);
                if (m_callbacks.onHiddenRolesChange)
                    m_callbacks.onHiddenRolesChange(std::move(hidden));
            };
            c.onVolume = [this, i](double level) {
                if (i < m_roleRows.size() && m_callbacks.onRoleVolumeChange)
                    m_callbacks.onRoleVolumeChange(m_roleRows[i]->row().key, level);
            };
            c.onVolumeEnd = [this] {
                if (m_callbacks.onRoleVolumeEnd)
                    m_callbacks.onRoleVolumeEnd();
            };
            auto* row = new ORYNIndexRoleRow(std::move(c));
            // i equals the number of rows so far, which is the place just before the closing
            // stretch.
            m_roleColumn->insertWidget(int(i), row);
            m_roleRows.append(row);
        }
        // The widget now stands for another role, so it must not inherit the open state of the
        // previous one. This has to come before setRow(), which replaces the old key and keeps a
        // row open as long as it has clips.
        if (m_roleRows[i]->row().key != rows[i].key)
            m_roleRows[i]->setExpanded(false);
        m_roleRows[i]->setRow(rows[i]);
    }
}

} // namespace oryn
