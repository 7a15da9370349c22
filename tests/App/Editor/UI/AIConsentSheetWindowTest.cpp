// The learning question inside the assembled editor window: the first AI command
// opens the sheet and waits; either answer is stored, closes the sheet and runs the
// command as one step; closing the sheet otherwise stores and runs nothing.

#include "EditorLayoutTestFixture.h"

#include "AI/Controls/AIConsentGate.h"
#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "Views/Panels/AI/Consent/ORYNAIConsentSheet.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

class AIConsentSheetWindowTest : public test::EditorLayoutTest {
protected:
    static constexpr const char* kFlag = "showAIConsentSheet";

    void openTwoClipWindow()
    {
        openWindow(mediaProject(2), QSize(1200, 760));
        ASSERT_TRUE(waitForOpen());
        session->store().setSelectedClipIDs({u"clip0"_s, u"clip1"_s});
    }
    ORYNAIConsentSheet* sheet()
    {
        window->syncNow();
        QApplication::processEvents();
        QWidget* shown = window->presentedSheet(QLatin1String(kFlag));
        return shown ? qobject_cast<ORYNAIConsentSheet*>(shown) : nullptr;
    }
    bool locked(const QString& id) const
    {
        const std::optional<Timeline> timeline = session->store().currentTimeline();
        for (const Clip& c : timeline->primaryStoryline)
            if (c.id == id)
                return c.details().constraints && c.details().constraints->protectedRegion;
        return false;
    }
    QString storedAnswer() const
    {
        return defaults.stringValue(QLatin1String(AILearningConsentStore::kKey)).value_or(QString());
    }
};

TEST_F(AIConsentSheetWindowTest, EitherAnswerIsStoredClosesTheSheetAndRunsTheHeldCommandOnce)
{
    const struct {
        bool agree;
        const char* stored;
    } cases[] = {{true, "agreed"}, {false, "declined"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        defaults.remove(QLatin1String(AILearningConsentStore::kKey));
        openTwoClipWindow();
        EditorStore& store = session->store();
        AICommandRouter& router = AICommandRouter::of(*session);
        const qsizetype steps = store.undoStack().size();

        EXPECT_EQ(router.handleAICommand(u"  Lock Clips "_s), 8);
        ORYNAIConsentSheet* asked = sheet();
        ASSERT_NE(asked, nullptr) << "the first command opens the sheet";
        EXPECT_TRUE(session->windowState().showAIConsentSheet);
        EXPECT_EQ(router.consentGate().pendingAICommand(), u"  Lock Clips "_s);
        EXPECT_EQ(store.undoStack().size(), steps) << "nothing runs while the question is open";
        EXPECT_FALSE(locked(u"clip0"_s));
        if (c.agree) {
            // Over the window alone, without the first-run sheet under it.
            session->updateWindowState([](EditorWindowState& w) { w.showWhatsNew = false; });
            ASSERT_EQ(sheet(), asked);
            test::saveRenders(window.get(), u"editor-ai-consent-sheet"_s);
        }

        QTest::mouseClick(c.agree ? asked->agreeButton() : asked->declineButton(), Qt::LeftButton);
        EXPECT_EQ(storedAnswer(), QString::fromLatin1(c.stored));
        EXPECT_EQ(sheet(), nullptr) << "the answer closes the sheet";
        EXPECT_FALSE(session->windowState().showAIConsentSheet);
        EXPECT_TRUE(router.consentGate().pendingAICommand().isEmpty());
        ASSERT_EQ(store.undoStack().size(), steps + 1) << "declining still runs the command";
        EXPECT_EQ(store.undoStack().last()->name(), u"Lock Clips"_s);
        EXPECT_TRUE(locked(u"clip0"_s));
        EXPECT_TRUE(locked(u"clip1"_s));

        // Answered once: the next command runs at once.
        EXPECT_EQ(router.handleAICommand(u"unlock clips"_s), 37);
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_FALSE(locked(u"clip0"_s));
    }
}

TEST_F(AIConsentSheetWindowTest, ClosingTheSheetWithoutAnAnswerStoresAndRunsNothingAndTheNextCommandAsksAgain)
{
    openTwoClipWindow();
    EditorStore& store = session->store();
    AICommandRouter& router = AICommandRouter::of(*session);
    const qsizetype steps = store.undoStack().size();

    router.handleAICommand(u"lock clips"_s);
    ASSERT_NE(sheet(), nullptr);
    // Escape on the sheet's layer closes it, as any sheet of the window.
    QTest::keyClick(window->presentedSheet(QLatin1String(kFlag)), Qt::Key_Escape);
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_FALSE(router.consentGate().showAIConsentSheet());
    EXPECT_TRUE(router.consentGate().pendingAICommand().isEmpty());
    EXPECT_FALSE(defaults.contains(QLatin1String(AILearningConsentStore::kKey)));
    EXPECT_EQ(store.undoStack().size(), steps);
    EXPECT_FALSE(locked(u"clip0"_s));

    router.handleAICommand(u"duplicate clips"_s);
    ORYNAIConsentSheet* again = sheet();
    ASSERT_NE(again, nullptr) << "still not asked: the next command asks again";
    EXPECT_EQ(router.consentGate().pendingAICommand(), u"duplicate clips"_s) << "the later command replaces the first";
    QTest::mouseClick(again->agreeButton(), Qt::LeftButton);
    EXPECT_FALSE(locked(u"clip0"_s)) << "the dismissed command never runs";
    ASSERT_EQ(store.undoStack().size(), steps + 1);
    EXPECT_EQ(store.undoStack().last()->name(), u"Duplicate Clips"_s);
}

TEST_F(AIConsentSheetWindowTest, AStoredAnswerNeverShowsTheSheet)
{
    for (const AILearningConsentState state :
         {AILearningConsentState::agreed, AILearningConsentState::declined, AILearningConsentState::revoked}) {
        AILearningConsentStore::save(state, defaults);
        openTwoClipWindow();
        AICommandRouter::of(*session).handleAICommand(u"lock clips"_s);
        EXPECT_EQ(sheet(), nullptr);
        EXPECT_TRUE(locked(u"clip0"_s));
    }
}

} // namespace
} // namespace oryn
