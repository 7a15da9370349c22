/*
 * Shows the library's filtered presets as a grid of tiles, with filters above and saving and
 * importing below. Clicks change the `GradePresetLibrary`, while applying, previewing, reading the
 * current grade and choosing a file go out through the `GradePresetPanelActions` callbacks. The
 * library's `changed` signal reaches `sync()` through `m_sync`; it refreshes the controls and
 * makes all tiles anew. Tiles call back into the panel and lend it a pointer to their own preset
 * while hovered, so a running preview has to end before the tiles or the panel go away.
 */
#include "Views/Panels/Color/GradePresetLibrary/ORYNColorGradePresetPanel.h"

#include "Core/Store/ColorGradePresetStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oryn {

namespace Kit = PanelKit;
using namespace Qt::Literals::StringLiterals;
using Category = ClipColorGradePreset::GradeCategory;

namespace {

// An icon button whose box is 8 pixels larger than its icon: size 9 gives 17 by 17. It takes no
// focus, so a click leaves the cursor in the search or name field.
QPushButton* symbolButton(const QString& symbol, double size, const QColor& colour, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, colour, 2)));
    button->setIconSize(QSize(int(size), int(size)));
    button->setFixedSize(int(size) + 8, int(size) + 8);
    Kit::styleFlatButton(button);
    return button;
}

// One preset: its swatch with the favourite and bin buttons (or "Apply" while
// the pointer is over it) and its name below.
class PresetTile : public QWidget {
public:
    // Keeps its own copy of the preset, and the slots capture the id by value, because `preset`
    // refers to an element of a list that is local to `sync()`.
    PresetTile(const ClipColorGradePreset& preset, bool selected, bool deletable, ORYNColorGradePresetPanel* panel,
               QWidget* parent)
        : QWidget(parent)
        , m_preset(preset)
        , m_selected(selected)
    {
        setObjectName(preset.id);
        setFixedHeight(72);
        setCursor(Qt::PointingHandCursor);
        m_star = symbolButton(preset.isFavorite ? u"star.fill"_s : u"star"_s, 9,
                              preset.isFavorite ? QColor(255, 204, 0) : QColor(255, 255, 255, 153), this);
        m_star->setObjectName(u"favorite"_s);
        connect(m_star, &QPushButton::clicked, this, [panel, id = preset.id] { panel->library().toggleFavorite(id); });
        // `m_bin` stays null when the preset cannot be deleted, so every later use has to test it.
        if (deletable) {
            m_bin = symbolButton(u"trash"_s, 9, ZODColor::withOpacity(ZODColor::textPrimary(), 0.4), this);
            m_bin->setObjectName(u"delete"_s);
            connect(m_bin, &QPushButton::clicked, this, [panel, id = preset.id] { panel->library().remove(id); });
        }
        m_apply = Kit::plainButton(u"Apply"_s, 9, ZODColor::textPrimary(), this);
        m_apply->setObjectName(u"apply"_s);
        m_apply->hide();
        connect(m_apply, &QPushButton::clicked, this, [panel, id = preset.id] { panel->applyPreset(id); });
        m_onSelect = [panel, id = preset.id] { panel->library().setSelectedID(id); };
        // Hands out the address of the tile's own copy, which is valid only as long as the tile
        // exists.
        m_onHover = [panel, this](bool on) { panel->hoverPreset(on ? &m_preset : nullptr); };
    }

    // Swaps the star and bin for "Apply" and back. The panel is told only when the state really
    // changes, so a repeated enter does not start the same preview twice.
    void setHovering(bool on)
    {
        if (on != m_hovering)
            m_onHover(on);
        m_hovering = on;
        m_apply->setVisible(on);
        m_star->setVisible(!on);
        if (m_bin)
            m_bin->setVisible(!on);
        update();
    }

protected:
    // The buttons float over the swatch without a layout, so they are placed by hand. In a tile
    // 110 wide with 17-pixel buttons, `right` is 108, the bin sits at x = 91 and the star at 74;
    // without a bin the star takes 91.
    void resizeEvent(QResizeEvent*) override
    {
        const int right = width() - 2;
        m_star->move(right - m_star->width() - (m_bin ? m_bin->width() : 0), 2);
        if (m_bin)
            m_bin->move(right - m_bin->width(), 2);
        // The button needs its final size before its width and height are used to centre it on the
        // 50-pixel swatch.
        m_apply->adjustSize();
        m_apply->move((width() - m_apply->width()) / 2, (50 - m_apply->height()) / 2);
    }
    void enterEvent(QEnterEvent*) override { setHovering(true); }
    void leaveEvent(QEvent*) override { setHovering(false); }
    void mousePressEvent(QMouseEvent*) override { m_onSelect(); }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The inset of 0.75 is half the 1.5 selection pen, so the swatch lines up with the outline
        // drawn below.
        const QRectF swatch(0.75, 0.75, width() - 1.5, 50);
        QPainterPath shape;
        shape.addRoundedRect(swatch, 8, 8);
        p.fillPath(shape, m_preset.swatch());
        // Runs from the bottom (0) to the top (1). Only the signs count: shadows of -0.2 darken
        // the bottom at 0.3 opacity, highlights of 0.1 lighten the top at 0.2, and otherwise that
        // end stays transparent.
        QLinearGradient tint(swatch.bottomLeft(), swatch.topLeft());
        tint.setColorAt(0, ZODColor::withOpacity(ZODColor::bgDeep(), m_preset.shadows < 0 ? 0.3 : 0));
        tint.setColorAt(1, ZODColor::withOpacity(ZODColor::textPrimary(), m_preset.highlights > 0 ? 0.2 : 0));
        p.fillPath(shape, tint);
        // The hover veil takes precedence over the LUT mark, which would otherwise sit in the
        // lower left corner at (4, 36).
        if (m_hovering)
            p.fillPath(shape, ZODColor::withOpacity(ZODColor::bgDeep(), 0.3));
        else if (m_preset.lutName)
            OrynSymbols::paint(p, QRectF(4, 50 - 4 - 10, 10, 10), u"cube.fill"_s, 8,
                               ZODColor::withOpacity(ZODColor::textPrimary(), 0.5));
        p.setPen(ZODColor::textPrimary());
        QFont f = font();
        f.setPointSizeF(8);
        f.setWeight(QFont::Medium);
        p.setFont(f);
        p.drawText(QRectF(0, 54, width(), 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(f).elidedText(m_preset.name, Qt::ElideRight, width()));
        // Frames the whole tile, name included. The rectangle is pulled in by half the pen's width
        // so that the stroke is not cut off at the widget's edge.
        if (m_selected) {
            p.setPen(QPen(ZODColor::accent(), 1.5));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
        }
    }

private:
    ClipColorGradePreset m_preset;
    bool m_selected;
    bool m_hovering = false;
    QPushButton* m_star = nullptr;
    QPushButton* m_bin = nullptr;
    QPushButton* m_apply = nullptr;
    std::function<void()> m_onSelect;
    std::function<void(bool)> m_onHover;
};

} // namespace

// The library is a child of the panel and is deleted with it, while the store behind it is shared
// with whoever else holds it.
ORYNColorGradePresetPanel::ORYNColorGradePresetPanel(std::shared_ptr<ColorGradePresetStore> store,
                                                     GradePresetPanelActions actions, QWidget* parent)
    : QWidget(parent)
    , m_library(new GradePresetLibrary(std::move(store), this))
    , m_actions(std::move(actions))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    QVBoxLayout* column = Kit::panelColumn(this, QSize(380, 500));
    buildHeader(column);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildCategoryChips());
    column->addWidget(Kit::divider(this));

    QWidget* gridContent = buildPresetGrid();
    column->addWidget(Kit::scrollArea(gridContent, this), 1);
    column->addWidget(Kit::divider(this));

    // The bar comes before the sheet because buildSaveSheet() connects to `m_saveOpen`, which is
    // made here.
    buildSaveBar(column);
    buildSaveSheet();

    m_sync->observe(m_library, &GradePresetLibrary::changed);
    // Fills the grid and the controls for the first time; it touches widgets from all the
    // builders, so it has to come after them.
    sync();
}

// The title, the favourites filter and the search.
void ORYNColorGradePresetPanel::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(Kit::header(this, u"paintpalette.fill"_s, ZODColor::accent(), u"Grade Presets"_s, &headerRow));
    m_favorites = symbolButton(u"star"_s, 10, ZODColor::textSecondary(), this);
    connect(m_favorites, &QPushButton::clicked, this,
            [this] { m_library->setFavoritesOnly(!m_library->favoritesOnly()); });
    headerRow->addWidget(m_favorites);
    m_search = new QLineEdit(this);
    m_search->setPlaceholderText(u"Search…"_s);
    m_search->setFixedWidth(90);
    // Only typing fires textEdited, so the setText() in `sync()` does not set the search again.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& t) { m_library->setSearchText(t); });
    headerRow->addWidget(m_search);
}

// "All", then a chip per category.
QScrollArea* ORYNColorGradePresetPanel::buildCategoryChips()
{
    auto* chips = new QWidget(this);
    QHBoxLayout* chipRow = Kit::row(chips, QMargins(8, 4, 8, 4), 4);
    QFont chipFont = font();
    chipFont.setPointSizeF(9);
    // An empty category stands for no filter. It is captured by value, since the lambda's argument
    // is gone when the chip is clicked.
    const auto addChip = [&](std::optional<Category> category) {
        QPushButton* chip =
            Kit::chipButton(category ? ClipColorGradePreset::categoryName(*category) : u"All"_s, chipFont, 8, 4, chips);
        chipRow->addWidget(chip);
        m_chips.append(chip);
        connect(chip, &QPushButton::clicked, this, [this, category] { m_library->setSelectedCategory(category); });
    };
    addChip(std::nullopt);
    // Chip 0 is "All" and category n is chip n + 1. `sync()` and categoryChip() both compute with
    // that, so this list must follow the enum's numeric order from 0.
    for (Category c : ClipColorGradePreset::kAllCategories)
        addChip(c);
    auto* chipScroll = Kit::chipStrip(chips, this);
    Kit::fill(chipScroll->viewport(), ZODColor::bgPanel());
    Kit::fill(chips, ZODColor::bgPanel());
    return chipScroll;
}

// The presets, three to a row.
QWidget* ORYNColorGradePresetPanel::buildPresetGrid()
{
    auto* gridContent = new QWidget(this);
    QVBoxLayout* gridColumn = Kit::column(gridContent, QMargins(8, 8, 8, 8), 0);
    m_gridHolder = new QWidget(gridContent);
    m_grid = new QGridLayout(m_gridHolder);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(8);
    // Equal stretch keeps the three columns the same width even when a row has only one or two
    // tiles.
    for (int c = 0; c < 3; ++c)
        m_grid->setColumnStretch(c, 1);
    gridColumn->addWidget(m_gridHolder);
    gridColumn->addStretch(1);
    return gridContent;
}

void ORYNColorGradePresetPanel::buildSaveBar(QVBoxLayout* column)
{
    QHBoxLayout* saveRow = nullptr;
    column->addWidget(Kit::bar(this, QMargins(12, 12, 12, 12), 8, &saveRow));
    m_preview = new QCheckBox(u"Preview on hover"_s, this);
    m_preview->setChecked(true);
    // Without a preview callback the box has nothing to control, so it is greyed out.
    m_preview->setEnabled(bool(m_actions.onPreviewPreset));
    // Unticking ends a running preview at once. Ticking starts none by itself; the next tile
    // entered does.
    connect(m_preview, &QCheckBox::toggled, this, [this](bool on) {
        if (!on)
            hoverPreset(nullptr);
    });
    saveRow->addWidget(m_preview);
    saveRow->addStretch(1);
    m_saveOpen = Kit::plainButton(u"Save Current Grade…"_s, 10, ZODColor::accent(), this);
    m_import = Kit::plainButton(u"Import .oryncg"_s, 10, ZODColor::textSecondary(), this);
    saveRow->addWidget(m_saveOpen);
    saveRow->addWidget(m_import);
    connect(m_import, &QPushButton::clicked, this, [this] { importPreset(); });
}

// The save sheet, over the whole panel while it is shown.
void ORYNColorGradePresetPanel::buildSaveSheet()
{
    // The sheet is a child of the panel but not part of its column, so its geometry is set by
    // hand, on opening and in resizeEvent().
    m_sheet = new QWidget(this);
    Kit::fill(m_sheet, ZODColor::withOpacity(Qt::black, 0.55));
    auto* sheetBox = new QWidget(m_sheet);
    Kit::fill(sheetBox, ZODColor::bgPanel());
    sheetBox->setFixedWidth(280);
    QVBoxLayout* sheetColumn = Kit::column(sheetBox, QMargins(20, 20, 20, 20), 16);
    sheetColumn->addWidget(Kit::label(u"Save Color Grade Preset"_s, 13, ORYNFontWeight::semibold,
                                      ZODColor::textPrimary(), false, sheetBox));
    m_sheetName = new QLineEdit(sheetBox);
    m_sheetName->setPlaceholderText(u"Preset name…"_s);
    sheetColumn->addWidget(m_sheetName);
    auto* sheetButtons = new QWidget(sheetBox);
    QHBoxLayout* sb = Kit::row(sheetButtons, {}, 8);
    m_sheetCancel = Kit::plainButton(u"Cancel"_s, 11, ZODColor::textSecondary(), sheetButtons);
    m_sheetSave = Kit::prominentButton(u"Save"_s, sheetButtons);
    sb->addWidget(m_sheetCancel);
    sb->addStretch(1);
    sb->addWidget(m_sheetSave);
    sheetColumn->addWidget(sheetButtons);
    auto* sheetLayout = new QVBoxLayout(m_sheet);
    sheetLayout->addWidget(sheetBox, 0, Qt::AlignCenter);
    m_sheet->hide();
    connect(m_saveOpen, &QPushButton::clicked, this, [this] {
        m_sheet->setGeometry(rect());
        m_sheet->show();
        m_sheet->raise();
        m_sheetName->setFocus();
    });
    // Cancel only hides the sheet; the typed name stays in the library and is there when the sheet
    // opens again.
    connect(m_sheetCancel, &QPushButton::clicked, this, [this] { m_sheet->hide(); });
    connect(m_sheetName, &QLineEdit::textEdited, this, [this](const QString& t) { m_library->setSavePresetName(t); });
    // The name is tested again here because the button's enabled state is only as fresh as the
    // last `sync()`. The name is cleared after the save, which still needs it.
    connect(m_sheetSave, &QPushButton::clicked, this, [this] {
        if (m_library->savePresetName().isEmpty())
            return;
        const ClipColorGradePreset grade =
            m_actions.onSaveCurrentGrade ? m_actions.onSaveCurrentGrade() : ClipColorGradePreset{};
        m_library->saveCurrentGrade(m_library->savePresetName(), grade);
        m_library->setSavePresetName({});
        m_sheet->hide();
    });
}

// Withdraws a preview that is still showing. This runs in the destructor's body, while the
// callbacks and the tiles still exist.
ORYNColorGradePresetPanel::~ORYNColorGradePresetPanel()
{
    hoverPreset(nullptr);
}

// Turns hover changes into preview calls: a preset with the box ticked starts or replaces a
// preview, and anything else ends the current one. `m_previewing` makes sure the callback gets
// null only after it has had a preset, so repeated calls with null do nothing.
void ORYNColorGradePresetPanel::hoverPreset(const ClipColorGradePreset* preset)
{
    if (!m_actions.onPreviewPreset)
        return;
    if (preset && m_preview->isChecked()) {
        m_previewing = true;
        m_actions.onPreviewPreset(preset);
    } else if (m_previewing) {
        m_previewing = false;
        m_actions.onPreviewPreset(nullptr);
    }
}

// Follows the panel's size even while the sheet is hidden.
void ORYNColorGradePresetPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_sheet->setGeometry(rect());
}

// Returns the tiles in the order `sync()` added them, left to right and then down. The pointers
// last only until the next `sync()` clears the grid.
QList<QWidget*> ORYNColorGradePresetPanel::tiles() const
{
    QList<QWidget*> out;
    for (int i = 0; i < m_grid->count(); ++i)
        if (QWidget* w = m_grid->itemAt(i)->widget())
            out.append(w);
    return out;
}

// The category with value 2 is chip 3, and no category is chip 0. An index outside the list gives
// null.
QPushButton* ORYNColorGradePresetPanel::categoryChip(std::optional<Category> category) const
{
    return m_chips.value(category ? int(*category) + 1 : 0);
}

void ORYNColorGradePresetPanel::syncNow()
{
    m_sync->flush();
}

// An id the library does not know gives no preset, and the call then does nothing.
void ORYNColorGradePresetPanel::applyPreset(const QString& id)
{
    if (const auto preset = m_library->preset(id); preset && m_actions.onApplyPreset)
        m_actions.onApplyPreset(*preset);
}

// A missing callback and an empty choice both end here without a message. importFile() returns a
// text only when it refuses the file, and that text goes to `onError`.
void ORYNColorGradePresetPanel::importPreset()
{
    const QString path = m_actions.chooseFile ? m_actions.chooseFile() : QString();
    if (path.isEmpty())
        return;
    if (const std::optional<QString> refused = m_library->importFile(path); refused && m_actions.onError)
        m_actions.onError(*refused);
}

// Runs after each change of the library, whether a filter, the selection or the presets changed,
// and rebuilds the grid in full rather than comparing tiles.
void ORYNColorGradePresetPanel::sync()
{
    const bool favouritesOnly = m_library->favoritesOnly();
    m_favorites->setIcon(
        QIcon(OrynSymbols::pixmap(favouritesOnly ? u"star.fill"_s : u"star"_s, 10,
                                  favouritesOnly ? QColor(255, 204, 0) : ZODColor::textSecondary(), 2)));
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        // The reverse of the order in buildCategoryChips(): chip 0 gives no category and chip 3
        // gives the one with value 2. Two empty optionals compare equal, so "All" lights up when
        // no category is selected.
        const std::optional<Category> category = i == 0 ? std::nullopt : std::optional(Category(i - 1));
        const bool on = category == m_library->selectedCategory();
        Kit::setChipLook(m_chips[i], on ? QColor(Qt::black) : ZODColor::textSecondary(),
                         on ? ZODColor::accent() : ZODColor::bgLift());
    }
    // Written only when it differs, because setText() would move the cursor while the user types.
    if (m_search->text() != m_library->searchText())
        m_search->setText(m_library->searchText());
    if (m_sheetName->text() != m_library->savePresetName())
        m_sheetName->setText(m_library->savePresetName());
    m_sheetSave->setEnabled(!m_library->savePresetName().isEmpty());
    // The tiles are made anew: the one under the pointer previews again once it moves.
    hoverPreset(nullptr);
    // Must follow the end of the preview above, since the previewed pointer leads into one of the
    // tiles cleared here.
    Kit::clear(m_grid);
    const QList<ClipColorGradePreset> shown = m_library->filteredPresets();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const ClipColorGradePreset& p = shown[i];
        // Only presets in the `myPresets` category get a bin.
        auto* tile =
            new PresetTile(p, m_library->selectedID() == p.id, p.category == Category::myPresets, this, m_gridHolder);
        // Fills row by row: the tile with index 7 goes to row 2, column 1, both counted from 0.
        m_grid->addWidget(tile, int(i / 3), int(i % 3));
    }
}

} // namespace oryn
