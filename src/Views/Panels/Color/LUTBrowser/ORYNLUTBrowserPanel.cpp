/*
 * Shows built-in and imported LUTs as a grid of tiles, narrowed by a category chip and a search
 * text, and hands the chosen LUT with a strength to the host. Category, search and selection are
 * kept in the panel; changing one stores it and rebuilds the grid from filteredLUTs(), so tiles
 * are replaced and not updated. Selection and strength also feed the bottom bar through
 * syncBottom(). Choosing files, applying and reporting errors go through the callbacks in
 * m_actions, and one that is not set is skipped. The library is held by reference and must outlive
 * the panel.
 */
#include "Views/Panels/Color/LUTBrowser/ORYNLUTBrowserPanel.h"

#include "Core/Store/CustomLUTLibrary.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;
using Category = LUTEntry::LUTCategory;

namespace {

// Gives the two gradient ends for a category, so tiles of one category look alike: the colours
// stand for the category and are not computed from the LUT.
std::pair<QColor, QColor> previewColours(Category category)
{
    // All three parts run from 0 to 1, hue included: a hue of 0.55 is 0.55 × 360 = 198 degrees, a
    // blue.
    const auto hsb = [](double h, double s, double b) { return QColor::fromHsvF(float(h), float(s), float(b)); };
    switch (category) {
    case Category::creative: return {hsb(0.55, 0.8, 0.4), hsb(0.08, 0.9, 0.8)};
    // The fourth number is alpha out of 255: 153 is 60% and 102 is 40%, so the panel's background
    // shows through.
    case Category::technical: return {QColor(142, 142, 147, 153), QColor(255, 255, 255, 102)};
    case Category::filmEmulation: return {hsb(0.1, 0.5, 0.3), hsb(0.07, 0.4, 0.7)};
    case Category::social: return {hsb(0.85, 0.7, 0.6), hsb(0.6, 0.5, 0.9)};
    case Category::userImported: {
        // Taken as local copies, so the alpha changes stay out of the theme's colours.
        QColor a = ZODColor::accent(), b = ZODColor::aiPurple();
        a.setAlphaF(0.4F);
        b.setAlphaF(0.6F);
        return {a, b};
    }
    }
    // Reached only by a value outside the listed categories. The switch has no default, which lets
    // a compiler warn when a new category is not handled.
    return {Qt::gray, Qt::white};
}

// A tile's preview: the category gradient, the selection border; a click selects,
// a double click applies.
class LUTPreview : public QWidget {
public:
    // The selected state is fixed at construction; a new selection shows because the grid is
    // rebuilt with new tiles. Both callbacks are called without a check and must not be empty.
    LUTPreview(Category category, bool selected, std::function<void()> onSelect, std::function<void()> onApply,
               QWidget* parent)
        : QWidget(parent)
        , m_colours(previewColours(category))
        , m_selected(selected)
        , m_onSelect(std::move(onSelect))
        , m_onApply(std::move(onApply))
    {
        setFixedHeight(60);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        // The inset of 1 leaves room for the border: a 2-wide pen is centred on the path and
        // reaches 1 beyond it, just to the widget's edge.
        shape.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 6, 6);
        QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
        gradient.setColorAt(0, m_colours.first);
        gradient.setColorAt(1, m_colours.second);
        p.fillPath(shape, gradient);
        if (m_selected) {
            p.setPen(QPen(ZODColor::accent(), 2));
            p.drawPath(shape);
        }
    }
    void mousePressEvent(QMouseEvent*) override { m_onSelect(); }
    void mouseDoubleClickEvent(QMouseEvent*) override { m_onApply(); }

private:
    std::pair<QColor, QColor> m_colours;
    bool m_selected = false;
    std::function<void()> m_onSelect, m_onApply;
};

} // namespace

// The order matters: the chips, the grid and the bottom bar must exist before rebuildGrid() and
// syncBottom() run, as those fill them without checking.
ORYNLUTBrowserPanel::ORYNLUTBrowserPanel(CustomLUTLibrary& library, LUTBrowserActions actions, QWidget* parent)
    : QWidget(parent)
    , m_library(library)
    , m_actions(std::move(actions))
{
    setObjectName(QStringLiteral("ORYNLUTBrowserPanel"));
    auto* column = Kit::panelColumn(this, QSize(400, 440));

    column->addWidget(buildTopBar());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildCategoryChips());
    column->addWidget(Kit::divider(this));

    auto* gridHost = new QWidget(this);
    m_grid = new QGridLayout(gridHost);
    m_grid->setContentsMargins(8, 8, 8, 8);
    m_grid->setSpacing(8);
    m_grid->setAlignment(Qt::AlignTop);
    column->addWidget(Kit::scrollArea(gridHost, this), 1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildBottomBar());

    // Connected to the grid alone: when the library changes, the tiles are rebuilt while the
    // selection and the bottom bar stay as they are.
    connect(&m_library, &CustomLUTLibrary::changed, this, &ORYNLUTBrowserPanel::rebuildGrid);
    rebuildGrid();
    // With nothing selected yet, this puts up the prompt text and disables Apply.
    syncBottom();
}

// The title, the import and the search.
QWidget* ORYNLUTBrowserPanel::buildTopBar()
{
    auto* top = new QWidget(this);
    top->setAttribute(Qt::WA_StyledBackground);
    Kit::fill(top, ZODColor::bgPanel());
    auto* topColumn = Kit::column(top, QMargins(12, 10, 12, 10), 8);
    auto* titleRow = new QHBoxLayout;
    auto* symbol = new QLabel(top);
    symbol->setPixmap(
        OrynSymbols::pixmap(QStringLiteral("square.stack.3d.up"), 13, ZODColor::accent(), devicePixelRatioF()));
    titleRow->addWidget(symbol);
    titleRow->addWidget(
        Kit::label(QStringLiteral("LUT Browser"), 13, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, top));
    titleRow->addStretch(1);
    auto* importButton = Kit::plainButton(QStringLiteral("Import .cube"), 11, ZODColor::accent(), top);
    importButton->setIcon(QIcon(OrynSymbols::pixmap(QStringLiteral("plus.circle"), 11, ZODColor::accent(), 2.0)));
    // Nothing happens when the host gave no file chooser or when it returns an empty list, as
    // after a cancelled dialog.
    connect(importButton, &QPushButton::clicked, this, [this] {
        if (m_actions.chooseFiles)
            if (const QStringList paths = m_actions.chooseFiles(); !paths.isEmpty())
                importFiles(paths);
    });
    titleRow->addWidget(importButton);
    topColumn->addLayout(titleRow);
    m_searchField = Kit::entryField(QStringLiteral("Search LUTs\u2026"), font(), ZODColor::bgLift(), false, 8, 4, top);
    m_searchField->addAction(
        QIcon(OrynSymbols::pixmap(QStringLiteral("magnifyingglass"), 11, ZODColor::textSecondary(), 2.0)),
        QLineEdit::LeadingPosition);
    // textEdited fires for the user's typing and not for setText(). In turn, calling
    // setSearchText() from code filters the grid but leaves the field's text alone.
    connect(m_searchField, &QLineEdit::textEdited, this, &ORYNLUTBrowserPanel::setSearchText);
    topColumn->addWidget(m_searchField);
    return top;
}

// Makes one chip per category, in the order of EnumTraits. rebuildGrid() turns a chip's index back
// into a Category, so that order must match the enumerators' values, counted from 0.
QWidget* ORYNLUTBrowserPanel::buildCategoryChips()
{
    QHBoxLayout* chips = nullptr;
    auto* chipBar = Kit::bar(this, QMargins(8, 2, 8, 2), 4, &chips);
    chipBar->setFixedHeight(28);
    for (const auto& c : EnumTraits<Category>::cases) {
        const Category category = c.value;
        // The raw name is passed with its length, so it need not end in a null character.
        auto* chip = new QPushButton(QString::fromLatin1(c.raw.data(), qsizetype(c.raw.size())), chipBar);
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, category] { setSelectedCategory(category); });
        m_chips.append(chip);
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    return chipBar;
}

// How strongly the chosen LUT applies, and what is chosen.
QWidget* ORYNLUTBrowserPanel::buildBottomBar()
{
    auto* bottom = new QWidget(this);
    bottom->setAttribute(Qt::WA_StyledBackground);
    Kit::fill(bottom, ZODColor::bgPanel());
    auto* bottomColumn = Kit::column(bottom, QMargins(12, 8, 12, 8), 8);
    bottomColumn->addLayout(buildStrengthRow(bottom));
    auto* selectionRow = new QHBoxLayout;
    selectionRow->setSpacing(8);
    m_selectionName = Kit::label(QString(), 11, ORYNFontWeight::medium, ZODColor::textPrimary(), false, bottom);
    m_selectionCategory = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bottom);
    selectionRow->addWidget(m_selectionName);
    selectionRow->addWidget(m_selectionCategory);
    selectionRow->addStretch(1);
    m_apply = new QPushButton(QStringLiteral("Apply"), bottom);
    // Applies the stored selection, which may be hidden at the moment: switching category or
    // searching does not clear it.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        if (m_selected)
            apply(*m_selected);
    });
    selectionRow->addWidget(m_apply);
    bottomColumn->addLayout(selectionRow);
    return bottom;
}

// Builds the slider and its readout. The slider runs over whole steps from 0 to 1000 because
// QSlider holds integers; dividing by 1000 gives a strength from 0 to 1, so 755 becomes 0.755.
QHBoxLayout* ORYNLUTBrowserPanel::buildStrengthRow(QWidget* bottom)
{
    auto* strengthRow = new QHBoxLayout;
    strengthRow->setSpacing(8);
    strengthRow->addWidget(
        Kit::label(QStringLiteral("Strength"), 10, ORYNFontWeight::regular, ZODColor::textSecondary(), false, bottom));
    m_slider = new QSlider(Qt::Horizontal, bottom);
    m_slider->setRange(0, 1000);
    // Set before valueChanged is connected. The handler calls syncBottom(), which writes to the
    // percent label, selection labels and Apply button, and none of them is built yet. The
    // starting m_strength therefore comes from the member's own initial value.
    m_slider->setValue(1000);
    Kit::setSheet(m_slider,
                  Kit::sliderSheet({.track = ZODColor::bgLift(),
                                    .fill = ZODColor::accent(),
                                    .handle = Kit::SheetColour::white(),
                                    .overhang = 5}));
    connect(m_slider, &QSlider::valueChanged, this, [this](int v) {
        m_strength = v / 1000.0;
        syncBottom();
    });
    strengthRow->addWidget(m_slider, 1);
    m_percent = Kit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, bottom);
    // A fixed width keeps the slider from changing length as the readout goes from "5%" to "100%".
    m_percent->setFixedWidth(32);
    strengthRow->addWidget(m_percent);
    return strengthRow;
}

// Switches the filter and restyles the chips, both through the rebuild; the search text stays in
// force in the new category.
void ORYNLUTBrowserPanel::setSelectedCategory(Category category)
{
    m_category = category;
    rebuildGrid();
}

void ORYNLUTBrowserPanel::setSearchText(const QString& text)
{
    m_search = text;
    rebuildGrid();
}

void ORYNLUTBrowserPanel::select(const LUTEntry& entry)
{
    // Copied before the rebuild, and entry is not read after it: the reference can point into the
    // callback of a tile that the rebuild clears away.
    m_selected = entry;
    rebuildGrid();
    syncBottom();
}

// Serves both the Apply button and a double click on a tile, and passes the strength current at
// that moment. It does not change the selection.
void ORYNLUTBrowserPanel::apply(const LUTEntry& entry)
{
    if (m_actions.onApplyLUT)
        m_actions.onApplyLUT(entry.id, entry.name, m_strength);
}

// Lists the built-in LUTs first and then the library's in its own order, and filters the joined
// list by category and search. It is computed afresh on each call, so a rebuild sees the library
// as it is now.
QList<LUTEntry> ORYNLUTBrowserPanel::filteredLUTs() const
{
    QList<LUTEntry> all = LUTEntry::builtInLUTs();
    for (const ColorLUT& lut : m_library.luts())
        all.append(LUTEntry::imported(lut));
    return LUTEntry::filtered(all, m_category, m_search);
}

// Starts one import per path and returns without waiting, so one failing file does not stop the
// others and each failure is reported by itself.
void ORYNLUTBrowserPanel::importFiles(const QStringList& paths)
{
    // Read and copied off the GUI thread; each LUT shows under Imported once it is in.
    for (const QString& path : paths)
        m_library.importInBackground(path, [self = QPointer(this)](const CustomLUTLibrary::ImportOutcome& imported) {
            // The panel may be closed before an import ends; the QPointer is then null and the
            // outcome is ignored. Success needs no step here, as the grid listens to the library's
            // changed signal.
            if (self && !imported && self->m_actions.onError)
                self->m_actions.onError(imported.error().description());
        });
    // Switches at once, before the imports are in, so the user sees the category where they will
    // appear.
    setSelectedCategory(Category::userImported);
}

// Restyles the chips, then replaces every tile with new ones for the current category, search and
// selection. Called for each change of these and of the library.
void ORYNLUTBrowserPanel::rebuildGrid()
{
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool on = Category(i) == m_category;
        Kit::setSheet(m_chips[i],
                      Kit::buttonStyle(on ? ZODColor::bgLift() : QColor(Qt::transparent),
                                       on ? ZODColor::textPrimary() : ZODColor::textSecondary(), 6, 2, 8));
        Kit::addLook(m_chips[i], {.normal = {.fontPx = 11, .weight = on ? 600 : 400}});
    }
    Kit::clear(m_grid);
    const QList<LUTEntry> entries = filteredLUTs();
    // In numbers: 400 less two margins and two gaps of 8 is 368, or about 122 for each column
    // before any scroll bar.
    constexpr int kColumns = 3; // 400 points less the insets: three columns of at least 110
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // A copy, which the tile's callbacks capture in turn: the list ends with this function,
        // while the tile lives on.
        const LUTEntry entry = entries[i];
        auto* tile = new QWidget;
        auto* tileColumn = Kit::column(tile, {}, 4);
        // Compared by id, since the entries are built anew for each rebuild.
        const bool selected = m_selected && m_selected->id == entry.id;
        tileColumn->addWidget(new LUTPreview(
            entry.category, selected, [this, entry] { select(entry); }, [this, entry] { apply(entry); }, tile));
        auto* name = Kit::label(entry.name, 10, ORYNFontWeight::medium,
                                selected ? ZODColor::accent() : ZODColor::textPrimary(), false, tile);
        name->setAlignment(Qt::AlignHCenter);
        // Cut to the width of 110 with the label's own font metrics, which is why the label is
        // made first. A long name ends in an ellipsis and does not widen its column.
        name->setText(name->fontMetrics().elidedText(entry.name, Qt::ElideRight, 110));
        tileColumn->addWidget(name);
        if (entry.isUserImported) {
            QColor caption = ZODColor::textSecondary();
            caption.setAlphaF(0.7F);
            auto* imported = Kit::label(QStringLiteral("Imported"), 8, ORYNFontWeight::regular, caption, false, tile);
            imported->setAlignment(Qt::AlignHCenter);
            tileColumn->addWidget(imported);
        }
        // Fills row by row: index 4 goes to row 1, column 1. Adding the tile to the layout also
        // gives it its parent.
        m_grid->addWidget(tile, int(i / kColumns), int(i % kColumns));
    }
    // Equal stretch holds all three columns at the same width even when a row is not full, so a
    // single tile keeps to a third of the grid.
    for (int c = 0; c < kColumns; ++c)
        m_grid->setColumnStretch(c, 1);
}

// Brings the readout, selection texts and Apply button in line with m_strength and m_selected.
// Called after either changes.
void ORYNLUTBrowserPanel::syncBottom()
{
    // The fraction is dropped, so "100%" appears only at full strength: slider step 999 gives 99.9
    // and reads "99%".
    m_percent->setText(QString::number(qlonglong(m_strength * 100)) + u'%');
    if (m_selected) {
        m_selectionName->setText(m_selected->name);
        Kit::setTextColour(m_selectionName, ZODColor::textPrimary());
        m_selectionCategory->setText(rawValue(m_selected->category));
    } else {
        m_selectionName->setText(QStringLiteral("Select a LUT to preview"));
        Kit::setTextColour(m_selectionName, ZODColor::textSecondary());
        m_selectionCategory->clear();
    }
    m_apply->setEnabled(m_selected.has_value());
    m_apply->setStyleSheet(m_selected ? Kit::buttonStyle(ZODColor::accent(), ZODColor::textPrimary(), 6, 4, 12)
                                      : Kit::buttonStyle(ZODColor::bgLift(), ZODColor::textSecondary(), 6, 4, 12));
}

} // namespace oryn
