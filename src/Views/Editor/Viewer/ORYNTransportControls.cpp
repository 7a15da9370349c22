/*
 * Lays out the transport bar as three groups of buttons around a timecode display and a level
 * meter that are created once and kept. New values arrive through setValues, which rebuilds the
 * groups whose contents changed; a change of the panel state rebuilds the left group alone. A
 * rebuild throws the old buttons away and makes new ones from the stored values and callbacks,
 * then shows them all. The fitting step must therefore come after these rebuilds, to hide again
 * what the width has no room for.
 */
#include "Views/Editor/Viewer/ORYNTransportControls.h"
#include "Views/Components/PanelKit.h"

#include "Core/Style/ZODColor.h"
#include "Media/Viewer/ViewerPanelState.h"
#include "Media/Viewer/ViewerPresentation.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/ORYNToolbarButton.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/PresetStrips.h"
#include "Views/Editor/Viewer/ViewerPaint.h"
#include "Views/Editor/Viewer/ViewerTimecodeDisplay.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace oryn {
namespace {

void clear(QHBoxLayout* layout)
{
    // takeAt hands over the layout item but not its widget, so both need freeing. The widget goes
    // through deleteLater because a rebuild can start inside its own clicked signal, as with the
    // save button, and deleting it at once would destroy the sender while it is still emitting.
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide(); // out of sight until the event loop deletes it
            w->deleteLater();
        }
        delete item;
    }
}

/// Widgets added to a shown bar appear only on the next event-loop turn; show them now
/// so the bar is complete when it is next painted or rendered. Each widget shown in a
/// shown window lays the whole window out again on the spot, so they are shown while
/// the bar is hidden for the moment: the window is laid out once, when it shows again.
void showAll(QWidget* bar, QHBoxLayout* layout)
{
    // One hidden widget is enough to go on. When none is hidden the bar is left alone, which
    // spares a hide and show of the whole bar on each resize.
    bool hidden = false;
    for (int i = 0; i < layout->count() && !hidden; ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            hidden = w->isHidden();
    if (!hidden)
        return;
    // A bar holding the keyboard focus (its timecode being typed) stays, so the focus stays.
    const bool hideBar = bar->isVisible() && !bar->isAncestorOf(QApplication::focusWidget());
    if (hideBar)
        bar->hide();
    for (int i = 0; i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget())
            w->setVisible(true);
    if (hideBar)
        bar->show();
}

QToolButton* iconButton(const QString& symbol, double size, const QColor& colour, const QString& tip, QSize frame,
                        const QColor& background = Qt::transparent, double radius = 4)
{
    // Made without a parent; the layout it is added to gives it one. The tip doubles as the
    // accessible name until a caller sets a shorter one.
    auto* b = new QToolButton;
    b->setAutoRaise(true);
    b->setToolTip(tip);
    b->setAccessibleName(tip);
    b->setFixedSize(frame);
    b->setIcon(QIcon(OrynSymbols::pixmap(symbol, size, colour, 2.0)));
    // The icon box is 2 larger than the symbol size, so a symbol of 11 gets a box of 13.
    b->setIconSize(QSize(int(size + 2), int(size + 2)));
    b->setCursor(Qt::PointingHandCursor);
    PanelKit::styleLook(b,
                        {.normal = {.fill = PanelKit::SheetColour::hexArgb(background),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = double(radius)},
                         .hover = PanelKit::SheetBox{.fill = PanelKit::SheetColour::hexArgb(ZODColor::bgHover())},
                         .menuIndicator = PanelKit::SheetMenuIndicator::hiddenNoRoom});
    return b;
}

QWidget* vDivider()
{
    auto* d = PanelKit::divider(ZODColor::borderSubtle(), nullptr, Qt::Vertical);
    d->setFixedHeight(16);
    return d;
}

} // namespace

ORYNTransportControls::ORYNTransportControls(ViewerPanelState& state, ORYNAudioLevelMeter::LevelSource levels,
                                             Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_scheduler(scheduler)
{
    setFixedHeight(34);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(0);
    m_left = new QHBoxLayout;
    m_left->setSpacing(4);
    row->addLayout(m_left);
    // This stretch and the one after the centre share the spare width equally, so the centre sits
    // midway between the side groups and not at the middle of the bar. With 200 on the left and
    // 100 on the right it lies 50 to the right of the middle.
    row->addStretch(1);
    auto* centre = new QHBoxLayout;
    centre->setSpacing(12);
    m_centreButtons = new QHBoxLayout;
    m_centreButtons->setSpacing(12);
    centre->addLayout(m_centreButtons);
    // The display and the meter stay outside the button rows that get cleared, so text being typed
    // and the meter's running levels survive a rebuild.
    m_timecode = new ViewerTimecodeDisplay;
    centre->addWidget(m_timecode);
    row->addLayout(centre);
    row->addStretch(1);
    auto* right = new QHBoxLayout;
    right->setSpacing(8);
    m_meter = new ORYNAudioLevelMeter(std::move(levels), scheduler);
    right->addWidget(m_meter);
    m_meterDivider = vDivider();
    right->addWidget(m_meterDivider);
    m_rightButtons = new QHBoxLayout;
    m_rightButtons->setSpacing(8);
    right->addLayout(m_rightButtons);
    row->addLayout(right);
    // The safe area, the guides and the aspect ratio are drawn from this state, and their buttons
    // are all in the left group. fitGroups follows because the rebuild shows that group even when
    // the bar is too narrow for it.
    connect(&m_state, &ViewerPanelState::changed, this, [this] {
        rebuildLeft();
        fitGroups();
    });
}

void ORYNTransportControls::setValues(const Values& values, const ViewerPanelCallbacks& callbacks,
                                      quint64 callbacksVersion)
{
    // The meter and the display are updated on every call, ahead of the early return below, so a
    // running timecode doesn't depend on a rebuild.
    m_meter->setPlaying(values.isPlaying);
    m_timecode->setValues(values.timecode, values.sourceTimecode,
                          viewer::speedBadgeText(values.isPlaying, values.playbackRate), callbacks.onTimecodeJump);
    Values shown = values;
    shown.timecode = m_values.timecode; // the time alone only redraws the display
    // With the old timecode copied in, two calls that differ in the time alone compare equal:
    // going from one frame to the next during playback stops here. The buttons hold copies of the
    // callbacks, so changed callbacks reach them only if the caller also passes a different
    // version.
    if (m_built && shown == m_values && callbacksVersion == m_callbacksVersion) {
        m_values = values;
        return;
    }
    // Each group is rebuilt only when what it shows changed: rebuilding the whole bar
    // on every change made opening a project noticeably slower.
    const bool all = !m_built || callbacksVersion != m_callbacksVersion;
    // Copied before m_values is overwritten: the rebuilds read the new values from the member,
    // while the tests below need the previous ones.
    const Values old = m_values;
    m_built = true;
    m_values = values;
    m_callbacks = callbacks;
    m_callbacksVersion = callbacksVersion;
    // Each test lists the values its rebuild reads. A value newly used in a group must be added
    // here, or its buttons go stale. A change of playback rate alone passes all three tests
    // without a rebuild.
    if (all || old.viewerMode != values.viewerMode || old.oscMode != values.oscMode)
        rebuildLeft();
    if (all || old.isPlaying != values.isPlaying || old.loopEnabled != values.loopEnabled)
        rebuildCentre();
    if (all || old.zoom != values.zoom || old.isFocused != values.isFocused)
        rebuildRight();
    fitGroups();
}

QAbstractButton* ORYNTransportControls::button(const QString& tooltip) const
{
    // Returns the first match, or null if there is none. Icon buttons must match in full by
    // tooltip or accessible name, so "Pause" finds the button whose tip is "Pause (Space)".
    // Toolbar buttons match on the start of their tooltip, which lets a caller leave off the key
    // at the end.
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        if (b->toolTip() == tooltip || b->accessibleName() == tooltip)
            return b;
        if (auto* t = qobject_cast<ORYNToolbarButton*>(b); t && t->fullTooltip().startsWith(tooltip))
            return b;
    }
    return nullptr;
}

void ORYNTransportControls::rebuildLeft()
{
    clear(m_left);
    // Wraps a callback by copy so that an unset one gives a button that does nothing when clicked;
    // calling an empty std::function would throw.
    const auto call = [](const std::function<void()>& f) {
        return [f] {
            if (f)
                f();
        };
    };
    const Values& v = m_values;
    m_left->addWidget(new ORYNToolbarButton(QStringLiteral("square.split.2x1"), QStringLiteral("Source / Program"),
                                            call(m_callbacks.onToggleViewerMode), std::nullopt,
                                            v.viewerMode == ORYNViewerMode::sourceProgram, {}, m_scheduler));
    // With a mode callback the three buttons work as switches that show the current mode. Without
    // one, two plain buttons call the open callbacks and never look active.
    if (const auto change = m_callbacks.onOSCModeChange) {
        const struct {
            ViewerOSCMode mode;
            const char* symbol;
            const char* on;
            const char* off;
        } modes[] = {
            {ViewerOSCMode::transform, "arrow.up.left.and.arrow.down.right", "Exit Transform (S)", "Transform (S)"},
            {ViewerOSCMode::crop, "crop.rotate", "Exit Crop (C)", "Crop (C)"},
            {ViewerOSCMode::distort, "rectangle.and.hand.point.up.left.fill", "Exit Distort (D)",
             "Distort/Corner Pin (D)"},
        };
        for (const auto& m : modes) {
            // The click is settled when the button is built. In crop mode the crop button reads
            // "Exit Crop (C)" and sends none, while the transform button still sends transform.
            // This relies on the group being rebuilt when the mode changes.
            const bool active = v.oscMode == m.mode;
            // The mode is captured by value because the table is local and gone by the time of a
            // click.
            m_left->addWidget(new ORYNToolbarButton(
                QString::fromLatin1(m.symbol), QString::fromLatin1(active ? m.on : m.off),
                [change, active, mode = m.mode] { change(active ? ViewerOSCMode::none : mode); }, std::nullopt, active,
                {}, m_scheduler));
        }
    } else {
        m_left->addWidget(new ORYNToolbarButton(QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                                QStringLiteral("Transform"), call(m_callbacks.onOpenTransform),
                                                std::nullopt, false, {}, m_scheduler));
        m_left->addWidget(new ORYNToolbarButton(QStringLiteral("crop.rotate"), QStringLiteral("Crop"),
                                                call(m_callbacks.onOpenCrop), std::nullopt, false, {}, m_scheduler));
    }
    ViewerPanelState* s = &m_state;
    m_left->addWidget(new ORYNToolbarButton(
        QStringLiteral("rectangle.inset.filled"),
        s->showSafeArea ? QStringLiteral("Hide Safe Areas") : QStringLiteral("Show Safe Areas"),
        [s] { s->toggle(&ViewerPanelState::showSafeArea); }, std::nullopt, s->showSafeArea, {}, m_scheduler));

    const bool guide = s->aspectGuide.has_value();
    auto* aspect =
        iconButton(guide ? QStringLiteral("aspectratio.fill") : QStringLiteral("aspectratio"), 12,
                   guide ? ZODColor::accent() : ZODColor::textTertiary(), QStringLiteral("Aspect Ratio Guide"),
                   QSize(24, 24), guide ? ZODColor::withOpacity(ZODColor::accent(), 0.12) : Qt::transparent);
    aspect->setPopupMode(QToolButton::InstantPopup);
    // The menu is a child of the button and goes with it. A pick may change the state and so
    // rebuild this group from within the action's signal; the delayed deletion in clear keeps the
    // menu alive until that returns.
    auto* menu = new QMenu(aspect);
    for (ORYNAspectGuide g : allCases<ORYNAspectGuide>()) {
        QAction* a = s->aspectGuide == g
            ? menu->addAction(QIcon(OrynSymbols::pixmap(QStringLiteral("checkmark"), 12, ZODColor::textPrimary(), 2.0)),
                              rawValue(g))
            : menu->addAction(rawValue(g));
        connect(a, &QAction::triggered, s, [s, g] { s->pickAspectGuide(g); });
    }
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("Clear Guide")), &QAction::triggered, s, [s] { s->clearAspectGuide(); });
    aspect->setMenu(menu);
    m_left->addWidget(aspect);

    const struct {
        bool ViewerPanelState::*flag;
        const char* symbol;
        const char* on;
        const char* off;
    } switches[] = {
        {&ViewerPanelState::showGrid, "grid", "Hide Grid", "Show Grid (rule of thirds)"},
        {&ViewerPanelState::showCrosshair, "plus.viewfinder", "Hide Crosshair", "Show Crosshair"},
        {&ViewerPanelState::showHorizon, "scope", "Hide Horizon", "Show Horizon Guide"},
    };
    for (const auto& sw : switches) {
        // The pointer to member lets one loop both read a flag and toggle it, so another guide
        // switch takes one more row in the table.
        const bool on = s->*sw.flag;
        m_left->addWidget(new ORYNToolbarButton(
            QString::fromLatin1(sw.symbol), QString::fromLatin1(on ? sw.on : sw.off),
            [s, flag = sw.flag] { s->toggle(flag); }, std::nullopt, on, {}, m_scheduler));
    }
    showAll(this, m_left);
    // Lays the bar out now, without waiting for the event loop, so that the new buttons have their
    // places at once.
    layout()->activate();
}

void ORYNTransportControls::rebuildCentre()
{
    clear(m_centreButtons);
    // Copies the callback into the click and tolerates an unset one. An empty accessible name
    // leaves the one the button already has, which the play button relies on.
    const auto add = [this](QToolButton* b, const std::function<void()>& f, const QString& accessible = {}) {
        if (!accessible.isEmpty())
            b->setAccessibleName(accessible);
        connect(b, &QToolButton::clicked, this, [f] {
            if (f)
                f();
        });
        m_centreButtons->addWidget(b);
    };
    const QColor second = ZODColor::textSecondary();
    add(iconButton(QStringLiteral("backward.end.fill"), 11, second, QStringLiteral("Go to Start"), QSize(20, 20)),
        m_callbacks.onGoToStart, QStringLiteral("Go to Start"));
    add(iconButton(QStringLiteral("backward.frame"), 11, second, QString::fromUtf8("Step Back (← Arrow)"),
                   QSize(20, 20)),
        m_callbacks.onStepBack, QStringLiteral("Step Back"));
    auto* play = iconButton(m_values.isPlaying ? QStringLiteral("pause.fill") : QStringLiteral("play.fill"), 16,
                            ZODColor::textPrimary(),
                            m_values.isPlaying ? QStringLiteral("Pause (Space)") : QStringLiteral("Play (Space)"),
                            QSize(28, 28), Qt::transparent, 14);
    // The spoken name leaves out the key that the tooltip shows.
    play->setAccessibleName(m_values.isPlaying ? QStringLiteral("Pause") : QStringLiteral("Play"));
    // The shortcut belongs to the button, so each rebuild sets it again. The old button was hidden
    // by clear and no longer answers the key, which would otherwise be ambiguous between the two.
    play->setShortcut(QKeySequence(Qt::Key_Space));
    add(play, m_callbacks.onPlayPause);
    add(iconButton(QStringLiteral("forward.frame"), 11, second, QString::fromUtf8("Step Forward (→ Arrow)"),
                   QSize(20, 20)),
        m_callbacks.onStepForward, QStringLiteral("Step Forward"));
    add(iconButton(QStringLiteral("forward.end.fill"), 11, second, QStringLiteral("Go to End"), QSize(20, 20)),
        m_callbacks.onGoToEnd, QStringLiteral("Go to End"));
    // Unlike the other transport buttons, which are there even when unset, the loop button is left
    // out when it has no callback.
    if (m_callbacks.onLoopToggle) {
        const bool on = m_values.loopEnabled;
        add(iconButton(QStringLiteral("repeat"), 11, on ? ZODColor::accent() : second,
                       on ? QStringLiteral("Loop: On (click to disable)")
                          : QStringLiteral("Loop: Off (click to enable)"),
                       QSize(20, 20), on ? ZODColor::withOpacity(ZODColor::accent(), 0.15) : Qt::transparent),
            m_callbacks.onLoopToggle, on ? QStringLiteral("Disable Loop") : QStringLiteral("Enable Loop"));
    }
    showAll(this, m_centreButtons);
    layout()->activate();
}

void ORYNTransportControls::rebuildRight()
{
    clear(m_rightButtons);
    if (const auto save = m_callbacks.onSaveFrame) {
        // The flash is kept in a member because the button that was clicked doesn't survive the
        // rebuild that shows it.
        const bool flash = m_savedFlash;
        auto* b = iconButton(flash ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("camera"), 11,
                             flash ? ZODColor::green() : ZODColor::textTertiary(), QStringLiteral("Save Current Frame"),
                             QSize(24, 24), flash ? ZODColor::withOpacity(ZODColor::green(), 0.12) : Qt::transparent);
        connect(b, &QToolButton::clicked, this, [this, save] {
            save();
            m_savedFlash = true;
            // This replaces the button whose click is being handled. It stays alive until the
            // event loop runs again, and the callback was captured by copy.
            rebuildRight();
            // Each reset only clears the flag.
            scheduleFor(m_scheduler, 1200, this, [this] {
                m_savedFlash = false;
                rebuildRight();
            });
        });
        m_rightButtons->addWidget(b);
        m_rightButtons->addWidget(vDivider());
    }
    const QString zoomText = viewer::zoomText(m_values.zoom);
    if (const auto change = m_callbacks.onZoomChange) {
        auto* zoom = new QToolButton;
        zoom->setText(zoomText);
        zoom->setToolTip(QStringLiteral("Viewer zoom level"));
        zoom->setPopupMode(QToolButton::InstantPopup);
        zoom->setFont(viewerpaint::font(11));
        PanelKit::styleLook(zoom,
                            {.normal = {.text = PanelKit::SheetColour::hexArgb(ZODColor::textSecondary()),
                                        .fill = PanelKit::SheetColour::hexArgb(ZODColor::bgHover()),
                                        .edge = PanelKit::SheetEdge::nothing(),
                                        .radius = 4,
                                        .padding = {2, 4}},
                             .menuIndicator = PanelKit::SheetMenuIndicator::hiddenNoRoom});
        auto* menu = new QMenu(zoom);
        const QIcon check(OrynSymbols::pixmap(QStringLiteral("checkmark"), 12, ZODColor::textPrimary(), 2.0));
        // The level in use gets a tick; a zoom that matches neither a level nor Fit leaves the
        // menu without one.
        for (int level : viewer::kZoomLevels) {
            QAction* a = level == m_values.zoom ? menu->addAction(check, viewer::zoomText(level))
                                                : menu->addAction(viewer::zoomText(level));
            connect(a, &QAction::triggered, this, [change, level] { change(level); });
        }
        menu->addSeparator();
        QAction* fit = m_values.zoom == viewer::kFitZoom ? menu->addAction(check, QStringLiteral("Fit"))
                                                         : menu->addAction(QStringLiteral("Fit"));
        connect(fit, &QAction::triggered, this, [change] { change(viewer::kFitZoom); });
        zoom->setMenu(menu);
        m_rightButtons->addWidget(zoom);
    } else {
        auto* label = new QLabel(zoomText);
        label->setFont(viewerpaint::font(11));
        PanelKit::styleBox(label, {.text = PanelKit::SheetColour::hexArgb(ZODColor::textSecondary())});
        m_rightButtons->addWidget(label);
    }
    const auto focus = m_callbacks.onToggleFullscreen;
    m_rightButtons->addWidget(new ORYNToolbarButton(
        QStringLiteral("arrow.up.backward.and.arrow.down.forward"),
        m_values.isFocused ? QStringLiteral("Exit Focus") : QStringLiteral("Focus Viewer"),
        [focus] {
            if (focus)
                focus();
        },
        std::nullopt, m_values.isFocused, {}, m_scheduler));
    showAll(this, m_rightButtons);
    layout()->activate();
}

namespace {

// The width a row of widgets asks for, counting hidden ones too.
int groupWidth(const QHBoxLayout* group)
{
    // Hidden widgets must count because fitGroups measures groups it has hidden itself; at width 0
    // they would seem to fit and come back. Three widgets of 24 with a spacing of 8 give 72 + 16 =
    // 88, and an empty group gives 0.
    int width = 0;
    int count = 0;
    for (int i = 0; i < group->count(); ++i) {
        if (const QWidget* w = group->itemAt(i)->widget()) {
            width += w->sizeHint().width();
            ++count;
        }
    }
    return width + std::max(0, count - 1) * group->spacing();
}

} // namespace

void ORYNTransportControls::fitGroups()
{
    // In a narrow viewer the side groups give way, left first (viewer mode, on-screen
    // controls, guides), then the level meter, then the right-hand buttons, so the
    // transport and its timecode never sit on top of anything.
    const auto setShown = [this](QHBoxLayout* group, bool shown) {
        if (shown) {
            showAll(this, group);
            return;
        }
        for (int i = 0; i < group->count(); ++i) {
            if (QWidget* w = group->itemAt(i)->widget())
                w->setVisible(false);
        }
    };
    // The 12 is the spacing between the centre buttons and the timecode. The meter counts 20 for
    // itself and 17 for its divider and gaps, 37 in all.
    const int centre = groupWidth(m_centreButtons) + 12 + m_timecode->sizeHint().width();
    const int meter = m_meter->sizeHint().width() + 17;
    const int buttons = groupWidth(m_rightButtons);
    // The 16 is the row's two side margins. In a bar 700 wide with a centre of 260, room is 400;
    // buttons of 120 leave 280 and the meter leaves 243, so a left group of up to 243 is shown.
    int room = width() - 16 - 24 - centre;
    const bool right = room >= buttons;
    room -= right ? buttons : 0;
    // Each group needs the one before it to be shown, so a narrow left group can't slip into space
    // that was too small for the meter.
    const bool levels = right && room >= meter;
    room -= levels ? meter : 0;
    const bool left = levels && room >= groupWidth(m_left);
    setShown(m_left, left);
    m_meter->setVisible(levels);
    if (m_meterDivider)
        m_meterDivider->setVisible(levels);
    setShown(m_rightButtons, right);
}

void ORYNTransportControls::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitGroups();
}

void ORYNTransportControls::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgPanel());
    p.fillRect(QRectF(0, 0, width(), 1), ZODColor::withOpacity(ZODColor::borderSubtle(), 0.45));
}

} // namespace oryn
