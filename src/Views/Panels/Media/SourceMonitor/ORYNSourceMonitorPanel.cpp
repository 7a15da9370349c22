/*
 * Shows a source clip and the timeline's program side by side, and turns clicks, drags and keys
 * into calls on one SourceMonitorModel. The pictures and scrub bars keep no copy of the model's
 * state: they read it through callbacks at each repaint. The model's changed signal goes to a
 * SyncCoalescer, whose callback sync() refreshes texts, icons and visibility and asks for
 * repaints. Geometry runs separately: layoutMonitors() places both sides by hand from m_split and
 * m_showSource, then gives the model the picture sizes in device pixels. All widgets must be built
 * before the first sync(), which dereferences them unchecked.
 */
#include "Views/Panels/Media/SourceMonitor/ORYNSourceMonitorPanel.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Editing/SourceMonitorModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PaintedView.h"
#include "Views/Components/PanelKit.h"
#include "Views/Components/SyncCoalescer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <functional>

namespace oryn {

namespace {

// Pointer travel, as a Manhattan length, that turns a press into a drag: 6 across and 3 down make
// 9, still a click; one pixel more starts dragging.
constexpr int kDragDistance = 10;

/// A scrub bar: the track, an optional in/out range and the knob; clicks and drags
/// of the knob report x in the bar's track coordinates.
class ScrubBar : public QWidget {
public:
    // The state for one paint, fetched anew through m_look. The positions share the scale of
    // frames, so only their ratio to it decides where they are drawn.
    struct Look {
        double frames = 1; ///< what the width stands for when drawing
        double current = 0;
        double in = 0;
        double out = 0;
        bool showsRange = false;
        bool showsKnob = true;
        QColor knob;
    };
    // Both callbacks are called without a check, so neither may be empty. look runs at each paint;
    // seek receives x from the track's left end together with the track's width.
    ScrubBar(std::function<Look()> look, std::function<void(double x, double width)> seek, QWidget* parent)
        : QWidget(parent)
        , m_look(std::move(look))
        , m_seek(std::move(seek))
    {
        setFixedHeight(28);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Look look = m_look();
        const double w = track();
        const double mid = height() / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::bgLift());
        p.drawRoundedRect(QRectF(kInset, mid - 2, w, 4), 2, 2);
        // With less than one frame there is no scale to divide by, so only the bare track remains.
        if (look.frames < 1)
            return;
        // Maps a frame to widget x: on a track of 200, frame 25 of 100 lands at 8 + 0.25 * 200 =
        // 58. The clamp lets a position lie up to one track length outside the bar, then pins it,
        // so extreme values cannot produce huge coordinates.
        const auto xOf = [&](double f) { return kInset + std::clamp(f / look.frames, -1.0, 2.0) * w; };
        // Equal or reversed marks draw nothing, which also keeps the rectangle's width from going
        // negative.
        if (look.showsRange && look.in < look.out) {
            p.setBrush(ZODColor::withOpacity(ZODColor::yellow(), 0.35));
            p.drawRect(QRectF(xOf(look.in), mid - 2, xOf(look.out) - xOf(look.in), 4));
        }
        if (look.showsKnob) {
            p.setBrush(look.knob);
            p.drawEllipse(QPointF(xOf(look.current), mid), 5, 5);
        }
    }
    // Only records the press. Whether it is a click or a drag is known later, so no seek happens
    // here.
    void mousePressEvent(QMouseEvent* event) override
    {
        m_press = event->position();
        m_dragging = false;
    }
    // Without mouse tracking Qt sends moves only while a button is held, so m_press belongs to the
    // current gesture. Once the threshold is passed each move seeks, even back near the press
    // point, because m_dragging stays set until release.
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging && (event->position() - m_press).manhattanLength() < kDragDistance)
            return;
        m_dragging = true;
        // x is not clamped: a drag beyond the left end gives a negative value, one beyond the
        // right end a value above the width, so the receiver must expect both.
        m_seek(event->position().x() - kInset, track());
    }
    // A press that never became a drag seeks once, at the release point. After a drag the last
    // move has already reported its position, so nothing more is sent.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!m_dragging)
            m_seek(event->position().x() - kInset, track());
        m_dragging = false;
    }

private:
    // Room at each end so that the knob, 5 in radius, is not cut off at the first and last frame.
    static constexpr double kInset = 8;
    // The width used for both drawing and seeking: a bar 216 wide has a track of 200. It can be 0
    // on a very narrow bar, and seek then receives 0 as its width.
    double track() const { return std::max(0.0, width() - 2 * kInset); }

    std::function<Look()> m_look;
    std::function<void(double, double)> m_seek;
    QPointF m_press;
    bool m_dragging = false;
};

/// The one-point split line with a wider grip that shows the resize cursor.
class SplitHandle : public QWidget {
public:
    // drag receives x in the parent's coordinates, so the handle needs a parent; the panel passes
    // m_area, the widget dragSplit() measures against.
    SplitHandle(std::function<void(double x)> drag, QWidget* parent)
        : QWidget(parent)
        , m_drag(std::move(drag))
    {
        setCursor(Qt::SplitHCursor);
        setFixedWidth(5);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Paints the middle column of five; the two on either side only catch the pointer.
        // layoutMonitors() relies on this offset of 2.
        p.fillRect(QRectF(2, 0, 1, height()), ZODColor::border());
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        // Global coordinates, because the handle itself moves during the drag and a local position
        // would change under a still pointer.
        m_press = event->globalPosition();
        // Cleared at the press, since this class does not handle the release.
        m_dragging = false;
    }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!m_dragging && (event->globalPosition() - m_press).manhattanLength() < kDragDistance)
            return;
        m_dragging = true;
        m_drag(parentWidget()->mapFromGlobal(event->globalPosition()).x());
    }

private:
    std::function<void(double)> m_drag;
    QPointF m_press;
    bool m_dragging = false;
};

// Fits the picture into r without distortion and centres it: 1920 by 1080 in a 400 by 400 area
// becomes 400 by 225, starting 87.5 below the top. A null picture draws nothing and leaves the
// background as it was.
void drawPicture(QPainter& p, const QRectF& r, const QImage& picture)
{
    if (picture.isNull())
        return;
    const QSizeF size = QSizeF(picture.size()).scaled(r.size(), Qt::KeepAspectRatio);
    const QRectF target(r.center().x() - size.width() / 2, r.center().y() - size.height() / 2, size.width(),
                        size.height());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, picture);
}

// Centres an optional icon and the text lines as one block. The icon counts as 26 high, 22 plus a
// gap of 4, and each line as 14: an icon with two lines makes 54, so around a centre at y 100 the
// block starts at 73 and the text at 99.
void drawCentredLines(QPainter& p, const QRectF& r, const QString& symbol, const QStringList& lines, double alpha)
{
    const QColor color = ZODColor::withOpacity(ZODColor::textSecondary(), alpha);
    const double height = (symbol.isEmpty() ? 0 : 26) + lines.size() * 14;
    double y = r.center().y() - height / 2;
    if (!symbol.isEmpty()) {
        // Rendered for the device's pixel ratio but drawn into 22 by 22 logical units, so the icon
        // stays sharp on scaled displays.
        const QPixmap icon = OrynSymbols::pixmap(symbol, 22, color, p.device()->devicePixelRatioF());
        p.drawPixmap(QRectF(r.center().x() - 11, y, 22, 22), icon, QRectF(icon.rect()));
        y += 26;
    }
    p.setFont(ORYNType::systemFont(9));
    p.setPen(color);
    for (const QString& line : lines) {
        p.drawText(QRectF(r.left(), y, r.width(), 14), Qt::AlignCenter, line);
        y += 14;
    }
}

// Draws one mark's plate, 70 by 28, at a distance of 6 from the bottom and from the side it
// belongs to: the left for in, the right for out (76 - 70 = 6).
void drawBadge(QPainter& p, const QRectF& r, bool in, const QString& timecode)
{
    const QColor color = in ? PanelKit::systemGreen() : PanelKit::systemRed();
    const QRectF plate(in ? r.left() + 6 : r.right() - 76, r.bottom() - 34, 70, 28);
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.75));
    p.drawRoundedRect(plate, 4, 4);
    p.setFont(ORYNType::systemFont(8, ORYNFontWeight::bold, true));
    p.setPen(color);
    p.drawText(QRectF(plate.left(), plate.top() + 2, plate.width(), 12), Qt::AlignCenter,
               in ? QStringLiteral("I") : QStringLiteral("O"));
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::regular, true));
    p.setPen(ZODColor::withOpacity(color, 0.8));
    p.drawText(QRectF(plate.left(), plate.top() + 14, plate.width(), 12), Qt::AlignCenter, timecode);
}

// Makes an icon button that takes no focus, so a click does not leave it holding the keyboard,
// where Space would press it again. The frame grows with the icon: size 11 gives 21 by 19, size 13
// gives 23 by 21.
QPushButton* transportButton(const QString& symbol, double size, QWidget* parent)
{
    auto* button = new QPushButton(parent);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, ZODColor::textSecondary(), 2.0)));
    button->setIconSize(QSize(int(size), int(size)));
    button->setFixedSize(int(size) + 10, int(size) + 8);
    PanelKit::styleFlatButton(button);
    return button;
}

// textColor tints both the label and the icon, so the two always match; plate is the fill behind
// them and may be transparent. Like the transport buttons, it takes no focus.
QPushButton* toolbarButton(const QString& text, const QString& symbol, const QColor& textColor, const QColor& plate,
                           bool semibold, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIcon(QIcon(OrynSymbols::pixmap(symbol, 10, textColor, 2.0)));
    button->setIconSize(QSize(10, 10));
    button->setStyleSheet(PanelKit::buttonStyle(plate, textColor, 6, 3, 8));
    button->setFont(ORYNType::systemFont(10, semibold ? ORYNFontWeight::semibold : ORYNFontWeight::regular));
    return button;
}

// Picks what one side shows from the model's current state. The source side goes from no asset to
// offline, picture and plain name, in that order; the program side needs only a timeline.
void paintMonitorPicture(QPainter& p, const QRectF& r, const SourceMonitorModel& model, bool source)
{
    p.fillRect(r, ZODColor::bgDeep());
    if (source) {
        if (!model.sourceAsset()) {
            drawCentredLines(p, r, QStringLiteral("film.stack"),
                             {QStringLiteral("Load a clip from the browser"), QStringLiteral("Double-click any asset")},
                             0.6);
            return;
        }
        // Offline is tested before the picture, so a picture the model still holds cannot hide the
        // warning.
        if (model.isSourceOffline())
            drawCentredLines(p, r, QStringLiteral("exclamationmark.triangle"),
                             {QStringLiteral("Media offline"), model.sourceAsset()->name}, 0.8);
        else if (const QImage shown = model.sourcePicture(); !shown.isNull())
            drawPicture(p, r, shown);
        else // sound only, or the first picture is still on its way
            drawCentredLines(p, r, QStringLiteral("play.rectangle"), {model.sourceAsset()->name}, 0.5);
        // Reached in each state that has an asset, and after the content, so the marks lie over
        // the picture.
        drawBadge(p, r, true, model.sourceTimecode(model.sourceInFrame()));
        drawBadge(p, r, false, model.sourceTimecode(model.sourceOutFrame()));
        return;
    }
    if (!model.hasTimeline()) {
        drawCentredLines(p, r, QString(), {QStringLiteral("No timeline")}, 0.5);
        return;
    }
    // Until there is a program picture, only the background filled above is seen.
    drawPicture(p, r, model.programPicture());
}

// Builds the bar for one side by binding ScrubBar's callbacks to the matching half of the model.
// They hold a plain pointer to the model, which the panel owns.
ScrubBar* monitorScrubBar(SourceMonitorModel* model_, bool source, QWidget* side)
{
    if (source)
        return new ScrubBar(
            [model_] {
                ScrubBar::Look look;
                const auto& asset = model_->sourceAsset();
                // Zero frames without an asset makes ScrubBar stop after the track, so the marks
                // are not drawn against a missing length.
                look.frames = asset ? double(asset->durationFrames) : 0;
                look.current = double(model_->sourceFrame());
                look.in = double(model_->sourceInFrame());
                look.out = double(model_->sourceOutFrame());
                look.showsRange = true;
                look.showsKnob = look.frames >= 1;
                look.knob = ZODColor::accent();
                return look;
            },
            [model_](double x, double w) { model_->scrubSource(x, w); }, side);
    return new ScrubBar(
        [model_] {
            ScrubBar::Look look;
            // At least 1, so an empty timeline passes ScrubBar's frame test and still shows its
            // knob.
            look.frames = double(std::max<qint64>(1, model_->programDurationFrames()));
            look.current = double(model_->programFrame());
            look.knob = ZODColor::textPrimary();
            return look;
        },
        [model_](double x, double w) { model_->scrubProgram(x, w); }, side);
}

} // namespace

// Takes ownership of the model, which must not be null: the toolbar, both sides and sync() use it
// without a check.
ORYNSourceMonitorPanel::ORYNSourceMonitorPanel(std::unique_ptr<SourceMonitorModel> model, QWidget* parent)
    : QWidget(parent)
    , m_model(std::move(model))
    , m_sync(new SyncCoalescer(this, [this] { sync(); }))
{
    setObjectName(QStringLiteral("sourceMonitorPanel"));
    // A click on a bare part of the panel gives it focus, which eventFilter() requires before it
    // takes any key.
    setFocusPolicy(Qt::ClickFocus);
    auto* column = PanelKit::panelColumn(this, QSize(560, 520));
    QHBoxLayout* headerRow = nullptr;
    column->addWidget(PanelKit::header(this, QStringLiteral("rectangle.split.2x1"), ZODColor::aiPurple(),
                                       QStringLiteral("Source Monitor"), &headerRow));
    m_sideToggle = PanelKit::plainButton(QString(), 10, ZODColor::textSecondary(), this);
    m_sideToggle->setObjectName(QStringLiteral("sourceMonitorSides"));
    connect(m_sideToggle, &QPushButton::clicked, this, [this] { setShowsSource(!m_showSource); });
    headerRow->addWidget(m_sideToggle);
    column->addWidget(PanelKit::divider(this));

    // This area has no layout of its own; layoutMonitors() sets its children's geometry. It must
    // exist before buildMonitor(), which makes each side its child.
    m_area = new QWidget(this);
    m_area->setFocusPolicy(Qt::ClickFocus);
    m_source = buildMonitor(true);
    m_program = buildMonitor(false);
    m_divider = new SplitHandle([this](double x) { dragSplit(x, m_area->width()); }, m_area);
    column->addWidget(m_area, 1);
    column->addWidget(PanelKit::divider(this));
    buildToolbar(column);

    // Ahead of the window's shortcut router, but only while focus is inside the panel.
    qApp->installEventFilter(this);
    // Connected only now that the widgets exist. The direct sync() then fills in the starting
    // state without waiting for a first change.
    m_sync->observe(m_model.get(), &SourceMonitorModel::changed);
    sync();
}

// Each button calls the model and touches no widget; what changes on screen comes back through the
// changed signal. The buttons whose state depends on the model are kept in members for sync(),
// while Set In and Set Out stay as built.
void ORYNSourceMonitorPanel::buildToolbar(QVBoxLayout* column)
{
    SourceMonitorModel* model_ = m_model.get();
    QHBoxLayout* tools = nullptr;
    column->addWidget(PanelKit::bar(this, QMargins(10, 8, 10, 8), 8, &tools));
    QPushButton* setIn = toolbarButton(QStringLiteral("Set In"), QStringLiteral("i.circle"), ZODColor::green(),
                                       ZODColor::withOpacity(ZODColor::green(), 0.12), false, this);
    setIn->setObjectName(QStringLiteral("sourceSetIn"));
    connect(setIn, &QPushButton::clicked, this, [model_] { model_->setIn(); });
    tools->addWidget(setIn);
    QPushButton* setOut = toolbarButton(QStringLiteral("Set Out"), QStringLiteral("o.circle"), ZODColor::red(),
                                        ZODColor::withOpacity(ZODColor::red(), 0.12), false, this);
    setOut->setObjectName(QStringLiteral("sourceSetOut"));
    connect(setOut, &QPushButton::clicked, this, [model_] { model_->setOut(); });
    tools->addWidget(setOut);
    tools->addStretch(1);
    auto* insert = toolbarButton(QStringLiteral("Insert"), QStringLiteral("arrow.right.to.line"),
                                 ZODColor::textPrimary(), ZODColor::withOpacity(ZODColor::accent(), 0.2), true, this);
    insert->setObjectName(QStringLiteral("sourceInsert"));
    connect(insert, &QPushButton::clicked, this, [model_] { model_->insert(); });
    tools->addWidget(insert);
    m_insert = insert;
    auto* overwrite =
        toolbarButton(QStringLiteral("Overwrite"), QStringLiteral("arrow.up.and.down.square"), ZODColor::textPrimary(),
                      ZODColor::withOpacity(ZODColor::orange(), 0.2), true, this);
    overwrite->setObjectName(QStringLiteral("sourceOverwrite"));
    connect(overwrite, &QPushButton::clicked, this, [model_] { model_->overwrite(); });
    tools->addWidget(overwrite);
    m_overwrite = overwrite;
    QWidget* rule = PanelKit::divider(ZODColor::border(), this, Qt::Vertical);
    rule->setFixedHeight(16);
    tools->addWidget(rule);
    m_load = toolbarButton(QStringLiteral("Load Selection"), QStringLiteral("arrow.down.to.line"),
                           ZODColor::textSecondary(), Qt::transparent, false, this);
    m_load->setObjectName(QStringLiteral("sourceLoadSelection"));
    connect(m_load, &QPushButton::clicked, this, [model_] { model_->loadSourceFromSelection(); });
    tools->addWidget(m_load);
}

// Builds one side from top to bottom and returns it unplaced, as a child of m_area. The
// constructor calls it once for each value of source, and the object names differ by side so that
// the widgets can be told apart.
QWidget* ORYNSourceMonitorPanel::buildMonitor(bool source)
{
    SourceMonitorModel* model_ = m_model.get();
    auto* side = new QWidget(m_area);
    side->setFocusPolicy(Qt::ClickFocus);
    auto* sideColumn = PanelKit::column(side);
    QLabel* caption =
        PanelKit::label(source ? QStringLiteral("SOURCE") : QStringLiteral("PROGRAM"), 8, ORYNFontWeight::bold,
                        source ? ZODColor::accent() : ZODColor::textSecondary(), true, side);
    caption->setContentsMargins(8, 4, 8, 4);
    sideColumn->addWidget(caption);
    auto* picture = new PaintedView(
        [model_, source](QPainter& p, const QRectF& r) { paintMonitorPicture(p, r, *model_, source); }, side);
    picture->setObjectName(source ? QStringLiteral("sourcePicture") : QStringLiteral("programPicture"));
    // The stretch gives the picture the height that the other rows leave over.
    sideColumn->addWidget(picture, 1);
    ScrubBar* bar = monitorScrubBar(model_, source, side);
    bar->setObjectName(source ? QStringLiteral("sourceScrubBar") : QStringLiteral("programScrubBar"));
    sideColumn->addWidget(bar);
    QHBoxLayout* controls = nullptr;
    sideColumn->addWidget(PanelKit::bar(side, QMargins(6, 4, 8, 4), 2, &controls));
    addTransport(controls, source, side);
    controls->addStretch(1);
    QLabel* time = PanelKit::label(QString(), 10, ORYNFontWeight::regular, ZODColor::textPrimary(), true, side);
    time->setObjectName(source ? QStringLiteral("sourceTimecode") : QStringLiteral("programTimecode"));
    controls->addWidget(time);
    // sync() and layoutMonitors() reach the widgets through these members, so both sides must have
    // been built before either runs.
    if (source) {
        m_sourcePicture = picture;
        m_sourceBar = bar;
        m_sourceTime = time;
    } else {
        m_programPicture = picture;
        m_programBar = bar;
        m_programTime = time;
    }
    return side;
}

// Adds the five buttons in the order they appear, from jump to start to jump to end. Only the play
// button is kept, because sync() swaps its icon between play and pause.
void ORYNSourceMonitorPanel::addTransport(QHBoxLayout* controls, bool source, QWidget* side)
{
    SourceMonitorModel* model_ = m_model.get();
    // Captures the locals by reference, which is fine only because it is called within this
    // method; the action itself is moved into the connection.
    const auto add = [&](const QString& symbol, double size, std::function<void()> action) {
        QPushButton* button = transportButton(symbol, size, side);
        connect(button, &QPushButton::clicked, this, std::move(action));
        controls->addWidget(button);
        return button;
    };
    if (source) {
        add(QStringLiteral("backward.end.fill"), 11, [model_] { model_->sourceToStart(); });
        add(QStringLiteral("backward.frame.fill"), 11, [model_] { model_->sourceStepBack(); });
        m_sourcePlay = add(QStringLiteral("play.fill"), 13, [model_] { model_->sourceTogglePlay(); });
        m_sourcePlay->setObjectName(QStringLiteral("sourcePlay"));
        add(QStringLiteral("forward.frame.fill"), 11, [model_] { model_->sourceStepForward(); });
        add(QStringLiteral("forward.end.fill"), 11, [model_] { model_->sourceToEnd(); });
    } else {
        add(QStringLiteral("backward.end.fill"), 11, [model_] { model_->programToStart(); });
        add(QStringLiteral("backward.frame.fill"), 11, [model_] { model_->programStepBack(); });
        m_programPlay = add(QStringLiteral("play.fill"), 13, [model_] { model_->programTogglePlay(); });
        m_programPlay->setObjectName(QStringLiteral("programPlay"));
        add(QStringLiteral("forward.frame.fill"), 11, [model_] { model_->programStepForward(); });
        add(QStringLiteral("forward.end.fill"), 11, [model_] { model_->programToEnd(); });
    }
}

// The body runs before the members are destroyed, so the filter is gone by the time m_model is
// released and no key can reach it.
ORYNSourceMonitorPanel::~ORYNSourceMonitorPanel()
{
    qApp->removeEventFilter(this);
}

void ORYNSourceMonitorPanel::syncNow()
{
    m_sync->flush();
}

// Turns x into a fraction held between 0.25 and 0.75, so neither side can be squeezed away: in an
// area 560 wide, x 140 gives 0.25 and x 500 gives 0.75.
void ORYNSourceMonitorPanel::dragSplit(double x, double width)
{
    // Written as a negation so that a NaN width is refused along with zero and negative ones; the
    // split then keeps its value.
    if (!(width > 0) || !std::isfinite(x))
        return;
    m_split = std::clamp(x / width, 0.25, 0.75);
    layoutMonitors();
}

// The button text can wait for the coalesced sync, but the geometry is changed at once. m_split is
// untouched, so the source side returns at its former width.
void ORYNSourceMonitorPanel::setShowsSource(bool shows)
{
    m_showSource = shows;
    m_sync->request();
    layoutMonitors();
}

// isAncestorOf() is false for the widget itself, hence the separate comparison. With no focus
// widget in the application the answer is no.
bool ORYNSourceMonitorPanel::hasFocusInside() const
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// Installed on the application, so it sees events for all its objects and must pass on whatever it
// does not take. Only key events delivered to widgets count, and only while focus is inside the
// panel.
bool ORYNSourceMonitorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) && watched->isWidgetType()
        && hasFocusInside()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is dropped so that it does not spoil the exact comparisons below.
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        std::function<void()> run;
        if (mods == Qt::NoModifier && key->key() == Qt::Key_I)
            run = [this] { m_model->setIn(); };
        else if (mods == Qt::NoModifier && key->key() == Qt::Key_O)
            run = [this] { m_model->setOut(); };
        else if (mods == Qt::ControlModifier && key->key() == Qt::Key_W && m_model->sourceAsset())
            run = [this] { m_model->insert(); };
        else if (mods == Qt::ControlModifier && key->key() == Qt::Key_D && m_model->sourceAsset())
            run = [this] { m_model->overwrite(); };
        if (run) {
            // Qt asks with ShortcutOverride first, and accepting it makes the key arrive as a
            // KeyPress instead of firing a shortcut. The action runs only on the KeyPress; running
            // it on both would do it twice.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                run();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ORYNSourceMonitorPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutMonitors();
}

// Places the sides, the divider and the preview sizes from m_showSource and m_split. It has to run
// after any change to either value or to the panel's size.
void ORYNSourceMonitorPanel::layoutMonitors()
{
    const int w = m_area->width();
    const int h = m_area->height();
    m_source->setVisible(m_showSource);
    m_divider->setVisible(m_showSource);
    if (!m_showSource) {
        m_program->setGeometry(0, 0, w, h);
    } else {
        // Leaves one column for the divider line, half taken from each side. With w 560 and a
        // split of 0.5, 279.5 rounds to 280: the source covers columns 0 to 279, the line is
        // column 280 and the program gets the 279 from 281 on.
        const int sourceWidth = int(std::lround(w * m_split - 0.5));
        m_source->setGeometry(0, 0, sourceWidth, h);
        // Two columns to the left, so that the line painted in the handle's middle falls exactly
        // on the free column.
        m_divider->setGeometry(sourceWidth - 2, 0, 5, h);
        m_program->setGeometry(sourceWidth + 1, 0, std::max(0, w - sourceWidth - 1), h);
        // The grip overlaps both sides by two columns and must lie above them to receive the mouse
        // there.
        m_divider->raise();
    }
    // Widget sizes are logical: a picture of 280 by 300 at a ratio of 2 asks for 560 by 600. The
    // sizes are read last because they follow from the geometry set above.
    const qreal dpr = devicePixelRatioF();
    m_model->setPreviewBoxes(m_sourcePicture->size() * dpr, m_programPicture->size() * dpr);
}

// Brings the widgets in line with the model and m_showSource. It only reads the model, and it can
// be repeated at any time since it sets each value outright.
void ORYNSourceMonitorPanel::sync()
{
    m_sideToggle->setText(m_showSource ? QStringLiteral("Source | Program") : QStringLiteral("Program Only"));
    const bool loaded = m_model->sourceAsset().has_value();
    // Insert and Overwrite disappear without a source, whereas Load Selection stays visible and is
    // only disabled.
    m_insert->setVisible(loaded);
    m_overwrite->setVisible(loaded);
    m_load->setEnabled(m_model->canLoadSelection());
    m_sourcePlay->setIcon(QIcon(
        OrynSymbols::pixmap(m_model->isSourcePlaying() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 13,
                            ZODColor::textSecondary(), 2.0)));
    m_programPlay->setIcon(QIcon(
        OrynSymbols::pixmap(m_model->isProgramPlaying() ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"),
                            13, ZODColor::textSecondary(), 2.0)));
    m_sourceBar->setVisible(loaded);
    m_sourceTime->setText(m_model->sourceTimecode(m_model->sourceFrame()));
    m_programTime->setText(m_model->programTimecode(m_model->programFrame()));
    // update() only schedules a paint; the callbacks read the model when it takes place.
    m_sourcePicture->update();
    m_programPicture->update();
    m_sourceBar->update();
    m_programBar->update();
}

} // namespace oryn
