/*
 * Turns clicks, typing and slider moves into changes of m_model, then redraws the widgets from it.
 * Search text and category decide which tiles exist, so they go through rebuildGrid(), which ends
 * in refresh(); selection, hover and duration only change looks and go straight to refresh().
 * Applying leaves through m_onApply, either from the bar's button for the selected row or from a
 * tile for its own entry. The widgets must all be built before the first refresh(), which touches
 * them without null checks.
 */
#include "Views/Panels/Transitions/TransitionBrowser/ORYNTransitionBrowserPanel.h"

#include "Core/Models/Effects/TransitionCatalogue.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Panels/Transitions/TransitionBrowser/TransitionTile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kTileMinimum = 84;
// Used both as the grid's spacing and in the column count, so the two stay in step.
constexpr int kGap = 8;

} // namespace

ORYNTransitionBrowserPanel::ORYNTransitionBrowserPanel(ApplyHandler onApplyTransition, QWidget* parent)
    : QWidget(parent)
    , m_onApply(std::move(onApplyTransition))
{
    // The build calls run in top-to-bottom order of the panel: header, categories, grid, apply
    // bar.
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 440));
    buildHeader(column);
    buildCategoryBar(column);

    // The grid.
    m_grid = new QWidget(this);
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(12, 12, 12, 12);
    m_gridLayout->setVerticalSpacing(kGap);
    m_gridLayout->setHorizontalSpacing(kGap);
    m_gridLayout->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    // Stretch 1 gives the grid the spare height.
    column->addWidget(Kit::scrollArea(m_grid, this), 1);
    buildApplyBar(column);

    // The connections come after the build calls because those assign m_search, m_slider and
    // m_apply.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model.setSearchText(text);
        rebuildGrid();
    });
    // The slider counts tenths of a second, so 15 becomes 1.5 s. The tiles stay as they are,
    // because only the bar has to follow.
    connect(m_slider, &QSlider::valueChanged, this, [this](int tenths) {
        m_model.setDuration(tenths / 10.0);
        refresh();
    });
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // Only a tile the grid shows is applied; a hidden selection says why in the bar.
        if (const auto row = m_model.shownSelected(); row && m_onApply)
            m_onApply(row->id, m_model.duration());
    });
    // This comes last: it fills the empty grid and, through refresh(), sets the first state of the
    // bar and chips.
    rebuildGrid();
}

/// The header with the search box.
void ORYNTransitionBrowserPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("rectangle.2.swap"), ZODColor::accent(),
                                  QStringLiteral("Transitions"), &head));
    auto* searchBox = new QWidget(this);
    searchBox->setObjectName(QStringLiteral("transitionSearch"));
    Kit::styleOwnRoundedBackground(searchBox, ZODColor::bgLift(), 8);
    QHBoxLayout* searchRow = Kit::row(searchBox, QMargins(8, 4, 8, 4), 4);
    searchRow->addWidget(new SymbolView(QStringLiteral("magnifyingglass"), 10, ZODColor::textSecondary(), searchBox));
    m_search = new QLineEdit(searchBox);
    m_search->setPlaceholderText(QStringLiteral("Search\u2026"));
    m_search->setFont(ORYNType::systemFont(10));
    m_search->setFixedWidth(90);
    m_search->setFrame(false);
    Kit::styleBareLineEdit(m_search, ZODColor::textPrimary());
    searchRow->addWidget(m_search);
    head->addWidget(searchBox);
    column->addWidget(Kit::divider(this));
}

// Chips are appended to m_categories in the order of allTransitionCategories(); refresh() pairs
// the two lists by index, so a chip that is skipped or moved here would light up for the wrong
// category.
void ORYNTransitionBrowserPanel::buildCategoryBar(QVBoxLayout* column)
{
    QHBoxLayout* chips = nullptr;
    QWidget* chipRow = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &chips);
    for (const TransitionCategory category : allTransitionCategories()) {
        QPushButton* chip = Kit::chipButton(rawValue(category), ORYNType::systemFont(10), 12, 4, chipRow);
        chip->setFocusPolicy(Qt::NoFocus);
        // The category is captured by value, since the loop variable is gone by the time of the
        // click.
        connect(chip, &QPushButton::clicked, this, [this, category] {
            m_model.setCategory(category);
            rebuildGrid();
        });
        chips->addWidget(chip);
        m_categories.append(chip);
    }
    chips->addStretch(1);
    QScrollArea* scroller = Kit::chipStrip(chipRow, this);
    m_categoryBar = scroller;
    column->addWidget(m_categoryBar);
    column->addWidget(Kit::divider(this));
}

/// The selected transition's name, its duration and "Apply".
void ORYNTransitionBrowserPanel::buildApplyBar(QVBoxLayout* column)
{
    m_applyDivider = Kit::divider(this);
    column->addWidget(m_applyDivider);
    QHBoxLayout* bar = nullptr;
    m_applyBar = Kit::bar(this, QMargins(12, 8, 12, 8), 12, &bar);
    m_name = Kit::label({}, 11, ORYNFontWeight::medium, ZODColor::textPrimary(), false, m_applyBar);
    bar->addWidget(m_name);
    bar->addStretch(1);
    auto* group = new QWidget(m_applyBar);
    group->setObjectName(QStringLiteral("durationGroup"));
    m_durationGroup = group;
    QHBoxLayout* groupRow = Kit::row(group, {}, 8);
    groupRow->addWidget(
        Kit::label(QStringLiteral("Duration:"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, group));
    m_slider = new QSlider(Qt::Horizontal, group);
    // In tenths, this allows 0.1 s to 3.0 s.
    m_slider->setRange(1, 30);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(1);
    m_slider->setFixedWidth(80);
    m_slider->setStyleSheet(Kit::accentSliderStyleSheet());
    groupRow->addWidget(m_slider);
    m_value = Kit::label({}, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, group);
    // A fixed width keeps the slider from shifting as the digits change.
    m_value->setFixedWidth(32);
    groupRow->addWidget(m_value);
    bar->addWidget(group);
    m_apply = Kit::prominentButton(QStringLiteral("Apply"), m_applyBar);
    bar->addWidget(m_apply);
    column->addWidget(m_applyBar);
}

ORYNTransitionBrowserPanel::~ORYNTransitionBrowserPanel() = default;

void ORYNTransitionBrowserPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The 24 is the grid's left and right margins and the 12 is room for the scroll bar. One gap
    // is added because n columns have only n - 1 gaps: at width 440 this is 412 / 92, so 4
    // columns, and a fifth fits from 488. The floor of 1 also keeps the row and column arithmetic
    // in rebuildGrid() from dividing by zero.
    const int columns = std::max(1, (width() - 24 - 12 + kGap) / (kTileMinimum + kGap));
    if (columns != m_columns)
        rebuildGrid();
}

// Replaces all tiles with new ones for the rows that the model's filter lets through. It is needed
// after a change of search text, category or column count.
void ORYNTransitionBrowserPanel::rebuildGrid()
{
    // Deleted once the current event is done (a tile's own click may rebuild).
    for (TransitionTile* tile : std::as_const(m_tiles)) {
        m_gridLayout->removeWidget(tile);
        // Leaving the layout does not hide a widget, so without this the old tile would stay on
        // screen until its deferred deletion.
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    m_model.hover({}, false);
    // As many columns of at least 84 points as fit beside the scroll bar.
    m_columns = std::max(1, (std::max(width(), 440) - 24 - 12 + kGap) / (kTileMinimum + kGap));
    const QList<TransitionEntry> rows = m_model.filtered();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // A copy, because the callbacks below outlive the local list.
        const TransitionEntry entry = rows[i];
        TransitionTile::Callbacks callbacks;
        callbacks.onSelect = [this, entry] {
            m_model.select(entry);
            refresh();
        };
        callbacks.onHover = [this, id = entry.id](bool inside) {
            m_model.hover(id, inside);
            refresh();
        };
        // A tile applies its own id, whether or not it is the selected one, with the duration set
        // in the bar.
        callbacks.onApply = [this, id = entry.id] {
            if (m_onApply)
                m_onApply(id, m_model.duration());
        };
        auto* tile = new TransitionTile(entry, callbacks, m_grid);
        tile->setMinimumWidth(kTileMinimum);
        // Fills row by row: with 4 columns, the tile at index 5 lands in row 1, column 1.
        m_gridLayout->addWidget(tile, int(i / m_columns), int(i % m_columns), Qt::AlignHCenter | Qt::AlignTop);
        m_tiles.append(tile);
    }
    // The new tiles still need their selected look, and the bar's message depends on which rows
    // are left.
    refresh();
}

// Copies the model's state to the widgets and creates or removes no tile, so it can run from a
// tile's own hover or select callback.
void ORYNTransitionBrowserPanel::refresh()
{
    // The category bar is hidden for as long as there is search text.
    const bool searching = !m_model.searchText().isEmpty();
    m_categoryBar->setVisible(!searching);
    const QList<TransitionCategory> categories = allTransitionCategories();
    for (qsizetype i = 0; i < m_categories.size(); ++i) {
        const bool on = categories[i] == m_model.category();
        QFont font = ORYNType::systemFont(10, on ? ORYNFontWeight::semibold : ORYNFontWeight::regular);
        m_categories[i]->setFont(font);
        Kit::setChipLook(m_categories[i], on ? ZODColor::textPrimary() : ZODColor::textSecondary(),
                         on ? ZODColor::bgLift() : QColor(Qt::transparent));
    }
    for (TransitionTile* tile : std::as_const(m_tiles))
        tile->setLook(m_model.selectedID() == tile->entry().id, m_model.hoveredID() == tile->entry().id);
    // selected() may name a row that the current filter hides, while shownSelected() has a value
    // only for one in the grid. The bar appears for the first, but applying needs the second.
    const std::optional<TransitionEntry> row = m_model.selected();
    m_applyBar->setVisible(row.has_value());
    m_applyDivider->setVisible(row.has_value());
    const bool shown = m_model.shownSelected().has_value();
    m_apply->setEnabled(shown);
    m_apply->setToolTip(shown ? QString() : QStringLiteral("Select a shown transition to apply it."));
    // Without a row to apply, the reason takes the duration's room.
    m_durationGroup->setVisible(shown);
    if (row) {
        m_name->setText(shown ? row->name
                            : m_model.filtered().isEmpty()
                            ? QStringLiteral("Nothing to apply: no transition matches.")
                            : QStringLiteral("Nothing to apply: the selected transition is hidden."));
        // Without the blocker, setValue() would come back through valueChanged and overwrite the
        // model with the rounded value: a duration of 0.75 puts the slider at 8, which would then
        // be stored as 0.8.
        const QSignalBlocker quiet(m_slider);
        m_slider->setValue(int(std::lround(m_model.duration() * 10)));
        m_value->setText(QString::asprintf("%.1fs", m_model.duration()));
    }
}

} // namespace oryn
