/*
 * Builds the filter browser: category chips, a search field, a two-column grid of tiles and a list
 * of the filters kept in the panel. User actions go to a VideoFiltersStore, and its changed signal
 * leads through the SyncCoalescer to sync(), which redraws from the store. Tiles and kept rows are
 * made again only when their list of ids differs from the one last built; m_tileIds and
 * m_appliedIds remember that list.
 */
#include "Views/Panels/Video/VideoFilters/ORYNVideoFiltersPanel.h"

#include "Core/Store/Looks/VideoFiltersStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelSwitch.h"
#include "Views/Panels/Video/VideoFilters/VideoFilterTile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

// The parts are added from top to bottom, and the scrolling grid alone takes the stretch, so extra
// height goes to the tiles. The grid and the row layout stay empty until the closing sync() fills
// them.
ORYNVideoFiltersPanel::ORYNVideoFiltersPanel(QWidget* parent)
    : QWidget(parent)
    , m_store(new VideoFiltersStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("videoFiltersPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(360, 500));
    column->addWidget(buildHeader());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildCategoryChips());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildSearchBar());
    column->addWidget(Kit::divider(this));

    auto* gridBox = new QWidget(this);
    m_grid = new QGridLayout(gridBox);
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setVerticalSpacing(8);
    // The holder puts a stretch below the grid, so a few tiles stay at the top instead of
    // spreading over the whole scroll area.
    auto* holder = new QWidget(this);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderLayout->addWidget(gridBox);
    holderLayout->addStretch(1);
    column->addWidget(Kit::scrollArea(holder, this), 1);

    column->addWidget(buildAppliedList());

    m_sync->observe(m_store, &VideoFiltersStore::changed);
    sync();
}

QWidget* ORYNVideoFiltersPanel::buildHeader()
{
    // Kit::header() points head at the title row's layout, which then takes the label and the
    // switch.
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::header(this, QStringLiteral("camera.filters"), ZODColor::aiPurple(),
                                  QStringLiteral("Video Filters"), &head);
    head->addWidget(
        Kit::label(QStringLiteral("Preview"), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, header));
    m_preview = new PanelSwitch(
        {[this] { return m_store->previewEnabled(); }, [this](const bool& on) { m_store->setPreviewEnabled(on); }},
        header);
    m_preview->setObjectName(QStringLiteral("previewSwitch"));
    head->addWidget(m_preview);
    return header;
}

QScrollArea* ORYNVideoFiltersPanel::buildCategoryChips()
{
    auto* chips = new QWidget(this);
    Kit::fill(chips, ZODColor::bgPanel());
    auto* chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(8, 4, 8, 4);
    chipRow->setSpacing(4);
    // Chips are appended in the order of cases, and sync() finds them again by int(c.value). The
    // enum's values must therefore start at 0 and follow that order.
    for (const auto& c : EnumTraits<VideoFilterCategory>::cases) {
        QPushButton* chip = Kit::chipButton(displayLabel(c.value), ORYNType::systemFont(9), 8, 4, chips);
        chip->setObjectName(QStringLiteral("chip_") + QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size())));
        // The category is copied into the lambda, because the loop variable is gone by the time
        // the chip is clicked.
        connect(chip, &QPushButton::clicked, this,
                [this, category = c.value] { m_store->setSelectedCategory(category); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    auto* chipScroll = Kit::chipStrip(chips, this);
    Kit::fill(chipScroll->viewport(), ZODColor::bgPanel());
    return chipScroll;
}

QWidget* ORYNVideoFiltersPanel::buildSearchBar()
{
    QHBoxLayout* searchRow = nullptr;
    QWidget* search = Kit::bar(this, QMargins(12, 4, 12, 4), 8, &searchRow);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), search));
    m_search = new QLineEdit(search);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(QStringLiteral("Search filters…"));
    m_search->setFont(ORYNType::systemFont(10));
    m_search->setFrame(false);
    Kit::styleBareLineEdit(m_search, ZODColor::textPrimary());
    // textEdited fires for the user's typing but not for setText(), so when sync() fills the field
    // the text isn't sent back to the store.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) { m_store->setSearchText(text); });
    searchRow->addWidget(m_search, 1);
    return search;
}

// The filters applied so far, under their heading.
QWidget* ORYNVideoFiltersPanel::buildAppliedList()
{
    // Holds the divider, the heading and the rows together, so sync() can hide the whole section
    // at once when no filter is kept.
    m_applied = new QWidget(this);
    m_applied->setObjectName(QStringLiteral("appliedSection"));
    auto* appliedColumn = new QVBoxLayout(m_applied);
    appliedColumn->setContentsMargins(0, 0, 0, 0);
    appliedColumn->setSpacing(0);
    appliedColumn->addWidget(Kit::divider(m_applied));
    auto* list = new QWidget(m_applied);
    Kit::fill(list, ZODColor::bgPanel());
    auto* listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 4);
    listColumn->setSpacing(0);
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(12, 4, 12, 4);
    m_heading = Kit::label({}, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, list);
    m_heading->setObjectName(QStringLiteral("appliedHeading"));
    headingRow->addWidget(m_heading);
    headingRow->addStretch(1);
    listColumn->addLayout(headingRow);
    // The list is the panel's own: say so under its heading, and why, on lines of
    // its own so that the reason is never cut off.
    QLabel* kept =
        Kit::label(VideoFiltersStore::keptStatus(), 8, ORYNFontWeight::regular, ZODColor::green(), false, list);
    kept->setObjectName(QStringLiteral("statusText"));
    kept->setWordWrap(true);
    kept->setContentsMargins(12, 0, 12, 4);
    listColumn->addWidget(kept);
    // A layout of its own for the rows, so rebuildApplied() can clear it without touching the
    // heading and status text above.
    m_appliedRows = new QVBoxLayout;
    m_appliedRows->setSpacing(0);
    listColumn->addLayout(m_appliedRows);
    list->setMaximumHeight(120);
    appliedColumn->addWidget(list);
    return m_applied;
}

ORYNVideoFiltersPanel::~ORYNVideoFiltersPanel() = default;

QString ORYNVideoFiltersPanel::appliedHeading() const
{
    return m_heading->text();
}

// Runs a pending update and then refreshes in any case, so the widgets match the store on return.
void ORYNVideoFiltersPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Makes new tiles only when the ids or their order changed; otherwise the existing tiles just get
// fresh data. Selecting a filter in an unchanged list thus keeps its tile widget.
void ORYNVideoFiltersPanel::rebuildTiles()
{
    const QList<VideoFilter> shown = m_store->filteredFilters();
    QList<QString> ids;
    for (const VideoFilter& f : shown)
        ids.append(f.id);
    if (ids != m_tileIds) {
        // The pointer list must be emptied together with the grid, or show() below would be called
        // on tiles that are no longer in it.
        Kit::clear(m_grid);
        m_tiles.clear();
        for (qsizetype i = 0; i < shown.size(); ++i) {
            // The callbacks capture a copy of the id, since shown is local to this call and they
            // run later.
            const QString id = shown.at(i).id;
            auto* tile = new VideoFilterTile({[this, id] { m_store->setSelectedFilterId(id); },
                                              [this, id] { m_store->toggleFavorite(id); },
                                              [this, id] { m_store->applyFilter(id); }},
                                             m_grid->parentWidget());
            // Fills two columns row by row: index 5 goes to row 2, column 1.
            m_grid->addWidget(tile, int(i / 2), int(i % 2));
            m_tiles.append(tile);
        }
        m_tileIds = ids;
    }
    // Runs on each sync, so the selection and the filter's data stay current without a rebuild. It
    // relies on m_tiles having the same order and length as shown, which the block above ensures.
    for (qsizetype i = 0; i < shown.size(); ++i)
        m_tiles.at(i)->show(shown.at(i), m_store->selectedFilterId() == shown.at(i).id);
}

// Rebuilds the kept rows when their ids changed. Unlike the tiles, unchanged rows are not
// refreshed: an icon or name is read only when its row is made.
void ORYNVideoFiltersPanel::rebuildApplied()
{
    QList<QString> ids;
    for (const VideoFilter& f : m_store->appliedFilters())
        ids.append(f.id);
    if (ids == m_appliedIds)
        return;
    Kit::clear(m_appliedRows);
    for (const VideoFilter& f : m_store->appliedFilters()) {
        auto* row = new QWidget(m_applied);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(12, 4, 12, 4);
        auto* icon = new SymbolView(f.icon, 10, ZODColor::accent(), row);
        icon->setFixedWidth(16);
        line->addWidget(icon);
        line->addWidget(Kit::label(f.name, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row));
        line->addStretch(1);
        auto* remove = new QPushButton(row);
        remove->setObjectName(QStringLiteral("removeApplied"));
        remove->setFlat(true);
        Kit::styleFlatButton(remove);
        remove->setIcon(QIcon(
            OrynSymbols::pixmap(QStringLiteral("xmark.circle"), 10, ZODColor::textSecondary(), devicePixelRatioF())));
        // Removes by id and not by position, so the button still means its own filter after other
        // rows have gone.
        connect(remove, &QPushButton::clicked, this, [this, id = f.id] { m_store->removeApplied(id); });
        line->addWidget(remove);
        m_appliedRows->addWidget(row);
    }
    m_appliedIds = ids;
}

// Order matters at the end: the rows are rebuilt before their section is shown or hidden.
void ORYNVideoFiltersPanel::sync()
{
    m_preview->sync();
    for (const auto& c : EnumTraits<VideoFilterCategory>::cases) {
        const bool on = c.value == m_store->selectedCategory();
        QPushButton* chip = m_chips.at(int(c.value));
        chip->setStyleSheet(Kit::buttonStyle(on ? ZODColor::accent() : ZODColor::bgLift(),
                                             on ? ZODColor::textPrimary() : ZODColor::textSecondary(), 12, 4, 8));
    }
    // Writes only a differing text, because setText() moves the cursor to the end and would
    // disturb someone typing in the middle of a word.
    if (m_search->text() != m_store->searchText())
        m_search->setText(m_store->searchText());
    rebuildTiles();
    rebuildApplied();
    m_applied->setVisible(!m_store->appliedFilters().isEmpty());
    // The list never reaches a clip (see VideoFiltersStore): the heading says so rather than "applied".
    m_heading->setText(
        QStringLiteral("Kept in This Panel (%1) \u2014 Not on a Clip").arg(m_store->appliedFilters().size()));
}

} // namespace oryn
