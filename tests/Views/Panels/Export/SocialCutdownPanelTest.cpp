/*
 * Drives the social cutdown panel against a store with a timeline of chosen length, a fake
 * scheduler and a list that collects the commands the panel sends. The frame count sets the
 * seconds shown on the cards, and the tests then read labels, buttons and spinners from the panel.
 * Time moves when a test advances the scheduler, so the rest after a request ends without real
 * waiting. Widget updates are coalesced, so a click or a clock step is followed by settle() before
 * the state is checked.
 */
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/SocialCutdown/SocialCutdownRequests.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Export/SocialCutdown/ORYNSocialCutdownPanel.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;

namespace {

class SocialCutdownPanel : public StoreTest {
protected:
    // At 30 fps, 1830 frames make 61 s; passing no value gives a store without a project.
    void make(std::optional<qint64> frames)
    {
        // The panel holds a reference to the store, so it must go before the assignment below
        // destroys the old one.
        panel.reset();
        std::optional<Project> p;
        if (frames) {
            Timeline t;
            t.id = QStringLiteral("t");
            t.frameRate = 30;
            t.durationFrames = *frames;
            p = Project{};
            p->id = QStringLiteral("p");
            p->timelines = {t};
        }
        store = makeStore(p);
        OrynSymbols::installTheme();
        panel = std::make_unique<ORYNSocialCutdownPanel>(
            *store, [this](const QString& c) { sent << c; }, clock, true);
        SyncCoalescer::flushAll();
    }
    void settle()
    {
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNSocialCutdownPanel> panel;
    QStringList sent;
};

constexpr SocialPlatform kAll[] = {SocialPlatform::tiktok, SocialPlatform::reels, SocialPlatform::youtubeShorts,
                                   SocialPlatform::linkedin};

TEST_F(SocialCutdownPanel, WithoutATimelineEveryCardFitsAtZeroSeconds)
{
    make(std::nullopt);
    for (SocialPlatform p : kAll) {
        EXPECT_EQ(panel->currentLength(p)->text(), QStringLiteral("0s now"));
        EXPECT_EQ(panel->buttonLabel(p)->text(), QStringLiteral("Fits"));
        EXPECT_FALSE(panel->button(p)->isEnabled());
    }
    renderToGallery(panel.get(), QStringLiteral("social-cutdown-fits"));
}

TEST_F(SocialCutdownPanel, GenerateSendsOneCommandShowsTheSpinnerOnItsCardAndRests)
{
    make(1830);
    for (SocialPlatform p : {SocialPlatform::tiktok, SocialPlatform::reels, SocialPlatform::youtubeShorts}) {
        EXPECT_EQ(panel->buttonLabel(p)->text(), QStringLiteral("Generate"));
        EXPECT_TRUE(panel->button(p)->isEnabled());
        EXPECT_EQ(panel->currentLength(p)->text(), QStringLiteral("61s now"));
    }
    // At 61 s LinkedIn has nothing to cut yet; the 100 s used in the next test bring up its
    // "Generate" label.
    EXPECT_FALSE(panel->button(SocialPlatform::linkedin)->isEnabled());
    renderToGallery(panel.get(), QStringLiteral("social-cutdown-cards"));
    QTest::mouseClick(panel->button(SocialPlatform::youtubeShorts), Qt::LeftButton);
    settle();
    EXPECT_EQ(sent, QStringList{QStringLiteral("generate social cutdown for YouTube Shorts")});
    for (SocialPlatform p : kAll) {
        EXPECT_FALSE(panel->button(p)->isEnabled());
        // isHidden() reads the spinner's own flag, whereas isVisible() would also need its
        // ancestors to be shown.
        EXPECT_EQ(!panel->spinner(p)->isHidden(), p == SocialPlatform::youtubeShorts);
    }
    renderToGallery(panel.get(), QStringLiteral("social-cutdown-generating"));
    clock.advance(SocialCutdownRequests::kRestMs);
    settle();
    EXPECT_TRUE(panel->button(SocialPlatform::tiktok)->isEnabled());
    EXPECT_TRUE(panel->spinner(SocialPlatform::youtubeShorts)->isHidden());
    EXPECT_EQ(sent.size(), 1);
}

TEST_F(SocialCutdownPanel, WithoutACommandSinkNothingCanBeSent)
{
    make(3000);
    // The empty sink disables the buttons but leaves the labels as the 100 s length sets them.
    ORYNSocialCutdownPanel silent(*store, {}, clock, true);
    for (SocialPlatform p : kAll) {
        EXPECT_EQ(silent.buttonLabel(p)->text(), QStringLiteral("Generate"));
        EXPECT_FALSE(silent.button(p)->isEnabled());
    }
}

} // namespace
