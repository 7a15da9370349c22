/*
 * Shows motion templates as a two-column grid of tiles with a search field, a favourites filter,
 * category chips and a detail pane for the selected template. The controls write to the panel's
 * own MotionTemplatesStore; its changed signal queues a sync, which restyles the chips and
 * rebuilds grid and detail from the store. The editor store supplies the defaults that library is
 * built on, and a template leaves the panel through the apply callback. Widgets must be built
 * before they are connected and synced, because both steps use them.
 */
#include "Views/Panels/Effects/MotionTemplates/ORYNMotionTemplatesPanel.h"

#include "Core/Store/Compositing/MotionTemplatesStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Panels/Effects/MotionTemplates/TemplateTile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;

namespace {

using C = MotionTemplate::TemplateCategory;
using K = TemplateParam::ParamKind;

// Called again for each chip on every sync, so both the selected and the unselected look are set
// in full.
void styleChip(QPushButton* chip, bool selected)
{
    chip->setFont(ORYNType::systemFont(9, selected ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
    Kit::styleLook(chip,
                   {.normal = {.text = selected ? QColor(Qt::black) : ZODColor::textSecondary(),
                               .fill = selected ? ZODColor::accent() : ZODColor::bgLift(),
                               .edge = Kit::SheetEdge::nothing(),
                               .radius = 11,
                               .padding = {4, 8}}});
}

// A colour swatch: a rounded rectangle outlined in the border colour.
class Swatch : public QWidget {
public:
    // The height is fixed at 20 while the width follows the parameter row.
    Swatch(const QColor& colour, QWidget* parent)
        : QWidget(parent)
        , m_colour(colour)
    {
        setFixedHeight(20);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath shape;
        // The one-pixel pen is centred on the path, so the half-pixel inset keeps the outline
        // inside the widget instead of cutting it at the edges.
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.fillPath(shape, m_colour);
        p.setPen(QPen(ZODColor::border(), 1));
        p.drawPath(shape);
    }

private:
    QColor m_colour;
};

} // namespace

// The panel owns its library store, separate from the editor store. The last two calls come after
// all the building: connectControls needs the buttons and the search field, and the first sync
// fills the empty grid and sets the chip looks.
ORYNMotionTemplatesPanel::ORYNMotionTemplatesPanel(EditorStore& store, Apply onApplyTemplate, QWidget* parent)
    : QWidget(parent)
    , m_library(std::make_unique<MotionTemplatesStore>(store.defaults()))
    , m_onApply(std::move(onApplyTemplate))
{
    setObjectName(QStringLiteral("motionTemplatesPanel"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 560));
    Kit::fill(this, ZODColor::bgDeep());
    buildHeader(column);
    buildCategoryChips(column);

    auto* split = new QSplitter(Qt::Horizontal, this);
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    Kit::styleSplitterHandle(split, ZODColor::border());
    m_grid = new QWidget(split);
    Kit::fill(m_grid, ZODColor::bgDeep());
    m_gridLayout = new QGridLayout(m_grid);
    m_gridLayout->setContentsMargins(8, 8, 8, 8);
    m_gridLayout->setHorizontalSpacing(8);
    m_gridLayout->setVerticalSpacing(8);
    m_gridLayout->setAlignment(Qt::AlignTop);
    m_gridLayout->setColumnStretch(0, 1);
    m_gridLayout->setColumnStretch(1, 1);
    split->addWidget(Kit::scrollArea(m_grid, split));
    split->addWidget(buildDetail(split));
    // Extra width goes to the grid; the detail pane keeps within the 180 to 240 set in
    // buildDetail.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    // Hidden until rebuildDetail finds a selected template and shows it.
    m_detail->hide();
    column->addWidget(split, 1);
    connectControls();
    sync();
}

/// The title, "Favorites Only" and the search field.
void ORYNMotionTemplatesPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    QWidget* header = Kit::bar(this, QMargins(12, 8, 12, 8), 8, &head, ZODColor::bgPanel());
    head->addWidget(new SymbolView(QStringLiteral("sparkles.rectangle.stack.fill"), 11, ZODColor::aiPurple(), header));
    head->addWidget(Kit::label(QStringLiteral("Motion Templates"), 11, ORYNFontWeight::semibold,
                               ZODColor::textPrimary(), false, header));
    head->addStretch(1);
    m_favorites = Kit::symbolButton(QStringLiteral("star"), 10, ZODColor::textSecondary(), header);
    m_favorites->setAccessibleName(QStringLiteral("Favorites Only"));
    head->addWidget(m_favorites);
    m_search = new QLineEdit(header);
    m_search->setPlaceholderText(QStringLiteral("Search\u2026"));
    m_search->setFont(ORYNType::systemFont(10));
    m_search->setFixedWidth(100);
    head->addWidget(m_search);
    column->addWidget(header);
    column->addWidget(Kit::divider(ZODColor::border(), this));
}

// Builds one chip per category with "All" in front, which stands for no category. The order of
// m_chips matters, since sync works out a chip's category from its index.
void ORYNMotionTemplatesPanel::buildCategoryChips(QVBoxLayout* column)
{
    auto* chips = new QWidget(this);
    Kit::fill(chips, ZODColor::bgPanel());
    QHBoxLayout* chipRow = Kit::row(chips, QMargins(8, 4, 8, 4), 4);
    QList<std::optional<C>> categories{std::nullopt};
    for (C c : allCases<C>())
        categories.append(c);
    for (const std::optional<C>& category : categories) {
        auto* chip = new QPushButton(category ? rawValue(*category) : QStringLiteral("All"), chips);
        chip->setFlat(true);
        // Without focus on click, pressing a chip leaves the keyboard in the search field.
        chip->setFocusPolicy(Qt::NoFocus);
        chip->setCursor(Qt::PointingHandCursor);
        // The handler copies the category, because the list it comes from is gone once this method
        // returns.
        connect(chip, &QPushButton::clicked, this, [this, category] { m_library->setSelectedCategory(category); });
        chipRow->addWidget(chip);
        m_chips.append(chip);
    }
    chipRow->addStretch(1);
    auto* chipScroller = Kit::chipStrip(chips, this);
    column->addWidget(chipScroller);
    column->addWidget(Kit::divider(ZODColor::border(), this));
}

/// The selected template's name, its parameters and "Apply to Timeline".
QWidget* ORYNMotionTemplatesPanel::buildDetail(QWidget* split)
{
    m_detail = new QWidget(split);
    Kit::fill(m_detail, ZODColor::bgDeep());
    m_detail->setMinimumWidth(180);
    m_detail->setMaximumWidth(240);
    QVBoxLayout* detail = Kit::column(m_detail, {}, 0);
    auto* detailHead = new QWidget(m_detail);
    Kit::fill(detailHead, ZODColor::bgPanel());
    QVBoxLayout* headColumn = Kit::column(detailHead, QMargins(8, 8, 8, 8), 4);
    m_detailName = Kit::label({}, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, detailHead);
    m_detailLine = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, detailHead);
    headColumn->addWidget(m_detailName);
    headColumn->addWidget(m_detailLine);
    detail->addWidget(detailHead);
    detail->addWidget(Kit::divider(ZODColor::border(), m_detail));
    auto* rows = new QWidget(m_detail);
    m_parameterRows = Kit::column(rows, QMargins(8, 8, 8, 8), 8);
    // The caption stays at index 0 and the stretch stays last; rebuildDetail inserts its rows
    // between them, counting from 1.
    m_parameterRows->addWidget(
        Kit::label(QStringLiteral("Parameters"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, rows));
    m_parameterRows->addStretch(1);
    detail->addWidget(Kit::scrollArea(rows, m_detail), 1);
    detail->addWidget(Kit::divider(ZODColor::border(), m_detail));
    auto* applyBar = new QWidget(m_detail);
    QHBoxLayout* applyRow = Kit::row(applyBar, QMargins(8, 8, 8, 8), 0);
    m_apply = Kit::prominentButton(QStringLiteral("Apply to Timeline"), applyBar);
    applyRow->addWidget(m_apply, 1);
    detail->addWidget(applyBar);
    return m_detail;
}

// Control handlers change the library and leave the redraw to its changed signal, so a change made
// elsewhere in the store shows up the same way.
void ORYNMotionTemplatesPanel::connectControls()
{
    connect(m_favorites, &QPushButton::clicked, this,
            [this] { m_library->setFavoritesOnly(!m_library->favoritesOnly()); });
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) { m_library->setSearchText(text); });
    // The selection is read at the moment of the press, so nothing captured here can go stale.
    // Without a callback or a selected template the press is ignored.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_onApply && m_library->selectedTemplate())
            m_onApply(*m_library->selectedTemplate());
    });
    // One redraw per event-loop turn, however many changes it brought.
    connect(m_library.get(), &MotionTemplatesStore::changed, this, [this] {
        // If one handler makes three changes, the first queues the sync and the other two return
        // here.
        if (m_syncQueued)
            return;
        m_syncQueued = true;
        // With the panel as context, a queued sync is dropped if the panel is destroyed first.
        QTimer::singleShot(0, this, [this] { sync(); });
    });
}

// Defined in this file because deleting the owned store needs the full MotionTemplatesStore type,
// which is included here.
ORYNMotionTemplatesPanel::~ORYNMotionTemplatesPanel() = default;

// Holds one entry per parameter of the selected template, in row order. Colours and flags give an
// empty entry, and with no selection the list is empty.
QStringList ORYNMotionTemplatesPanel::parameterTexts() const
{
    return m_parameterTexts;
}

// Brings the widgets in line with the library. It reads the store and doesn't write to it, so it
// can run at any time after construction.
void ORYNMotionTemplatesPanel::sync()
{
    // Cleared first, so that a change arriving during the redraw queues another one.
    m_syncQueued = false;
    const bool only = m_library->favoritesOnly();
    m_favorites->setIcon(QIcon(OrynSymbols::pixmap(only ? QStringLiteral("star.fill") : QStringLiteral("star"), 10,
                                                   only ? QColor(255, 204, 0) : ZODColor::textSecondary(), 2.0)));
    const std::optional<C> category = m_library->selectedCategory();
    // Chip 0 is lit when no category is chosen. Chip i stands for the category whose value is i -
    // 1, so value 2 lights chip 3; this holds as long as allCases lists the categories by value
    // from 0.
    for (qsizetype i = 0; i < m_chips.size(); ++i)
        styleChip(m_chips[i], i == 0 ? !category : category && int(*category) == int(i - 1));
    rebuildGrid();
    rebuildDetail();
}

// Throws away the old tiles and makes new ones for the templates that pass the library's filters.
void ORYNMotionTemplatesPanel::rebuildGrid()
{
    // Deleted once the current event is done (a tile's own press may rebuild).
    for (TemplateTile* tile : std::as_const(m_tiles)) {
        m_gridLayout->removeWidget(tile);
        // Deletion waits for the event loop, so the old tile is hidden now to keep it from showing
        // beneath the new ones.
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const std::optional<MotionTemplate>& selected = m_library->selectedTemplate();
    const QList<MotionTemplate> shown = m_library->filteredTemplates();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const MotionTemplate& t = shown[i];
        // The tile's callbacks keep their own copies of the template and its id, since the
        // filtered list ends with this method.
        const QString id = t.id;
        auto* tile = new TemplateTile(
            t, selected && selected->id == id, [this, t] { m_library->select(t); },
            [this, id] { m_library->toggleFavorite(id); }, m_grid);
        // Two tiles to a row: index 5 lands in row 2, column 1.
        m_gridLayout->addWidget(tile, int(i / 2), int(i % 2));
        m_tiles.append(tile);
    }
}

// Replaces the parameter rows with those of the selected template. The old rows and texts are
// cleared before the check for a selection, so deselecting leaves none behind.
void ORYNMotionTemplatesPanel::rebuildDetail()
{
    const std::optional<MotionTemplate>& selected = m_library->selectedTemplate();
    m_detail->setVisible(selected.has_value());
    for (QWidget* row : std::as_const(m_parameterWidgets)) {
        m_parameterRows->removeWidget(row);
        row->deleteLater();
    }
    m_parameterWidgets.clear();
    m_parameterTexts.clear();
    if (!selected)
        return;
    m_detailName->setText(selected->name);
    // A duration of 2.5 gives "2.5s · " followed by the category's name.
    m_detailLine->setText(QString::asprintf("%.1fs \u00b7 ", selected->duration) + rawValue(selected->category));
    QWidget* owner = m_parameterRows->parentWidget();
    // Three parameters go in at 1, 2 and 3, which pushes the stretch to 4 and keeps the rows at
    // the top.
    int at = 1; // after the caption
    for (const TemplateParam& param : selected->parameters) {
        auto* row = new QWidget(owner);
        QVBoxLayout* rowColumn = Kit::column(row, {}, 4);
        rowColumn->addWidget(Kit::label(param.name, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, row));
        QString shown;
        switch (param.kind) {
        case K::text: {
            QLabel* value =
                Kit::label(param.stringValue, 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
            // QLabel guesses the format by default; plain text makes a value containing tags
            // appear as typed.
            value->setTextFormat(Qt::PlainText);
            Kit::styleLook(
                value,
                {.normal = {.text = ZODColor::textPrimary(), .fill = ZODColor::bgLift(), .radius = 4, .padding = 4}});
            rowColumn->addWidget(value);
            shown = param.stringValue;
            break;
        }
        case K::number:
            // Rounds for display alone: 2.6 is shown as 3 while the parameter keeps its value.
            shown = QString::asprintf("%.0f", param.doubleValue);
            rowColumn->addWidget(Kit::label(shown, 10, ORYNFontWeight::regular, ZODColor::accent(), true, row));
            break;
        case K::color: rowColumn->addWidget(new Swatch(param.colorValue, row)); break;
        // A flag's row has just its name, and its text stays empty.
        case K::flag: break;
        }
        m_parameterRows->insertWidget(at++, row);
        m_parameterWidgets.append(row);
        // Appended for every kind, so texts and row widgets stay matched by index.
        m_parameterTexts.append(shown);
    }
}

} // namespace oryn
