/*
 * Draws the viewer's frame, stacks titles, badges, guides and comparison aids on it, and turns
 * mouse gestures into callbacks or split positions. New inputs and state changes go through
 * syncChildren(), which refreshes the child widgets and then gives the fades their targets in
 * updateFades(); tick() keeps a timer running while a fade moves or a preview is building. The
 * paint methods read layers and opacities from those fades at now(), so a layer can outlive the
 * input that showed it. A press picks one gesture, which later moves and the release act on.
 * Painting also records the close area that the next press tests.
 */
#include "Views/Editor/Viewer/ViewerPictureArea.h"

#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/NodeContext.h"
#include "Core/Store/Layout/SafeAreaStore.h"
#include "Core/Style/ZODColor.h"
#include "Media/Viewer/ViewerLayerFade.h"
#include "Media/Viewer/ViewerPanelState.h"
#include "Media/Viewer/ViewerPresentation.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Viewer/ORYNAIAnalysisOverlay.h"
#include "Views/Editor/Viewer/ViewerOSCPaint.h"
#include "Views/Editor/Viewer/ViewerPaint.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QToolButton>

#include <cmath>

namespace oryn {
namespace {

QColor primary(double opacity)
{
    return ZODColor::withOpacity(ZODColor::textPrimary(), opacity);
}
QColor deep(double opacity)
{
    return ZODColor::withOpacity(ZODColor::bgDeep(), opacity);
}

QToolButton* toolbarButton(QWidget* parent, const QString& tip)
{
    auto* b = new QToolButton(parent);
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setFixedSize(20, 20);
    b->setIconSize(QSize(12, 12));
    PanelKit::styleLook(b,
                        {.normal = {.fill = PanelKit::SheetColour::hexArgb(deep(0.55)),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 4},
                         .menuIndicator = PanelKit::SheetMenuIndicator::hiddenNoRoom});
    return b;
}

/// Paints with `opacity` applied, restoring the painter's own afterwards.
template <typename Paint>
void atOpacity(QPainter& p, double opacity, Paint&& paint)
{
    // A fully faded layer is skipped, so its paint code does not run at all, side effects
    // included.
    if (opacity <= 0)
        return;
    p.save();
    // Multiplying keeps an outer opacity in force: 0.5 inside 0.5 paints at 0.25.
    p.setOpacity(p.opacity() * opacity);
    paint();
    p.restore();
}

// Turns an enum's number into a fade key. The paint methods reverse it with toInt() and a cast, so
// both ends must use the same enum.
QString keyOf(int value)
{
    return QString::number(value);
}

} // namespace

/// The layers of the picture area that fade in and out, with their durations.
struct ViewerPictureArea::Fades {
    // Durations are in seconds, the unit of now(). A duration above 60 would outlast the jump made
    // by finishAnimations().
    ViewerLayerFade nowPlaying{0.25};
    ViewerLayerFade styleBadge{0.2};
    ViewerLayerFade gradesBypass{0.15};
    ViewerLayerFade safeArea{0.15};
    ViewerLayerFade aspectGuide{0.15};
    ViewerLayerFade grid{0.15};
    ViewerLayerFade crosshair{0.15};
    ViewerLayerFade gradeSplit{0.18};
    ViewerLayerFade horizon{0.15};
    ViewerLayerFade splitGuide{0.15};
    ViewerLayerFade sideBySide{0.15};
    ViewerLayerFade osc{0.12};
    // False until the first updateFades(), which sets the layers directly instead of fading them.
    bool started = false;

    // tick() asks this list whether anything still moves, so a new fade has to be added here or
    // the timer may stop in the middle of it. The array size must match too: spare entries would
    // be null pointers, and tick() dereferences them.
    std::array<ViewerLayerFade*, 12> all()
    {
        return {&nowPlaying, &styleBadge, &gradesBypass, &safeArea,   &aspectGuide, &grid,
                &crosshair,  &gradeSplit, &horizon,      &splitGuide, &sideBySide,  &osc};
    }
};

ViewerPictureArea::ViewerPictureArea(ViewerPanelState& state, Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_callbacks(std::move(callbacks))
    , m_fades(std::make_unique<Fades>())
{
    // The clock has to run before the first now(), which the syncChildren() call at the end of
    // this constructor reaches through updateFades().
    m_clock.start();
    // The safe-area percentages are not part of Inputs; they are read from the store while
    // painting, so a change there needs its own repaint.
    connect(&SafeAreaStore::shared(), &SafeAreaStore::changed, this, qOverload<>(&QWidget::update));
    m_tick = new QTimer(this);
    // 16 ms gives about 60 repaints a second while something moves.
    m_tick->setInterval(16);
    connect(m_tick, &QTimer::timeout, this, &ViewerPictureArea::tick);
    setMouseTracking(true);
    // Qt no longer clears the background before a paint, so paintPicture() must fill the whole
    // widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_compareMenu = toolbarButton(this, QStringLiteral("Comparison Mode"));
    m_compareMenu->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_compareMenu);
    // The menu is rebuilt each time it opens, so the checkmark and the icons' pixel ratio match
    // the state at that moment.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        for (ORYNComparisonMode mode : allCases<ORYNComparisonMode>()) {
            const bool current = mode == m_state.comparisonMode;
            QAction* a = menu->addAction(QIcon(OrynSymbols::pixmap(current ? QStringLiteral("checkmark") : icon(mode),
                                                                   12, ZODColor::textPrimary(), devicePixelRatioF())),
                                         menuTitle(mode));
            connect(a, &QAction::triggered, this, [this, mode] { m_state.setComparisonMode(mode); });
        }
    });
    m_compareMenu->setMenu(menu);
    m_gradeSplitButton = toolbarButton(this, QStringLiteral("Toggle grade split view"));
    connect(m_gradeSplitButton, &QToolButton::clicked, this, [this] { m_state.toggleGradeSplit(); });
    // The callback is looked up when the overlay calls this, and an empty one is ignored.
    m_analysis = new ORYNAIAnalysisOverlay(
        [this] {
            if (m_callbacks.onStopAI)
                m_callbacks.onStopAI();
        },
        this);
    // The panel state can change from elsewhere, such as a menu or a toolbar, so buttons and fades
    // are refreshed from this signal and not by the code that made the change.
    connect(&m_state, &ViewerPanelState::changed, this, [this] {
        syncChildren();
        update();
    });
    // Comes last because it uses both buttons, the analysis card, the timer and the fades, all of
    // which must exist by now.
    syncChildren();
}

// Defined here because the unique_ptr needs the full Fades type to delete it, and the header only
// declares that type.
ViewerPictureArea::~ViewerPictureArea() = default;

// Elapsed nanoseconds become seconds, plus the jumps added by finishAnimations(): 2.5 s of running
// after one jump reads 62.5.
double ViewerPictureArea::now() const
{
    return double(m_clock.nsecsElapsed()) / 1e9 + m_clockOffset;
}

// Moves the clock on by 60 s, far beyond the longest fade of 0.25 s, and lets tick() settle the
// timer. Sixty is a whole number of seconds, so the building indicator, which turns once a second,
// keeps its angle.
void ViewerPictureArea::finishAnimations()
{
    m_clockOffset += 60;
    tick();
}

void ViewerPictureArea::updateFades()
{
    // The last transform is kept when the input loses it, because the controls still have to be
    // painted somewhere while they fade out.
    if (m_inputs.oscTransform)
        m_lastOSCTransform = m_inputs.oscTransform;
    // The order of the tests matters: the name is dereferenced after the check that it is set.
    const bool playingName =
        m_inputs.isPlaying && m_inputs.nowPlayingClipName && !m_inputs.nowPlayingClipName->isEmpty();
    const ORYNComparisonMode mode = m_state.comparisonMode;
    const bool split = mode == ORYNComparisonMode::splitLeft || mode == ORYNComparisonMode::splitRight;
    struct Target {
        ViewerLayerFade& fade;
        bool shown;
        QString key;
    };
    Fades& f = *m_fades;
    // Each row gives a fade, whether it should show, and a key saying what it shows. Names travel
    // as text and enum choices as numbers; layers with a single look have an empty key. A change
    // of key while shown, say from one clip name to the next, therefore reaches the fade as new
    // content.
    const Target targets[] = {
        {f.nowPlaying, playingName, playingName ? *m_inputs.nowPlayingClipName : QString()},
        {f.styleBadge, !m_inputs.styleOverrideLabel.isEmpty(), m_inputs.styleOverrideLabel},
        {f.gradesBypass, m_inputs.gradesBypassEnabled, {}},
        {f.safeArea, m_state.showSafeArea, {}},
        {f.aspectGuide, m_state.aspectGuide.has_value(),
         m_state.aspectGuide ? keyOf(int(*m_state.aspectGuide)) : QString()},
        {f.grid, m_state.showGrid, {}},
        {f.crosshair, m_state.showCrosshair, {}},
        {f.gradeSplit, m_state.showGradeSplit, {}},
        {f.horizon, m_state.showHorizon, {}},
        {f.splitGuide, split, split ? keyOf(int(mode)) : QString()},
        {f.sideBySide, mode == ORYNComparisonMode::twoUp, {}},
        {f.osc, oscShown(), oscShown() ? keyOf(int(m_inputs.oscMode)) : QString()},
    };
    // One time is read for all fades, so layers changed together start together.
    const double t = now();
    for (const Target& target : targets) {
        // On the first pass there is no earlier state to fade from, so reset() takes the target
        // without a time; later passes use update().
        if (f.started)
            target.fade.update(target.shown, target.key, t);
        else
            target.fade.reset(target.shown, target.key);
    }
    f.started = true;
    // Starts the timer at once if the new targets set something moving.
    tick();
}

void ViewerPictureArea::tick()
{
    const double t = now();
    bool moving = m_inputs.isBuilding; // the progress indicator turns
    for (ViewerLayerFade* fade : m_fades->all())
        moving = moving || !fade->isSettled(t);
    // The timer is started only when idle. Calling start() on a running QTimer restarts its
    // interval, so frequent input changes could keep putting off the next tick.
    if (moving && !m_tick->isActive())
        m_tick->start();
    else if (!moving && m_tick->isActive())
        m_tick->stop();
    // Repaints also on the tick that stops the timer, so the last picture shows the settled state.
    update();
}

void ViewerPictureArea::setInputs(Inputs inputs)
{
    m_inputs = std::move(inputs);
    syncChildren();
    update();
}

// A new frame needs just a repaint: neither the child widgets nor the fades depend on it.
void ViewerPictureArea::setFrame(ViewerFrame frame)
{
    m_frame = std::move(frame);
    update();
}

// Also guards the optional: callers may dereference m_inputs.oscTransform once this is true.
bool ViewerPictureArea::oscShown() const
{
    return m_inputs.oscMode != ViewerOSCMode::none && m_inputs.oscTransform.has_value();
}

// Brings buttons, analysis card and fades in line with m_state and m_inputs. It runs on every
// change of either, so it must give the same result when nothing relevant has changed.
void ViewerPictureArea::syncChildren()
{
    const bool hovered = m_state.viewerHovered;
    m_compareMenu->setVisible(hovered);
    m_gradeSplitButton->setVisible(hovered);
    const qreal dpr = devicePixelRatioF();
    const bool comparing = m_state.comparisonMode != ORYNComparisonMode::none;
    m_compareMenu->setIcon(
        QIcon(OrynSymbols::pixmap(viewer::comparisonFaceIcon(m_state.comparisonMode), 10,
                                  comparing ? ZODColor::accent() : QColor(255, 255, 255, 166), dpr)));
    m_gradeSplitButton->setIcon(
        QIcon(OrynSymbols::pixmap(m_state.showGradeSplit ? QStringLiteral("rectangle.lefthalf.inset.filled")
                                                         : QStringLiteral("rectangle.lefthalf.filled"),
                                  10, m_state.showGradeSplit ? ZODColor::accent() : QColor(255, 255, 255, 166), dpr)));
    // Compares with the previous pass to catch the moment of turning on. A split dragged to 0.8
    // stays there through later input changes and returns to 0.5 after being switched off and on.
    if (m_state.showGradeSplit && !m_lastGradeSplitShown)
        m_gradeSplit = 0.5; // the overlay starts at the centre each time it is shown
    m_lastGradeSplitShown = m_state.showGradeSplit;
    m_analysis->setVisible(m_inputs.aiAnalysisRunning);
    m_analysis->setValues(m_inputs.aiAnalysisLabel, m_inputs.aiAnalysisProgress);
    // The card's height comes from its size hint, which may differ after the new values, so the
    // layout is redone. The handler ignores its argument, which is why null will do.
    resizeEvent(nullptr);
    updateFades();
}

void ViewerPictureArea::resizeEvent(QResizeEvent*)
{
    // Both buttons are placed from the right edge: in a view 640 wide this one sits at x = 612 and
    // the menu button at 588, with 4 pixels between them.
    m_gradeSplitButton->move(width() - 8 - 20, 8);
    m_compareMenu->move(width() - 8 - 20 - 4 - 20, 8);
    // Keeps 16 pixels free on either side, within 160 to 360: a view 640 wide gives 360, one 300
    // wide gives 268. Below 192 the minimum of 160 wins over the margins.
    const int cardW = std::min(360, std::max(160, width() - 32));
    const int cardH = m_analysis->sizeHint().height();
    // The card's bottom edge is 44 pixels above the view's, the same height as the "Building
    // preview…" box.
    m_analysis->setGeometry((width() - cardW) / 2, height() - 44 - cardH, cardW, cardH);
}

// Scales the picture's size to fit the widget and centres it: 1920x1080 in an 800x600 view becomes
// 800x450 at (0, 75). Painting of picture and titles stops when the result is empty.
QRectF ViewerPictureArea::pictureRect() const
{
    if (m_frame.picture.isNull())
        return {};
    QSizeF s = m_frame.picture.size();
    s.scale(size(), Qt::KeepAspectRatio);
    return QRectF((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void ViewerPictureArea::paintPicture(QPainter& p)
{
    // Covers the bars beside the picture as well, which nothing else would clear.
    p.fillRect(rect(), Qt::black);
    if (!m_inputs.hasSource) {
        p.fillRect(rect(), ZODColor::bgDeep());
        const QPointF c = rect().center();
        OrynSymbols::paint(p, QRectF(c.x() - 32, c.y() - 44, 64, 56), QStringLiteral("play.rectangle.fill"), 48,
                           ZODColor::literal(0.18, 0.18, 0.18));
        p.setFont(viewerpaint::font(11));
        p.setPen(ZODColor::literal(0.3, 0.3, 0.3));
        p.drawText(QRectF(0, c.y() + 18, width(), 16), Qt::AlignCenter, QStringLiteral("Import media to get started"));
        return;
    }
    const QRectF target = pictureRect();
    if (target.isEmpty())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(target, m_frame.picture);
    // Without an ungraded frame the graded one stays over the full width, whatever comparison is
    // on.
    if (m_frame.original.isNull())
        return;
    // Where the picture is compared, the "ORIGINAL" part shows the ungraded frame.
    const double W = width();
    // Draws the ungraded frame into the same target and clips it, so both versions line up at the
    // dividing line. The limits are view coordinates, not picture coordinates.
    auto drawOriginal = [&](double from, double to) {
        p.save();
        p.setClipRect(QRectF(from, 0, to - from, height()));
        p.drawImage(target, m_frame.original);
        p.restore();
    };
    // The grade split takes precedence: while it is on, the comparison mode does not affect the
    // picture.
    if (m_state.showGradeSplit) {
        drawOriginal(0, W * m_gradeSplit);
        return;
    }
    // With a width of 800 and a split of 0.25, x is 200: splitLeft shows the original from 0 to
    // 200, splitRight from 200 to 800.
    const double x = W * m_state.comparisonSplitX;
    switch (m_state.comparisonMode) {
    case ORYNComparisonMode::splitLeft: drawOriginal(0, x); break;
    case ORYNComparisonMode::splitRight: drawOriginal(x, W); break;
    case ORYNComparisonMode::twoUp: drawOriginal(0, W / 2); break;
    case ORYNComparisonMode::none: break;
    }
}

void ViewerPictureArea::paintTitles(QPainter& p)
{
    // Live titles are drawn by the picture engine's text node, as the export draws
    // them: sizes and offsets are project pixels, scaled by the picture's height
    // over the project's, so a title covers the same part of any viewer.
    const QRectF target = pictureRect();
    if (m_inputs.titles.isEmpty() || target.isEmpty())
        return;
    const qreal dpr = devicePixelRatioF();
    NodeContext context;
    // The title is rendered in device pixels to stay sharp: an 800x450 target at a ratio of 2 asks
    // for 1600x900.
    context.frameSize = (target.size() * dpr).toSize();
    context.projectSize = QSizeF(m_inputs.projectWidth, m_inputs.projectHeight);
    for (const TitleOverlay& overlay : m_inputs.titles) {
        QImage drawn = LayerNodes::title(overlay.text, overlay.style, context);
        // Marks the image as high resolution so that it covers 800x450 logical pixels again;
        // without this it would be drawn at twice the size.
        drawn.setDevicePixelRatio(dpr);
        p.drawImage(target.topLeft(), drawn);
    }
}

void ViewerPictureArea::paintBadges(QPainter& p)
{
    const double W = width();
    const double H = height();
    QLinearGradient shade(0, H - 48, 0, H);
    shade.setColorAt(0, Qt::transparent);
    shade.setColorAt(1, deep(0.35));
    p.fillRect(QRectF(0, H - 48, W, 48), shade);

    if (const auto speed = viewer::speedBadgeText(m_inputs.isPlaying, m_inputs.playbackRate)) {
        const QFont f = viewerpaint::font(13, 700);
        // The box is measured first because it is placed by its top-left corner but has to keep 12
        // pixels from the right edge.
        const QSizeF s = viewerpaint::labelBoxSize(*speed, f, 8, 4);
        viewerpaint::labelBoxAt(p, *speed, f, QPointF(W - 12 - s.width(), 12), ZODColor::textPrimary(), deep(0.72), 8,
                                4, s.height() / 2);
    }
    if (!m_inputs.resolutionTag.isEmpty()) {
        const QFont f = viewerpaint::font(8, 600, true);
        const QSizeF s = viewerpaint::labelBoxSize(m_inputs.resolutionTag, f, 4, 2);
        viewerpaint::labelBoxAt(p, m_inputs.resolutionTag, f, QPointF(8, H - 8 - s.height()), primary(0.55), deep(0.45),
                                4, 2, 4);
    }
    const double t = now();
    // The name is taken from the layer's key and not from m_inputs, where it may already have
    // changed or gone while the old name fades out.
    for (const ViewerLayerFade::Layer& layer : m_fades->nowPlaying.layersAt(t)) {
        atOpacity(p, layer.opacity, [&] {
            const QFont f = viewerpaint::font(9, 500, true);
            // Long names are cut in the middle to 200 pixels, which keeps their start and their
            // ending readable.
            const QString name = QFontMetricsF(f).elidedText(layer.key, Qt::ElideMiddle, 200);
            const QSizeF s = viewerpaint::labelBoxSize(name, f, 4, 2);
            viewerpaint::labelBoxAt(p, name, f, QPointF(W - 8 - s.width(), H - 8 - s.height()), primary(0.7), deep(0.5),
                                    4, 2, 4);
        });
    }
    for (const ViewerLayerFade::Layer& layer : m_fades->styleBadge.layersAt(t)) {
        // The badge slides in from the top edge as it fades in, and out the same way.
        const QFont f = viewerpaint::font(8, 600);
        const QSizeF s = viewerpaint::labelBoxSize(layer.key, f, 8, 4);
        // For a badge 18 high the full travel is 26: at opacity 0 it lies from -18 to 0, just
        // above the view, and at opacity 1 its top is at 8.
        const double slide = (1 - layer.opacity) * (s.height() + 8);
        // The 12 extra pixels make room for the symbol: 8 of padding, 8 of symbol and a gap of 4
        // put the text at 20.
        const QRectF capsule(8, 8 - slide, s.width() + 12, s.height());
        atOpacity(p, layer.opacity, [&] {
            p.setRenderHint(QPainter::Antialiasing);
            p.setBrush(ZODColor::withOpacity(ZODColor::aiPurple(), 0.55));
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.5), 0.5));
            // The inset is half the pen width, so the stroke stays within the capsule.
            p.drawRoundedRect(capsule.adjusted(0.25, 0.25, -0.25, -0.25), capsule.height() / 2, capsule.height() / 2);
            OrynSymbols::paint(p, QRectF(capsule.left() + 8, capsule.top(), 8, capsule.height()),
                               QStringLiteral("sparkles.rectangle.stack"), 8, primary(0.85));
            p.setFont(f);
            p.setPen(primary(0.85));
            p.drawText(capsule.adjusted(20, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, layer.key);
        });
    }
    atOpacity(p, m_fades->gradesBypass.opacityAt(t), [&] {
        const QString text = QStringLiteral("GRADES BYPASSED");
        const QFont f = viewerpaint::font(9, 700, true);
        const QSizeF s = viewerpaint::labelBoxSize(text, f, 8, 4);
        // The returned box is reused to put the border exactly around the label.
        const QRectF box = viewerpaint::labelBoxAt(p, text, f, QPointF((W - s.width()) / 2, 8), ZODColor::orange(),
                                                   deep(0.72), 8, 4, s.height() / 2);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::orange(), 0.6), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), box.height() / 2, box.height() / 2);
    });
}

void ViewerPictureArea::paintGuides(QPainter& p)
{
    const double W = width();
    const double H = height();
    const double t = now();
    // Confines the render hint and brush to this method; the pens set inside atOpacity() are
    // restored there.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    atOpacity(p, m_fades->safeArea.opacityAt(t), [&] {
        // The sizes and which rectangles show come from the safe-area guide settings.
        const SafeAreaConfig& guides = SafeAreaStore::shared().config();
        // The guides are laid out over the whole view, not over pictureRect().
        const auto safe = viewer::safeArea(W, H, guides.actionSafePercent, guides.titleSafePercent);
        if (guides.showActionSafe) {
            p.setPen(QPen(primary(0.35), 1));
            p.drawRect(safe.outer.adjusted(0.5, 0.5, -0.5, -0.5));
        }
        if (guides.showTitleSafe) {
            p.setPen(QPen(ZODColor::withOpacity(ZODColor::yellow(), 0.5), 1));
            p.drawRect(safe.inner.adjusted(0.5, 0.5, -0.5, -0.5));
        }
    });
    for (const ViewerLayerFade::Layer& layer : m_fades->aspectGuide.layersAt(t)) {
        // The guide is read back from the key because m_state.aspectGuide may be empty while the
        // layer fades out.
        const auto guide = static_cast<ORYNAspectGuide>(layer.key.toInt());
        atOpacity(p, layer.opacity, [&] {
            const auto g = viewer::aspectGuide(W, H, guide);
            // A width of zero means there are no side bars to shade, but the outline and label are
            // still drawn.
            if (g.sideWidth > 0) {
                p.fillRect(QRectF(0, 0, g.sideWidth, H), deep(0.55));
                p.fillRect(QRectF(W - g.sideWidth, 0, g.sideWidth, H), deep(0.55));
            }
            p.setPen(QPen(primary(0.55), 1));
            p.drawRect(g.outline.adjusted(0.5, 0.5, -0.5, -0.5));
            viewerpaint::labelBox(p, rawValue(guide), viewerpaint::font(9, 700, true), g.labelCentre, primary(0.7),
                                  deep(0.55));
        });
    }
    atOpacity(p, m_fades->grid.opacityAt(t), [&] {
        p.setPen(QPen(primary(0.28), 0.75));
        for (const QLineF& l : viewer::thirdsLines(W, H))
            p.drawLine(l);
    });
    atOpacity(p, m_fades->crosshair.opacityAt(t), [&] {
        p.setPen(QPen(primary(0.45), 1));
        for (const QLineF& l : viewer::centreCross(W, H))
            p.drawLine(l);
    });
    p.restore();
}

// Paints at the opacity the caller has set. The dividing line uses m_gradeSplit, the same fraction
// paintPicture() cuts the original at, so line and picture edge agree.
void ViewerPictureArea::paintGradeSplit(QPainter& p)
{
    const double W = width();
    const double H = height();
    const double x = W * m_gradeSplit;
    const auto [left, right] = viewer::gradeSplitLabelCentres(W, m_gradeSplit);
    const QFont f = viewerpaint::font(9, 700, true);
    viewerpaint::labelBox(p, QStringLiteral("ORIGINAL"), f, left, primary(0.75), deep(0.55));
    viewerpaint::labelBox(p, QStringLiteral("GRADE"), f, right, ZODColor::withOpacity(ZODColor::accent(), 0.9),
                          deep(0.55));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(QRectF(x - 1, 0, 2, H), primary(0.8));
    const QRectF handle(x - 9, H / 2 - 9, 18, 18);
    // The shadow goes first so that the handle covers its inner part.
    viewerpaint::softShadow(p, handle, 9, QColor(0, 0, 0, 128), 3);
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::textPrimary());
    p.drawEllipse(handle);
    OrynSymbols::paint(p, QRectF(x - 7, H / 2 - 4, 6, 8), QStringLiteral("chevron.left"), 5, deep(0.6));
    OrynSymbols::paint(p, QRectF(x + 1, H / 2 - 4, 6, 8), QStringLiteral("chevron.right"), 5, deep(0.6));
    p.restore();
}

void ViewerPictureArea::paintComparison(QPainter& p)
{
    const double W = width();
    const double H = height();
    const QFont f = viewerpaint::font(9, 700, true);
    const double t = now();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    atOpacity(p, m_fades->horizon.opacityAt(t), [&] {
        const QColor green = ZODColor::withOpacity(ZODColor::green(), 0.75);
        QPen dash(green, 1, Qt::CustomDashLine);
        // Dash lengths count in pen widths; at width 1 that is 8 pixels drawn and 5 left out.
        dash.setDashPattern({8, 5});
        p.setPen(dash);
        p.drawLine(QPointF(0, H / 2), QPointF(W, H / 2));
        p.setPen(QPen(green, 2));
        p.drawLine(QPointF(W / 2 - 12, H / 2), QPointF(W / 2 + 12, H / 2));
        viewerpaint::labelBox(p, QString::fromUtf8("— HORIZON —"), viewerpaint::font(8, 700, true),
                              QPointF(W / 2, H / 2 - 12), ZODColor::withOpacity(ZODColor::green(), 0.8), deep(0.4));
    });
    for (const ViewerLayerFade::Layer& layer : m_fades->splitGuide.layersAt(t)) {
        // Labels follow the mode in the key, so a split that is fading out keeps its own labels
        // after the state has moved to another mode.
        const auto mode = static_cast<ORYNComparisonMode>(layer.key.toInt());
        p.save();
        // This sets the opacity outright instead of multiplying as atOpacity() does. It gives the
        // same result because paintEvent() calls this method at full opacity.
        p.setOpacity(layer.opacity);
        const double x = W * m_state.comparisonSplitX;
        const auto [lt, rt] = viewer::splitGuideLabels(mode);
        const auto [lc, rc] = viewer::splitGuideLabelCentres(W, m_state.comparisonSplitX);
        // The colour follows the word, not the side, since the two labels change places with the
        // mode.
        const auto colourOf = [](const QString& text) {
            return text == u"GRADE" ? ZODColor::withOpacity(ZODColor::accent(), 0.9) : QColor(255, 255, 255, 191);
        };
        viewerpaint::labelBox(p, lt, f, lc, colourOf(lt), deep(0.5));
        viewerpaint::labelBox(p, rt, f, rc, colourOf(rt), deep(0.5));
        p.fillRect(QRectF(x - 0.75, 0, 1.5, H), primary(0.8));
        const QRectF handle(x - 10, H / 2 - 10, 20, 20);
        viewerpaint::softShadow(p, handle, 10, QColor(0, 0, 0, 84), 3);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::textPrimary());
        p.drawEllipse(handle);
        OrynSymbols::paint(p, handle, QStringLiteral("arrow.left.and.right"), 9, ZODColor::bgDeep());
        p.restore();
    }
    atOpacity(p, m_fades->sideBySide.opacityAt(t), [&] {
        viewerpaint::labelBoxAt(p, QStringLiteral("ORIGINAL"), f, QPointF(8, 8), primary(0.8), deep(0.5), 4, 2, 4);
        // Both labels sit 8 pixels inside their own half.
        viewerpaint::labelBoxAt(p, QStringLiteral("GRADE"), f, QPointF(8 + W / 2, 8),
                                ZODColor::withOpacity(ZODColor::accent(), 0.9), deep(0.5), 4, 2, 4);
        p.fillRect(QRectF(W / 2 - 0.5, 0, 1, H), primary(0.3));
    });
    p.restore();
}

// The call order is the stacking order: picture, titles, building box, badges, guides, grade
// split, comparison aids, and the on-screen controls on top.
void ViewerPictureArea::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintPicture(p);
    paintTitles(p);
    if (m_inputs.isBuilding) {
        const QString text = QString::fromUtf8("Building preview…");
        const QFont f = viewerpaint::font(10);
        const QSizeF s = viewerpaint::labelBoxSize(text, f, 12, 4);
        // The 18 extra pixels hold the turning arc, which takes x = 10 to 20 in the box; the text
        // starts at 30.
        const QSizeF box(s.width() + 18, s.height());
        const QRectF r(QPointF((width() - box.width()) / 2, height() - 44 - box.height()), box);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(deep(0.6));
        p.drawRoundedRect(r, 8, 8);
        // An indeterminate progress indicator: the open arc turns once a second.
        const int turn = int(std::fmod(now(), 1.0) * 360.0);
        p.setPen(QPen(primary(0.7), 1.5));
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise. Subtracting the turn
        // makes the arc run clockwise: at 2.25 s the turn is 90 and the start angle 0. A span of
        // 270 leaves a quarter open.
        p.drawArc(QRectF(r.left() + 10, r.center().y() - 5, 10, 10), (90 - turn) * 16, 270 * 16);
        p.setFont(f);
        p.setPen(primary(0.7));
        p.drawText(r.adjusted(30, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
        p.restore();
    }
    paintBadges(p);
    paintGuides(p);
    atOpacity(p, m_fades->gradeSplit.opacityAt(now()), [&] { paintGradeSplit(p); });
    paintComparison(p);
    // Cleared on each paint and set again below, so no click area remains once the badge is no
    // longer drawn.
    m_badgeClose = {};
    for (const ViewerLayerFade::Layer& layer : m_fades->osc.layersAt(now())) {
        // The controls cannot be placed until a transform has been given at least once.
        if (!m_lastOSCTransform)
            break;
        const auto mode = static_cast<ViewerOSCMode>(layer.key.toInt());
        atOpacity(p, layer.opacity, [&] {
            oscpaint::paintControls(p, mode, size(), *m_lastOSCTransform, m_inputs.projectWidth,
                                    m_inputs.projectHeight);
            const QRectF close = oscpaint::paintModeBadge(p, mode, QPointF(8, 8)).close;
            // The click area is stored just for the mode that is active now; a badge fading out
            // beside it or after it does not take clicks.
            if (oscShown() && mode == m_inputs.oscMode)
                m_badgeClose = close;
        });
    }
}

void ViewerPictureArea::enterEvent(QEnterEvent*)
{
    // The flag lives in m_state, and syncChildren() reads it there to show or hide the two toolbar
    // buttons.
    m_state.setHovered(true);
}
void ViewerPictureArea::leaveEvent(QEvent*)
{
    m_state.setHovered(false);
}

// Tries the targets in a fixed order and takes the first that fits: the badge's close area, the
// on-screen controls, the comparison handle, then the grade split.
void ViewerPictureArea::mousePressEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    m_gesture = Gesture::none;
    if (e->button() != Qt::LeftButton)
        return;
    // Tested before the controls because the badge is painted over them.
    if (oscShown() && m_badgeClose.contains(pos)) {
        if (m_callbacks.onOSCDismiss)
            m_callbacks.onOSCDismiss();
        return;
    }
    // If the session does not take the press, it falls through to the split handles below.
    if (oscShown()
        && m_session.press({m_inputs.oscMode, QSizeF(size()), m_inputs.projectWidth, m_inputs.projectHeight},
                           *m_inputs.oscTransform, pos)) {
        m_gesture = Gesture::osc;
        return;
    }
    const ORYNComparisonMode mode = m_state.comparisonMode;
    if (mode == ORYNComparisonMode::splitLeft || mode == ORYNComparisonMode::splitRight) {
        const QPointF handle(width() * m_state.comparisonSplitX, height() / 2.0);
        // The radius of 10 matches the painted 20-pixel handle. With the handle at (400, 300), a
        // press at (406, 308) is exactly 10 away and counts; (408, 308) is about 11.3 away and
        // does not.
        if (std::hypot(pos.x() - handle.x(), pos.y() - handle.y()) <= 10) {
            m_gesture = Gesture::splitGuide;
            m_pressPoint = pos;
            m_splitDragStarted = false;
            return;
        }
    }
    // Unlike the comparison split, this one needs no hit on its handle: a press anywhere left over
    // moves the line to the pointer.
    if (m_state.showGradeSplit) {
        m_gesture = Gesture::gradeSplit;
        m_gradeSplit = viewer::clampedSplitFraction(pos.x(), width());
        update();
    }
}

void ViewerPictureArea::mouseMoveEvent(QMouseEvent* e)
{
    const QPointF pos = e->position();
    switch (m_gesture) {
    case Gesture::none: return;
    case Gesture::osc:
        // The session may return no transform for a move, and then nothing is reported.
        if (auto t = m_session.move(pos); t && m_callbacks.onOSCTransformChange)
            m_callbacks.onOSCTransformChange(*t);
        return;
    case Gesture::splitGuide: {
        const QPointF d = pos - m_pressPoint;
        // A move of less than 10 pixels from the press leaves the split alone, so a plain click
        // does not shift it. Once the drag has started the test is off, and the split also follows
        // the pointer back near its starting point.
        if (!m_splitDragStarted && std::hypot(d.x(), d.y()) < 10)
            return;
        m_splitDragStarted = true;
        // This position belongs to the panel state, whereas the grade split below is kept in the
        // view itself.
        m_state.dragSplitTo(pos.x(), width());
        return;
    }
    case Gesture::gradeSplit:
        m_gradeSplit = viewer::clampedSplitFraction(pos.x(), width());
        update();
        return;
    }
}

void ViewerPictureArea::mouseReleaseEvent(QMouseEvent*)
{
    // The controls alone need a closing step, and it comes even if the pointer did not move. Both
    // splits have already been applied during the drag.
    if (m_gesture == Gesture::osc) {
        m_session.release();
        if (m_callbacks.onOSCGestureEnd)
            m_callbacks.onOSCGestureEnd();
    }
    m_gesture = Gesture::none;
}

} // namespace oryn
