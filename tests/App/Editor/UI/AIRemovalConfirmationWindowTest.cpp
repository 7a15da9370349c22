// The question a language-model reading asks before it removes most of the
// programme, inside the assembled editor window: the sheet names the clips that
// go and how much of the programme; Remove applies the edit as one named,
// AI-marked step that Undo takes back; Cancel, Escape or a newer answer change
// nothing and say so.

#include "EditorLayoutTestFixture.h"

#include "AI/Agent/OrynNLParser.h"
#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/AIFreeTextTask.h"
#include "Core/Models/AI/AIEditResult.h"
#include "Core/Store/AnalysisResults.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Views/Panels/AI/RemovalConfirmation/ORYNAIRemovalConfirmationSheet.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class AIRemovalConfirmationWindowTest : public test::EditorLayoutTest {
protected:
    static constexpr const char* kFlag = "showAIRemovalConfirmation";
    static constexpr int kWaitMs = 10 * 60 * 1000;

    LoopbackHttpServer server;
    HttpClient http;
    OrynNLParser parser{&http, &clock};
    QByteArray previousAddress = qgetenv(OrynNLParser::kEnvironmentVariable);
    bool hadAddress = qEnvironmentVariableIsSet(OrynNLParser::kEnvironmentVariable);

    AIRemovalConfirmationWindowTest()
    {
        EXPECT_TRUE(server.listen());
        qputenv(OrynNLParser::kEnvironmentVariable, server.url(QString()).toString().toUtf8());
        server.route("GET", "/health", LoopbackResponse{.status = 204});
    }
    ~AIRemovalConfirmationWindowTest() override
    {
        if (hadAddress)
            qputenv(OrynNLParser::kEnvironmentVariable, previousAddress);
        else
            qunsetenv(OrynNLParser::kEnvironmentVariable);
    }

    /// Three clips, "Interview A" (2 s), "Blue Hour" (2.5 s) and "Test Card" (3 s);
    /// the language model reads every command as a trim to `seconds`.
    void openWindowTrimmingTo(int seconds)
    {
        AILearningConsentStore::save(AILearningConsentState::declined, defaults);
        openWindow(mediaProject(3), QSize(1200, 760));
        ASSERT_TRUE(waitForOpen());
        // Over the window alone, without the first-run sheet under it.
        session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
        AICommandRouter::of(*session).freeTextTask().setParser(&parser);
        const std::string content = R"({"intent":"trim_duration","params":{"target_seconds":)" + std::to_string(seconds)
            + R"(},"confidence":0.95})";
        const nlohmann::json body = {{"choices", {{{"message", {{"role", "assistant"}, {"content", content}}}}}}};
        server.route("POST", "/v1/chat/completions",
                     LoopbackResponse::json(200, QByteArray::fromStdString(body.dump())));
    }
    ORYNAIRemovalConfirmationSheet* sheet()
    {
        window->syncNow();
        QApplication::processEvents();
        QWidget* shown = window->presentedSheet(QLatin1String(kFlag));
        return shown ? qobject_cast<ORYNAIRemovalConfirmationSheet*>(shown) : nullptr;
    }
    /// Sends a command the built-in grammar does not know and waits for its question.
    ORYNAIRemovalConfirmationSheet* ask()
    {
        AIFreeTextTask& task = AICommandRouter::of(*session).freeTextTask();
        QSignalSpy asked(&task, &AIFreeTextTask::removalQuestionChanged);
        AICommandRouter::of(*session).handleAICommand(u"tidy up the edit for me"_s);
        EXPECT_TRUE(asked.count() > 0 || asked.wait(kWaitMs));
        return sheet();
    }
    /// The toast the answer ends in.
    AIEditResult toastAfter(const std::function<void()>& answer)
    {
        AnalysisResults& analysis = session->store().analysis();
        analysis.setLastAIResult(std::nullopt);
        QSignalSpy shown(&analysis, &AnalysisResults::lastAIResultChanged);
        answer();
        EXPECT_TRUE(shown.count() > 0 || shown.wait(kWaitMs));
        return analysis.lastAIResult().value_or(AIEditResult{});
    }
    Timeline timeline() const { return *session->store().currentTimeline(); }
};

TEST_F(AIRemovalConfirmationWindowTest, TheSheetNamesWhatGoesAndRemoveAppliesOneUndoableAIStep)
{
    openWindowTrimmingTo(2);
    EditorStore& store = session->store();
    const Timeline before = timeline();
    const qsizetype steps = store.undoStack().size();

    ORYNAIRemovalConfirmationSheet* asked = ask();
    ASSERT_NE(asked, nullptr) << "a removal of most of the programme opens the sheet";
    EXPECT_TRUE(session->windowState().showAIRemovalConfirmation);
    EXPECT_EQ(timeline(), before) << "nothing is applied before the answer";
    EXPECT_EQ(asked->clipLines(), QStringList{u"Removed: Blue Hour, Test Card"_s});
    const QStringList texts = [asked] {
        QStringList all;
        for (const QLabel* label : asked->findChildren<QLabel*>())
            all << label->text();
        return all;
    }();
    EXPECT_TRUE(texts.contains(u"Trim to Duration would remove 5.5 s of the programme's 7.5 s."_s))
        << texts.join(u" | "_s).toStdString();
    EXPECT_TRUE(asked->cancelButton()->isDefault()) << "Return keeps the timeline";
    EXPECT_FALSE(asked->removeButton()->isDefault());
    test::saveRenders(window.get(), u"editor-ai-removal-confirmation"_s);
    test::saveRenders(asked, u"ai-removal-confirmation-sheet"_s);

    const AIEditResult removed = toastAfter([asked] { QTest::mouseClick(asked->removeButton(), Qt::LeftButton); });
    EXPECT_EQ(sheet(), nullptr) << "the answer closes the sheet";
    EXPECT_FALSE(session->windowState().showAIRemovalConfirmation);
    EXPECT_TRUE(removed.success);
    EXPECT_EQ(removed.appliedCommandName, u"Trim to Duration"_s);
    EXPECT_EQ(timeline().durationFrames, 60);
    ASSERT_EQ(store.undoStack().size(), steps + 1) << "one step";
    EXPECT_EQ(store.undoStack().last()->name(), u"Trim to Duration"_s);
    EXPECT_TRUE(store.undoStack().last()->isAIGenerated());
    store.undo();
    EXPECT_EQ(timeline(), before);
}

TEST_F(AIRemovalConfirmationWindowTest, CancelAndEscapeKeepTheTimelineAndSaySo)
{
    openWindowTrimmingTo(2);
    EditorStore& store = session->store();
    const Timeline before = timeline();
    const qsizetype steps = store.undoStack().size();
    const std::function<void(ORYNAIRemovalConfirmationSheet*)> answers[] = {
        [](ORYNAIRemovalConfirmationSheet* s) { QTest::mouseClick(s->cancelButton(), Qt::LeftButton); },
        [this](ORYNAIRemovalConfirmationSheet*) {
            // Escape on the sheet's layer closes it, as any sheet of the window.
            QTest::keyClick(window->presentedSheet(QLatin1String(kFlag)), Qt::Key_Escape);
        },
    };
    for (const auto& answer : answers) {
        ORYNAIRemovalConfirmationSheet* asked = ask();
        ASSERT_NE(asked, nullptr);
        const AIEditResult kept = toastAfter([&] { answer(asked); });
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_FALSE(AICommandRouter::of(*session).freeTextTask().removal()) << "nothing waits any more";
        EXPECT_FALSE(kept.success);
        EXPECT_EQ(kept.appliedCommandName, u"Trim to Duration"_s);
        EXPECT_EQ(kept.message, u"Kept the timeline as it was: nothing was removed."_s);
        EXPECT_EQ(timeline(), before);
        EXPECT_EQ(store.undoStack().size(), steps);
    }
}

} // namespace
} // namespace oryn
