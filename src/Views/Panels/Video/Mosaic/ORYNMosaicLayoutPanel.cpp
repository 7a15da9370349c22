/*
 * Builds a panel for choosing a split-screen layout, styling its cells and applying it. Tiles and
 * steppers write to the panel's own layout store; the store's change signal asks the coalescer for
 * a sync, which copies the store's state back into the widgets. The preview canvas reads the store
 * directly each time it paints. The editor store supplies the names of the media assets shown
 * beside the cell numbers, and its project changes ask for a sync too. Applying passes the chosen
 * cells and the gap to the handler given at construction.
 */
#include "Views/Panels/Video/Mosaic/ORYNMosaicLayoutPanel.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/MosaicLayoutStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// Colours repeat after six cells: index 5 falls to the default, teal, and index 6 is blue again.
QColor previewColor(qsizetype index)
{
    switch (index % 6) {
    case 0: return Kit::systemBlue();
    case 1: return Kit::systemOrange();
    case 2: return Kit::systemGreen();
    case 3: return Kit::systemPurple();
    case 4: return Kit::systemRed();
    default: return Kit::systemTeal();
    }
}

// The tile's picture: the layout's own cells, outlined, so every layout has one
// whatever symbols the theme carries.
QIcon layoutIcon(const MosaicLayout& layout, const QColor& color)
{
    const QSizeF size(34, 22);
    // The pixmap has 68 by 44 pixels at ratio 2, so the painter still works in 34 by 22 units and
    // the icon stays sharp on dense screens.
    QPixmap picture((size * 2).toSize());
    picture.setDevicePixelRatio(2.0);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(1, 1, size.width() - 2, size.height() - 2);
    for (const LayoutCell& cell : layout.cells) {
        // Cells are fractions of the frame. With the frame 32 units wide from x = 1, a cell with x
        // 0.5 and w 0.5 runs from 17 to 33.
        const QRectF r(frame.x() + frame.width() * cell.x, frame.y() + frame.height() * cell.y, frame.width() * cell.w,
                       frame.height() * cell.h);
        painter.setPen(QPen(color, 1.2));
        painter.setBrush(ZODColor::withOpacity(color, 0.25));
        // Half the 1.2 pen width is taken off each side, so the outline stays within its cell and
        // neighbours do not paint over each other.
        painter.drawRoundedRect(r.adjusted(0.6, 0.6, -0.6, -0.6), 1.5, 1.5);
    }
    return QIcon(picture);
}

// A layout tile: its picture over small text on a rounded fill, the accent while it is chosen.
Kit::SheetLook tileLook(bool selected)
{
    return {.normal = {.text = selected ? QColor(Qt::black) : ZODColor::textSecondary(),
                       .fill = selected ? ZODColor::accent() : ZODColor::bgPanel(),
                       .edge = Kit::SheetEdge::nothing(),
                       .radius = 8,
                       .padding = {12, 4},
                       .fontPx = 8}};
}

} // namespace

// The store and the coalescer exist before any widget is built, because the builders read the
// layouts and connect to the store. `store` is kept as a plain pointer and is not owned, so it
// must outlive the panel.
ORYNMosaicLayoutPanel::ORYNMosaicLayoutPanel(EditorStore* store, ApplyHandler onApplyLayout, QWidget* parent)
    : QWidget(parent)
    , m_store(store)
    , m_layouts(new MosaicLayoutStore(this))
    , m_onApply(std::move(onApplyLayout))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("mosaicLayoutPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(440, 540));
    const QString symbol = OrynSymbols::isAvailable(QStringLiteral("rectangle.3.offgrid"))
        ? QStringLiteral("rectangle.3.offgrid")
        : QStringLiteral("rectangle.3.offgrid.fill");
    column->addWidget(Kit::header(this, symbol, ZODColor::accent(), QStringLiteral("Split-Screen Layouts")));
    column->addWidget(Kit::divider(this));

    column->addWidget(buildLayoutGrid());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildPreview());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildStyleBar());
    column->addStretch(1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildActionBar());

    // Several store changes can share one refresh through the coalescer. The direct sync() below
    // gives the widgets their first contents, so it has to come after all the builders have set
    // their members.
    connect(m_layouts, &MosaicLayoutStore::changed, m_sync, &SyncCoalescer::request);
    if (m_store)
        connect(m_store, &EditorStore::projectChanged, m_sync, &SyncCoalescer::request);
    sync();
}

// A tile per layout, three to a row.
QScrollArea* ORYNMosaicLayoutPanel::buildLayoutGrid()
{
    auto* gridBox = new QWidget;
    gridBox->setObjectName(QStringLiteral("layoutGrid"));
    auto* grid = new QGridLayout(gridBox);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const QList<MosaicLayout>& layouts = m_layouts->layouts();
    // Tiles are appended in the order of the store's layouts; sync() pairs tile i with layout i,
    // so neither the order nor the count may change afterwards.
    for (qsizetype i = 0; i < layouts.size(); ++i) {
        auto* tile = new QToolButton(gridBox);
        tile->setObjectName(QStringLiteral("tile-") + layouts[i].name);
        tile->setText(layouts[i].name);
        tile->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        tile->setIconSize(QSize(34, 22));
        tile->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        tile->setMinimumWidth(10);
        tile->setCursor(Qt::PointingHandCursor);
        // The id is captured by value, so a click does not depend on the loop variable or on the
        // list's storage.
        connect(tile, &QToolButton::clicked, this, [this, id = layouts[i].id] { m_layouts->setSelectedLayoutID(id); });
        // Tile 4, for example, lands in row 1, column 1, as both count from zero.
        grid->addWidget(tile, int(i / 3), int(i % 3));
        m_tiles << tile;
    }
    for (int c = 0; c < 3; ++c)
        grid->setColumnStretch(c, 1);
    QScrollArea* gridScroll = Kit::scrollArea(gridBox, this);
    gridScroll->setWidgetResizable(true);
    gridScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Beyond this height the tiles scroll, which leaves room for the preview and the bars below.
    gridScroll->setMaximumHeight(180);
    return gridScroll;
}

// The chosen layout drawn small, and the clips that fill it.
QWidget* ORYNMosaicLayoutPanel::buildPreview()
{
    m_preview = new QWidget(this);
    m_preview->setObjectName(QStringLiteral("previewBlock"));
    Kit::fill(m_preview, ZODColor::bgPanel());
    QVBoxLayout* preview = Kit::column(m_preview, QMargins(0, 8, 0, 8), 8);
    m_previewTitle = Kit::label(QString(), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, m_preview);
    m_previewTitle->setObjectName(QStringLiteral("previewTitle"));
    m_previewTitle->setContentsMargins(12, 0, 12, 0);
    preview->addWidget(m_previewTitle);
    m_canvas =
        new PaintedView([this](QPainter& painter, const QRectF& area) { paintPreview(painter, area); }, m_preview);
    m_canvas->setObjectName(QStringLiteral("previewCanvas"));
    m_canvas->setFixedHeight(90);
    auto* canvasBox = new QWidget(m_preview);
    Kit::column(canvasBox, QMargins(12, 0, 12, 0), 0)->addWidget(m_canvas);
    preview->addWidget(canvasBox);
    auto* names = new QWidget(m_preview);
    names->setObjectName(QStringLiteral("clipList"));
    m_clipList = Kit::row(names, QMargins(12, 0, 12, 0), 8);
    preview->addWidget(names);
    return m_preview;
}

// Runs on each repaint and takes everything from the store, so a change of layout, gap or border
// needs a canvas update but no rebuilt widgets. With no layout chosen, just the black ground is
// drawn.
void ORYNMosaicLayoutPanel::paintPreview(QPainter& painter, const QRectF& area) const
{
    QPainterPath frame;
    frame.addRoundedRect(area, 4, 4);
    painter.fillPath(frame, ZODColor::black());
    painter.setClipPath(frame);
    const std::optional<MosaicLayout> layout = m_layouts->selectedLayout();
    if (!layout)
        return;
    QFont font = painter.font();
    font.setPointSizeF(8);
    painter.setFont(font);
    // Each cell gives up half the gap on every side. A gap of 10 insets both neighbours by 5,
    // leaving 10 between them but 5 along the outer edge of the frame.
    const double inset = m_layouts->cellGap() / 2;
    for (qsizetype i = 0; i < layout->cells.size(); ++i) {
        const LayoutCell& cell = layout->cells[i];
        QRectF r(area.x() + area.width() * cell.x, area.y() + area.height() * cell.y, area.width() * cell.w,
                 area.height() * cell.h);
        r = r.adjusted(inset, inset, -inset, -inset);
        // A wide gap can use up a small cell: one 8 wide with a gap of 10 ends at width -2 and is
        // skipped. The index still advances, so the other cells keep their numbers and colours.
        if (!r.isValid())
            continue;
        QPainterPath shape;
        shape.addRoundedRect(r, cell.cornerRadius, cell.cornerRadius);
        painter.fillPath(shape, ZODColor::withOpacity(previewColor(i), 0.35));
        // Qt draws a pen of width 0 as a one-pixel line, so a zero border has to skip the drawing
        // altogether.
        if (m_layouts->borderWidth() > 0) {
            painter.setPen(QPen(m_layouts->borderColor(), m_layouts->borderWidth()));
            painter.drawPath(shape);
        }
        // Text is drawn with the current pen, so the border's pen must be replaced before the
        // label.
        painter.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.7));
        painter.drawText(r, Qt::AlignCenter, QStringLiteral("Clip ") + QString::number(i + 1));
    }
}

// The local helper builds one labelled spin box for each setting, stores it through `box` for
// sync() to fill, and sends its edits to the store setter given as a member pointer.
QWidget* ORYNMosaicLayoutPanel::buildStyleBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* style = Kit::bar(this, QMargins(12, 4, 12, 4), 12, &row);
    style->setObjectName(QStringLiteral("styleBar"));
    // Each stepper's field reads its value in points ("2px").
    auto stepper = [&](const QString& label, int high, QSpinBox** box, const QString& name,
                       void (MosaicLayoutStore::*set)(double)) {
        row->addWidget(Kit::label(label, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, style));
        *box = new QSpinBox(style);
        (*box)->setObjectName(name);
        (*box)->setRange(0, high);
        (*box)->setSuffix(QStringLiteral("px"));
        (*box)->setFixedWidth(60);
        (*box)->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
        Kit::decorate(*box);
        // Through std::invoke: GCC 12 with the undefined-behaviour sanitizer builds a
        // member-function call on a member of a lambda's `this` wrongly.
        connect(*box, &QSpinBox::valueChanged, this, [this, set](int v) { std::invoke(set, m_layouts, v); });
        row->addWidget(*box);
    };
    stepper(QStringLiteral("Border"), 8, &m_border, QStringLiteral("borderStepper"),
            &MosaicLayoutStore::setBorderWidth);
    stepper(QStringLiteral("Gap"), 20, &m_gap, QStringLiteral("gapStepper"), &MosaicLayoutStore::setCellGap);
    row->addStretch(1);
    return style;
}

// The cells are passed on as the layout holds them, with the gap beside them rather than already
// taken off.
QWidget* ORYNMosaicLayoutPanel::buildActionBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* actions = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    actions->setObjectName(QStringLiteral("actionBar"));
    row->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Layout"), actions);
    m_apply->setObjectName(QStringLiteral("applyLayout"));
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // Checked at the click as well as through the button's enabled state: an empty handler
        // makes the press do nothing instead of throwing std::bad_function_call.
        if (const std::optional<MosaicLayout> layout = m_layouts->selectedLayout(); layout && m_onApply)
            m_onApply(layout->cells, m_layouts->cellGap());
    });
    row->addWidget(m_apply);
    return actions;
}

ORYNMosaicLayoutPanel::~ORYNMosaicLayoutPanel() = default;

// The explicit sync() refreshes the widgets even if the coalescer had no request waiting.
void ORYNMosaicLayoutPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Names are matched by position: cell i shows media asset i. With three cells and two assets, the
// last label reads "Clip 3: —".
void ORYNMosaicLayoutPanel::rebuildClipList()
{
    Kit::clear(m_clipList);
    const std::optional<MosaicLayout> layout = m_layouts->selectedLayout();
    if (!layout)
        return;
    // The conditional yields a temporary, holding the project or nothing, and binding it to the
    // const reference keeps it alive until the function ends.
    const std::optional<Project>& project = m_store ? m_store->project() : std::optional<Project>();
    QWidget* owner = m_clipList->parentWidget();
    for (qsizetype i = 0; i < layout->cells.size(); ++i) {
        const QString name = project && i < project->mediaAssets.size()
            ? ShownText::escaped(project->mediaAssets[i].name)
            : QStringLiteral("—");
        QLabel* label = Kit::label(QStringLiteral("Clip ") + QString::number(i + 1) + QStringLiteral(": ") + name, 8,
                                   ORYNFontWeight::regular, ZODColor::textSecondary(), false, owner);
        label->setObjectName(QStringLiteral("cellClip"));
        // An ignored width hint stops a long asset name from widening the panel; the equal stretch
        // shares the row, and the tooltip carries the name when the label is cut.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setToolTip(name);
        m_clipList->addWidget(label, 1);
    }
}

// Brings every widget in line with the store. It may run at any time after construction, and it
// must not write to the store, since that would ask for another sync.
void ORYNMosaicLayoutPanel::sync()
{
    const QList<MosaicLayout>& layouts = m_layouts->layouts();
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const bool selected = m_layouts->selectedLayoutID() == layouts[i].id;
        Kit::styleLook(m_tiles[i], tileLook(selected));
        // The icon is redrawn because its colour is part of the picture: black on the accent fill,
        // secondary text colour otherwise.
        m_tiles[i]->setIcon(layoutIcon(layouts[i], selected ? QColor(Qt::black) : ZODColor::textSecondary()));
    }
    const std::optional<MosaicLayout> layout = m_layouts->selectedLayout();
    m_preview->setVisible(layout.has_value());
    if (layout)
        m_previewTitle->setText(QStringLiteral("Preview — ") + layout->name);
    rebuildClipList();
    for (auto [box, value] : {std::pair{m_border, m_layouts->borderWidth()}, std::pair{m_gap, m_layouts->cellGap()}}) {
        // Without the blocker, setValue() would emit valueChanged and write the rounded number
        // back: a stored gap of 2.5 is shown as 2 and would then become 2.
        const QSignalBlocker block(box);
        box->setValue(int(value));
    }
    m_apply->setEnabled(m_layouts->selectedLayoutID().has_value());
    m_canvas->update();
}

} // namespace oryn
