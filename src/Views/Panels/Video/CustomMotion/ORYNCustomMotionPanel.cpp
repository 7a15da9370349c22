/*
 * Builds the motion path panel and keeps its widgets in step with a CustomMotionStore. Control
 * handlers write to the store, its changed signal asks the SyncCoalescer for a pass, and sync()
 * copies the store's state back into the controls under signal blockers, so that a refresh is not
 * taken for a user's edit. The canvas and the node rows keep no path of their own: they read the
 * store's nodes. The path leaves through the apply handler, together with the options, once it has
 * at least two nodes.
 */
#include "Views/Panels/Video/CustomMotion/ORYNCustomMotionPanel.h"

#include "Core/Store/Motion/CustomMotionStore.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/PrintfText.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PanelKitPartLooks.h"
#include "Views/Components/SyncCoalescer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace oryn {

namespace Kit = PanelKit;

namespace {

// A string_view need not end in a terminator, so the length is passed along with the pointer.
QString raw(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QCheckBox* checkBox(const QString& title, double size, const QString& name, QWidget* parent)
{
    auto* box = new QCheckBox(title, parent);
    box->setObjectName(name);
    QFont font = box->font();
    font.setPointSizeF(size);
    box->setFont(font);
    return box;
}

// The path as straight dashed segments with a dot at each midpoint and a ringed
// dot at each node; a drag that ends on it reports where it ended.
class MotionPathCanvas : public QWidget {
public:
    // The store is read by reference at paint time and nothing here listens to it, so a change
    // shows after an update() from sync(). The callback receives widget coordinates, not
    // normalized ones.
    MotionPathCanvas(const CustomMotionStore& motion, std::function<void(QPointF)> dragEnded, QWidget* parent)
        : QWidget(parent)
        , m_motion(motion)
        , m_dragEnded(std::move(dragEnded))
    {
        setFixedHeight(120);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(rect(), ZODColor::bgLift());
        const QList<MotionPathNode>& nodes = m_motion.nodes();
        // One node gives no segment, so the canvas then shows its plain background without even a
        // dot.
        if (nodes.size() < 2)
            return;
        const double w = width(), h = height();
        // Time decides which nodes are joined, not the list order: times 0, 1 and 0.5 are drawn as
        // 0, 0.5, 1. Sorting a copy leaves the store's list alone, and the stable sort keeps nodes
        // of equal time in list order.
        QList<MotionPathNode> sorted = nodes;
        std::stable_sort(sorted.begin(), sorted.end(), [](const MotionPathNode& a, const MotionPathNode& b) {
            return a.normalizedTime < b.normalizedTime;
        });
        // Normalized coordinates scale with the canvas: on one 480 by 120, a node at 0.25, 0.5
        // lands at 120, 60. endCanvasDrag() does the reverse division, so the two must stay in
        // agreement.
        QPolygonF points;
        for (const MotionPathNode& n : sorted)
            points << QPointF(w * n.normalizedX, h * n.normalizedY);
        // With this width of 1.5 the pattern below comes out as dashes 4 long and gaps 3 long; a
        // new width has to go into both divisors as well.
        QPen dashed(ZODColor::withOpacity(ZODColor::accent(), 0.7), 1.5, Qt::CustomDashLine, Qt::FlatCap,
                    Qt::MiterJoin);
        dashed.setMiterLimit(10);
        // Qt counts dashes in line widths.
        dashed.setDashPattern({4 / 1.5, 3 / 1.5});
        painter.setPen(dashed);
        painter.drawPolyline(points);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ZODColor::withOpacity(ZODColor::accent(), 0.5));
        // Starts at 1 because a midpoint needs a pair: four points give three small dots.
        for (qsizetype i = 1; i < points.size(); ++i)
            painter.drawEllipse((points[i - 1] + points[i]) / 2, 3, 3);
        // Drawn last, so that the node dots cover the line where it meets them.
        for (const QPointF& p : points) {
            painter.setPen(QPen(ZODColor::withOpacity(ZODColor::white(), 0.7), 1.5));
            painter.setBrush(ZODColor::accent());
            painter.drawEllipse(p, 6, 6);
        }
    }
    // No movement is required, so a plain click reports its point too. Draw mode is not tested
    // here but in endCanvasDrag().
    void mouseReleaseEvent(QMouseEvent* event) override { m_dragEnded(event->position()); }

private:
    const CustomMotionStore& m_motion;
    std::function<void(QPointF)> m_dragEnded;
};

} // namespace

ORYNCustomMotionPanel::ORYNCustomMotionPanel(ApplyHandler onApplyMotion, QWidget* parent)
    : QWidget(parent)
    , m_motion(new CustomMotionStore(this))
    , m_onApply(std::move(onApplyMotion))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("customMotionPanel"));
    setStyleSheet(Kit::controlStyleSheet(10));
    QVBoxLayout* column = Kit::panelColumn(this, QSize(480, 540));

    buildHeader(column);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildPresetChips());
    column->addWidget(Kit::divider(this));

    // The canvas gets a callback instead of write access to the store, so a mouse release and a
    // direct call to endCanvasDrag() take the same route and pass the same checks.
    m_canvas = new MotionPathCanvas(
        *m_motion, [this](QPointF p) { endCanvasDrag(p); }, this);
    m_canvas->setObjectName(QStringLiteral("pathCanvas"));
    column->addWidget(m_canvas);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildNodeList());
    column->addWidget(Kit::divider(this));

    column->addWidget(buildOptions());
    // The stretch takes up the spare height and so holds the apply bar at the bottom edge.
    column->addStretch(1);
    column->addWidget(Kit::divider(this));

    column->addWidget(buildApplyBar());

    // Connected after the build methods, because sync() uses the widgets they create without null
    // checks.
    connect(m_motion, &CustomMotionStore::changed, m_sync, &SyncCoalescer::request);
    // The panel comes on screen with the linear path.
    m_motion->applyPreset(MotionPathPreset::linear);
    // Fills the controls before the constructor returns, instead of leaving that to a coalesced
    // pass.
    sync();
}

void ORYNCustomMotionPanel::buildHeader(QVBoxLayout* column)
{
    // Kit::header() hands its row back through the last argument, which lets the check box sit on
    // the title's line.
    QHBoxLayout* row = nullptr;
    column->addWidget(Kit::header(this, QStringLiteral("cursorarrow.motionlines"), ZODColor::accent(),
                                  QStringLiteral("Motion Path"), &row));
    m_draw = checkBox(QStringLiteral("Draw Mode"), 10, QStringLiteral("drawMode"), this);
    connect(m_draw, &QCheckBox::toggled, this, [this](bool on) { m_motion->setDrawing(on); });
    row->addWidget(m_draw);
}

QScrollArea* ORYNCustomMotionPanel::buildPresetChips()
{
    auto* strip = new QWidget;
    Kit::fill(strip, ZODColor::bgPanel());
    QHBoxLayout* chips = Kit::row(strip, QMargins(12, 8, 12, 8), 8);
    // The chips are appended in the order of the enum's cases, and sync() pairs m_chips[i] with
    // cases[i]. Leaving one out or reordering them here would highlight the wrong preset.
    for (const auto& preset : EnumTraits<MotionPathPreset>::cases) {
        auto* chip = new QPushButton(raw(preset.raw), strip);
        chip->setObjectName(QStringLiteral("preset-") + raw(preset.raw));
        chip->setCursor(Qt::PointingHandCursor);
        connect(chip, &QPushButton::clicked, this, [this, value = preset.value] { m_motion->applyPreset(value); });
        chips->addWidget(chip);
        m_chips << chip;
    }
    chips->addStretch(1);
    QScrollArea* chipScroll = Kit::scrollArea(strip, this);
    chipScroll->setObjectName(QStringLiteral("presetRow"));
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setWidgetResizable(true);
    // Measured after the chips are in place, since an empty strip would give a smaller hint. With
    // both scroll bars off, no height has to be reserved for them.
    chipScroll->setFixedHeight(strip->sizeHint().height());
    Kit::fill(chipScroll, ZODColor::bgPanel());
    return chipScroll;
}

QScrollArea* ORYNCustomMotionPanel::buildNodeList()
{
    auto* list = new QWidget;
    list->setObjectName(QStringLiteral("nodeList"));
    m_rows = Kit::column(list, QMargins(0, 4, 0, 4), 4);
    // This stretch has to remain the last item: rebuildRows() inserts its rows ahead of it, which
    // packs a short list at the top.
    m_rows->addStretch(1);
    QScrollArea* listScroll = Kit::scrollArea(list, this);
    listScroll->setWidgetResizable(true);
    listScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listScroll->setMaximumHeight(100);
    return listScroll;
}

QWidget* ORYNCustomMotionPanel::buildOptions()
{
    auto* options = new QWidget(this);
    options->setObjectName(QStringLiteral("optionsSection"));
    QVBoxLayout* optionColumn = Kit::column(options, QMargins(12, 12, 12, 12), 8);
    m_loop = checkBox(QStringLiteral("Loop"), 10, QStringLiteral("loopToggle"), options);
    connect(m_loop, &QCheckBox::toggled, this, [this](bool on) { m_motion->setLoop(on); });
    optionColumn->addWidget(m_loop);
    // Count and Reverse share one container so that sync() can hide both with a single call when
    // Loop is off. Hiding does not reset them; their stored values still go to the apply handler.
    m_countRow = new QWidget(options);
    m_countRow->setObjectName(QStringLiteral("loopCountRow"));
    QHBoxLayout* countRow = Kit::row(m_countRow, QMargins(20, 0, 0, 0), 8);
    countRow->addWidget(
        Kit::label(QStringLiteral("Count"), 9, ORYNFontWeight::regular, ZODColor::textSecondary(), false, m_countRow));
    m_count = new QSpinBox(m_countRow);
    m_count->setObjectName(QStringLiteral("loopCount"));
    // Set before the connection below on purpose: a new spin box stands at 0, so this range moves
    // it to 1 and emits valueChanged, which would otherwise write a count to the store during
    // construction.
    m_count->setRange(1, 10);
    m_count->setFixedWidth(56);
    Kit::decorate(m_count);
    connect(m_count, &QSpinBox::valueChanged, this, [this](int v) { m_motion->setLoopCount(v); });
    countRow->addWidget(m_count);
    countRow->addStretch(1);
    m_reverse = checkBox(QStringLiteral("Reverse"), 9, QStringLiteral("reverseToggle"), m_countRow);
    connect(m_reverse, &QCheckBox::toggled, this, [this](bool on) { m_motion->setReverseOnLoop(on); });
    countRow->addWidget(m_reverse);
    optionColumn->addWidget(m_countRow);
    m_rotate = checkBox(QStringLiteral("Rotate to Path Direction"), 10, QStringLiteral("rotateToggle"), options);
    connect(m_rotate, &QCheckBox::toggled, this, [this](bool on) { m_motion->setRotateToPath(on); });
    optionColumn->addWidget(m_rotate);
    m_smooth = checkBox(QStringLiteral("Smooth Bezier Interpolation"), 10, QStringLiteral("smoothToggle"), options);
    connect(m_smooth, &QCheckBox::toggled, this, [this](bool on) { m_motion->setSmoothPath(on); });
    optionColumn->addWidget(m_smooth);
    return options;
}

QWidget* ORYNCustomMotionPanel::buildApplyBar()
{
    QHBoxLayout* row = nullptr;
    QWidget* applyBar = Kit::bar(this, QMargins(12, 12, 12, 12), 8, &row);
    applyBar->setObjectName(QStringLiteral("applyBar"));
    QPushButton* clear = Kit::plainButton(QStringLiteral("Clear Path"), 10, ZODColor::textSecondary(), applyBar);
    clear->setObjectName(QStringLiteral("clearPath"));
    connect(clear, &QPushButton::clicked, this, [this] { m_motion->clearPath(); });
    row->addWidget(clear);
    row->addStretch(1);
    m_apply = Kit::prominentButton(QStringLiteral("Apply Motion Path"), applyBar);
    m_apply->setObjectName(QStringLiteral("applyMotionPath"));
    connect(m_apply, &QPushButton::clicked, this, [this] {
        // sync() disables the button below two nodes, but that pass may still be pending when a
        // click arrives, so the count is checked again against the store. An empty handler makes
        // the click do nothing.
        if (!m_onApply || m_motion->nodes().size() < 2)
            return;
        // The options are filled by position: loop, count, reverse, rotate, smooth. Swapping two
        // of the flags would still compile and would silently exchange their meaning.
        m_onApply(m_motion->nodes(),
                  CustomMotionOptions{m_motion->loop(), m_motion->loopCount(), m_motion->reverseOnLoop(),
                                      m_motion->rotateToPath(), m_motion->smoothPath()});
    });
    row->addWidget(m_apply);
    return applyBar;
}

ORYNCustomMotionPanel::~ORYNCustomMotionPanel() = default;

// Turns pixels into fractions of the canvas: a release at 120, 30 on a canvas 480 by 120 adds a
// node at 0.25, 0.25. A canvas without width or height is skipped, as the division would give
// infinite or NaN coordinates. Outside draw mode the point is dropped.
void ORYNCustomMotionPanel::endCanvasDrag(const QPointF& point)
{
    const double w = m_canvas->width(), h = m_canvas->height();
    if (m_motion->isDrawing() && w > 0 && h > 0)
        m_motion->addNode(point.x() / w, point.y() / h);
}

// Brings the widgets up to date before it returns. sync() runs after the flush in any case, so the
// result does not depend on whether a pass was pending.
void ORYNCustomMotionPanel::syncNow()
{
    m_sync->flush();
    sync();
}

// Rebuilds the rows when the node ids or their order differ from those last listed. A change of
// time, position or ease leaves the ids equal, so the existing rows stay and sync() rewrites their
// contents; the check box a user has just clicked is therefore not replaced by its own edit.
void ORYNCustomMotionPanel::rebuildRows()
{
    QStringList ids;
    for (const MotionPathNode& n : m_motion->nodes())
        ids << n.id;
    if (ids == m_listedIDs)
        return;
    m_listedIDs = ids;
    Kit::clear(m_rows, 1);
    // Goes together with the clearing above: the old entries point to widgets of the removed rows,
    // and sync() writes through those pointers.
    m_rowWidgets.clear();
    QWidget* list = m_rows->parentWidget();
    for (const MotionPathNode& n : m_motion->nodes()) {
        // The handlers below keep their own copy of the id, since the node reference ends with the
        // loop. Acting by id and not by index also keeps a row tied to its node when others are
        // added or removed.
        const QString id = n.id;
        auto* line = new QWidget(list);
        line->setObjectName(QStringLiteral("nodeRow"));
        QHBoxLayout* cells = Kit::row(line, QMargins(12, 2, 12, 2), 8);
        // The texts start empty because rebuildRows() creates just the widgets; the loop in sync()
        // fills them right afterwards.
        QLabel* time = Kit::label(QString(), 8, ORYNFontWeight::regular, ZODColor::textSecondary(), true, line);
        time->setObjectName(QStringLiteral("nodeTime"));
        time->setFixedWidth(28);
        cells->addWidget(time);
        QLabel* position = Kit::label(QString(), 9, ORYNFontWeight::regular, ZODColor::textPrimary(), false, line);
        position->setObjectName(QStringLiteral("nodePosition"));
        position->setFixedWidth(80);
        cells->addWidget(position);
        QCheckBox* easeIn = checkBox(QStringLiteral("EI"), 8, QStringLiteral("easeIn"), line);
        QCheckBox* easeOut = checkBox(QStringLiteral("EO"), 8, QStringLiteral("easeOut"), line);
        // One handler serves both boxes, because setNodeEase() takes the two flags as a pair. Both
        // are read when a toggle happens, so changing one passes the other on as it stands.
        auto setEase = [this, id, easeIn, easeOut] {
            m_motion->setNodeEase(id, easeIn->isChecked(), easeOut->isChecked());
        };
        connect(easeIn, &QCheckBox::toggled, this, setEase);
        connect(easeOut, &QCheckBox::toggled, this, setEase);
        cells->addWidget(easeIn);
        cells->addWidget(easeOut);
        cells->addStretch(1);
        QPushButton* remove =
            Kit::symbolButton(QStringLiteral("minus.circle"), 9, ZODColor::withOpacity(ZODColor::red(), 0.5), line);
        remove->setObjectName(QStringLiteral("removeNode"));
        connect(remove, &QPushButton::clicked, this, [this, id] { m_motion->removeNode(id); });
        cells->addWidget(remove);
        // The index before the stretch keeps the rows in node order: with two rows in place
        // count() is 3, so the third goes in at 2.
        m_rows->insertWidget(m_rows->count() - 1, line);
        m_rowWidgets.append({id, time, position, easeIn, easeOut});
    }
}

void ORYNCustomMotionPanel::sync()
{
    {
        const QSignalBlocker block(m_draw);
        m_draw->setChecked(m_motion->isDrawing());
    }
    for (qsizetype i = 0; i < m_chips.size(); ++i) {
        const bool current = EnumTraits<MotionPathPreset>::cases[size_t(i)].value == m_motion->selectedPreset();
        Kit::styleLook(m_chips[i],
                       current ? Kit::chipLook(ZODColor::accent(), Qt::black)
                               : Kit::chipLook(ZODColor::bgPanel(), ZODColor::textSecondary()));
    }
    // Has to come before the loop below, which expects m_rowWidgets to match the store's present
    // nodes.
    rebuildRows();
    for (const NodeRow& line : m_rowWidgets) {
        for (const MotionPathNode& n : m_motion->nodes()) {
            if (n.id != line.id)
                continue;
            // Fractions are shown as whole percentages: a time of 0.5 reads 50%, and a node at
            // 0.25, 0.75 reads X:25 Y:75.
            line.time->setText(PrintfText::format("%.0f%%", n.normalizedTime * 100));
            line.position->setText(PrintfText::format("X:%.0f Y:%.0f", n.normalizedX * 100, n.normalizedY * 100));
            // Both boxes are blocked before either is set. Their shared handler reads the two
            // together, so an unblocked change to the first would store the second's outdated
            // state.
            const QSignalBlocker blockIn(line.easeIn);
            const QSignalBlocker blockOut(line.easeOut);
            line.easeIn->setChecked(n.easeIn);
            line.easeOut->setChecked(n.easeOut);
            break;
        }
    }
    for (auto [box, on] :
         {std::pair{m_loop, m_motion->loop()}, std::pair{m_reverse, m_motion->reverseOnLoop()},
          std::pair{m_rotate, m_motion->rotateToPath()}, std::pair{m_smooth, m_motion->smoothPath()}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
    m_countRow->setVisible(m_motion->loop());
    {
        const QSignalBlocker block(m_count);
        m_count->setValue(m_motion->loopCount());
    }
    // The same minimum of two nodes that the click handler and the canvas use.
    m_apply->setEnabled(m_motion->nodes().size() >= 2);
    // The canvas needs an explicit repaint, as its content depends on the store and not on any
    // property set here.
    m_canvas->update();
}

} // namespace oryn
