/*
 * Checks object removal from detection through approval to the hand-over of the approved targets.
 * Canned vision answers replace real recognition, so the number, place and confidence of the
 * targets are known in advance. Detection runs as a background job whose result comes back through
 * the event loop, so tests either settle on the remover store or look at the state in between.
 * Logos have an extra step in front: detection waits until the user has confirmed an
 * acknowledgement.
 */
#include "Views/Panels/AI/ObjectRemover/ORYNAIObjectRemoverPanel.h"

#include "Core/Store/AIVision/CannedVisionRequests.h"
#include "Views/Panels/AI/ClipVision/ClipVisionPanelTest.h"

#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

namespace oryn::test {
namespace {

class ObjectRemoverPanel : public ClipVisionPanelTest {
protected:
    // Three boxes with falling confidence, given as fractions of the frame. The tests expect all
    // three as targets, so even the 0.45 one is kept.
    std::shared_ptr<CannedVisionRequests> canned()
    {
        auto c = std::make_shared<CannedVisionRequests>();
        c->rectangleAnswer = {{QRectF(0.5, 0.7, 0.25, 0.2), 0.87, {}},
                              {QRectF(0.05, 0.05, 0.1, 0.1), 0.6, {}},
                              {QRectF(0.3, 0.4, 0.2, 0.1), 0.45, {}}};
        return c;
    }
    // Not for logos before they are acknowledged: detect would then only open the question, no
    // detection would be running, and settle would return at once without targets.
    void detectAndWait(ORYNAIObjectRemoverPanel& panel)
    {
        panel.detect();
        settle(panel.removerStore(), [&] { return !panel.removerStore().isDetecting(); });
        panel.syncNow();
    }
};

TEST_F(ObjectRemoverPanel, OpensOnTheMicrophoneWithTheEmptyState)
{
    auto store = storeWithClip(std::nullopt);
    ORYNAIObjectRemoverPanel panel(*store, {}, &jobs, canned());
    panel.syncNow();
    EXPECT_EQ(panel.removerStore().selectedTargetType(), RemovalTargetType::microphone);
    EXPECT_TRUE(child(&panel, "emptyState")->isVisibleTo(&panel));
    EXPECT_FALSE(child<QPushButton>(&panel, "removeButton")->isEnabled());
    render(&panel, QStringLiteral("ai-object-remover-empty"));
    // Without media the detection ends at once in the empty state.
    panel.detect();
    // No waiting is needed here, since no job is started without media.
    panel.syncNow();
    EXPECT_FALSE(panel.removerStore().isDetecting());
    EXPECT_TRUE(child(&panel, "emptyState")->isVisibleTo(&panel));
}

TEST_F(ObjectRemoverPanel, LogosAskForTheAcknowledgementOncePerShowing)
{
    auto store = storeWithClip(fixtures.indexedH264Mp4());
    auto requests = canned();
    ORYNAIObjectRemoverPanel panel(*store, {}, &jobs, requests);
    panel.removerStore().setSelectedTargetType(RemovalTargetType::logo);
    panel.detect();
    // The question comes instead of the detection, not beside it, so nothing may be running while
    // it is open.
    ASSERT_TRUE(panel.showsLogoAcknowledgment());
    EXPECT_FALSE(panel.removerStore().isDetecting());
    auto* alert = panel.findChild<QMessageBox*>(QStringLiteral("logoAcknowledgment"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Copyright Acknowledgment"));
    // Cancelling starts nothing and isn't remembered, so the next detect asks again.
    alert->findChild<QPushButton*>(QStringLiteral("cancelAcknowledgment"))->click();
    EXPECT_FALSE(panel.showsLogoAcknowledgment());
    EXPECT_FALSE(panel.logoAcknowledged());
    EXPECT_FALSE(panel.removerStore().isDetecting());

    panel.detect();
    // The alert is looked up again rather than reusing the pointer from the first question, which
    // has been closed. Confirming starts the detection by itself, without another call to detect.
    panel.findChild<QMessageBox*>(QStringLiteral("logoAcknowledgment"))
        ->findChild<QPushButton*>(QStringLiteral("confirmAcknowledgment"))
        ->click();
    EXPECT_TRUE(panel.logoAcknowledged());
    EXPECT_TRUE(panel.removerStore().isDetecting());
    settle(panel.removerStore(), [&] { return !panel.removerStore().isDetecting(); });
    EXPECT_EQ(panel.removerStore().targets().size(), 3);
    // This panel has its answer now, so the second run starts straight away.
    panel.detect();
    EXPECT_FALSE(panel.showsLogoAcknowledgment());
    EXPECT_TRUE(panel.removerStore().isDetecting());
    settle(panel.removerStore(), [&] { return !panel.removerStore().isDetecting(); });

    // The answer belongs to the panel and not to the editor store, so a second panel over the same
    // store has to ask again.
    ORYNAIObjectRemoverPanel again(*store, {}, &jobs, requests);
    again.removerStore().setSelectedTargetType(RemovalTargetType::logo);
    again.detect();
    EXPECT_TRUE(again.showsLogoAcknowledgment());
    again.cancelAcknowledgment();
}

TEST_F(ObjectRemoverPanel, ApprovalsDimRowsAndGateTheRemoval)
{
    auto store = storeWithClip(fixtures.indexedH264Mp4());
    // Both lists come before the panel because its callback writes to them by reference.
    QList<QList<RemovalTarget>> handed;
    QList<std::pair<InpaintingMethod, double>> settings;
    ORYNAIObjectRemoverPanel panel(
        *store,
        [&](const QList<RemovalTarget>& approved, InpaintingMethod method, double feather) {
            handed.append(approved);
            settings.append({method, feather});
        },
        &jobs, canned());
    panel.removerStore().setSelectedTargetType(RemovalTargetType::object);
    detectAndWait(panel);
    EXPECT_EQ(child<QLabel>(&panel, "detectedTitle")->text(), QStringLiteral("Detected (3)"));
    // The position is the middle of the box: 0.5 + 0.25 / 2 = 0.625 across, shown as 62%, and 0.7
    // + 0.2 / 2 = 0.8 down, shown as 80%.
    EXPECT_TRUE(shownTexts(&panel).contains(QStringLiteral("Object (Draw Region) at 62%x 80%")));
    EXPECT_TRUE(shownTexts(&panel).contains(QStringLiteral("0%-100% clip \u00b7 87% confidence")));
    render(&panel, QStringLiteral("ai-object-remover-results"));

    child<QPushButton>(&panel, "approveNone")->click();
    panel.syncNow();
    // With no target approved there is nothing to remove, so the button is off.
    EXPECT_FALSE(child<QPushButton>(&panel, "removeButton")->isEnabled());
    child<QPushButton>(&panel, "approveAll")->click();
    panel.syncNow();
    // With everything approved, this click takes the approval away from the second target only,
    // which leaves the first and the third.
    panel.findChildren<QToolButton*>(QStringLiteral("approvalBox"))[1]->click();
    panel.removerStore().setInpaintMethod(InpaintingMethod::patch);
    panel.removerStore().setFeatherRadius(30);
    panel.syncNow();
    EXPECT_EQ(child<QLabel>(&panel, "featherValue")->text(), QStringLiteral("30px"));
    render(&panel, QStringLiteral("ai-object-remover-approvals"));
    child<QPushButton>(&panel, "removeButton")->click();
    ASSERT_EQ(handed.size(), 1);
    ASSERT_EQ(handed[0].size(), 2);
    // Approved targets arrive in their list order, with the unticked one in the middle left out.
    EXPECT_EQ(handed[0][0].id, panel.removerStore().targets()[0].id);
    EXPECT_EQ(handed[0][1].id, panel.removerStore().targets()[2].id);
    EXPECT_EQ(settings[0].first, InpaintingMethod::patch);
    EXPECT_EQ(settings[0].second, 30.0);
    // Handing over doesn't use the targets up: all three stay in the panel, the unapproved one
    // included.
    EXPECT_EQ(panel.removerStore().targets().size(), 3);
}

TEST_F(ObjectRemoverPanel, ShowsItsProgressWhileDetecting)
{
    auto store = storeWithClip(fixtures.indexedH264Mp4());
    ORYNAIObjectRemoverPanel panel(*store, {}, &jobs, canned());
    panel.removerStore().setSelectedTargetType(RemovalTargetType::text);
    panel.detect();
    panel.syncNow();
    EXPECT_TRUE(child(&panel, "detectionProgress")->isVisibleTo(&panel));
    // This is read right after the start, before the event loop has run and could bring any
    // progress, so it still says 0%.
    EXPECT_EQ(child<QLabel>(&panel, "detectionText")->text(),
              QStringLiteral("Scanning frames for Text Overlay\u2026 0%"));
    EXPECT_FALSE(child<QPushButton>(&panel, "detectButton")->isEnabled());
    render(&panel, QStringLiteral("ai-object-remover-working"));
    // Waits for the run to end so that no detection is under way when the panel is destroyed.
    settle(panel.removerStore(), [&] { return !panel.removerStore().isDetecting(); });
}

TEST_F(ObjectRemoverPanel, HidingThePanelDropsARunningDetection)
{
    auto store = storeWithClip(fixtures.indexedH264Mp4());
    auto requests = canned();
    ORYNAIObjectRemoverPanel panel(*store, {}, &jobs, requests);
    // The panel has to be really shown first, because hiding a widget that was never visible sends
    // no hide event.
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    panel.detect();
    ASSERT_TRUE(panel.removerStore().isDetecting());
    panel.hide();
    EXPECT_FALSE(panel.removerStore().isDetecting());
    // The job returns, but its late result is dropped.
    jobs.waitForIdle();
    // The finished job's result may still be queued. Delivering it here gives the check below its
    // meaning: without this the list would be empty simply because nothing had arrived yet.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.removerStore().targets().isEmpty());
}

} // namespace
} // namespace oryn::test
