#include "Actions/Registry/CommandRegistry.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "App/Editor/Wiring/HiddenKeyButton.h"
#include "App/EditorCommandCenter.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"

#include <QPointer>

// The window's hidden keyboard buttons, in group order. Keys follow the platform
// mapping: Command → Ctrl, Option → Alt, Control (alone or with Command) → Ctrl+Alt,
// with Shift added where the desktop keeps Ctrl+Alt with that key (T, Delete, L, D,
// the arrows, F1–F12) or another command has it. None uses Meta (the desktop's Super key), none
// takes Alt with a letter alone where that opens a menu, and none shares a key with a
// menu item unless it runs that item's action too (`sameAs`).

namespace oryn {

namespace {

constexpr Qt::KeyboardModifiers kCommand = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kOption = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kBare = Qt::NoModifier;

class Builder {
public:
    Builder(EditorCommandActions& actions, EditorCommandCenter& commands, const EditorWiringContext& context)
        : m_actions(&actions)
        , m_commands(&commands)
        , m_context(context)
    {
    }

    QList<HiddenKeyButton> buttons;
    QString group;

    using Method = std::function<void(EditorCommandActions&)>;

    /// A button that runs one of the wiring's own actions; `when` is its own condition.
    /// `sameAs` names the menu command whose action it performs too, where there is one.
    void own(const char* label, Qt::KeyboardModifiers modifiers, Qt::Key key, Method run,
             std::function<bool(EditorSession&)> when = {}, const char* sameAs = nullptr)
    {
        QPointer<EditorCommandActions> actions = m_actions;
        add(
            label, modifiers, key,
            [actions, run] {
                if (actions)
                    run(*actions);
            },
            [actions, when] { return actions && (!when || when(actions->session())); }, sameAs);
    }
    void own(const char* label, Qt::KeyboardModifiers modifiers, Qt::Key key, Method run, const char* sameAs)
    {
        own(label, modifiers, key, std::move(run), {}, sameAs);
    }

    /// A button that calls a command slot: live only while the slot is filled.
    void slot(const char* label, Qt::KeyboardModifiers modifiers, Qt::Key key, const char* name)
    {
        EditorCommandCenter* commands = m_commands;
        const QString slotName = QString::fromLatin1(name);
        add(
            label, modifiers, key, [commands, slotName] { commands->call(slotName); },
            [commands, slotName] { return commands->hasAction(slotName); }, name);
    }

    /// A button that calls an edit handler built elsewhere, by name; without the
    /// handler it stays inert.
    void edit(const char* label, Qt::KeyboardModifiers modifiers, Qt::Key key, const char* name,
              std::function<bool(EditorSession&)> when = {}, const char* sameAs = nullptr)
    {
        const auto handler = m_context.editHandlers.value(QString::fromLatin1(name));
        QPointer<EditorCommandActions> actions = m_actions;
        add(
            label, modifiers, key,
            [handler] {
                if (handler)
                    handler();
            },
            [handler, actions, when] { return handler && actions && (!when || when(actions->session())); }, sameAs);
    }

    /// "Change Duration" looks for a clip itself before the slot opens its sheet;
    /// inert while the slot is empty.
    void changeDuration(const char* label, Qt::KeyboardModifiers modifiers, Qt::Key key)
    {
        QPointer<EditorCommandActions> actions = m_actions;
        EditorCommandCenter* commands = m_commands;
        add(
            label, modifiers, key,
            [actions, commands] {
                if (actions)
                    actions->changeDurationChecked(*commands);
            },
            [actions, commands] { return actions && commands->hasAction(QStringLiteral("changeDuration")); },
            "changeDuration");
    }

    /// A button that flips a panel flag: live only while the panel exists.
    void panel(const char* label, Qt::KeyboardModifiers modifiers, Qt::Key key, const char* flag)
    {
        const QString name = QString::fromLatin1(flag);
        const bool available = m_context.isPanelAvailable(name);
        QPointer<EditorCommandActions> actions = m_actions;
        add(
            label, modifiers, key,
            [actions, name] {
                if (actions)
                    actions->togglePanelFlag(name);
            },
            [actions, available] { return actions && available; });
    }

private:
    void add(const char* label, Qt::KeyboardModifiers modifiers, Qt::Key key, std::function<void()> run,
             std::function<bool()> enabled, const char* sameAs = nullptr)
    {
        // A key that names a command reaches it by id: a misspelt id would leave the key
        // silently inert.
        Q_ASSERT_X(!sameAs || CommandRegistry::shared().find(QString::fromLatin1(sameAs)), "hiddenKeyButtons",
                   "a hidden key names an undeclared command");
        buttons.append({group, QString::fromUtf8(label), KeyCombo{modifiers, key}, std::move(run), std::move(enabled),
                        sameAs ? QString::fromLatin1(sameAs) : QString()});
    }

    EditorCommandActions* m_actions;
    EditorCommandCenter* m_commands;
    const EditorWiringContext& m_context;
};

bool trimToolActive(EditorSession& s)
{
    return s.store().viewState().activeTool() == EditorTool::trim;
}
bool inMarkSet(EditorSession& s)
{
    return s.store().inPoint().has_value();
}
bool outMarkSet(EditorSession& s)
{
    return s.store().outPoint().has_value();
}
bool bothMarksSet(EditorSession& s)
{
    return inMarkSet(s) && outMarkSet(s);
}

void editGroup(Builder& b)
{
    b.group = QStringLiteral("edit");
    b.slot("Insert Edit", kBare, Qt::Key_W, "insertAtPlayhead");
    b.slot("Append to Timeline", kBare, Qt::Key_E, "appendToTimeline");
    b.slot("Overwrite to Timeline", kBare, Qt::Key_D, "overwriteToTimeline");
    b.slot("Match Frame", kBare, Qt::Key_F, "matchFrame");
    b.slot("Reveal in Browser", kShift, Qt::Key_F, "revealInBrowser");
    b.own(
        "Go to Start", kBare, Qt::Key_Home, [](EditorCommandActions& a) { a.goToStart(); }, "goToStart");
    b.slot("Go to End", kBare, Qt::Key_End, "goToEnd");
    // Alt+letter alone opens the menus by their underlined letters (Alt+C Clip, Alt+D
    // Edit) and Alt+S is Clip › Solo: the viewer modes take Alt+Shift.
    b.own("OSC: Transform", kOption | kShift, Qt::Key_T,
          [](EditorCommandActions& a) { a.toggleViewerOSCMode(ViewerOSCMode::transform); });
    b.own("OSC: Crop", kOption | kShift, Qt::Key_C,
          [](EditorCommandActions& a) { a.toggleViewerOSCMode(ViewerOSCMode::crop); });
    b.own("OSC: Distort", kOption | kShift, Qt::Key_D,
          [](EditorCommandActions& a) { a.toggleViewerOSCMode(ViewerOSCMode::distort); });
    b.panel("Find & Replace Title Text", kCommand, Qt::Key_H, "showFindReplacePanel");
    b.panel("Activity Center", kCommand, Qt::Key_0, "showActivityCenter");
    b.panel("Universal Search", kCommand | kShift, Qt::Key_F, "showUniversalSearch");
    b.slot("Connect to Primary Storyline", kBare, Qt::Key_Q, "connectToStoryline");
    b.own("Open AI Inspector", kOption | kCommand, Qt::Key_O, [](EditorCommandActions& a) { a.openAIInspector(); });
    b.slot("Extend Edit", kShift, Qt::Key_X, "extendEdit");
    b.slot("Paste Effects", kOption | kCommand, Qt::Key_P, "pasteEffects");
    b.slot("Remove All Effects", kOption | kCommand | kShift, Qt::Key_Backspace, "removeAllEffects");
    b.slot("Toggle All Effects", kOption | kShift, Qt::Key_U, "toggleAllEffects");
    b.changeDuration("Change Duration", kCommand | kShift, Qt::Key_D);
}

void laneGroups(Builder& b)
{
    b.group = QStringLiteral("videoAnimation");
    // V alone is Clip › Toggle Clip Enabled; Meta (Super) belongs to the desktop.
    b.own(
        "Toggle Video Animation", kOption | kShift, Qt::Key_V,
        [](EditorCommandActions& a) { a.toggleVideoAnimationLane(); }, "toggleVideoAnimation");
    b.own("Cycle Animation Parameter", kShift, Qt::Key_V,
          [](EditorCommandActions& a) { a.stepVideoAnimationParameter(); });
    b.group = QStringLiteral("audioAnimation");
    b.own(
        "Toggle Audio Animation", kOption | kShift, Qt::Key_A,
        [](EditorCommandActions& a) { a.toggleAudioAnimationLane(); }, "toggleAudioAnimation");
    b.own("Cycle Audio Animation Parameter", kShift, Qt::Key_A,
          [](EditorCommandActions& a) { a.stepAudioAnimationParameter(); });
}

void trimGroups(Builder& b)
{
    b.group = QStringLiteral("trimSubMode");
    b.own("Ripple Trim", kShift, Qt::Key_R, [](EditorCommandActions& a) { a.chooseTrimSubMode(TrimSubMode::ripple); });
    b.own("Roll Trim", kShift, Qt::Key_T, [](EditorCommandActions& a) { a.chooseTrimSubMode(TrimSubMode::roll); });
    b.own("Slip", kShift, Qt::Key_Y, [](EditorCommandActions& a) { a.chooseTrimSubMode(TrimSubMode::slip); });
    b.own("Slide", kShift, Qt::Key_U, [](EditorCommandActions& a) { a.chooseTrimSubMode(TrimSubMode::slide); });
    b.group = QStringLiteral("trimNudge");
    b.own(
        "Trim -1 Frame", kBare, Qt::Key_Comma, [](EditorCommandActions& a) { a.trimSelectedClipsEdge(-1); },
        trimToolActive);
    b.own(
        "Trim +1 Frame", kBare, Qt::Key_Period, [](EditorCommandActions& a) { a.trimSelectedClipsEdge(1); },
        trimToolActive);
    b.own(
        "Trim -5 Frames", kShift, Qt::Key_Comma, [](EditorCommandActions& a) { a.trimSelectedClipsEdge(-5); },
        trimToolActive);
    b.own(
        "Trim +5 Frames", kShift, Qt::Key_Period, [](EditorCommandActions& a) { a.trimSelectedClipsEdge(5); },
        trimToolActive);
}

void navigationGroups(Builder& b)
{
    b.group = QStringLiteral("editNavigation");
    b.own("Previous Edit Point", kBare, Qt::Key_Semicolon, [](EditorCommandActions& a) { a.jumpToPreviousEdit(); });
    b.own("Next Edit Point", kBare, Qt::Key_Apostrophe, [](EditorCommandActions& a) { a.jumpToNextEdit(); });
    b.own(
        "Go to In Point", kShift, Qt::Key_I, [](EditorCommandActions& a) { a.goToWindowMark(true); }, inMarkSet,
        "goToInPoint");
    b.own(
        "Go to Out Point", kShift, Qt::Key_O, [](EditorCommandActions& a) { a.goToWindowMark(false); }, outMarkSet,
        "goToOutPoint");

    b.group = QStringLiteral("timelineControl");
    b.own(
        "Toggle Snapping", kBare, Qt::Key_N, [](EditorCommandActions& a) { a.toggleSnapping(); },
        "toggleTimelineSnapping");
    b.slot("Blade at Playhead", kCommand, Qt::Key_B, "bladeAtPlayhead");
    b.edit("Blade All at Playhead", kCommand | kShift, Qt::Key_B, "bladeAllNonGapAtPlayhead", {}, "bladeAllAtPlayhead");
    b.own(
        "Toggle Timeline Index", kCommand | kShift, Qt::Key_2, [](EditorCommandActions& a) { a.toggleTimelineIndex(); },
        "toggleTimelineIndex");
    b.own(
        "Deselect All", kCommand | kShift, Qt::Key_A, [](EditorCommandActions& a) { a.deselectAll(); }, "deselectAll");
    b.own(
        "Fit Timeline", kShift, Qt::Key_Z, [](EditorCommandActions& a) { a.fitTimeline(); }, "fitTimeline");
    b.own(
        "Zoom to Selection", kOption, Qt::Key_Z, [](EditorCommandActions& a) { a.zoomToSelection(); },
        "zoomToSelection");
    // Alt+G is Clip › New Compound Clip; Alt+W is the menu's own key for this gap.
    b.own(
        "Insert Gap", kOption, Qt::Key_W, [](EditorCommandActions& a) { a.insertGapAtPlayhead(); }, "insertGap");
    // Ctrl+Alt+B is Modify › Balance Color; this takes Clip › Trim to Selection's key.
    b.own(
        "Trim to Selection", kCommand | kOption, Qt::Key_X, [](EditorCommandActions& a) { a.trimToSelection(); },
        bothMarksSet, "trimToSelection");
}

void labelGroup(Builder& b)
{
    b.group = QStringLiteral("colorLabel");
    b.own("Clear Color Label", kOption | kCommand, Qt::Key_0,
          [](EditorCommandActions& a) { a.applyColorLabelToSelection(std::nullopt); });
    struct Label {
        const char* title;
        const char* value;
        Qt::Key key;
    };
    static constexpr Label kLabels[] = {
        {"Label: Red", "red", Qt::Key_1},       {"Label: Orange", "orange", Qt::Key_2},
        {"Label: Yellow", "yellow", Qt::Key_3}, {"Label: Green", "green", Qt::Key_4},
        {"Label: Teal", "teal", Qt::Key_5},     {"Label: Blue", "blue", Qt::Key_6},
        {"Label: Purple", "purple", Qt::Key_7},
    };
    for (const Label& label : kLabels) {
        const QString value = QString::fromLatin1(label.value);
        b.own(label.title, kOption | kCommand, label.key,
              [value](EditorCommandActions& a) { a.applyColorLabelToSelection(value); });
    }
}

void arrowGroups(Builder& b)
{
    b.group = QStringLiteral("arrow");
    b.own(
        "Step Back", kBare, Qt::Key_Left, [](EditorCommandActions& a) { a.stepEnginePlayhead(-1); }, "previousFrame");
    b.own(
        "Step Forward", kBare, Qt::Key_Right, [](EditorCommandActions& a) { a.stepEnginePlayhead(1); }, "nextFrame");
    b.own("Nudge Clip Left 1", kOption, Qt::Key_Left, [](EditorCommandActions& a) { a.nudgeSelectedClips(-1); });
    b.own("Nudge Clip Right 1", kOption, Qt::Key_Right, [](EditorCommandActions& a) { a.nudgeSelectedClips(1); });
    b.own("Nudge Clip Left 10", kOption | kShift, Qt::Key_Left,
          [](EditorCommandActions& a) { a.nudgeSelectedClips(-10); });
    b.own("Nudge Clip Right 10", kOption | kShift, Qt::Key_Right,
          [](EditorCommandActions& a) { a.nudgeSelectedClips(10); });
    b.own("Jump to Prev Edit", kCommand, Qt::Key_Left, [](EditorCommandActions& a) { a.jumpToPreviousEdit(); });
    b.own("Jump to Next Edit", kCommand, Qt::Key_Right, [](EditorCommandActions& a) { a.jumpToNextEdit(); });

    b.group = QStringLiteral("clipLayerNudge");
    // Ctrl+Alt with an arrow switches workspaces on the desktop.
    b.edit("Nudge Clip Layer Up", kOption | kCommand | kShift, Qt::Key_Up, "nudgeClipLayerUp");
    b.edit("Nudge Clip Layer Down", kOption | kCommand | kShift, Qt::Key_Down, "nudgeClipLayerDown");
    b.edit("Select All / Select in Range", kCommand, Qt::Key_A, "selectAllOrInRange");
    // Alt+W and Alt+X are Clip › Insert Gap and Mark › Clear I/O Range.
    b.edit("Blade at In-Point", kCommand | kOption | kShift, Qt::Key_W, "bladeAtInPoint", inMarkSet);
    b.edit("Blade at Out-Point", kCommand | kOption | kShift, Qt::Key_X, "bladeAtOutPoint", outMarkSet);
    // Ctrl+T is Clip › Add Cross Dissolve, which adds at the playhead.
    b.edit("Apply Default Transition", kCommand | kShift, Qt::Key_T, "applyDefaultTransitionToSelection");
    b.edit("Create Storyline", kCommand, Qt::Key_G, "createSecondaryStoryline");
}

void viewerGroup(Builder& b)
{
    b.group = QStringLiteral("viewer");
    // Ctrl+Alt+6 labels a clip blue and Ctrl+Alt+M is Match Color, so both take Shift.
    b.own("Comparison Viewer", kOption | kCommand | kShift, Qt::Key_6,
          [](EditorCommandActions& a) { a.togglePanelFlag(QStringLiteral("showComparisonViewer")); });
    b.slot("Angle Viewer", kOption | kCommand | kShift, Qt::Key_M, "openAngleEditor");
}

void sheetGroup(Builder& b)
{
    b.group = QStringLiteral("sheets");
    b.panel("Open Command Palette", kCommand, Qt::Key_K, "showCommandPalette");
    b.slot("Customize Keyboard Shortcuts…", kCommand | kOption, Qt::Key_Slash, "showKeyboardRemapper");
}

} // namespace

QList<HiddenKeyButton> hiddenKeyButtons(EditorCommandActions& actions, EditorCommandCenter& commands,
                                        const EditorWiringContext& context)
{
    Builder b(actions, commands, context);
    editGroup(b);
    laneGroups(b);
    trimGroups(b);
    navigationGroups(b);
    labelGroup(b);
    arrowGroups(b);
    viewerGroup(b);
    sheetGroup(b);
    return b.buttons;
}

} // namespace oryn
