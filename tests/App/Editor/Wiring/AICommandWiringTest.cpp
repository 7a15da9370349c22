// The editor's AI menu entries through the session's typed-command router: the
// ones it carries out run end to end; the others stay refused with their reason.

#include "AI/Provider/AILearningConsentState.h"
#include "Actions/Registry/CommandRegistry.h"
#include "Actions/Registry/MacroCommandSource.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/EditorCommands.h"
#include "App/Menus/MenuModel.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Workspace/MacroStep.h"
#include "Core/Store/Inspector/VideoGradeValues.h"
#include "WiringFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class AICommandWiring : public test::WiringTest { };

TEST_F(AICommandWiring, AutoEnhanceColorRunsThroughTheRouter)
{
    // Consent goes into the session's own defaults before any command runs, so the test does not
    // depend on what was stored there earlier.
    AILearningConsentStore::save(AILearningConsentState::agreed, session->defaults());
    // Command text reaches the router through this callback. It is put in the context before
    // wire() is called, so the wiring has it from the start.
    context.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    wire();
    selectInWindow(u"b"_s);
    const qsizetype steps = store().undoStack().size();
    // A value here only means that the command was dispatched; commands that are refused return
    // one too, as the balanceColor test shows. The result has to be read from the undo stack, the
    // clip and the toast.
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"autoEnhanceColor"_s).has_value());
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    // Stays false if clip b is missing. The |= lets the effect stand anywhere in the clip's list,
    // and a later effect of another type cannot reset the result.
    bool enhanced = false;
    for (const Clip& c : timeline().primaryStoryline)
        if (c.id == u"b"_s)
            for (const Effect& e : c.details().effects)
                enhanced |= e.type == EffectTypeName::aiColorEnhance;
    EXPECT_TRUE(enhanced);
    // The assertion stops the test before the next line would dereference an empty optional.
    ASSERT_TRUE(session->windowState().aiToastResult);
    EXPECT_TRUE(session->windowState().aiToastResult->success);
}

TEST_F(AICommandWiring, BalanceColorNeutralisesTheSelectedClipsWhiteBalanceAsOneStep)
{
    AILearningConsentStore::save(AILearningConsentState::agreed, session->defaults());
    context.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    Timeline cast = timeline();
    VideoGradeValues warm;
    // Both white balance values are set far from zero and in opposite directions. Exposure gets a
    // value as well, so that a command which reset the whole grade would be noticed.
    warm[VideoGradeControl::temperature] = 80;
    warm[VideoGradeControl::tint] = -40;
    warm[VideoGradeControl::exposure] = 10;
    warm.writeInto(cast.primaryStoryline[1]);
    setTimeline(cast);
    wire();
    EXPECT_TRUE(EditorCommands::registry().unavailableReason(u"balanceColor"_s).isEmpty());
    // Without a toast this returns false and an empty message, so a comparison with an expected
    // text fails instead of reading an empty optional.
    const auto toast = [this] {
        const auto& result = session->windowState().aiToastResult;
        return result ? std::pair{result->success, result->message} : std::pair{false, QString()};
    };
    // Counted after setTimeline and wire(), so only what the commands add is measured.
    const qsizetype steps = store().undoStack().size();

    // Nothing selected: refused, nothing changed.
    selectInWindow({});
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"balanceColor"_s).has_value());
    EXPECT_EQ(toast(), std::pair(false, u"Select a clip to balance its color."_s));
    EXPECT_EQ(store().undoStack().size(), steps);

    selectInWindow(u"b"_s);
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"balanceColor"_s).has_value());
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), u"Balance Color"_s);
    const VideoGradeValues balanced = VideoGradeValues::stored(timeline().primaryStoryline[1]);
    // The cast is reduced, not removed: both values keep 15 percent, 80 * 0.15 = 12 and -40 * 0.15
    // = -6.
    EXPECT_DOUBLE_EQ(balanced[VideoGradeControl::temperature], 12);
    EXPECT_DOUBLE_EQ(balanced[VideoGradeControl::tint], -6);
    EXPECT_EQ(balanced[VideoGradeControl::exposure], 10) << "only the white balance moves";
    // The message uses the clip's name, B, not its id, b, and gives each value before and after
    // with one decimal.
    EXPECT_EQ(toast(),
              std::pair(true, u"Balanced color on B: temperature 80.0 \u2192 12.0, tint -40.0 \u2192 -6.0."_s));

    // A clip already neutral: said so, no step.
    selectInWindow(u"a"_s);
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"balanceColor"_s).has_value());
    EXPECT_EQ(toast(), std::pair(false, u"A's white balance is already neutral; nothing was changed."_s));
    EXPECT_EQ(store().undoStack().size(), steps + 1);

    // One undo has to bring back the complete grade, since temperature and tint were changed in a
    // single step.
    store().undo();
    EXPECT_EQ(VideoGradeValues::stored(timeline().primaryStoryline[1]), warm);

    // A macro step of the command runs it the same way.
    selectInWindow(u"b"_s);
    // The undo above put the temperature back to 80, so the macro starts from the same grade as
    // the first run and must reach the same 12.
    MacroStep step;
    step.actionName = u"balanceColor"_s;
    const auto ran = session->macroCommands().run(step);
    ASSERT_TRUE(ran.has_value()) << ran.error().toStdString();
    EXPECT_EQ(lastStep(), u"Balance Color"_s);
    EXPECT_DOUBLE_EQ(VideoGradeValues::stored(timeline().primaryStoryline[1])[VideoGradeControl::temperature], 12);
}

TEST_F(AICommandWiring, ColorCodeClipsByRoleLabelsTheStorylinesRoleClipsAsOneStep)
{
    AILearningConsentStore::save(AILearningConsentState::agreed, session->defaults());
    context.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    Timeline roles = timeline();
    // Only these two clips are given a role here, one each of two different roles, so that the
    // labels can be told apart: dialogue becomes blue and music purple.
    roles.primaryStoryline[0].editDetails().semanticRole = u"dialogue"_s;
    roles.primaryStoryline[1].editDetails().semanticRole = u"music"_s;
    setTimeline(roles);
    wire();
    // The AI menu's item and the text it sends.
    std::optional<QString> text;
    // Takes the text from the menu model instead of repeating it here, so the test follows the
    // menu if the text changes. If no entry has this title, text stays empty and the assertion
    // below stops the test before it is dereferenced.
    for (const Menu& menu : menuBarModel())
        for (const MenuEntry& entry : menu.entries)
            if (entry.item.title == u"Color-Code Clips by Role"_s)
                text = entry.item.textArgument;
    ASSERT_TRUE(text);
    EXPECT_TRUE(EditorCommands::registry().unavailableReason(u"handleAIQuery"_s).isEmpty());
    const qsizetype steps = store().undoStack().size();
    ASSERT_TRUE(commands.callHandleAIQuery(*text));
    // Two clips are labelled but the stack grows by one, so a single undo takes both labels away.
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(lastStep(), u"Color-Code Clip Groups"_s);
    EXPECT_EQ(timeline().primaryStoryline[0].details().colorLabel, u"blue"_s);
    EXPECT_EQ(timeline().primaryStoryline[1].details().colorLabel, u"purple"_s);
    EXPECT_EQ(status(), u"Color-coded 2 clips by role."_s);
    // Once labelled, a second run changes nothing and says why.
    ASSERT_TRUE(commands.callHandleAIQuery(*text));
    // The count is still the one after the first run: a run that finds nothing to label must not
    // leave an empty undo step behind.
    EXPECT_EQ(store().undoStack().size(), steps + 1);
    EXPECT_EQ(status(), u"All clips already have color labels or no roles assigned."_s);
    store().undo();
    // Undo leaves the clip with no label at all, not with some default colour.
    EXPECT_FALSE(timeline().primaryStoryline[0].details().colorLabel);
}

TEST_F(AICommandWiring, MatchColorMatchesTheSelectionToTheClipUnderThePlayhead)
{
    AILearningConsentStore::save(AILearningConsentState::agreed, session->defaults());
    context.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    wire();
    EXPECT_TRUE(EditorCommands::registry().unavailableReason(u"matchColor"_s).isEmpty());
    const qsizetype steps = store().undoStack().size();
    const auto toast = [this] {
        const auto& result = session->windowState().aiToastResult;
        return result ? result->message : QString();
    };

    // Nothing selected: the slot itself refuses.
    selectInWindow({});
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"matchColor"_s).has_value());
    // This refusal appears in the workspace status, whereas the two further down come from the
    // router and appear in the toast.
    EXPECT_EQ(status(), u"Select a clip first."_s);
    // Only the reference itself selected: nothing to match.
    selectInWindow(u"a"_s);
    // Frame 10 lies in clip a, which makes a the reference. With the reference taken out of the
    // selection there is no clip left to change.
    store().seek(10);
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"matchColor"_s).has_value());
    EXPECT_EQ(toast(), u"Select the clips to match to A, the clip at the playhead."_s);
    // The playhead past the storyline: no reference.
    selectInWindow(u"b"_s);
    store().seek(400);
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"matchColor"_s).has_value());
    EXPECT_EQ(toast(), u"Move the playhead over the clip to match to."_s);
    // One comparison covers all three refusals, because the count was taken before the first of
    // them.
    EXPECT_EQ(store().undoStack().size(), steps);
}

TEST_F(AICommandWiring, TheInHouseEntriesOfTheAIMenuReachTheirRows)
{
    AILearningConsentStore::save(AILearningConsentState::agreed, session->defaults());
    context.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    wire();
    // Each row is a command that can be dispatched but finds nothing to work on in this project,
    // so its refusal text shows that the right handler was reached.
    const struct {
        const char* command;
        const char* outcome; ///< the banner's message, or the toast's when it starts with '!'
    } cases[] = {
        {"generateChapterMarkers", "No new chapter candidates — run Analyze Project first."},
        {"duckMusicUnderDialogue", "No music+dialogue overlap found — assign semantic roles first."},
        {"applyAIDraft", "!No proposed AI draft is ready. Generate a draft first."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(EditorCommands::registry().unavailableReason(QString::fromLatin1(c.command)).isEmpty());
        ASSERT_TRUE(EditorCommands::runIntent(commands, QString::fromLatin1(c.command)).has_value());
        // The outcomes contain a dash outside Latin-1 and need UTF-8 decoding; the command names
        // are plain ASCII.
        const QString outcome = QString::fromUtf8(c.outcome);
        if (outcome.startsWith(u'!')) {
            ASSERT_TRUE(session->windowState().aiToastResult);
            // mid(1) drops the '!' marker, which is not part of the message.
            EXPECT_EQ(session->windowState().aiToastResult->message, outcome.mid(1));
        } else {
            ASSERT_TRUE(session->workspaceStatus());
            EXPECT_EQ(session->workspaceStatus()->message, outcome);
        }
    }
    // These four are only checked for being offered, that is for having no unavailable reason.
    // They are not run here.
    for (const char* run : {"runAIMarketCheck", "runAIQuickFix", "runAINextStep", "generateAIDraft"})
        EXPECT_TRUE(EditorCommands::registry().unavailableReason(QString::fromLatin1(run)).isEmpty()) << run;
}

} // namespace
} // namespace oryn
