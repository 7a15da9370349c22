/*
 * Checks the length arithmetic behind the social cutdown cards and the rest that follows a
 * request. The first two tests call SocialCutdownRequests directly with frame counts and rates.
 * The last uses a fixture whose FakeScheduler moves time only through advance(), while a callback
 * collects the commands sent.
 */
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/SocialCutdown/SocialCutdownRequests.h"
#include "Platform/Foundation/FakeScheduler.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

TEST(SocialCutdown, LengthsAreWholeSecondsAtTheTimelinesRate)
{
    struct Case {
        qint64 frames;
        double fps;
        qint64 seconds;
    };
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    // Part seconds are dropped: 1829 / 30 is 60.97 and gives 60. Rates of 0, 0.5, -3 and NaN all
    // count as 1, so 75 frames give 75 seconds, and a negative length gives 0. The largest count
    // at rate 1 must come back exact, though a double cannot hold it.
    for (const Case& c :
         {Case{1800, 30, 60}, Case{1829, 30, 60}, Case{1830, 30, 61}, Case{1439, 23.976, 60}, Case{75, 0.0, 75},
          Case{75, 0.5, 75}, Case{75, -3, 75}, Case{-20, 30, 0}, Case{75, std::numeric_limits<double>::quiet_NaN(), 75},
          Case{kMax, 1.0, kMax}, Case{kMax, 30.0, qint64(double(kMax) / 30.0)}}) {
        EXPECT_EQ(SocialCutdownRequests::wholeSeconds(c.frames, c.fps), c.seconds) << c.frames << " at " << c.fps;
    }
}

TEST(SocialCutdown, TheFourCardsFitTheirTargetsOrOfferAGenerate)
{
    struct Case {
        qint64 frames;
        bool tiktok, reels, shorts, linkedin; // fits
    };
    // The limits are inclusive, in whole seconds at 30 fps: 1800 frames are 60 s and fit all four,
    // 1830 are 61 s and fit only the 90 s target, 2700 are exactly 90 s, and 2730 are 91 s and fit
    // none.
    for (const Case& c :
         {Case{0, true, true, true, true}, Case{1800, true, true, true, true}, Case{1830, false, false, false, true},
          Case{2700, false, false, false, true}, Case{2730, false, false, false, false}}) {
        const QList<SocialCutdownCard> cards = SocialCutdownRequests::cards(c.frames, 30);
        ASSERT_EQ(cards.size(), 4);
        const QList<bool> fits{cards[0].fits, cards[1].fits, cards[2].fits, cards[3].fits};
        EXPECT_EQ(fits, (QList<bool>{c.tiktok, c.reels, c.shorts, c.linkedin})) << c.frames;
        for (const SocialCutdownCard& card : cards)
            EXPECT_EQ(card.buttonLabel(), card.fits ? QStringLiteral("Fits") : QStringLiteral("Generate"));
    }
    const QList<SocialCutdownCard> cards = SocialCutdownRequests::cards(0, 30);
    // Aspect and target are appended only to compare each card in one string; they are not part of
    // the command.
    QStringList commands;
    for (const SocialCutdownCard& card : cards)
        commands << SocialCutdownRequests::command(card) + u' ' + card.aspect + u' '
                + QString::number(card.targetSeconds);
    EXPECT_EQ(commands,
              (QStringList{QStringLiteral("generate social cutdown for TikTok 9:16 60"),
                           QStringLiteral("generate social cutdown for Reels 9:16 60"),
                           QStringLiteral("generate social cutdown for YouTube Shorts 9:16 60"),
                           QStringLiteral("generate social cutdown for LinkedIn 16:9 90")}));
}

class SocialCutdownRequestsTest : public StoreTest {
protected:
    void make(qint64 frames)
    {
        Timeline t;
        t.id = QStringLiteral("t");
        t.frameRate = 30;
        // There are no clips: the cards' length comes from this field.
        t.durationFrames = frames;
        Project p;
        p.id = QStringLiteral("p");
        p.timelines = {t};
        store = makeStore(p);
        requests = std::make_unique<SocialCutdownRequests>(
            *store, [this](const QString& c) { sent << c; }, clock);
    }
    FakeScheduler clock;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<SocialCutdownRequests> requests;
    QStringList sent;
};

TEST_F(SocialCutdownRequestsTest, ARequestSendsOneCommandAndRestsEveryButtonForHalfASecond)
{
    // 61 seconds: too long for the 60 s targets but within 90, so one timeline gives both a
    // refused and an accepted request.
    make(1830);
    requests->generate(SocialPlatform::linkedin);
    EXPECT_TRUE(sent.isEmpty()) << "LinkedIn fits: its button is off";
    requests->generate(SocialPlatform::reels);
    EXPECT_EQ(sent, QStringList{QStringLiteral("generate social cutdown for Reels")});
    EXPECT_EQ(requests->generatingPlatform(), SocialPlatform::reels);
    for (const SocialCutdownCard& card : requests->cards())
        EXPECT_FALSE(requests->canGenerate(card)) << card.name.toStdString();
    // This card does not fit, so only the running rest holds the request back.
    requests->generate(SocialPlatform::tiktok);
    EXPECT_EQ(sent.size(), 1);
    // One millisecond short of the rest it still holds; the next one ends it.
    clock.advance(SocialCutdownRequests::kRestMs - 1);
    EXPECT_TRUE(requests->generatingPlatform());
    clock.advance(1);
    EXPECT_FALSE(requests->generatingPlatform());
    requests->generate(SocialPlatform::tiktok);
    EXPECT_EQ(sent.last(), QStringLiteral("generate social cutdown for TikTok"));
    // Lets the second rest run out before another object uses the same clock.
    clock.advance(SocialCutdownRequests::kRestMs);

    // With an empty callback even a card that does not fit cannot generate, and trying starts no
    // rest.
    SocialCutdownRequests silent(*store, {}, clock);
    EXPECT_FALSE(silent.canGenerate(silent.cards()[0]));
    silent.generate(SocialPlatform::tiktok);
    EXPECT_FALSE(silent.generatingPlatform());
}

} // namespace
