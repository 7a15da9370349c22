// The AI command bar's model on a session without a window: what it says after a
// typed text went through the typed-command router, worked out from what the
// router did, and its busy state and Cancel for a command that takes long.

#include "AI/Agent/OrynNLParser.h"
#include "AI/Controls/AIConsentGate.h"
#include "AI/Provider/AILearningConsentState.h"
#include "AICommandSessionTest.h"
#include "App/Editor/AICommands/AICommandBarModel.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "App/Editor/BackgroundProgress.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/RecordedCommand.h"
#include "Platform/Foundation/ShownText.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using Phase = AICommandBarModel::Phase;

class AICommandBarOutcomes : public test::AICommandSessionTest {
protected:
    LoopbackHttpServer server;
    HttpClient http;
    OrynNLParser parser{&http, &scheduler};
    AICommandBarModel& bar = AICommandBarModel::of(*session);
    QByteArray previousAddress = qgetenv(OrynNLParser::kEnvironmentVariable);

    AICommandBarOutcomes()
    {
        EXPECT_TRUE(server.listen());
        qputenv(OrynNLParser::kEnvironmentVariable, server.url(QString()).toString().toUtf8());
        // The language-model service is down unless a test says otherwise.
        server.route("GET", "/health", LoopbackResponse{.status = 503});
        router.freeTextTask().setParser(&parser);
    }
    ~AICommandBarOutcomes() override { qputenv(OrynNLParser::kEnvironmentVariable, previousAddress); }

    /// Two storyline clips of two seconds at 25 fps, the first selected.
    void openTimeline()
    {
        Timeline timeline;
        timeline.id = u"t1"_s;
        timeline.name = u"Timeline 1"_s;
        timeline.frameRate = 25;
        for (int i = 0; i < 2; ++i) {
            Clip c;
            c.id = QStringLiteral("c%1").arg(i);
            c.name = c.id.toUpper();
            c.timelineStartFrame = 50 * i;
            c.durationFrames = 50;
            c.sourceOutFrame = 50;
            timeline.primaryStoryline.append(c);
        }
        timeline.durationFrames = 100;
        Project project;
        project.id = u"p1"_s;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
        store().setSelectedClipIDs({u"c0"_s});
        store().seek(30);
    }

    /// Waits until the bar is no longer busy.
    bool settled()
    {
        QSignalSpy changed(&bar, &AICommandBarModel::changed);
        while (bar.isBusy())
            if (!changed.wait(kWaitMs))
                return false;
        return true;
    }
};

TEST_F(AICommandBarOutcomes, EachKindOfOutcomeIsToldFromWhatTheRouterDid)
{
    struct Case {
        const char* typed;
        Phase phase;
        const char* message; ///< a part of the bar's line
        qsizetype newSteps;
        bool keepsText;
    };
    const Case cases[] = {
        // A built-in edit: its toast, one undo step, the field emptied.
        {"lock this clip", Phase::done, "Lock: Locked 1 clip: C0.", 1, false},
        // A built-in command that says it could not: the text stays to be corrected.
        {"rolling shutter on", Phase::failed, "Select a clip to apply rolling shutter", 0, true},
        // No command and no rule of the agent took it: said plainly, nothing changed.
        {"make it pop", Phase::unclaimed, "Nothing understood \u201Cmake it pop\u201D", 0, true},
        // A command that only moves the playhead.
        {"  Go to start ", Phase::done, "Go to Start: Playhead moved to start.", 0, false},
    };
    openTimeline();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (QString::fromUtf8(c.typed).contains(u"rolling"_s))
            store().setSelectedClipIDs({});
        const qsizetype steps = store().undoStack().size();
        bar.setText(QString::fromUtf8(c.typed));
        EXPECT_NE(bar.run(), AICommandRouter::kNoRow);
        ASSERT_TRUE(settled());
        EXPECT_EQ(bar.phase(), c.phase) << bar.message().toStdString();
        EXPECT_TRUE(bar.message().contains(QString::fromUtf8(c.message))) << bar.message().toStdString();
        EXPECT_FALSE(ShownText::firstUnshowable(bar.message()));
        EXPECT_EQ(bar.lastCommand(), QString::fromUtf8(c.typed).trimmed());
        EXPECT_EQ(store().undoStack().size(), steps + c.newSteps);
        EXPECT_EQ(bar.text().isEmpty(), !c.keepsText);
        EXPECT_FALSE(session->progress().analysisRunning());
    }
    EXPECT_EQ(store().playheadFrame(), 0);
    ASSERT_FALSE(store().undoStack().isEmpty());
    EXPECT_EQ(store().undoStack().last()->name(), u"Lock Clips"_s);

    // Blank text runs nothing and changes nothing of what the bar said.
    const QString said = bar.message();
    bar.setText(u" \t "_s);
    EXPECT_FALSE(bar.canRun());
    EXPECT_EQ(bar.run(), AICommandRouter::kNoRow);
    EXPECT_EQ(bar.message(), said);
}

TEST_F(AICommandBarOutcomes, TheFirstCommandWaitsForTheLearningQuestionAndRunsOnceItIsAnswered)
{
    openTimeline();
    AILearningConsentStore::save(AILearningConsentState::notAsked, defaults);
    bar.run(u"go to start"_s);
    EXPECT_EQ(bar.phase(), Phase::waitingForAnswer);
    EXPECT_TRUE(bar.isBusy());
    EXPECT_EQ(store().playheadFrame(), 30) << "nothing runs before the answer";
    EXPECT_EQ(bar.run(u"go to end"_s), AICommandRouter::kNoRow) << "one run at a time";

    router.consentGate().decline();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.phase(), Phase::done) << bar.message().toStdString();
    EXPECT_EQ(bar.message(), u"Go to Start: Playhead moved to start."_s);
    EXPECT_EQ(store().playheadFrame(), 0);

    // Closed without an answer: nothing ran, and the bar says so.
    AILearningConsentStore::save(AILearningConsentState::notAsked, defaults);
    store().seek(30);
    bar.run(u"go to start"_s);
    ASSERT_EQ(bar.phase(), Phase::waitingForAnswer);
    router.consentGate().dismiss();
    QCoreApplication::processEvents();
    EXPECT_EQ(bar.phase(), Phase::stopped);
    EXPECT_TRUE(bar.message().startsWith(u"Not run"_s)) << bar.message().toStdString();
    EXPECT_EQ(store().playheadFrame(), 30);
}

// A text that waits on the language-model service is busy with its strip; Cancel
// stops it, nothing is applied, and the bar says it stopped, not that it ran.
TEST_F(AICommandBarOutcomes, ALongCommandIsBusyUntilItEndsAndCancelStopsIt)
{
    openTimeline();
    server.route("GET", "/health", LoopbackResponse{.behaviour = LoopbackResponse::Behaviour::stall});
    const Timeline before = *store().currentTimeline();
    const qsizetype steps = store().undoStack().size();
    QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);

    EXPECT_EQ(bar.run(u"make it pop"_s), AICommandRouter::kFreeTextRow);
    EXPECT_EQ(bar.phase(), Phase::running);
    EXPECT_TRUE(bar.isBusy());
    EXPECT_TRUE(bar.canCancel());
    EXPECT_FALSE(bar.canRun());
    EXPECT_EQ(bar.text(), u"make it pop"_s);
    EXPECT_EQ(bar.message(), u"Working on \u201Cmake it pop\u201D\u2026"_s);

    bar.cancel();
    EXPECT_FALSE(session->progress().analysisRunning());
    EXPECT_FALSE(bar.canCancel());
    EXPECT_TRUE(bar.isBusy()) << "still stopping: the service has not answered";
    EXPECT_TRUE(bar.message().startsWith(u"Stopping"_s)) << bar.message().toStdString();
    // The service gives up; the stopped text is not handed on to the agent.
    scheduler.advance(3000);
    ASSERT_TRUE(waitForCount(toast, 1));
    ASSERT_TRUE(settled());
    EXPECT_EQ(bar.phase(), Phase::stopped) << bar.message().toStdString();
    EXPECT_EQ(bar.message(), u"Stopped \u201Cmake it pop\u201D: nothing was changed."_s);
    ASSERT_TRUE(bar.result());
    EXPECT_FALSE(bar.result()->success);
    EXPECT_EQ(*store().currentTimeline(), before);
    EXPECT_EQ(store().undoStack().size(), steps);
}

// The same text left to run is busy until the service gives up, then ends with
// the agent's answer: no rule took it, which the bar says plainly.
TEST_F(AICommandBarOutcomes, ALongCommandLeftToRunEndsWithItsResult)
{
    openTimeline();
    server.route("GET", "/health", LoopbackResponse{.behaviour = LoopbackResponse::Behaviour::stall});
    QSignalSpy toast(&store().analysis(), &AnalysisResults::lastAIResultChanged);
    bar.run(u"make it pop"_s);
    ASSERT_EQ(bar.phase(), Phase::running);
    session->progress().setAnalysisProgress(0.5);
    EXPECT_DOUBLE_EQ(bar.progress(), 0.5);
    scheduler.advance(3000);
    ASSERT_TRUE(waitForCount(toast, 1));
    ASSERT_TRUE(settled());
    ASSERT_TRUE(bar.result());
    EXPECT_EQ(bar.phase(), Phase::unclaimed) << bar.message().toStdString();
    EXPECT_FALSE(bar.canCancel());
    EXPECT_TRUE(bar.canRun()) << "the text stays, to be corrected and run again";
}

} // namespace
} // namespace oryn
