/*
 * Builds an index panel with tabs, a search field and lists of clips, tags, roles and markers, all
 * drawn from an IndexPanelStore. User input goes only to the store; its changed signal then
 * reaches sync() through the SyncCoalescer. sync() clears and rebuilds the tabs and all lists,
 * whichever tab is open, so row widgets must not be kept between passes. The search field and role
 * picker are kept and refilled with their signals blocked, so that a refresh does not feed back
 * into the store. The pages of m_content are picked by number, which ties the constructor's order
 * to syncFilters().
 */
#include "Views/Panels/Organization/IndexPanel/ORYNIndexPanel.h"

#include "Core/Store/Audio/AudioRolesStore.h"
#include "Core/Store/ClipMetadata/IndexPanelStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ClickArea.h"
#include "Views/Components/FlowLayout.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

/// A role as the editor names roles everywhere ("dialogue" shows as Dialogue); the
/// filter's "All" stays as it is.
QString roleName(const QString& role)
{
    return role == QLatin1String("All") ? role : AudioRolesStore::displayName(role);
}

// The look of one tab. The two pointers refer to string literals, which live as long as the
// program, and are read as Latin-1, so other characters must not be put in them. The label also
// ends up in the search placeholder.
struct TabLook {
    const char* label;
    const char* symbol;
    QColor color;
};

// The return after the switch gives a value outside the listed cases the look of the Clips tab.
TabLook look(IndexCategory category)
{
    switch (category) {
    case IndexCategory::clips: return {"Clips", "film", Kit::systemBlue()};
    case IndexCategory::tags: return {"Tags", "tag", Kit::systemOrange()};
    case IndexCategory::roles: return {"Roles", "person.2", QColor(175, 82, 222)};
    case IndexCategory::markers: return {"Markers", "flag", QColor(255, 204, 0)};
    case IndexCategory::captions: return {"Captions", "captions.bubble", QColor(50, 173, 230)};
    case IndexCategory::audio: return {"Audio", "waveform", Kit::systemGreen()};
    }
    return {"Clips", "film", Kit::systemBlue()};
}

// Adds a scrolling page to the stack and returns the column inside it. The page's number is its
// place in the stack, so the order of calls matters. Callers add rows to the column and use its
// parentWidget() as the rows' parent.
QVBoxLayout* scrolledColumn(QWidget* parent, QStackedWidget* stack, QMargins margins, int spacing)
{
    auto* list = new QWidget;
    QVBoxLayout* column = Kit::column(list, margins, spacing);
    stack->addWidget(Kit::scrollArea(list, parent));
    return column;
}

} // namespace

// The panel takes ownership of the store. Static parts are made once here; tabs and rows are left
// to the sync methods.
ORYNIndexPanel::ORYNIndexPanel(std::unique_ptr<IndexPanelStore> store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("indexPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 520));
    // Filled in by Kit::header so that the count can join the header's own row, then used again
    // for the search bar's row.
    QHBoxLayout* row = nullptr;
    column->addWidget(
        Kit::header(this, QStringLiteral("list.bullet.rectangle"), ZODColor::accent(), QStringLiteral("Index"), &row));
    m_count = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    m_count->setObjectName(QStringLiteral("indexCount"));
    row->addWidget(m_count);
    column->addWidget(Kit::divider(this));
    QWidget* tabs = Kit::bar(this, QMargins(8, 4, 8, 4), 4, &m_tabs);
    column->addWidget(tabs);
    column->addWidget(Kit::divider(this));

    QWidget* search = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &row);
    row->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), search));
    m_search = new QLineEdit(search);
    m_search->setObjectName(QStringLiteral("indexSearch"));
    m_search->setFrame(false);
    // Uses the store's own limit, so a user cannot type more than the store's stated maximum.
    m_search->setMaxLength(int(IndexPanelStore::kMaxSearchLength));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& t) { m_store->setSearchText(t); });
    row->addWidget(m_search, 1);
    m_clear = Kit::plainButton(QStringLiteral("×"), 10, ZODColor::textSecondary(), search);
    m_clear->setObjectName(QStringLiteral("indexClearSearch"));
    // Clears the store, not the field. The next sync sees that the two differ, empties the field
    // and hides this button.
    connect(m_clear, &QPushButton::clicked, this, [this] { m_store->setSearchText(QString()); });
    row->addWidget(m_clear);
    column->addWidget(search);
    column->addWidget(Kit::divider(this));

    // Pages are added in the order clips 0, tags 1, roles 2, markers 3 and "Coming soon" 4.
    // syncFilters() uses these numbers, so a new page in between means changing them there too.
    m_content = new QStackedWidget(this);
    auto* clips = new QWidget(m_content);
    QVBoxLayout* clipsColumn = Kit::column(clips);
    m_role = Kit::picker({QStringLiteral("All")}, 10, clips);
    m_role->setObjectName(QStringLiteral("indexRole"));
    // Items show the roles' names; each keeps its role as its data.
    connect(m_role, &QComboBox::currentIndexChanged, this, [this](int index) {
        // QComboBox reports -1 when nothing is selected. Without this check an empty role would be
        // stored as the user's choice.
        if (index >= 0)
            m_store->setSelectedRole(m_role->itemData(index).toString());
    });
    auto* picker = new QWidget(clips);
    Kit::row(picker, QMargins(12, 4, 12, 4))->addWidget(m_role);
    clipsColumn->addWidget(picker);
    clipsColumn->addWidget(Kit::divider(clips));
    auto* clipList = new QWidget;
    m_clips = Kit::column(clipList, QMargins(12, 0, 12, 0), 0);
    clipsColumn->addWidget(Kit::scrollArea(clipList, clips), 1);
    m_content->addWidget(clips);
    auto* grid = new QWidget;
    m_tagGrid = new QWidget(grid);
    // The layout is not kept in a member: it belongs to m_tagGrid, and syncTagGrid() gets it back
    // through m_tagGrid->layout().
    new FlowLayout(8, m_tagGrid);
    QVBoxLayout* gridColumn = Kit::column(grid, QMargins(12, 12, 12, 12), 0);
    gridColumn->addWidget(m_tagGrid);
    gridColumn->addStretch(1);
    m_content->addWidget(Kit::scrollArea(grid, m_content));
    m_roles = scrolledColumn(this, m_content, QMargins(12, 0, 12, 0), 0);
    m_markers = scrolledColumn(this, m_content, QMargins(12, 0, 12, 0), 0);
    // One shared page for the categories that have no list here, captions and audio.
    auto* soon = new QWidget(m_content);
    QVBoxLayout* soonColumn = Kit::column(soon);
    soonColumn->addStretch(1);
    QLabel* soonText =
        Kit::label(QStringLiteral("Coming soon"), 11, ORYNFontWeight::regular, ZODColor::textSecondary(), false, soon);
    soonText->setAlignment(Qt::AlignCenter);
    soonColumn->addWidget(soonText);
    soonColumn->addStretch(1);
    m_content->addWidget(soon);
    column->addWidget(m_content, 1);

    // Connected after all widgets exist, since sync() uses them without checks. The direct call
    // below does the first fill.
    connect(m_store.get(), &IndexPanelStore::changed, m_sync, &SyncCoalescer::request);
    sync();
}

// Defaulted here and not in the header, because the unique_ptr needs the complete IndexPanelStore
// type to delete it.
ORYNIndexPanel::~ORYNIndexPanel() = default;

// Returns the text as last drawn, so after a store change it is current only once a sync has run;
// syncNow() forces one.
QString ORYNIndexPanel::headerCount() const
{
    return m_count->text();
}

// Refreshes before returning, whether or not a request was waiting, for callers that read the
// widgets straight afterwards.
void ORYNIndexPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// The filtered clips are fetched once and serve both the header count and the rows, so the two
// agree. The count is of clips on every tab, also when tags or markers are showing.
void ORYNIndexPanel::sync()
{
    const IndexCategory current = m_store->selectedCategory();
    const QList<IndexClip> shown = m_store->filteredClips();
    m_count->setText(CountText::of(shown.size(), u"clip"));

    syncTabs(current);
    syncFilters(current);

    Kit::clear(m_clips);
    for (const IndexClip& clip : shown)
        m_clips->addWidget(clipRow(clip, m_clips->parentWidget()));
    // The stretch is added again after the rows on each pass. It takes up the spare height, so a
    // short list stays at the top.
    m_clips->addStretch(1);

    syncTagGrid();
    syncRoles();
    syncMarkers();
}

// Buttons are made anew on each pass, so the selected look needs no undoing: the current tab gets
// its own colour with faint tints of it, at 0.2 and 0.4 opacity, and the others stay grey on
// transparent.
void ORYNIndexPanel::syncTabs(IndexCategory current)
{
    Kit::clear(m_tabs);
    for (IndexCategory category : allCases<IndexCategory>()) {
        const TabLook tab = look(category);
        const bool selected = category == current;
        QPushButton* button =
            Kit::chipButton(QString::fromLatin1(tab.label), ORYNType::systemFont(9), 8, 4, m_tabs->parentWidget());
        button->setObjectName(QStringLiteral("indexTab"));
        const QColor color = selected ? tab.color : ZODColor::textSecondary();
        button->setIcon(QIcon(OrynSymbols::pixmap(QString::fromLatin1(tab.symbol), 9, color, 2.0)));
        button->setIconSize(QSize(9, 9));
        Kit::setChipLook(button, color, selected ? ZODColor::withOpacity(tab.color, 0.2) : QColor(Qt::transparent),
                         selected ? ZODColor::withOpacity(tab.color, 0.4) : QColor(Qt::transparent));
        // The category is captured by value, as the click comes after the loop has ended. The
        // handler only tells the store; the new look follows with the next sync.
        connect(button, &QPushButton::clicked, this, [this, category] { m_store->setSelectedCategory(category); });
        m_tabs->addWidget(button);
    }
    m_tabs->addStretch(1);
}

// Brings the search field, the visible page and the role picker in line with the store, without
// sending anything back to it.
void ORYNIndexPanel::syncFilters(IndexCategory current)
{
    m_search->setPlaceholderText(QStringLiteral("Search ") + QString::fromLatin1(look(current).label)
                                 + QStringLiteral("…"));
    // While the user types, the field and the store normally hold the same text and the field is
    // left alone. Setting it each time would move the cursor to the end in the middle of an edit.
    if (m_search->text() != m_store->searchText()) {
        const QSignalBlocker block(m_search);
        m_search->setText(m_store->searchText());
    }
    m_clear->setVisible(!m_store->searchText().isEmpty());
    // Maps the category to the page numbers fixed in the constructor. Captions and audio both fall
    // through to page 4.
    m_content->setCurrentIndex(current == IndexCategory::clips         ? 0
                                   : current == IndexCategory::tags    ? 1
                                   : current == IndexCategory::roles   ? 2
                                   : current == IndexCategory::markers ? 3
                                                                       : 4);
    {
        // Clearing the picker and adding its first item both change the current index. Unblocked,
        // that would replace the stored role with the first one in the list.
        const QSignalBlocker block(m_role);
        m_role->clear();
        for (const QString& role : m_store->allRoles())
            m_role->addItem(roleName(role), role);
        // The lookup goes by the role kept as data, not by the displayed name. If the stored role
        // is no longer listed, findData() gives -1 and the picker shows no selection, while the
        // store keeps its value.
        m_role->setCurrentIndex(m_role->findData(m_store->selectedRole()));
    }
}

// Rebuilds one tile per entry of the store's tag cloud. No stretch is added here, because the
// column around the grid already has one.
void ORYNIndexPanel::syncTagGrid()
{
    QLayout* tiles = m_tagGrid->layout();
    Kit::clear(tiles);
    for (const IndexTagCount& entry : m_store->tagCloud()) {
        auto* tile = new QWidget(m_tagGrid);
        tile->setObjectName(QStringLiteral("tagTile"));
        tile->setAttribute(Qt::WA_StyledBackground);
        Kit::styleOwnRoundedBackground(tile, ZODColor::bgLift(), 8);
        // The minimum keeps tiles for short tags from shrinking below 80 pixels, and the name's
        // maximum of 160 keeps a long tag from filling the whole width.
        tile->setMinimumWidth(80);
        QVBoxLayout* text = Kit::column(tile, QMargins(8, 8, 8, 8), 4);
        QLabel* name = Kit::label(u'#' + entry.tag, 9, ORYNFontWeight::regular, ZODColor::accent(), false, tile);
        name->setAlignment(Qt::AlignCenter);
        name->setMaximumWidth(160);
        text->addWidget(name);
        QLabel* count = Kit::label(QString::number(entry.count), 8, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                   false, tile);
        count->setAlignment(Qt::AlignCenter);
        text->addWidget(count);
        tiles->addWidget(tile);
    }
}

// One line per role in the store's summary, with the name on the left; the stretch between pushes
// the clip count to the right edge.
void ORYNIndexPanel::syncRoles()
{
    Kit::clear(m_roles);
    for (const auto& [role, count] : m_store->roleSummary()) {
        auto* line = new QWidget(m_roles->parentWidget());
        QHBoxLayout* r = Kit::row(line, QMargins(0, 4, 0, 4), 6);
        r->addWidget(new SymbolView(QStringLiteral("person.fill"), 10, ZODColor::aiPurple(), line));
        r->addWidget(Kit::label(roleName(role), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line));
        r->addStretch(1);
        r->addWidget(Kit::label(CountText::of(count, u"clip"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(),
                                false, line));
        m_roles->addWidget(line);
    }
    m_roles->addStretch(1);
}

// Each marker takes two lines: label and timecode above, kind and optional note below. The list
// comes filtered from the store.
void ORYNIndexPanel::syncMarkers()
{
    Kit::clear(m_markers);
    for (const IndexMarker& marker : m_store->filteredMarkers()) {
        auto* item = new QWidget(m_markers->parentWidget());
        QVBoxLayout* lines = Kit::column(item, QMargins(0, 4, 0, 4), 4);
        QHBoxLayout* first = Kit::row(nullptr, {}, 6);
        first->addWidget(Kit::label(marker.label, 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, item));
        first->addStretch(1);
        first->addWidget(Kit::label(marker.timecode, 9, ORYNFontWeight::regular, ZODColor::accent(), true, item));
        lines->addLayout(first);
        QHBoxLayout* second = Kit::row(nullptr, {}, 6);
        second->addWidget(Kit::label(marker.kind, 8, ORYNFontWeight::regular, ZODColor::textSecondary(), false, item));
        // An empty note gets no label, so no lone dash is left after the kind.
        if (!marker.note.isEmpty()) {
            QLabel* note = Kit::label(QStringLiteral("— ") + marker.note, 8, ORYNFontWeight::regular,
                                      ZODColor::textSecondary(), false, item);
            // Caps a long note at 260 pixels so that it cannot force the row wider than the panel.
            note->setMaximumWidth(260);
            second->addWidget(note, 1);
        }
        second->addStretch(1);
        lines->addLayout(second);
        m_markers->addWidget(item);
    }
    m_markers->addStretch(1);
}

// Builds a row for one clip from the state at this moment. A click only stores the clip's id; the
// highlight appears when the store's change leads to a new sync and the rows are built again.
QWidget* ORYNIndexPanel::clipRow(const IndexClip& clip, QWidget* owner)
{
    // The click handler needs its own copy of the id, since clip refers to an element of a list
    // local to sync() that is gone by the time of a click.
    const QString id = clip.id;
    auto* item = new ClickArea([this, id] { m_store->setSelectedClipId(id); }, owner);
    item->setObjectName(QStringLiteral("indexClipRow"));
    item->setAttribute(Qt::WA_StyledBackground);
    const bool selected = m_store->selectedClipId() == id;
    Kit::styleOwnLook(item,
                      {.normal = {.fill = selected ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.1))
                                                   : Kit::SheetColour::transparent()}});
    QVBoxLayout* lines = Kit::column(item, QMargins(0, 4, 0, 4), 4);
    QHBoxLayout* first = Kit::row(nullptr, {}, 6);
    QLabel* name =
        Kit::label(ShownText::escaped(clip.name), 10, ORYNFontWeight::medium, ZODColor::textPrimary(), false, item);
    name->setMaximumWidth(260);
    first->addWidget(name);
    first->addStretch(1);
    if (clip.hasCaptions)
        first->addWidget(new SymbolView(QStringLiteral("captions.bubble"), 8, ZODColor::teal(), item));
    if (clip.hasMarker)
        first->addWidget(new SymbolView(QStringLiteral("flag.fill"), 8, ZODColor::yellow(), item));
    lines->addLayout(first);
    QHBoxLayout* second = Kit::row(nullptr, {}, 8);
    second->addWidget(Kit::label(roleName(clip.role), 8, ORYNFontWeight::regular, ZODColor::aiPurple(), false, item));
    // One decimal is shown, so 12.34 seconds reads as "12.3s".
    second->addWidget(Kit::label(QString::asprintf("%.1fs", clip.duration), 8, ORYNFontWeight::regular,
                                 ZODColor::textSecondary(), false, item));
    QHBoxLayout* stars = Kit::row(nullptr, {}, 1);
    // Five stars are drawn in any case. A rating of 3 fills those at i = 0, 1 and 2; zero or less
    // fills none, and five or more fills all of them.
    for (int i = 0; i < 5; ++i)
        stars->addWidget(new SymbolView(
            i < clip.rating ? QStringLiteral("star.fill") : QStringLiteral("star"), 7,
            i < clip.rating ? ZODColor::yellow() : ZODColor::withOpacity(ZODColor::textSecondary(), 0.4), item));
    second->addLayout(stars);
    second->addStretch(1);
    // Only the first two tags get a chip, so a clip with five tags shows two and one without tags
    // shows none. The template argument is spelled out because the literal 2 is an int while
    // size() is a qsizetype.
    for (qsizetype i = 0; i < std::min<qsizetype>(2, clip.tags.size()); ++i) {
        QLabel* chip = Kit::label(u'#' + clip.tags[i], 7, ORYNFontWeight::regular, ZODColor::accent(), false, item);
        chip->setContentsMargins(4, 1, 4, 1);
        chip->setMaximumWidth(90);
        Kit::styleRoundedBackground(chip, ZODColor::withOpacity(ZODColor::accent(), 0.1), 4);
        second->addWidget(chip);
    }
    lines->addLayout(second);
    return item;
}

} // namespace oryn
