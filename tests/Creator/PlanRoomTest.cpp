/*
 * Exercises the plan room, which turns a creator brief into a list of six cards that can then be
 * approved or rejected by id. Generation runs to its end inside the call and replaces the whole
 * list, while cardsChanged tells listeners about each stage, so several tests act from inside that
 * signal. Time comes from a clock the fixture controls, which makes the stamps exact. The last
 * test leaves the cards aside and checks which stored brief counts as the current one.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Creator/AIPlanRoom.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

// Builds a brief whose platform, tone, language and editing style are fixed, because the expected
// card texts spell them out. Only the length and the goal vary between tests.
CreatorBrief brief(double seconds, BriefVideoGoal goal = BriefVideoGoal::educate)
{
    CreatorBrief b;
    b.durationSeconds = seconds;
    b.videoGoal = goal;
    b.platform = BriefPlatform::youtubeShort;
    b.tone = BriefTone::casual;
    b.language = BriefLanguage::english;
    b.editingStyle = BriefEditingStyle::fastCut;
    return b;
}

class PlanRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        ActivityCenter::setShared(&activity);
        // The lambda reads the clock member at each call, so a test moves time forward just by
        // assigning to it.
        room.setClock([this] { return clock; });
    }
    void TearDown() override { ActivityCenter::setShared(nullptr); }

    ActivityCenter activity;
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString defaultsPath = dir->filePath(QStringLiteral("defaults.ini"));
    QDateTime clock = QDateTime(QDate(2026, 3, 1), QTime(10, 0), QTimeZone::utc());
    // Declared last, so the room is destroyed before the clock its lambda reads.
    AIPlanRoom room;
};

TEST_F(PlanRoom, MakesTheSixCardsOfTheWorkedExample)
{
    // For 60 seconds the hook ends at 60 × 0.12 = 7.2, shown as 7, and the call to action starts
    // at 60 × 0.85 = 51.
    room.generateFromBrief(brief(60));
    const auto& cards = room.cards();
    ASSERT_EQ(cards.size(), 6);
    const struct {
        PlanCardKind kind;
        const char* title;
        QString detail;
        qint64 phase;
        // Only the structure and hook cards carry a length. The others must have no value at all,
        // which differs from a hint of 0.
        std::optional<double> hint;
    } expected[] = {
        {PlanCardKind::structure, "Edit Structure",
         QStringLiteral("Suggested structure: Hook (0–7s) → Core (7s–51s) → CTA (51s–end). Total: 60s."), 0, 60.0},
        {PlanCardKind::hook, "Opening Hook",
         QStringLiteral("Open with a surprising fact or question. Keep it under 7s."), 0, 60 * 0.12},
        {PlanCardKind::caption, "Captions",
         QStringLiteral("Generate captions for YouTube Shorts. Style: casual. Language: English."), 1, std::nullopt},
        {PlanCardKind::voice, "Voiceover Script",
         QStringLiteral("Draft voiceover script for 60s casual tone in English. Voice: auto-select."), 1, std::nullopt},
        {PlanCardKind::music, "Music Direction",
         QStringLiteral("Plan music direction: casual tone, Fast cut editing style. Per-scene direction recommended."),
         1, std::nullopt},
        {PlanCardKind::broll, "B-Roll Mapping",
         QStringLiteral("Map B-roll insertion points aligned to dialogue beats. Style-match grade from primary clips."),
         2, std::nullopt},
    };
    QSet<QString> ids;
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cards[i].kind, expected[i].kind);
        EXPECT_EQ(cards[i].title, QString::fromUtf8(expected[i].title));
        EXPECT_EQ(cards[i].detail, expected[i].detail);
        EXPECT_EQ(cards[i].phase, expected[i].phase);
        // The hook's hint keeps the fraction that its text drops, 7.2 against 7s. The expected
        // value is written as the product 60 * 0.12 so that the exact comparison sees the same
        // rounding.
        EXPECT_EQ(cards[i].durationHint, expected[i].hint);
        EXPECT_EQ(cards[i].status, PlanCardStatus::pending);
        EXPECT_EQ(cards[i].createdAt, clock);
        EXPECT_FALSE(cards[i].approvedAt);
        // fromString gives a null id for text it can't parse, so this requires a well-formed UUID.
        EXPECT_FALSE(QUuid::fromString(cards[i].id).isNull());
        ids.insert(cards[i].id);
    }
    // A set drops duplicates, so a size of six proves the ids are distinct.
    EXPECT_EQ(ids.size(), 6);
    EXPECT_FALSE(room.isGenerating());
}

TEST_F(PlanRoom, TruncatesTheHookAndCallToActionSeconds)
{
    const struct {
        double seconds;
        QString structure;
        QString voice;
        // The unrounded length, where the texts show whole seconds. At 45.9 the hook ends at
        // 5.508, shown as 5, the core ends at 39.015, shown as 39, and the hint stays 45.9.
        double structureHint;
    } rows[] = {
        {0, QStringLiteral("Suggested structure: Hook (0–0s) → Core (0s–0s) → CTA (0s–end). Total: 0s."),
         QStringLiteral("Draft voiceover script for 0s casual tone in English. Voice: auto-select."), 0},
        {100, QStringLiteral("Suggested structure: Hook (0–12s) → Core (12s–85s) → CTA (85s–end). Total: 100s."),
         QStringLiteral("Draft voiceover script for 100s casual tone in English. Voice: auto-select."), 100},
        {45.9, QStringLiteral("Suggested structure: Hook (0–5s) → Core (5s–39s) → CTA (39s–end). Total: 45s."),
         QStringLiteral("Draft voiceover script for 45s casual tone in English. Voice: auto-select."), 45.9},
        // Not a number: generated as a 0-second brief rather than with undefined text.
        {std::numeric_limits<double>::quiet_NaN(),
         QStringLiteral("Suggested structure: Hook (0–0s) → Core (0s–0s) → CTA (0s–end). Total: 0s."),
         QStringLiteral("Draft voiceover script for 0s casual tone in English. Voice: auto-select."), 0},
        {std::numeric_limits<double>::infinity(),
         QStringLiteral("Suggested structure: Hook (0–0s) → Core (0s–0s) → CTA (0s–end). Total: 0s."),
         QStringLiteral("Draft voiceover script for 0s casual tone in English. Voice: auto-select."), 0},
        // Beyond the 64-bit range: clamped, never undefined.
        {1e300,
         QStringLiteral("Suggested structure: Hook (0–9223372036854775807s) → Core (9223372036854775807s–"
                        "9223372036854775807s) → CTA (9223372036854775807s–end). Total: 9223372036854775807s."),
         QStringLiteral("Draft voiceover script for 9223372036854775807s casual tone in English. Voice: auto-select."),
         1e300},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        room.generateFromBrief(brief(row.seconds));
        ASSERT_EQ(room.cards().size(), 6);
        EXPECT_EQ(room.cards()[0].detail, row.structure);
        EXPECT_EQ(room.cards()[3].detail, row.voice);
        // Non-finite lengths turn the hint into 0 as well, but 1e300 is a finite number and stays
        // whole here, as only its conversion to a 64-bit integer for the text is clamped.
        EXPECT_EQ(room.cards()[0].durationHint, row.structureHint);
    }
    // Generates again because the last row left a plan for 1e300 seconds behind.
    room.generateFromBrief(brief(0));
    EXPECT_EQ(room.cards()[1].detail, QStringLiteral("Open with a surprising fact or question. Keep it under 0s."));
    // A zero length still yields a hint of 0.0, not an empty one.
    EXPECT_EQ(room.cards()[1].durationHint, 0.0);
}

TEST_F(PlanRoom, ChoosesTheHookByTheVideoGoal)
{
    const QString mid = QStringLiteral("Start mid-action or with an emotional statement — avoid slow reveals.");
    const QString benefit = QStringLiteral("Lead with the core benefit statement. No preamble.");
    const QString setting = QStringLiteral("Establish the setting with a wide establishing shot, then cut to subject.");
    const QString punch =
        QStringLiteral("Open with a visual punch or comedic moment — hook within the first 3 frames.");
    // The one hook text with a number in it: 12 is 100 × 0.12 for the 100-second brief used below.
    const QString question = QStringLiteral("Open with a surprising fact or question. Keep it under 12s.");
    const std::pair<BriefVideoGoal, QString> rows[] = {
        {BriefVideoGoal::educate, question}, {BriefVideoGoal::tutorial, question}, {BriefVideoGoal::inspire, mid},
        {BriefVideoGoal::sell, benefit},     {BriefVideoGoal::awareness, benefit}, {BriefVideoGoal::story, setting},
        {BriefVideoGoal::entertain, punch},  {BriefVideoGoal::review, punch},
    };
    for (const auto& [goal, detail] : rows) {
        SCOPED_TRACE(rawValue(goal).toStdString());
        room.generateFromBrief(brief(100, goal));
        EXPECT_EQ(room.cards()[1].detail, detail);
        // The scene kind exists in the enum, but no goal makes the generator produce such a card.
        for (const auto& card : room.cards())
            EXPECT_NE(card.kind, PlanCardKind::scene);
    }
}

TEST_F(PlanRoom, GeneratingAgainReplacesThePlan)
{
    room.generateFromBrief(brief(60));
    // Takes a copy of the list, so the old ids stay available after the next generation replaces
    // the cards.
    const auto first = room.cards();
    // Approving one card first makes the check below meaningful: a status carried over into the
    // new plan would show up as not pending.
    room.approve(first[0].id);
    room.generateFromBrief(brief(60));
    ASSERT_EQ(room.cards().size(), 6);
    for (const auto& card : room.cards()) {
        EXPECT_EQ(card.status, PlanCardStatus::pending);
        // Every new id is compared with every old one, since an equal brief must not bring back an
        // id that a caller may still hold.
        for (const auto& old : first)
            EXPECT_NE(card.id, old.id);
    }
}

TEST_F(PlanRoom, ApprovalStampsTheLatestTimeAndRejectionKeepsIt)
{
    room.generateFromBrief(brief(60));
    const QString id = room.cards()[2].id;
    QSignalSpy changes(&room, &AIPlanRoom::cardsChanged);

    room.approve(id);
    // One approval sends two notices. Listeners therefore run once before approve() has finished,
    // which the listener test further down relies on.
    EXPECT_EQ(changes.count(), 2);
    // A copy of the time, because clock itself is moved on below.
    const QDateTime firstApproval = clock;
    EXPECT_EQ(room.cards()[2].approvedAt, firstApproval);

    clock = clock.addSecs(30);
    // Approving an approved card is not ignored: it moves the stamp to the later time.
    room.approve(id);
    EXPECT_EQ(room.cards()[2].status, PlanCardStatus::approved);
    EXPECT_EQ(room.cards()[2].approvedAt, clock);

    room.reject(id);
    EXPECT_EQ(room.cards()[2].status, PlanCardStatus::rejected);
    // Rejection leaves the old stamp in place, so approvedAt alone doesn't tell whether a card is
    // approved. The status does.
    EXPECT_EQ(room.cards()[2].approvedAt, clock);
    EXPECT_EQ(room.approvedCount(), 0);
    // Five of six, because a rejected card counts neither as approved nor as pending.
    EXPECT_EQ(room.pendingCount(), 5);

    // Rejection isn't final, and the card can go straight back to approved.
    room.approve(id);
    EXPECT_EQ(room.cards()[2].status, PlanCardStatus::approved);
    EXPECT_EQ(room.approvedCount(), 1);

    const auto before = room.cards();
    // Resets the spy so that only notices from the unknown ids are counted. Such ids must cause no
    // signal, as listeners would otherwise refresh for nothing.
    changes.clear();
    room.approve(QStringLiteral("no-such-card"));
    room.reject(QStringLiteral("no-such-card"));
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(room.cards(), before);
}

// A listener that rebuilds the cards on the first notice (as a view copying them
// might) leaves approve() holding neither a card nor an id of the old list.
TEST_F(PlanRoom, ApprovalStampsTheCardAfterAListenerRebuiltTheCards)
{
    room.generateFromBrief(brief(60));
    bool rebuilt = false;
    QObject::connect(&room, &AIPlanRoom::cardsChanged, &room, [&] {
        // The flag is raised before the cards are replaced, so a nested or later notice returns at
        // once and the list is rebuilt a single time.
        if (std::exchange(rebuilt, true))
            return;
        // Appending one by one gives the new list its own storage. A plain copy of a QList would
        // share the old buffer and wouldn't put approve() to the test.
        QList<PlanCard> fresh;
        for (const PlanCard& card : room.cards())
            fresh.append(card);
        room.setCards(fresh);
    });
    // The id comes straight out of the list that the listener is about to replace.
    room.approve(room.cards()[2].id);
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(room.cards()[2].status, PlanCardStatus::approved);
    EXPECT_EQ(room.cards()[2].approvedAt, clock);
    EXPECT_EQ(room.approvedCount(), 1);
}

TEST_F(PlanRoom, IgnoresAGenerationRequestedWhileGenerating)
{
    int nested = 0;
    QObject::connect(&room, &AIPlanRoom::cardsChanged, &room, [&] {
        // The counter moves only while the room is generating, so notices sent after that don't
        // count, and the nested request is made once.
        if (room.isGenerating() && nested++ == 0)
            room.generateFromBrief(brief(100));
    });
    room.generateFromBrief(brief(60));
    EXPECT_EQ(nested, 1);
    ASSERT_EQ(room.cards().size(), 6);
    // The nested brief was 100 seconds long, so a hint of 60 shows that the outer call won and the
    // inner one was dropped, not queued.
    EXPECT_EQ(room.cards()[0].durationHint, 60.0);
    EXPECT_FALSE(room.isGenerating());
}

TEST_F(PlanRoom, ReadsKindsAndStatusesByTheirRawValues)
{
    EXPECT_EQ(enumFromRaw<PlanCardKind>(QStringView(u"B-Roll")), PlanCardKind::broll);
    EXPECT_EQ(rawValue(PlanCardKind::structure), QStringLiteral("Structure"));
    EXPECT_EQ(enumFromRaw<PlanCardStatus>(QStringView(u"Applied")), PlanCardStatus::applied);
    // Raw values must match exactly. The enumerator's own spelling is not accepted, and neither is
    // a status in lower case.
    EXPECT_FALSE(enumFromRaw<PlanCardKind>(QStringView(u"broll")));
    EXPECT_FALSE(enumFromRaw<PlanCardStatus>(QStringView(u"pending")));
    // An applied card has passed approval, so it belongs to the approved ones too.
    EXPECT_TRUE(countsAsApproved(PlanCardStatus::applied));
}

// The current brief is the open project's, else the one saved last, never
// whichever the store happens to list first.
TEST_F(PlanRoom, CurrentBriefIsTheOpenProjectsElseTheLatestSaved)
{
    UserDefaults defaults(defaultsPath);
    CreatorBriefStore briefs(defaults);
    EXPECT_FALSE(AIPlanRoom::currentBrief(briefs, QStringLiteral("T1")));

    // The ids are saved out of alphabetical order, with alpha last, so the order of saving and the
    // order of names can be told apart for T1 and zeta.
    ASSERT_TRUE(briefs.save(brief(30), QStringLiteral("zeta")));
    ASSERT_TRUE(briefs.save(brief(40), QStringLiteral("T1")));
    ASSERT_TRUE(briefs.save(brief(50), QStringLiteral("alpha")));

    const struct {
        const char* openProject;
        double expectedSeconds;
    } rows[] = {{"T1", 40}, {"", 50}, {"no-brief", 50}, {"zeta", 30}};
    // Both an empty id and an id without a brief fall back to alpha, the last one saved. An id
    // with its own brief wins over a later save, as T1 shows with 40.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.openProject);
        const auto current = AIPlanRoom::currentBrief(briefs, QString::fromUtf8(row.openProject));
        ASSERT_TRUE(current);
        EXPECT_EQ(current->durationSeconds, row.expectedSeconds);
    }

    // Saving again makes a brief the latest; the order outlives a relaunch.
    ASSERT_TRUE(briefs.save(brief(35), QStringLiteral("zeta")));
    {
        // Fresh objects over the same path stand for the relaunch, so the order has to come from
        // the stored settings.
        UserDefaults reread(defaultsPath);
        CreatorBriefStore reloaded(reread);
        EXPECT_EQ(reloaded.latestProjectID(), QStringLiteral("zeta"));
        EXPECT_EQ(AIPlanRoom::currentBrief(reloaded, QString())->durationSeconds, 35);
    }
    // With the latest brief gone, the one saved before it takes over: alpha with 50, ahead of the
    // older T1.
    briefs.clear(QStringLiteral("zeta"));
    EXPECT_EQ(AIPlanRoom::currentBrief(briefs, QString())->durationSeconds, 50);
    briefs.clear(QStringLiteral("alpha"));
    briefs.clear(QStringLiteral("T1"));
    EXPECT_FALSE(AIPlanRoom::currentBrief(briefs, QString()));
}

} // namespace
} // namespace oryn
