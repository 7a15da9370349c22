// The editor's AI menu entries through the session's typed-command router: the
// ones it carries out run end to end; the others stay refused with their reason.

#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/EditorCommands.h"
#include "Panels/CommandRegistry.h"
#include "WiringFixture.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class AICommandWiring : public test::WiringTest { };

TEST_F(AICommandWiring, AutoEnhanceColorRunsThroughTheRouterAndTheRestStayRefused)
{
    AILearningConsentStore::save(AILearningConsentState::agreed, session->defaults());
    context.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    wire();
    selectInWindow(u"b"_s);
    const qsizetype steps = store().undoStack().size();
    ASSERT_TRUE(EditorCommands::runIntent(commands, u"autoEnhanceColor"_s).has_value());
    ASSERT_EQ(store().undoStack().size(), steps + 1);
    bool enhanced = false;
    for (const Clip& c : timeline().primaryStoryline)
        if (c.id == u"b"_s)
            for (const Effect& e : c.details().effects)
                enhanced |= e.type == u"ai_color_enhance"_s;
    EXPECT_TRUE(enhanced);
    ASSERT_TRUE(session->windowState().aiToastResult);
    EXPECT_TRUE(session->windowState().aiToastResult->success);

    for (const char* waiting : {"matchColor", "balanceColor", "handleAIQuery"}) {
        SCOPED_TRACE(waiting);
        EXPECT_FALSE(EditorCommands::registry().unavailableReason(QString::fromLatin1(waiting)).isEmpty());
        EXPECT_FALSE(EditorCommands::runIntent(commands, QString::fromLatin1(waiting)).has_value());
    }
    EXPECT_EQ(store().undoStack().size(), steps + 1);
}

TEST_F(AICommandWiring, TheInHouseEntriesOfTheAIMenuReachTheirRows)
{
    AILearningConsentStore::save(AILearningConsentState::agreed, session->defaults());
    context.handleAICommand = [this](const QString& text) { AICommandRouter::of(*session).handleAICommand(text); };
    wire();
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
        const QString outcome = QString::fromUtf8(c.outcome);
        if (outcome.startsWith(u'!')) {
            ASSERT_TRUE(session->windowState().aiToastResult);
            EXPECT_EQ(session->windowState().aiToastResult->message, outcome.mid(1));
        } else {
            ASSERT_TRUE(session->workspaceStatus());
            EXPECT_EQ(session->workspaceStatus()->message, outcome);
        }
    }
    for (const char* run : {"runAIMarketCheck", "runAIQuickFix", "runAINextStep", "generateAIDraft"})
        EXPECT_TRUE(EditorCommands::registry().unavailableReason(QString::fromLatin1(run)).isEmpty()) << run;
}

} // namespace
} // namespace oryn
