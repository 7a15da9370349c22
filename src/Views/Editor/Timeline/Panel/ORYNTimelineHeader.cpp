/*
 * Builds a one-row header of index, tools, facts and toolbar groups, and hands clicks on to the
 * optional callbacks in m_actions. New state and facts come in through setInputs, which compares
 * them with the stored ones and builds again only what depends on a difference. Controls are
 * replaced, not updated, so pointers to groups and anchor buttons hold only until the next build.
 * The two popovers are separate windows, each tracked by a flag and a pointer, and an open one is
 * fed by setInputs too. While a background render runs, a progress strip is painted below the row.
 */
#include "Views/Editor/Timeline/Panel/ORYNTimelineHeader.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "TimelineCanvas/TimelinePanelMath.h"
#include "Views/Components/ORYNToolbarButton.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/ORYNDestinationLanePicker.h"
#include "Views/Editor/Timeline/Panel/ORYNSnapOptionsPopover.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineAppearancePopover.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"
#include "Views/Editor/Timeline/Panel/PanelFitRow.h"
#include "Views/Editor/Timeline/Panel/PanelLine.h"
#include "Views/Editor/Timeline/Panel/PanelPopover.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <tuple>

namespace oryn {

namespace M = TimelinePanelMath;

namespace {

constexpr int kRowHeight = 30;
// Room kept below the row during a render: 9 for the label and 3 for the strip. rebuild() reserves
// it as a bottom margin and paintEvent() draws in it, so both must use this value.
constexpr int kProgressBand = 12;

// The help text becomes the button's tooltip, which is also a key that control() can look up.
struct ToolRow {
    EditorTool tool;
    const char* symbol;
    const char* help;
};

const ToolRow kTools[] = {
    {EditorTool::select, "cursorarrow", "Select (A)"},
    {EditorTool::trim, "arrow.left.and.right.circle", "Trim (T)"},
    {EditorTool::blade, "scissors", "Blade (B)"},
    {EditorTool::range, "rectangle.dashed", "Range (R)"},
    {EditorTool::position, "arrow.up.and.down.and.arrow.left.and.right", "Position"},
    {EditorTool::zoom, "magnifyingglass", "Zoom (Z)"},
    {EditorTool::hand, "hand.raised", "Hand (H)"},
};

/// Runs an optional action; absent actions do nothing.
template <class F, class... Args>
void call(const F& f, Args&&... args)
{
    // Calling an empty std::function throws std::bad_function_call, so the test is what makes an
    // action optional.
    if (f)
        f(std::forward<Args>(args)...);
}

} // namespace

ORYNTimelineHeader::ORYNTimelineHeader(TimelinePanelActions actions, std::function<void()> onOpenRoles, QWidget* parent)
    : QWidget(parent)
    , m_actions(std::move(actions))
    , m_onOpenRoles(std::move(onOpenRoles))
{
    PanelKit::fill(this, ZODColor::bgDeep());
    PanelKit::column(this);
    // The header never widens the window: below its natural width the facts give
    // way first, then the row is cut at the right edge.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setMinimumWidth(0);
    // Builds the row from the initial state, which sets m_built and the group pointers. The first
    // setInputs can therefore already compare and replace single groups.
    rebuild();
}

ORYNTimelineHeader::~ORYNTimelineHeader()
{
    // The popovers are windows of their own; close them without reporting back.
    for (auto* popover : {m_appearancePopover.data(), m_snapPopover.data()})
        if (popover) {
            // Must come before the delete: the popover's callback captures this header, which is
            // already being destroyed.
            popover->forgetOwner();
            delete popover;
        }
}

// The build functions read m_state and m_facts, not these parameters, so both members are
// overwritten before any group is built. A field that a group shows must take part in that group's
// comparison, or the group keeps its old look.
void ORYNTimelineHeader::setInputs(const TimelinePanelState& state, const TimelineHeaderFacts& facts)
{
    // Also ends the round trip of a click on the index: the handler has stored the new value
    // already, so an owner that sends the same state back causes no work.
    if (m_built && state == m_state && facts == m_facts)
        return;
    // Copies of the previous values, taken before they are overwritten, since each comparison
    // below needs old and new side by side.
    const TimelinePanelState oldState = m_state;
    const TimelineHeaderFacts oldFacts = m_facts;
    m_state = state;
    m_facts = facts;
    // Progress decides the bottom margin, which only rebuild() sets, and rebuild() also asks for
    // the repaint that moves the strip. So a step from 0.4 to 0.5 takes this path as well.
    if (!m_built || state.backgroundRenderProgress != oldState.backgroundRenderProgress) {
        rebuild();
    } else {
        // Only the groups whose inputs changed are built again: opening a project
        // changes the facts several times, and building the whole row each time
        // held the window for a millisecond or more.
        if (std::tie(state.showIndexPanel, state.selectedIndex, facts.indexAvailable, facts.indexBadgeCounts)
            != std::tie(oldState.showIndexPanel, oldState.selectedIndex, oldFacts.indexAvailable,
                        oldFacts.indexBadgeCounts))
            replaceGroup(m_indexGroup, buildIndexGroup());
        if (facts.activeTool != oldFacts.activeTool)
            replaceGroup(m_toolsGroup, buildTools());
        // The facts group shows every fact but the tool, the index's and the toolbar's.
        TimelineHeaderFacts shownFacts = facts;
        // Fields shown elsewhere are set back to their old values, so comparing the whole struct
        // sees only the rest. If just the tool changes from select to blade, shownFacts equals
        // oldFacts and the facts row stays. A field added to the struct later counts as shown here
        // until it is masked too.
        shownFacts.activeTool = oldFacts.activeTool;
        shownFacts.indexBadgeCounts = oldFacts.indexBadgeCounts;
        shownFacts.indexAvailable = oldFacts.indexAvailable;
        shownFacts.showVideoAnimation = oldFacts.showVideoAnimation;
        shownFacts.showAudioAnimation = oldFacts.showAudioAnimation;
        if (shownFacts != oldFacts || state.destinationLanes != oldState.destinationLanes
            || state.duration != oldState.duration)
            replaceGroup(m_factsRow, buildFacts());
        // The toolbar shows the rest of the view state.
        TimelinePanelState toolbarState = state;
        // The same masking for the view state. The render progress needs no line here, because
        // this branch runs only when it has not changed.
        toolbarState.duration = oldState.duration;
        toolbarState.destinationLanes = oldState.destinationLanes;
        toolbarState.selectedIndex = oldState.selectedIndex;
        toolbarState.showIndexPanel = oldState.showIndexPanel;
        if (toolbarState != oldState
            || std::tie(facts.indexAvailable, facts.showVideoAnimation, facts.showAudioAnimation)
                != std::tie(oldFacts.indexAvailable, oldFacts.showVideoAnimation, oldFacts.showAudioAnimation))
            replaceGroup(m_toolbarGroup, buildToolbar());
    }
    // An open popover gets the new values in place, so its marks follow without closing it. The
    // cast relies on setShowAppearancePopover() being the place that fills this popover, with
    // exactly this content type.
    if (m_appearancePopover)
        static_cast<ORYNTimelineAppearancePopover*>(m_appearancePopover->content())
            ->setInputs(state.showWaveforms, state.showThumbnails, state.showClipNames, state.clipHeightMode);
    if (m_snapPopover)
        static_cast<ORYNSnapOptionsPopover*>(m_snapPopover->content())
            ->setInputs(state.snappingEnabled, state.snapOptions);
}

// Drops every control and builds the whole row from m_state and m_facts. Pointers to earlier
// groups and anchors must not be used across this call; the group and anchor members are set anew
// on the way.
void ORYNTimelineHeader::rebuild()
{
    m_built = true;
    auto* col = static_cast<QVBoxLayout*>(layout());
    PanelKit::clear(col);
    // No value and a value of 1 or more both mean that no render is shown. This must stay the
    // exact opposite of the early return in paintEvent(), or the strip would lack its band or the
    // band its strip.
    const bool progress = m_state.backgroundRenderProgress && *m_state.backgroundRenderProgress < 1;
    // The strip is 3 points; its label sits just above it at the trailing end.
    col->setContentsMargins(0, 0, 0, progress ? kProgressBand : 0);
    m_row = new QWidget;
    m_row->setFixedHeight(kRowHeight);
    auto* row = PanelKit::row(m_row);
    m_indexGroup = buildIndexGroup();
    row->addWidget(m_indexGroup);
    row->addWidget(PanelLine::vertical(20));
    m_toolsGroup = buildTools();
    row->addWidget(m_toolsGroup);
    row->addWidget(PanelLine::vertical(20));
    m_factsRow = buildFacts();
    // The stretch of 1 gives the spare width to the facts, which pushes the toolbar to the
    // trailing end. replaceGroup() carries this stretch over to the new group.
    row->addWidget(m_factsRow, 1);
    m_toolbarGroup = buildToolbar();
    row->addWidget(m_toolbarGroup);
    col->addWidget(m_row);
    // The progress strip is painted by the header itself and not by a child, so it needs its own
    // repaint request.
    update();
}

// The group is taken by reference so that the member itself, such as m_toolsGroup, points to the
// new widget afterwards. It must be in the layout of m_row when this is called, as its index
// decides where the new one goes.
void ORYNTimelineHeader::replaceGroup(QWidget*& group, QWidget* fresh)
{
    auto* row = static_cast<QBoxLayout*>(m_row->layout());
    const int at = row->indexOf(group);
    // The old group's stretch is read before the insertion takes effect. The new group takes index
    // at, the old one moves to at + 1 and is then removed, so the dividers on both sides keep
    // their places.
    row->insertWidget(at, fresh, row->stretch(at));
    row->removeWidget(group);
    // A group may be replaced from a click on one of its own buttons, so it goes
    // once that event is over; it stays a hidden child until then, as taking it out
    // of the window would re-style its whole subtree first.
    group->hide();
    group->deleteLater();
    group = fresh;
}

// Returns a group without a parent; adding it to the row's layout gives it one. The tabs are built
// only while the index panel is shown, which is why a click on "Index" has to build the row again.
QWidget* ORYNTimelineHeader::buildIndexGroup()
{
    auto* group = new QWidget;
    auto* row = PanelKit::row(group, {8, 4, 8, 4}, 4);
    PanelButtonLook index;
    index.text = QStringLiteral("Index");
    index.textSize = 11;
    index.textColor = m_state.showIndexPanel ? ZODColor::textPrimary() : ZODColor::textSecondary();
    if (m_state.showIndexPanel)
        index.fill = ZODColor::bgHover();
    index.padding = {8, 2, 8, 2};
    auto* indexButton = new PanelButton(index, [this] {
        // Stored before the callback runs, so a setInputs made from inside it compares against the
        // new value. The final rebuild() shows the change even if the owner does not answer.
        m_state.showIndexPanel = !m_state.showIndexPanel;
        call(m_actions.onShowIndexPanelChange, m_state.showIndexPanel);
        rebuild();
    });
    indexButton->setToolTip(QStringLiteral("Toggle Timeline Index Panel"));
    indexButton->setEnabled(m_facts.indexAvailable);
    row->addWidget(indexButton);
    if (!m_state.showIndexPanel)
        return group;
    for (const ORYNTimelineContentTab tab : allCases<ORYNTimelineContentTab>()) {
        const bool selected = tab == m_state.selectedIndex;
        PanelButtonLook look;
        look.text = rawValue(tab);
        look.textSize = 10;
        look.textColor = selected ? ZODColor::textPrimary() : ZODColor::textSecondary();
        if (selected)
            look.fill = ZODColor::withOpacity(ZODColor::bgSelected(), 0.4);
        look.padding = {8, 2, 8, 2};
        // The counts are looked up by the tab's visible text, so the owner must use the same
        // strings as keys. A missing key reads as 0, and 0 shows no badge.
        const qsizetype count = m_facts.indexBadgeCounts.value(look.text, 0);
        if (count > 0) {
            look.badge = QString::number(count);
            look.badgeTextColor = selected ? ZODColor::textPrimary() : ZODColor::textDisabled();
            look.badgeFill = ZODColor::bgHover();
        }
        row->addWidget(new PanelButton(look, [this, tab] {
            m_state.selectedIndex = tab;
            call(m_actions.onSelectedIndexChange, tab);
            rebuild();
        }));
    }
    return group;
}

QWidget* ORYNTimelineHeader::buildTools()
{
    auto* group = new QWidget;
    auto* row = PanelKit::row(group, {4, 0, 4, 0}, 4);
    for (const ToolRow& t : kTools) {
        const bool active = t.tool == m_facts.activeTool;
        PanelButtonLook look;
        look.symbol = QString::fromUtf8(t.symbol);
        look.symbolSize = 11;
        look.symbolColor = active ? ZODColor::textPrimary() : ZODColor::textSecondary();
        if (active)
            look.fill = ZODColor::withOpacity(ZODColor::bgSelected(), 0.5);
        look.fixedSize = QSize(22, 20);
        look.padding = {};
        // Only reports the choice. The highlight follows m_facts.activeTool, so it moves once
        // setInputs brings the new tool.
        auto* button = new PanelButton(look, [this, tool = t.tool] { call(m_actions.onToolChange, tool); });
        button->setToolTip(QString::fromUtf8(t.help));
        row->addWidget(button);
    }
    return group;
}

// Called when at least one of the two points is set; the other one then shows a dash in the
// disabled colour.
QWidget* ORYNTimelineHeader::buildInOut()
{
    auto* group = new QWidget;
    auto* row = PanelKit::row(group, {8, 0, 8, 0}, 4);
    const auto point = [this](std::optional<qint64> frame) {
        if (!frame)
            return PanelKit::label(QStringLiteral("–"), 9, ORYNFontWeight::regular, ZODColor::textDisabled());
        return PanelKit::label(M::tcLabel(*frame, m_facts.frameRate), 9, ORYNFontWeight::regular, ZODColor::accent(),
                               true);
    };
    row->addWidget(new SymbolView(QStringLiteral("i.square"), 9, ZODColor::accent()));
    row->addWidget(point(m_facts.inPoint));
    row->addWidget(PanelKit::label(QStringLiteral("–"), 9, ORYNFontWeight::regular, ZODColor::textSecondary()));
    row->addWidget(point(m_facts.outPoint));
    row->addWidget(new SymbolView(QStringLiteral("o.square"), 9, ZODColor::accent()));
    // The length, and with it the subclip button, appears only when rangeLengthText returns a
    // value for the two points.
    if (const auto length = M::rangeLengthText(m_facts.inPoint, m_facts.outPoint, m_facts.frameRate)) {
        row->addWidget(PanelKit::label(*length, 9, ORYNFontWeight::semibold,
                                       ZODColor::withOpacity(ZODColor::accent(), 0.7), true));
        // Without this action the button is left out entirely, unlike the toolbar's icon buttons,
        // which stay visible but disabled.
        if (m_actions.onCreateSubclip) {
            PanelButtonLook look;
            look.symbol = QStringLiteral("scissors");
            look.symbolSize = 8;
            look.symbolColor = ZODColor::accent();
            look.text = QStringLiteral("Subclip");
            look.textSize = 9;
            look.weight = ORYNFontWeight::semibold;
            look.textColor = ZODColor::accent();
            look.fill = ZODColor::withOpacity(ZODColor::accent(), 0.12);
            look.padding = {4, 2, 4, 2};
            row->addWidget(new PanelButton(look, [this] { call(m_actions.onCreateSubclip); }));
        }
    }
    return group;
}

QWidget* ORYNTimelineHeader::buildFacts()
{
    // Range, lanes and facts share one row that gives way when the header is
    // narrow: the small facts go first, then tempo and zoom, the project name
    // (which elides before it goes), the range and at last the lanes.
    auto* group = new PanelFitRow(0, {0, 0, 8, 0});
    // Puts the divider into the same segment as its content, so that both go together when the row
    // gives way.
    const auto withDivider = [](QWidget* content) {
        auto* w = new QWidget;
        auto* row = PanelKit::row(w);
        row->addWidget(content);
        row->addWidget(PanelLine::vertical(20));
        return w;
    };
    // The second argument of addSegment is the rank in giving way: 1 goes first and 5 stays
    // longest. The order of the calls sets the position from left to right and has no bearing on
    // the rank.
    if (m_facts.inPoint || m_facts.outPoint)
        group->addSegment(withDivider(buildInOut()), 4);
    // The picker's choice is passed on without touching m_state, so this row is built again once
    // setInputs delivers the new lanes.
    group->addSegment(withDivider(new ORYNDestinationLanePicker(
                          m_state.destinationLanes,
                          [this](DestinationLanes lanes) { call(m_actions.onDestinationLanesChange, lanes); })),
                      5);
    // Wraps the parts into one widget, so a fact and the dot before it are shown or dropped as a
    // unit and no dot is left without its fact.
    const auto segment = [group](std::initializer_list<QWidget*> parts, int priority) {
        auto* w = new QWidget;
        auto* row = PanelKit::row(w, {4, 0, 0, 0}, 4);
        for (QWidget* part : parts)
            row->addWidget(part);
        group->addSegment(w, priority);
    };
    const auto dot = [] {
        return PanelKit::label(QStringLiteral("·"), 10, ORYNFontWeight::regular, ZODColor::textDisabled());
    };
    PanelButtonLook name;
    name.text = m_facts.projectName;
    name.textSize = 11;
    name.weight = ORYNFontWeight::medium;
    name.textColor = ZODColor::textPrimary();
    name.padding = {};
    name.elideMiddle = true;
    name.leading = true;
    name.padding = {8, 0, 0, 0};
    // A PanelButton serves as a label here because its look can elide in the middle. It has no
    // action, so mouse events pass through to what lies behind it.
    auto* nameLabel = new PanelButton(name);
    nameLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    nameLabel->setToolTip(m_facts.projectName);
    group->addSegment(nameLabel, 3, true);
    if (!m_state.duration.isEmpty())
        segment({PanelKit::label(m_state.duration, 10, ORYNFontWeight::regular, ZODColor::textSecondary(), true)}, 1);
    if (m_facts.clipCount >= 1)
        segment(
            {dot(),
             PanelKit::label(M::clipCountText(m_facts.clipCount), 9, ORYNFontWeight::medium, ZODColor::textDisabled())},
            1);
    // Two conditions guard the tempo: a BPM must be known, and tempoText must be able to express
    // it.
    if (m_facts.timelineBPM)
        if (const auto tempo = M::tempoText(*m_facts.timelineBPM))
            segment({dot(),
                     PanelKit::withToolTip(PanelKit::label(*tempo, 9, ORYNFontWeight::medium,
                                                           ZODColor::withOpacity(ZODColor::yellow(), 0.85), true),
                                           QStringLiteral("Beat grid active — beat-snap and ruler marks enabled"))},
                    2);
    PanelButtonLook zoom;
    zoom.text = M::zoomText(m_facts.pixelsPerFrame, m_facts.frameRate);
    zoom.textSize = 9;
    zoom.monospaced = true;
    zoom.textColor = ZODColor::textDisabled();
    zoom.symbol = QStringLiteral("chevron.down");
    zoom.symbolSize = 7;
    zoom.symbolColor = ZODColor::textDisabled();
    zoom.symbolTrailing = true;
    zoom.padding = {2, 2, 2, 2};
    auto* zoomButton = new PanelButton(zoom);
    // Set after construction because the action needs the button itself as the anchor of the menu.
    zoomButton->setAction([this, zoomButton] { openZoomMenu(zoomButton); });
    zoomButton->setToolTip(QStringLiteral("Timeline zoom level — click for presets"));
    segment({zoomButton}, 2);
    return group;
}

// The menu is a child of the header and not of the anchor, so it outlives a replacement of the
// facts row while it is open. A new one is built for each opening.
void ORYNTimelineHeader::openZoomMenu(QWidget* anchor)
{
    // The previous menu may still be handling an event, so it is deleted from the event loop and
    // not here.
    if (m_zoomMenu)
        m_zoomMenu->deleteLater();
    m_zoomMenu = new QMenu(this);
    for (const auto& [label, value] : M::zoomPresets())
        m_zoomMenu->addAction(label, this, [this, v = value] {
            if (m_actions.onZoomPreset)
                m_actions.onZoomPreset(v);
        });
    // popup() returns at once, so the menu has to live on in a member. It opens with its corner at
    // the bottom left of the anchor.
    m_zoomMenu->popup(anchor->mapToGlobal(QPoint(0, anchor->height())));
}

QWidget* ORYNTimelineHeader::buildToolbar()
{
    auto* group = new QWidget;
    auto* row = PanelKit::row(group, {0, 0, 8, 0}, 8);
    // Gives every icon button the same treatment. The tip is the accessible name as well, and some
    // tips depend on state, so the key that control() needs for such a button changes with it.
    const auto button = [](const char* icon, const QString& tip, const std::function<void()>& action, bool active) {
        auto* b = new ORYNToolbarButton(QString::fromUtf8(icon), tip, action, std::nullopt, active);
        b->setAccessibleName(tip);
        // A control over the editor window's state does nothing until the window binds it.
        b->setEnabled(bool(action));
        return b;
    };
    const auto& s = m_state;
    const auto& a = m_actions;
    row->addWidget(button("plus", QStringLiteral("Add Lane"), a.onAddLane, false));
    auto* snap = new QWidget;
    auto* snapRow = PanelKit::row(snap);
    snapRow->addWidget(button("link",
                              s.snappingEnabled ? QStringLiteral("Snapping On (click to disable)")
                                                : QStringLiteral("Snapping Off (click to enable)"),
                              a.onToggleSnapping, s.snappingEnabled));
    PanelButtonLook chevron;
    chevron.symbol = QStringLiteral("chevron.down");
    chevron.symbolSize = 7;
    chevron.symbolColor = ZODColor::textDisabled();
    chevron.fixedSize = QSize(10, 20);
    chevron.padding = {};
    // Reads the flag at the time of the click and not of the build, so the same button both opens
    // and closes the popover.
    auto* options = new PanelButton(chevron, [this] { setShowSnapPopover(!m_showSnap); });
    options->setToolTip(QStringLiteral("Snap Options"));
    options->setAccessibleName(QStringLiteral("Snap Options"));
    // Refreshed with every toolbar build, because the previous anchor button goes away with its
    // group.
    m_snapAnchor = options;
    snapRow->addWidget(options);
    row->addWidget(snap);
    row->addWidget(
        button("cursorarrow.motionlines", QStringLiteral("Skimming"), a.onToggleSkimming, s.skimmingEnabled));
    row->addWidget(button("speaker.wave.2", QStringLiteral("Audio Lanes"), a.onToggleAudioLanes, s.showAudioLanes));
    row->addWidget(button("waveform.badge.magnifyingglass", QStringLiteral("Audio Skim"), a.onToggleAudioSkimming,
                          s.audioSkimmingEnabled));
    row->addWidget(button("headphones", QStringLiteral("Monitor"), a.onToggleMonitor, s.showMonitor));
    row->addWidget(button("film.stack", QStringLiteral("Video Scopes"), a.onToggleVideoScopes, s.showVideoScopes));
    // Roles opens the timeline index on its Roles tab, so it needs an index.
    row->addWidget(button("waveform", QStringLiteral("Roles"),
                          m_facts.indexAvailable ? m_onOpenRoles : std::function<void()>(), false));
    row->addWidget(button("scope", QStringLiteral("Fixed Playhead"), a.onToggleFixedPlayhead, s.fixedPlayheadEnabled));
    row->addWidget(button("arrow.left.and.right", QStringLiteral("Fit Timeline"), a.onFitTimeline, false));
    // The tip names the current mode, so a change of clip height has to build the toolbar again;
    // setInputs leaves that field unmasked for the comparison.
    row->addWidget(button("arrow.up.and.down", QStringLiteral("Clip Height: ") + clipHeightTitle(s.clipHeightMode),
                          a.onCycleClipHeight, false));
    row->addWidget(PanelLine::vertical(16));
    row->addWidget(button("chart.line.uptrend.xyaxis",
                          m_facts.showVideoAnimation ? QStringLiteral("Hide Video Animation (Alt+Shift+V)")
                                                     : QStringLiteral("Show Video Animation (Alt+Shift+V)"),
                          a.onToggleVideoAnimation, m_facts.showVideoAnimation));
    row->addWidget(button("waveform.path",
                          m_facts.showAudioAnimation ? QStringLiteral("Hide Audio Animation (Alt+Shift+A)")
                                                     : QStringLiteral("Show Audio Animation (Alt+Shift+A)"),
                          a.onToggleAudioAnimation, m_facts.showAudioAnimation));
    if (a.onVoiceoverRecord) {
        row->addWidget(PanelLine::vertical(16));
        PanelButtonLook vo;
        vo.symbol = QStringLiteral("mic.fill");
        vo.symbolSize = 10;
        vo.symbolColor = ZODColor::red();
        vo.text = QStringLiteral("VO");
        vo.textSize = 9;
        vo.weight = ORYNFontWeight::bold;
        vo.textColor = ZODColor::red();
        vo.fill = ZODColor::withOpacity(ZODColor::red(), 0.12);
        vo.padding = {8, 2, 8, 2};
        auto* voButton = new PanelButton(vo, [this] { call(m_actions.onVoiceoverRecord); });
        voButton->setToolTip(QStringLiteral("Record Voiceover"));
        row->addWidget(voButton);
    }
    PanelButtonLook appearance;
    appearance.symbol = QStringLiteral("square.grid.2x2");
    appearance.symbolSize = 11;
    // The button's look depends on the open flag, which is not part of m_state. For this reason
    // setShowAppearancePopover() itself calls rebuild(), while the snap chevron looks the same
    // open or closed and needs none.
    appearance.symbolColor = m_showAppearance ? ZODColor::textPrimary() : ZODColor::textSecondary();
    if (m_showAppearance)
        appearance.fill = ZODColor::withOpacity(ZODColor::bgSelected(), 0.5);
    appearance.fixedSize = QSize(22, 20);
    appearance.padding = {};
    auto* appearanceButton = new PanelButton(appearance, [this] { setShowAppearancePopover(!m_showAppearance); });
    appearanceButton->setToolTip(QStringLiteral("Timeline Appearance"));
    m_appearanceAnchor = appearanceButton;
    row->addWidget(appearanceButton);
    return group;
}

void ORYNTimelineHeader::setShowAppearancePopover(bool show)
{
    if (show == m_showAppearance)
        return;
    // Set before anything is opened or closed. close() may run the popover's callback, which then
    // finds the flag already false and does not come back in here.
    m_showAppearance = show;
    if (show) {
        // Filled by position, so the order must follow the fields of TimelineAppearanceActions.
        // Neighbours of the same type, such as the three toggles, could be swapped without a
        // compile error.
        TimelineAppearanceActions actions{m_actions.onToggleWaveforms,
                                          m_actions.onToggleThumbnails,
                                          m_actions.onToggleClipNames,
                                          m_actions.onSetClipAppearance,
                                          m_actions.onSetClipHeight,
                                          m_actions.onCycleClipHeight,
                                          [this] { setShowAppearancePopover(false); }};
        // Its own two switches start on each time it opens, so it is built afresh.
        auto* content = new ORYNTimelineAppearancePopover(m_state.showWaveforms, m_state.showThumbnails,
                                                          m_state.showClipNames, m_state.clipHeightMode, actions);
        // For a popover that closes by itself while the flag is still set: it clears the flag and
        // builds the row again, so the button loses its highlight.
        m_appearancePopover = new PanelPopover(content, [this] {
            if (m_showAppearance)
                setShowAppearancePopover(false);
        });
        m_appearancePopover->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Has to come before present(): it replaces the appearance button, and the popover must be
    // anchored to the new one and not to the one just dropped.
    rebuild();
    if (show && m_appearanceAnchor)
        m_appearancePopover->present(m_appearanceAnchor);
    else if (!show && m_appearancePopover)
        m_appearancePopover->close();
}

// Follows the same flag-first order as the appearance popover, but leaves the row as it is.
void ORYNTimelineHeader::setShowSnapPopover(bool show)
{
    if (show == m_showSnap)
        return;
    m_showSnap = show;
    if (show) {
        auto* content = new ORYNSnapOptionsPopover(
            m_state.snappingEnabled, m_state.snapOptions,
            [this] {
                // The toggle is reported first, so a setInputs made in answer still finds the
                // popover open; then it closes. Choosing a snap target, in contrast, leaves it
                // open, and its marks follow through setInputs.
                call(m_actions.onToggleSnapping);
                setShowSnapPopover(false);
            },
            [this](SnapOptions options) { call(m_actions.onSnapOptionsChange, options); });
        m_snapPopover = new PanelPopover(content, [this] {
            if (m_showSnap)
                setShowSnapPopover(false);
        });
        m_snapPopover->setAttribute(Qt::WA_DeleteOnClose);
        if (m_snapAnchor)
            m_snapPopover->present(m_snapAnchor);
    } else if (m_snapPopover) {
        m_snapPopover->close();
    }
}

ORYNTimelineAppearancePopover* ORYNTimelineHeader::appearancePopover() const
{
    return m_appearancePopover ? static_cast<ORYNTimelineAppearancePopover*>(m_appearancePopover->content()) : nullptr;
}

// Null while there is no popover. Callers should ask again each time, since every opening makes a
// new content widget.
ORYNSnapOptionsPopover* ORYNTimelineHeader::snapPopover() const
{
    return m_snapPopover ? static_cast<ORYNSnapOptionsPopover*>(m_snapPopover->content()) : nullptr;
}

// Returns the first match in child order, or null. The key may be a tooltip, an accessible name or
// a panel button's text: "Blade (B)" finds a tool by its tooltip, "Index" the index button by its
// text.
QAbstractButton* ORYNTimelineHeader::control(const QString& key) const
{
    for (QAbstractButton* b : findChildren<QAbstractButton*>()) {
        // A group that replaceGroup() has hidden stays a child until the event loop deletes it;
        // this test keeps its old buttons out of the search. isVisibleTo works even while the
        // header itself is not on screen.
        if (!b->parentWidget() || !b->isVisibleTo(const_cast<ORYNTimelineHeader*>(this)))
            continue;
        const auto* panel = qobject_cast<PanelButton*>(b);
        if (b->toolTip() == key || b->accessibleName() == key || (panel && panel->look().text == key))
            return b;
    }
    return nullptr;
}

// Reads the texts of the segments that currently fit, so the result depends on the width of the
// header.
QStringList ORYNTimelineHeader::factTexts() const
{
    QStringList out;
    if (!m_factsRow)
        return out;
    for (QWidget* segment : static_cast<PanelFitRow*>(m_factsRow)->shownSegments()) {
        // The project name is a segment without a wrapper, so the segment itself is checked first.
        // The look holds the full name even where the drawn text is elided.
        if (auto* b = qobject_cast<PanelButton*>(segment))
            out << b->look().text;
        // Only direct children are read. The labels of the in and out range sit one level deeper,
        // in the group made by buildInOut(), and so stay out of the list.
        for (QWidget* w : segment->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (auto* l = qobject_cast<QLabel*>(w))
                out << l->text();
            else if (auto* b = qobject_cast<PanelButton*>(w))
                out << b->look().text;
        }
    }
    return out;
}

void ORYNTimelineHeader::paintEvent(QPaintEvent*)
{
    if (!m_state.backgroundRenderProgress || *m_state.backgroundRenderProgress >= 1)
        return;
    // Values of 1 and more have returned above, so in practice this lifts a negative value to 0
    // and keeps the bar from getting a negative width.
    const double progress = std::clamp(*m_state.backgroundRenderProgress, 0.0, 1.0);
    QPainter p(this);
    const QRectF strip(0, height() - 3, width(), 3);
    p.fillRect(strip, PanelKit::grey(0.1));
    // At a width of 800 and a progress of 0.25 the filled part is 200 wide, over the grey strip
    // that spans the full width.
    p.fillRect(QRectF(0, strip.top(), strip.width() * progress, 3), ZODColor::withOpacity(ZODColor::aiGreen(), 0.75));
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::semibold, true));
    p.setPen(ZODColor::withOpacity(ZODColor::aiGreen(), 0.8));
    // With the row at 30 and the band at 12 the header is 42 high: the label gets 30 to 39 and the
    // strip 39 to 42. The width less 4 keeps the text off the right edge.
    p.drawText(QRectF(0, height() - kProgressBand, width() - 4, kProgressBand - 3), Qt::AlignRight | Qt::AlignVCenter,
               M::renderProgressText(*m_state.backgroundRenderProgress));
}

} // namespace oryn
