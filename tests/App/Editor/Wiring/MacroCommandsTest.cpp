/*
 * Runs commands through a wired session while recording them, then plays the recording back and
 * checks that the timeline changes once more. The session's macro command source reports each
 * command that ran, a signal connection hands it to the recorder, and playback sends the steps
 * back through the same source's run(). A fake clock supplies the delays, so no real time has to
 * pass. The second test covers run() refusing a step and returning a reason.
 */
#include "Actions/Registry/MacroCommandSource.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "Core/Models/Workspace/MacroStep.h"
#include "Core/Store/Macros/MacroRecorderStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "WiringFixture.h"

namespace oryn::test {
namespace {

using MacroCommands = WiringTest;

// What the window runs is what a recording holds, and playing it runs the same
// commands again: slots by name, typed commands by their text.
TEST_F(MacroCommands, ARecordingOfABladeAMarkerAndATypedCommandPlaysBack)
{
    EditorHandlers handlers(*session);
    handlers.configure(context);
    wire();
    FakeScheduler clock;
    MacroRecorderStore macros(session->store().defaults(), clock);
    QObject::connect(&session->macroCommands(), &MacroCommandSource::commandRan, &macros,
                     [&](const QString& action, const QString& text) { macros.recordStep(action, text); });
    macros.startRecording();
    store().seek(50);
    // Time advanced before a command becomes that step's delay: 700 ms from the start of recording
    // to the blade, then 250 and 1800.
    clock.advance(700);
    ASSERT_TRUE(call("bladeAtPlayhead"));
    clock.advance(250);
    ASSERT_TRUE(call("addMarker"));
    clock.advance(1800);
    ASSERT_TRUE(commands.callHandleAIQuery(QStringLiteral("make it warmer")));
    ASSERT_EQ(macros.recordedSteps().size(), 3);
    QStringList steps;
    for (const MacroStep& s : macros.recordedSteps())
        steps << s.actionName + QLatin1Char('|') + s.description + QLatin1Char('|') + QString::number(s.delayBeforeMs);
    EXPECT_EQ(steps,
              QStringList(
                  {"bladeAtPlayhead|bladeAtPlayhead|700", "addMarker|addMarker|250", "aiCommand|make it warmer|1800"}));
    ASSERT_TRUE(macros.stopRecording(true));

    // Counted after the recorded blade and marker have already changed the timeline, so the +1
    // checks below measure playback alone.
    const qsizetype clips = timeline().primaryStoryline.size();
    const qsizetype markers = timeline().markers.size();
    aiCommands.clear();
    // Seeks are not recorded, so the replayed blade cuts wherever the playhead stands; frame 120
    // keeps it off the cut already made at 50.
    store().seek(120);
    ASSERT_TRUE(macros.playMacro(macros.macros().last().id,
                                 [&](const MacroStep& s) { return session->macroCommands().run(s); }));
    macros.startRecording(); // steps the playback runs are not recorded again
    // The recorded delays add up to 2750 ms, so one advance of 5000 ms carries playback past its
    // last step.
    clock.advance(5000);
    EXPECT_FALSE(macros.isPlaying());
    EXPECT_TRUE(macros.status().isEmpty()) << macros.status().toStdString();
    EXPECT_EQ(timeline().primaryStoryline.size(), clips + 1);
    EXPECT_EQ(timeline().markers.size(), markers + 1);
    EXPECT_EQ(aiCommands, QStringList({"make it warmer"}));
    EXPECT_TRUE(macros.recordedSteps().isEmpty());
}

TEST_F(MacroCommands, AStepThatCannotRunSaysWhy)
{
    MacroStep step;
    step.actionName = QStringLiteral("showKeyframeEditor"); // declared, handler not built
    const auto unavailable = session->macroCommands().run(step);
    ASSERT_FALSE(unavailable);
    EXPECT_FALSE(unavailable.error().isEmpty());

    // Without the typed-command router a typed step is refused with its reason.
    context.handleAICommand = {};
    wire();
    step.actionName = QStringLiteral("aiCommand");
    step.description = QStringLiteral("add a title");
    const auto typed = session->macroCommands().run(step);
    ASSERT_FALSE(typed);
    EXPECT_FALSE(typed.error().isEmpty());

    // The test above runs addMarker successfully, so the refusal here comes from the emptied slot
    // and not from an unknown name.
    unwireEditorCommands(commands, context);
    step.actionName = QStringLiteral("addMarker");
    const auto unwired = session->macroCommands().run(step);
    ASSERT_FALSE(unwired) << "an empty slot cannot run now";
}

} // namespace
} // namespace oryn::test
