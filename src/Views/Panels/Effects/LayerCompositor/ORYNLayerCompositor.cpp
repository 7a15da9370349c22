/*
 * Shows the timeline's layers as a list to reorder, beside the selected layer's opacity and blend
 * modes. The controls write to the LayerCompositorStore, whose changed signal asks the
 * SyncCoalescer for a sync(), and sync() redraws list and detail from the store. While it does,
 * m_syncing keeps its own updates from being taken for edits. Only a click on a blend mode also
 * goes out through m_apply; order, opacity, solo and lock go to the store alone. refresh() loads
 * the store from the timeline, at construction and whenever the widget is shown.
 */
#include "Views/Panels/Effects/LayerCompositor/ORYNLayerCompositor.h"

#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Compositing/LayerCompositorStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ColorDot.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QSplitter>
#include <QVBoxLayout>

#include <cmath>

namespace oryn {

namespace Kit = PanelKit;

namespace {

constexpr int kSliderSteps = 1000;

// Halves round up: 0.125 makes 12.5 and shows as "13%".
QString percent(double opacity)
{
    return QString::asprintf("%.0f%%", std::round(opacity * 100.0));
}

// The chosen row's and mode's faint accent, else nothing behind it.
Kit::SheetColour layerHighlight(bool on)
{
    return on ? Kit::SheetColour(ZODColor::withOpacity(ZODColor::accent(), 0.08)) : Kit::SheetColour::transparent();
}

} // namespace

ORYNLayerCompositor::ORYNLayerCompositor(TimelineSource timeline, Apply onApplyBlendMode, QWidget* parent)
    : QWidget(parent)
    , m_timeline(std::move(timeline))
    , m_apply(std::move(onApplyBlendMode))
    , m_store(new LayerCompositorStore(this))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("layerCompositor"));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(420, 500));
    buildHeader(column);

    auto* split = new QSplitter(Qt::Horizontal, this);
    // Keeps a drag on the handle from shrinking either side to nothing.
    split->setChildrenCollapsible(false);
    split->setHandleWidth(1);
    Kit::styleSplitterHandle(split, ZODColor::border());
    split->addWidget(buildStack(split));
    split->addWidget(buildDetail(split));
    // Spare width goes to the stack; the detail stays between 160 and 220 pixels.
    split->setStretchFactor(0, 1);
    column->addWidget(split, 1);
    // Follows the builders, since it connects the slider and the list they make.
    connectControls();
    refresh();
    // Called directly rather than through the coalescer, so the widget is already filled when the
    // constructor returns.
    sync();
}

void ORYNLayerCompositor::buildHeader(QVBoxLayout* column)
{
    QHBoxLayout* head = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("square.3.layers.3d.top.filled"), ZODColor::accent(),
                                  QStringLiteral("Layer Compositor"), &head));
    // Blank until sync() writes the number of layers.
    m_count = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, this);
    head->addWidget(m_count);
    column->addWidget(Kit::divider(this));
}

/// The layers in stack order, to drag into a new order.
QWidget* ORYNLayerCompositor::buildStack(QWidget* split)
{
    auto* stack = new QWidget(split);
    QVBoxLayout* stackColumn = Kit::column(stack, {}, 0);
    QLabel* caption =
        Kit::label(QStringLiteral("Stack Order"), 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, stack);
    caption->setContentsMargins(8, 8, 8, 0);
    stackColumn->addWidget(caption);
    m_list = new QListWidget(stack);
    m_list->setFrameShape(QFrame::NoFrame);
    // A drop can only reorder the list's own rows; connectControls() learns of it from the model's
    // rowsMoved signal.
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    // The selected layer is the store's and rowWidget() draws its highlight, so the list keeps no
    // selection of its own that could disagree.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setFocusPolicy(Qt::NoFocus);
    Kit::setSheet(m_list, Kit::clearListSheet(m_list));
    stackColumn->addWidget(m_list, 1);
    return stack;
}

/// The selected layer's opacity and blend mode, the modes grouped by kind.
QWidget* ORYNLayerCompositor::buildDetail(QWidget* split)
{
    m_detail = new QWidget(split);
    m_detail->setMinimumWidth(160);
    m_detail->setMaximumWidth(220);
    QVBoxLayout* detailColumn = Kit::column(m_detail, {}, 0);
    m_detailName = Kit::label({}, 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, m_detail);
    m_detailName->setContentsMargins(8, 8, 8, 8);
    m_detailName->setAutoFillBackground(true);
    Kit::fill(m_detailName, ZODColor::bgPanel());
    detailColumn->addWidget(m_detailName);
    detailColumn->addWidget(Kit::divider(m_detail));
    auto* modes = new QWidget(m_detail);
    QVBoxLayout* modesColumn = Kit::column(modes, QMargins(8, 8, 8, 8), 8);
    modesColumn->addWidget(
        Kit::label(QStringLiteral("Opacity"), 10, ORYNFontWeight::semibold, ZODColor::textPrimary(), false, modes));
    auto* opacityRow = new QHBoxLayout;
    opacityRow->setSpacing(8);
    m_opacity = new QSlider(Qt::Horizontal, modes);
    m_opacity->setRange(0, kSliderSteps);
    m_opacity->setStyleSheet(Kit::accentSliderStyleSheet());
    opacityRow->addWidget(m_opacity, 1);
    m_opacityValue = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::textPrimary(), true, modes);
    m_opacityValue->setFixedWidth(32);
    opacityRow->addWidget(m_opacityValue);
    modesColumn->addLayout(opacityRow);
    for (const auto& [category, members] : LayerCompositorStore::blendModesByCategory()) {
        auto* block = new QVBoxLayout;
        block->setSpacing(4);
        block->addWidget(Kit::label(category, 9, ORYNFontWeight::semibold, ZODColor::textSecondary(), false, modes));
        for (const BlendFormula mode : members)
            block->addWidget(modeButton(mode, modes));
        modesColumn->addLayout(block);
    }
    modesColumn->addStretch(1);
    QScrollArea* scroller = Kit::scrollArea(modes, m_detail);
    scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    detailColumn->addWidget(scroller, 1);
    return m_detail;
}

/// One blend mode's row; a click sets it on the selected layer and hands it to the caller.
QPushButton* ORYNLayerCompositor::modeButton(BlendFormula mode, QWidget* modes)
{
    auto* button = new QPushButton(modes);
    button->setObjectName(QStringLiteral("mode%1").arg(int(mode)));
    button->setFlat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // More than a label for screen readers: sync() finds the current mode by comparing this name
    // with that of the selected layer's mode, so the two must come from the same nameOf().
    button->setAccessibleName(BlendFormulas::nameOf(mode));
    QHBoxLayout* label = Kit::row(button, QMargins(8, 4, 8, 4), 6);
    label->addWidget(
        Kit::label(BlendFormulas::nameOf(mode), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, button));
    label->addStretch(1);
    label->addWidget(new SymbolView(QStringLiteral("checkmark"), 9, ZODColor::accent(), button));
    // A push button sizes itself by its own text and icon, which are empty here, so the height has
    // to come from the layout inside it.
    button->setMinimumHeight(button->layout()->sizeHint().height());
    connect(button, &QPushButton::clicked, this, [this, mode] {
        // Looked up at the click, because the same button serves whichever layer is selected then.
        const std::optional<LayerEntry> row = m_store->selectedLayer();
        if (!row)
            return;
        // The store changes first, and the opacity handed on is read from it. A slider move does
        // not call m_apply, so a changed opacity reaches the caller with the next click on a mode.
        m_store->setBlendMode(row->id, mode);
        if (m_apply)
            m_apply(row->id, mode, m_store->selectedLayer()->opacity);
    });
    m_modeButtons.append(button);
    return button;
}

void ORYNLayerCompositor::connectControls()
{
    connect(m_opacity, &QSlider::valueChanged, this, [this](int step) {
        // sync() moves the slider too, and a value it merely shows must not be stored as an edit.
        if (m_syncing)
            return;
        if (const std::optional<LayerEntry> row = m_store->selectedLayer())
            m_store->setOpacity(row->id, double(step) / kSliderSteps);
    });
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int start, int, const QModelIndex&, int row) {
                if (m_syncing)
                    return;
                // Qt reports the target as the row to insert before, counted with the moved row
                // still in place. Dragging row 0 below row 2 reports 3, which is index 2 once the
                // row is lifted out; dragging row 2 to the top reports 0 and needs no change.
                m_store->move(start, row > start ? row - 1 : row);
                // Goes through the coalescer because a direct sync() would clear the list inside
                // the model's own move signal.
                m_sync->request();
            });
    connect(m_store, &LayerCompositorStore::changed, m_sync, &SyncCoalescer::request);
}

ORYNLayerCompositor::~ORYNLayerCompositor() = default;

// Fills the store only and leaves the drawing to sync(). Without a timeline source the store keeps
// what it has.
void ORYNLayerCompositor::refresh()
{
    if (m_timeline)
        m_store->buildFromTimeline(m_timeline());
}

void ORYNLayerCompositor::syncNow()
{
    m_sync->flush();
}

// The timeline may have changed while the widget was hidden, so it is read again at each showing.
void ORYNLayerCompositor::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

// Builds a row as a snapshot of one layer; later changes appear because sync() makes the rows
// anew. The row has no parent until setItemWidget() takes it over. Its handlers keep the layer's
// id rather than the index, so they still reach the right layer after a reorder. It also appends
// to m_soloButtons and m_lockBoxes, so calling it in layer order keeps those lists in step with
// the layers.
QWidget* ORYNLayerCompositor::rowWidget(int index)
{
    const LayerEntry& e = m_store->layers()[index];
    const bool selected = m_store->selectedLayerID() == e.id;
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("layerRow"));
    row->setAttribute(Qt::WA_StyledBackground, true);
    Kit::styleOwnLook(row, {.normal = {.fill = layerHighlight(selected), .radius = 4}});
    QHBoxLayout* line = Kit::row(row, QMargins(8, 4, 8, 4), 8);
    line->addWidget(new SymbolView(QStringLiteral("line.3.horizontal"), 10, ZODColor::textSecondary(), row));
    line->addWidget(new ColorDot(e.colorLabel, 8, row));
    auto* names = new QVBoxLayout;
    names->setSpacing(1);
    QLabel* name =
        Kit::label(ShownText::escaped(e.clipName), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), false, row);
    // Replaces the minimum the label would take from its text, so a long clip name cannot force
    // the row wider.
    name->setMinimumWidth(20);
    names->addWidget(name);
    names->addWidget(Kit::label(BlendFormulas::nameOf(e.blendMode), 8, ORYNFontWeight::regular,
                                ZODColor::textSecondary(), false, row));
    line->addLayout(names, 1);
    line->addWidget(Kit::label(percent(e.opacity), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, row));
    QPushButton* solo = Kit::symbolButton(e.isSolo ? QStringLiteral("s.circle.fill") : QStringLiteral("s.circle"), 10,
                                          e.isSolo ? Kit::systemYellow() : ZODColor::textSecondary(), row);
    solo->setAccessibleName(QStringLiteral("Solo"));
    connect(solo, &QPushButton::clicked, this, [this, id = e.id] { m_store->toggleSolo(id); });
    line->addWidget(solo);
    m_soloButtons.append(solo);
    auto* lock = new QCheckBox(row);
    // Checked means unlocked, so the flag is negated here and again in the handler. It is set
    // before the connection is made and so does not call setLocked().
    lock->setChecked(!e.isLocked);
    lock->setAccessibleName(QStringLiteral("Unlocked"));
    connect(lock, &QCheckBox::toggled, this, [this, id = e.id](bool on) { m_store->setLocked(id, !on); });
    line->addWidget(lock);
    m_lockBoxes.append(lock);
    // A press anywhere else on the row selects it.
    auto* select = new QPushButton(row);
    select->setFlat(true);
    Kit::styleFlatButton(select);
    select->setFocusPolicy(Qt::NoFocus);
    // Placed beneath its siblings, so that the solo button and the lock box get their own presses.
    select->lower();
    connect(select, &QPushButton::clicked, this, [this, id = e.id] { m_store->select(id); });
    // The button is in no layout and will not follow the row's size, so it is made far larger and
    // the row clips the rest.
    select->setGeometry(0, 0, 2000, 200);
    // Words and marks let a press through to it.
    for (QWidget* child : row->findChildren<QWidget*>())
        if (qobject_cast<QLabel*>(child) || qobject_cast<SymbolView*>(child) || dynamic_cast<ColorDot*>(child))
            child->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    return row;
}

void ORYNLayerCompositor::sync()
{
    m_syncing = true;
    const QList<LayerEntry>& layers = m_store->layers();
    m_count->setText(CountText::of(layers.size(), u"layer"));
    m_list->clear();
    // Clearing the list gives up the row widgets, so the pointers kept to their buttons and boxes
    // have to go with them.
    m_soloButtons.clear();
    m_lockBoxes.clear();
    for (int i = 0; i < layers.size(); ++i) {
        auto* item = new QListWidgetItem(m_list);
        QWidget* row = rowWidget(i);
        // The item does not measure the widget set on it, so it has to be told the height.
        item->setSizeHint(row->sizeHint());
        m_list->setItemWidget(item, row);
    }
    const std::optional<LayerEntry> selected = m_store->selectedLayer();
    // With no layer selected the detail is hidden and its controls keep their old values unseen.
    m_detail->setVisible(selected.has_value());
    if (selected) {
        // 200 pixels fit the detail at its widest: 220 less a margin of 8 on each side leaves 204.
        m_detailName->setText(
            m_detailName->fontMetrics().elidedText(ShownText::escaped(selected->clipName), Qt::ElideRight, 200));
        // The slider can only show a rounded step: 0.3337 becomes 334, which would read back as
        // 0.334 and replace the exact value if the change were heard.
        const QSignalBlocker block(m_opacity);
        m_opacity->setValue(int(std::lround(selected->opacity * kSliderSteps)));
        m_opacityValue->setText(percent(selected->opacity));
        for (QPushButton* button : std::as_const(m_modeButtons)) {
            const bool current = button->accessibleName() == BlendFormulas::nameOf(selected->blendMode);
            Kit::styleLook(
                button, {.normal = {.fill = layerHighlight(current), .edge = Kit::SheetEdge::nothing(), .radius = 4}});
            if (auto* text = button->findChild<QLabel*>())
                Kit::setTextColour(text, current ? ZODColor::accent() : ZODColor::textPrimary());
            if (auto* check = button->findChild<SymbolView*>())
                check->setVisible(current);
        }
    }
    m_syncing = false;
}

} // namespace oryn
