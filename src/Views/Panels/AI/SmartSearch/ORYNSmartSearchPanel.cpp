/*
 * Lets the user search the project's media through saved collections of criteria or a quick text
 * search. Input goes into the SmartSearchStore, whose signals lead back here: refresh() searches
 * again and sync() copies the store's state into the widgets. Those syncs are requested through a
 * coalescer; only the constructor calls sync() directly. Because the same widgets both feed the
 * store and are filled from it, filling them must not count as user input. Double-clicking a
 * result hands its asset to the caller's handler, which may delete the panel.
 */
#include "Views/Panels/AI/SmartSearch/ORYNSmartSearchPanel.h"

#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SmartSearchStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/Panels/AI/SearchKit/PaintedRowList.h"
#include "Views/Panels/AI/SearchKit/RowPainting.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Height of one result row, shared by the list; paintResult() takes its insets from it: 28 less 2
// above and below leaves a 24 high card, and 4 more on each side leaves 16 for the text.
constexpr int kResultHeight = 28;

using T = SmartCriterionType;

// Tells rebuildCriteria() which types are edited in a free text field. Flag colour and clip type
// belong here too: they are typed as words, not chosen from a list.
bool readsText(T type)
{
    return type == T::nameContains || type == T::nameDoesNotContain || type == T::flagColor || type == T::clipType
        || type == T::keyword;
}

// A sidebar row: symbol, name, count, on the lifted colour while chosen.
QWidget* sidebarRow(const QString& symbol, const QColor& symbolColour, const QString& name, qint64 count, bool chosen,
                    std::function<void()> onClick, QWidget* parent)
{
    auto* row = new ClickArea(std::move(onClick), parent);
    row->setObjectName(QStringLiteral("sidebar:") + name);
    row->setAutoFillBackground(true);
    Kit::fill(row, chosen ? ZODColor::bgLift() : QColor(Qt::transparent));
    QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 6);
    line->addWidget(new SymbolView(symbol, 10, symbolColour, row));
    QLabel* title = Kit::label(name, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
    // A small minimum lets a long name give way, so that the count after it stays in view in the
    // narrow sidebar.
    title->setMinimumWidth(10);
    line->addWidget(title, 1);
    line->addWidget(
        Kit::label(QString::number(count), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row));
    return row;
}

} // namespace

// Builds the widgets first and connects the store afterwards, because sync() uses the widgets
// without checking that they exist.
ORYNSmartSearchPanel::ORYNSmartSearchPanel(EditorStore& store, SelectHandler onSelectAsset, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_smart(new SmartSearchStore(this))
    , m_onSelect(std::move(onSelectAsset))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("smartSearchPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 540));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    // The starting sizes, 140 and 300, add up to the panel's width of 440. The sidebar is added
    // first, so index 1 in setStretchFactor is the right pane, which takes up extra width.
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("smartSearchSplit"));
    split->setHandleWidth(1);
    Kit::styleSplitterHandle(split, ZODColor::border());
    split->setChildrenCollapsible(false);

    buildCollectionsSidebar(split);

    auto* pane = new QWidget(split);
    Kit::fill(pane, ZODColor::bgDeep());
    QVBoxLayout* right = Kit::column(pane, {}, 0);
    buildCriteriaEditor(right, pane);
    right->addWidget(Kit::divider(pane));

    buildResultArea(right, pane);
    split->addWidget(pane);
    split->setStretchFactor(1, 1);
    split->setSizes({140, 300});
    column->addWidget(split, 1);

    // Has to exist before the first resize event, as resizeEvent() uses the sheet unchecked.
    buildNewCollectionSheet();

    // A change to collections, criteria or selection can alter which assets match, so it needs a
    // new search as well as a redraw. New results alone need only the redraw.
    connect(m_smart, &SmartSearchStore::changed, this, [this] {
        refresh();
        m_sync->request();
    });
    connect(m_smart, &SmartSearchStore::resultsChanged, m_sync, &SyncCoalescer::request);
    // Another project or timeline can bring other media or another frame rate, both of which
    // refresh() reads afresh.
    connect(&store, &EditorStore::projectChanged, this, &ORYNSmartSearchPanel::refresh);
    connect(&store, &EditorStore::selectedTimelineIDChanged, this, &ORYNSmartSearchPanel::refresh);
    // Search before drawing, so that the first sync() already finds counts and results in the
    // store.
    refresh();
    sync();
}

// Kit::header passes its inner row back through the last argument, which is how the search box
// gets into the title bar.
void ORYNSmartSearchPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* header = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("folder.badge.questionmark"), ZODColor::accent(),
                                  QStringLiteral("Smart Search"), &header));
    auto* quickBox = new QWidget(this);
    quickBox->setObjectName(QStringLiteral("quickSearchBox"));
    Kit::styleOwnRoundedBackground(quickBox, ZODColor::bgLift(), 8);
    QHBoxLayout* quickRow = Kit::row(quickBox, QMargins(8, 4, 8, 4), 4);
    quickRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), quickBox));
    m_quick = new QLineEdit(quickBox);
    m_quick->setObjectName(QStringLiteral("quickSearch"));
    m_quick->setPlaceholderText(QStringLiteral("Quick search…"));
    m_quick->setFrame(false);
    m_quick->setFont(ORYNType::systemFont(10));
    m_quick->setFixedWidth(100);
    Kit::styleLook(
        m_quick,
        {.normal = {.fill = Kit::SheetColour::transparent(), .edge = Kit::SheetEdge::nothing(), .padding = 0}});
    // textEdited reports typing only, not setText(), so text that sync() puts into the field is
    // not sent back to the store.
    connect(m_quick, &QLineEdit::textEdited, this, [this](const QString& text) { m_smart->setQuickSearch(text); });
    quickRow->addWidget(m_quick);
    header->addWidget(quickBox);
    // The field ends short of the corner, which is the frame's close button's.
    Kit::leaveRoomForClose(header);
}

// Builds the fixed frame of the sidebar once. The rows themselves are made in sync(), which fills
// m_sidebarRows.
void ORYNSmartSearchPanel::buildCollectionsSidebar(QSplitter* split)
{
    auto* sidebar = new QWidget(split);
    Kit::fill(sidebar, ZODColor::bgDeep());
    sidebar->setMinimumWidth(120);
    sidebar->setMaximumWidth(160);
    QVBoxLayout* side = Kit::column(sidebar, {}, 0);
    QHBoxLayout* heading = nullptr;
    side->addWidget(Kit::bar(sidebar, QMargins(8, 8, 8, 8), 6, &heading));
    heading->addWidget(Kit::label(QStringLiteral("Collections"), 10, ORYNFontWeight::semibold,
                                  ZODColor::textSecondary(), false, sidebar));
    heading->addStretch(1);
    QAbstractButton* add = EditorChrome::symbolButton(
        QStringLiteral("plus"), 10, ZODColor::textSecondary(), QStringLiteral("New Smart Collection"),
        [this] { openNewCollectionSheet(); }, sidebar);
    add->setObjectName(QStringLiteral("newSmartCollection"));
    heading->addWidget(add);
    side->addWidget(Kit::divider(sidebar));
    auto* rowsBody = new QWidget;
    Kit::fill(rowsBody, ZODColor::bgDeep());
    m_sidebarRows = Kit::column(rowsBody, QMargins(4, 4, 4, 4), 1);
    // Keeps the rows at the top. sync() inserts them from index 0, so they stay ahead of this
    // stretch.
    m_sidebarRows->addStretch(1);
    side->addWidget(Kit::scrollArea(rowsBody, sidebar), 1);
    split->addWidget(sidebar);
}

// Built once and reused for whichever collection is selected, so its handlers ask the store for
// the selection when they run instead of capturing an id. sync() hides the whole editor while "All
// Media" is chosen.
void ORYNSmartSearchPanel::buildCriteriaEditor(QVBoxLayout* right, QWidget* pane)
{
    m_criteriaEditor = new QWidget(pane);
    QVBoxLayout* criteria = Kit::column(m_criteriaEditor, {}, 0);
    QHBoxLayout* match = nullptr;
    criteria->addWidget(Kit::bar(m_criteriaEditor, QMargins(8, 4, 8, 4), 8, &match));
    match->addWidget(
        Kit::label(QStringLiteral("Match"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, pane));
    m_matchMode = Kit::picker({QStringLiteral("ALL criteria"), QStringLiteral("ANY criterion")}, 10, pane);
    m_matchMode->setObjectName(QStringLiteral("matchMode"));
    m_matchMode->setFixedWidth(120);
    // Index 0 is "ALL criteria", so the order of the two picker entries carries meaning; sync()
    // uses the same mapping the other way round.
    connect(m_matchMode, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (const auto selected = m_smart->selectedCollection())
            m_smart->setMatchAll(selected->id, index == 0);
    });
    match->addWidget(m_matchMode);
    match->addStretch(1);
    QAbstractButton* addCriterion = EditorChrome::symbolButton(
        QStringLiteral("plus"), 10, ZODColor::accent(), QStringLiteral("Add Criterion"),
        [this] {
            // With no collection selected there is nothing to add to, and the click does nothing.
            if (const auto selected = m_smart->selectedCollection())
                m_smart->addCriterion(SmartSearchStore::newCriterion(), selected->id);
        },
        pane);
    addCriterion->setObjectName(QStringLiteral("addCriterion"));
    match->addWidget(addCriterion);
    criteria->addWidget(Kit::divider(m_criteriaEditor));
    auto* criteriaBody = new QWidget;
    Kit::fill(criteriaBody, ZODColor::bgDeep());
    m_criteriaRows = Kit::column(criteriaBody, QMargins(8, 8, 8, 8), 4);
    m_criteriaRows->addStretch(1);
    QScrollArea* criteriaScroll = Kit::scrollArea(criteriaBody, m_criteriaEditor);
    // A long list of criteria scrolls within 120 pixels instead of pushing the results out of the
    // pane.
    criteriaScroll->setMaximumHeight(120);
    criteria->addWidget(criteriaScroll);
    right->addWidget(m_criteriaEditor);
}

// Holds two pages that sync() picks by number: 0 is the result list and 1 the "No results."
// message. The order in which they are added must therefore stay as it is.
void ORYNSmartSearchPanel::buildResultArea(QVBoxLayout* right, QWidget* pane)
{
    m_resultArea = new QStackedWidget(pane);
    m_results = new PaintedRowList(
        kResultHeight, [this](QPainter& p, const QRect& r, int i) { paintResult(p, r, i); }, m_resultArea);
    m_results->setObjectName(QStringLiteral("smartSearchResults"));
    m_results->onDoubleClick([this](int index, const QPoint&) {
        // The list learns its row count only in sync(), so it can briefly lag behind the store;
        // the index is checked against the results as they are now.
        if (index >= 0 && index < m_smart->results().size() && m_onSelect) {
            // A copy is needed: the results belong to m_smart, a child of this panel, and go away
            // with it if the handler deletes the panel. For the same reason nothing of the panel
            // may be used after the call.
            const MediaAsset asset = m_smart->results().at(index);
            m_onSelect(asset); // closes (and deletes) the panel
        }
    });
    m_resultArea->addWidget(m_results);
    auto* none = new QWidget;
    QVBoxLayout* noneColumn = Kit::column(none, QMargins(0, 24, 0, 24), 0);
    QLabel* noResults =
        Kit::label(QStringLiteral("No results."), 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, none);
    noResults->setObjectName(QStringLiteral("smartSearchNoResults"));
    noneColumn->addWidget(noResults, 0, Qt::AlignHCenter);
    noneColumn->addStretch(1);
    m_resultArea->addWidget(none);
    right->addWidget(m_resultArea, 1);
}

/// The new-collection sheet covers the panel while it is open.
void ORYNSmartSearchPanel::buildNewCollectionSheet()
{
    // Child of the panel but in no layout, so its size is set by hand in openNewCollectionSheet()
    // and resizeEvent().
    m_sheet = new QWidget(this);
    m_sheet->setObjectName(QStringLiteral("newCollectionSheet"));
    m_sheet->setAutoFillBackground(true);
    Kit::fill(m_sheet, ZODColor::withOpacity(QColor(Qt::black), 0.45));
    QVBoxLayout* sheetOuter = Kit::column(m_sheet, {}, 0);
    auto* card = new QWidget(m_sheet);
    card->setObjectName(QStringLiteral("newCollectionCard"));
    card->setFixedWidth(280);
    Kit::styleOwnLook(
        card, {.normal = {.fill = ZODColor::bgPanel(), .edge = Kit::SheetEdge(1, ZODColor::border()), .radius = 10}});
    QVBoxLayout* sheet = Kit::column(card, QMargins(20, 20, 20, 20), 16);
    sheet->addWidget(Kit::label(QStringLiteral("New Smart Collection"), 13, ORYNFontWeight::semibold,
                                ZODColor::textPrimary(), false, card));
    m_newName = new QLineEdit(card);
    m_newName->setObjectName(QStringLiteral("newCollectionName"));
    m_newName->setPlaceholderText(QStringLiteral("Collection name…"));
    sheet->addWidget(m_newName);
    QHBoxLayout* buttons = Kit::row(nullptr, {}, 8);
    QPushButton* cancel = Kit::secondaryButton(QStringLiteral("Cancel"), card);
    cancel->setObjectName(QStringLiteral("cancelNewCollection"));
    // Only hides the sheet; a name already typed is still in the field when the sheet opens again.
    connect(cancel, &QPushButton::clicked, this, [this] { m_sheet->hide(); });
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    QPushButton* create = Kit::prominentButton(QStringLiteral("Create"), card);
    Kit::setProminentTint(create, ZODColor::accent());
    create->setObjectName(QStringLiteral("createCollection"));
    connect(create, &QPushButton::clicked, this, [this] {
        // An empty name creates nothing and leaves the sheet open for another try.
        if (m_newName->text().isEmpty())
            return;
        m_smart->addCollection(m_newName->text());
        m_newName->clear();
        m_sheet->hide();
    });
    buttons->addWidget(create);
    sheet->addLayout(buttons);
    sheetOuter->addWidget(card, 0, Qt::AlignCenter);
    m_sheet->hide();
}

ORYNSmartSearchPanel::~ORYNSmartSearchPanel() = default;

// Frame rate of the current timeline, which refresh() passes to the search; 30 stands in when
// there is no timeline.
double ORYNSmartSearchPanel::rate() const
{
    const std::optional<Timeline> timeline = m_store.currentTimeline();
    return timeline ? timeline->frameRate : 30.0;
}

// Searches again with the editor's present media and frame rate. It touches no widget itself; what
// it finds reaches the screen through the store's signals and sync().
void ORYNSmartSearchPanel::refresh()
{
    m_smart->refresh(MediaSearchHost::of(m_store), rate());
}

// Has a requested sync() carried out now, for callers that must read up-to-date widgets straight
// after a change.
void ORYNSmartSearchPanel::syncNow()
{
    m_sync->flush();
}

// Fits the sheet to the panel's present size, then raises it above its sibling widgets, which
// would otherwise cover it wherever they are higher in the stack. Focus goes to the name field so
// that typing can start at once.
void ORYNSmartSearchPanel::openNewCollectionSheet()
{
    m_sheet->setGeometry(rect());
    m_sheet->show();
    m_sheet->raise();
    m_newName->setFocus();
}

bool ORYNSmartSearchPanel::isSheetOpen() const
{
    // isHidden() looks at the sheet's own state. isVisible() would also be false for an open sheet
    // whenever the panel around it is not on screen.
    return !m_sheet->isHidden();
}

// Keeps an open sheet covering the whole panel while it is resized.
void ORYNSmartSearchPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sheet->setGeometry(rect());
}

// Paints one result from the outside in, with the right edge of the name depending on whether the
// favourite mark is drawn. In a row 300 wide the card runs from 8 to 292 and its content from 16
// to 284; the name starts at 16 + 14 + 8 = 38, which leaves it 246 without the mark.
void ORYNSmartSearchPanel::paintResult(QPainter& p, const QRect& rect, int index) const
{
    // A repaint may come after the results shrank but before sync() has lowered the row count;
    // such a row is left blank.
    if (index < 0 || index >= m_smart->results().size())
        return;
    const MediaAsset& asset = m_smart->results().at(index);
    const QRectF card = QRectF(rect).adjusted(8, 2, -8, -2);
    RowPainting::fillRounded(p, card, ZODColor::bgPanel(), 4);
    const QRectF inner = card.adjusted(8, 4, -8, -4);
    OrynSymbols::paint(p, QRectF(inner.left(), inner.top(), 14, inner.height()), QStringLiteral("film"), 10,
                       ZODColor::textSecondary());
    double right = inner.right();
    if (asset.assetRating == AssetRangeRating::favorite) {
        const QFont dots = ORYNType::systemFont(8);
        const QString five(5, QChar(0x00B7));
        const double w = RowPainting::width(five, dots);
        p.setFont(dots);
        p.setPen(ZODColor::yellow());
        p.drawText(QRectF(right - w, inner.top(), w, inner.height()), Qt::AlignRight | Qt::AlignVCenter, five);
        // Moves the name's limit left by the mark and a gap of 8, so a long name is elided before
        // it reaches the dots.
        right -= w + 8;
    }
    const QFont font = ORYNType::systemFont(10);
    const double left = inner.left() + 14 + 8;
    p.setFont(font);
    p.setPen(ZODColor::textPrimary());
    p.drawText(QRectF(left, inner.top(), right - left, inner.height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(font).elidedText(asset.name, Qt::ElideRight, right - left));
}

// Brings the criterion rows in line with the selected collection, leaving them alone when its
// shape has not changed. Unlike the sidebar, which sync() remakes each time, these rows hold
// fields that the user may be typing in.
void ORYNSmartSearchPanel::rebuildCriteria()
{
    const std::optional<SmartSearchCollection> selected = m_smart->selectedCollection();
    // The shape joins the collection's id with each criterion's id and type: collection "A" with
    // one criterion "x" of type number 2 gives "A/x:2". Values are left out on purpose, since each
    // keystroke changes one. With no selection the shape is empty.
    QString shape;
    if (selected) {
        shape = selected->id;
        for (const SmartCriterion& c : selected->criteria)
            shape += u'/' + c.id + u':' + QString::number(int(c.type));
    }
    // Rows are made again only when criteria come, go or change kind, so a field
    // being typed in keeps its focus.
    if (shape == m_shownCriteria)
        return;
    // Recorded before the early return below, so that clearing the rows for "no selection" also
    // happens just once.
    m_shownCriteria = shape;
    Kit::clear(m_criteriaRows, 1);
    if (!selected)
        return;
    QStringList kinds;
    // The picker lists the types in allCases order, and both the index set below and the one read
    // back on a change rely on that order.
    for (const T type : allCases<T>())
        kinds.append(rawValue(type));
    int at = 0;
    for (const SmartCriterion& criterion : selected->criteria) {
        // The ids are copied because the handlers below outlive this loop and the collection it
        // reads.
        const QString collectionID = selected->id;
        const QString criterionID = criterion.id;
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("criterionRow"));
        Kit::styleOwnRoundedBackground(row, ZODColor::bgPanel(), 4);
        QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
        // Each control writes its criterion as the store holds it now.
        const auto edit = [this, collectionID, criterionID](const std::function<void(SmartCriterion&)>& change) {
            const auto current = m_smart->selectedCollection();
            // A row can still be on screen after the selection has moved on, until the next
            // sync(); its edit is then dropped instead of landing in another collection.
            if (!current || current->id != collectionID)
                return;
            // Works on a copy, which updateCriterion() hands back to the store. Starting from the
            // stored criterion rather than the one the row was built with keeps edits made since
            // then, such as a new value followed by a new kind.
            for (SmartCriterion c : current->criteria) {
                if (c.id == criterionID) {
                    change(c);
                    m_smart->updateCriterion(c, collectionID);
                    return;
                }
            }
        };
        QComboBox* kind = Kit::picker(kinds, 10, row);
        kind->setObjectName(QStringLiteral("criterionKind"));
        kind->setFixedWidth(140);
        // In this and the value fields below, the starting value is set before the signal is
        // connected, so building a row writes nothing to the store.
        kind->setCurrentIndex(int(allCases<T>().indexOf(criterion.type)));
        connect(kind, &QComboBox::currentIndexChanged, this, [edit](int index) {
            // An index outside the list, such as -1 for no choice, keeps the present type. A new
            // type alters the shape, so the next sync() remakes the rows with the matching value
            // field.
            edit([index](SmartCriterion& c) { c.type = allCases<T>().value(index, c.type); });
        });
        line->addWidget(kind);
        if (readsText(criterion.type)) {
            auto* text = new QLineEdit(criterion.textValue, row);
            text->setObjectName(QStringLiteral("criterionText"));
            text->setPlaceholderText(QStringLiteral("value…"));
            text->setFixedWidth(80);
            text->setFont(ORYNType::systemFont(10));
            connect(text, &QLineEdit::textEdited, this,
                    [edit](const QString& value) { edit([value](SmartCriterion& c) { c.textValue = value; }); });
            line->addWidget(text);
        } else if (criterion.type == T::durationGreater || criterion.type == T::durationLess) {
            auto* seconds = new QDoubleSpinBox(row);
            seconds->setObjectName(QStringLiteral("criterionSeconds"));
            seconds->setRange(0, 3600);
            seconds->setSingleStep(1);
            seconds->setDecimals(0);
            seconds->setSuffix(QStringLiteral("s"));
            seconds->setFixedWidth(80);
            // A stored value beyond the range is shown at its limit, 4000 as 3600, but stays 4000
            // in the store until the user changes the field.
            seconds->setValue(std::clamp(criterion.numericValue, 0.0, 3600.0));
            Kit::decorate(seconds);
            connect(seconds, &QDoubleSpinBox::valueChanged, this,
                    [edit](double value) { edit([value](SmartCriterion& c) { c.numericValue = value; }); });
            line->addWidget(seconds);
        } else if (criterion.type == T::ratingEquals || criterion.type == T::ratingAtLeast) {
            auto* stars = new QSpinBox(row);
            stars->setObjectName(QStringLiteral("criterionStars"));
            stars->setRange(0, 5);
            stars->setSuffix(QStringLiteral(" Stars"));
            stars->setFixedWidth(76);
            // Clamped while still 64 bits wide, so that the conversion to int cannot overflow; a
            // stored 7 shows as 5 stars.
            stars->setValue(int(std::clamp<qint64>(criterion.intValue, 0, 5)));
            Kit::decorate(stars);
            connect(stars, &QSpinBox::valueChanged, this,
                    [edit](int value) { edit([value](SmartCriterion& c) { c.intValue = value; }); });
            line->addWidget(stars);
        }
        line->addStretch(1);
        QAbstractButton* remove = EditorChrome::symbolButton(
            QStringLiteral("minus.circle"), 11, ZODColor::withOpacity(ZODColor::red(), 0.7), QStringLiteral("Remove"),
            [this, collectionID, criterionID] { m_smart->removeCriterion(criterionID, collectionID); }, row);
        remove->setObjectName(QStringLiteral("removeCriterion"));
        line->addWidget(remove);
        // Inserting from index 0 upwards keeps the criteria in stored order and ahead of the
        // layout's trailing stretch.
        m_criteriaRows->insertWidget(at++, row);
    }
}

// Copies the store's state into the widgets: quick search text, sidebar, match mode, criteria and
// results. It decides nothing and can be run at any time after the constructor has built the
// widgets.
void ORYNSmartSearchPanel::sync()
{
    const SmartSearchStore& s = *m_smart;
    // Set only when different, because setText() moves the cursor to the end and would disturb
    // someone typing in the middle of the text.
    if (m_quick->text() != s.quickSearch()) {
        const QSignalBlocker block(m_quick);
        m_quick->setText(s.quickSearch());
    }
    Kit::clear(m_sidebarRows, 1);
    int at = 0;
    // "All Media" stands for having no collection selected: it is highlighted while the id is
    // empty, and clicking it clears the id.
    m_sidebarRows->insertWidget(at++,
                                sidebarRow(
                                    QStringLiteral("photo.on.rectangle.angled"), ZODColor::accent(),
                                    QStringLiteral("All Media"), s.allCount(), !s.selectedCollectionID(),
                                    [this] { m_smart->setSelectedCollectionID(std::nullopt); },
                                    m_sidebarRows->parentWidget()));
    for (const SmartSearchCollection& c : s.collections()) {
        // The row's handlers run long after this loop, so they hold their own copy of the id and
        // not a reference to the collection.
        const QString id = c.id;
        QWidget* row = sidebarRow(
            QStringLiteral("gear.badge"), ZODColor::aiPurple(), c.name, s.countFor(id), s.selectedCollectionID() == id,
            [this, id] { m_smart->setSelectedCollectionID(id); }, m_sidebarRows->parentWidget());
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(row, &QWidget::customContextMenuRequested, this, [this, row, id](const QPoint& where) {
            QMenu menu(row);
            QAction* remove = menu.addAction(QStringLiteral("Delete Collection"));
            // exec() waits for the user and returns null if the menu is dismissed, which matches
            // no action, so nothing is deleted.
            if (menu.exec(row->mapToGlobal(where)) == remove)
                m_smart->deleteCollection(id);
        });
        m_sidebarRows->insertWidget(at++, row);
    }

    const std::optional<SmartSearchCollection> selected = s.selectedCollection();
    m_criteriaEditor->setVisible(selected.has_value());
    if (selected) {
        // setCurrentIndex() would otherwise fire the picker's handler and write the mode straight
        // back to the store as if the user had chosen it.
        const QSignalBlocker block(m_matchMode);
        m_matchMode->setCurrentIndex(selected->matchAll ? 0 : 1);
    }
    rebuildCriteria();
    // The list paints by index through paintResult(), so it is told only how many rows there are,
    // not what they contain.
    m_results->setRowCount(int(s.results().size()));
    m_resultArea->setCurrentIndex(s.results().isEmpty() ? 1 : 0);
}

} // namespace oryn
