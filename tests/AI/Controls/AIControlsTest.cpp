// The AI controls' settings, command tables and "Learn from Timeline" over real
// stores on a settings file of the test's own.

#include "AI/Controls/AIControlsCommands.h"
#include "AI/Controls/AIControlsSettings.h"
#include "AI/Controls/LearnFromTimeline.h"
#include "AI/Provider/AILearningEventLog.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"
#include "Core/CreatorStyle/StyleDNAMetrics.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Learning/StyleMatchHistoryStore.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "support/TempDefaults.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using namespace test;
using V = AITuningValue;

TEST(AIControls, FreshDefaultsReadAsListedAndShowAsTheSlidersPrintThem)
{
    TempDefaults defaults;
    AIControlsSettings settings(defaults.defaults.get());
    EXPECT_EQ(settings.mode(), u"auto"_s);
    EXPECT_TRUE(settings.isAuto());
    EXPECT_TRUE(settings.speechDuckEnabled());
    QStringList shown;
    // The texts are collected section by section and slider by slider, so the expected list pins
    // the order of the tables as well as each default and its unit. Moving a slider between
    // sections breaks this test even when no default changes.
    for (const AITuningSection& section : AIControlsCommands::tuningSections())
        for (const AITuningSlider& slider : section.sliders)
            shown.append(AIControlsCommands::sliderText(slider, settings.value(slider.value)));
    EXPECT_EQ(shown,
              (QStringList{u"1.0/s"_s, u"0.8s"_s, u"-40 dB"_s, u"0.4s"_s, u"80%"_s, u"-14 LUFS"_s, u"65%"_s, u"40%"_s,
                           u"30s"_s, u"60%"_s, u"20%"_s}));
}

TEST(AIControls, StoredValuesThatDoNotReadFallBackAndOutOfRangeOnesShowAsStored)
{
    TempDefaults defaults;
    // "nan" and "inf" do parse as doubles in Qt, so a successful parse is not enough: the value
    // must also be finite, or the default of 1.0 is used. 9.5 and -3 are finite and come back
    // unclamped.
    const struct {
        QString text;
        double expected;
    } cases[] = {
        {u"fast"_s, 1.0}, {u"nan"_s, 1.0}, {u"inf"_s, 1.0}, {u"9.5"_s, 9.5}, {u"-3"_s, -3}, {u""_s, 1.0},
    };
    for (const auto& c : cases) {
        defaults->setString(AIControlsSettings::key(V::pacingTarget), c.text);
        // A new settings object for each case, so that the value is read from the text just
        // stored.
        AIControlsSettings settings(defaults.defaults.get());
        EXPECT_DOUBLE_EQ(settings.value(V::pacingTarget), c.expected) << c.text.toStdString();
    }
    // Text that does not read as a boolean gives the default, which for ducking is on.
    defaults->setString(QLatin1String(AIControlsSettings::kSpeechDuckKey), u"perhaps"_s);
    EXPECT_TRUE(AIControlsSettings(defaults.defaults.get()).speechDuckEnabled());
}

TEST(AIControls, AStoredModeThatIsNeitherSegmentIsNotAuto)
{
    TempDefaults defaults;
    // The stored mode is handed back as it is and not mended to a known one; isAuto merely
    // compares it, so any caller that treats "not auto" as the advanced mode also gets there with
    // "x".
    defaults->setString(QLatin1String(AIControlsSettings::kModeKey), u"x"_s);
    AIControlsSettings settings(defaults.defaults.get());
    EXPECT_EQ(settings.mode(), u"x"_s);
    EXPECT_FALSE(settings.isAuto());
}

TEST(AIControls, WritesReachTheDefaultsAndAnnounceOnce)
{
    TempDefaults defaults;
    AIControlsSettings settings(defaults.defaults.get());
    QSignalSpy changed(&settings, &AIControlsSettings::changed);
    settings.setValue(V::highlightMinScore, 0.7);
    settings.setSpeechDuckEnabled(false);
    settings.setMode(u"advanced"_s);
    // One signal for each of the three writes. The count is taken before the NaN write further
    // down, so it says nothing about whether a refused write is announced.
    EXPECT_EQ(changed.size(), 3);
    // A second object over the same defaults shows that the values reached the store and were not
    // just kept in the first object.
    AIControlsSettings reread(defaults.defaults.get());
    EXPECT_DOUBLE_EQ(reread.value(V::highlightMinScore), 0.7);
    EXPECT_FALSE(reread.speechDuckEnabled());
    EXPECT_EQ(reread.mode(), u"advanced"_s);
    // A value that is not a number is refused on writing, so the 0.7 stored before survives.
    // Without that check the stored text would fail to read later and the slider would drop back
    // to its default.
    settings.setValue(V::highlightMinScore, std::nan(""));
    EXPECT_DOUBLE_EQ(AIControlsSettings(defaults.defaults.get()).value(V::highlightMinScore), 0.7);
}

TEST(AIControls, TheTablesHoldDistinctLabelsAndLowerCaseCommands)
{
    const auto& quick = AIControlsCommands::quickActions();
    // ASSERT and not EXPECT, because last() further down needs a list that is not empty.
    ASSERT_EQ(quick.size(), 46);
    // Sets drop duplicates, so a set as large as the table proves that each label and each command
    // occurs once.
    QSet<QString> labels;
    QSet<QString> commands;
    for (const AIActionItem& item : quick) {
        labels.insert(item.label);
        commands.insert(item.command);
        // The table has to hold its commands in lower case already; a capital letter in a new
        // entry fails here.
        EXPECT_EQ(item.command, item.command.toLower());
    }
    EXPECT_EQ(labels.size(), 46);
    EXPECT_EQ(commands.size(), 46);
    EXPECT_EQ(quick.last().command, u"revenue estimate"_s);
    EXPECT_EQ(AIControlsCommands::advancedSections().size(), 12);
    EXPECT_EQ(AIControlsCommands::tuningSections().size(), 7);
    const auto& groups = AIControlsCommands::analysisGroups();
    ASSERT_EQ(groups.size(), 4);
    // Two rows of this group send the same command on purpose of the table, so the rule of
    // distinct commands holds for the quick actions and not for the analysis groups.
    EXPECT_EQ(groups.at(1).rows.at(2).command, u"predict engagement"_s);
    EXPECT_EQ(groups.at(1).rows.at(3).command, u"predict engagement"_s);
    EXPECT_EQ(groups.at(1).rows.at(1).command, u"suggest ab tests"_s);
}

TEST(AIControls, FixAudioReadsTheSwitchAndTheCreatorColourButtonFollowsTheLabel)
{
    EXPECT_EQ(AIControlsCommands::fixAudioCommand(true), u"fix audio with speech ducking"_s);
    EXPECT_EQ(AIControlsCommands::fixAudioCommand(false), u"fix audio"_s);
    // Without a label there is no creator to name, so the result is an empty optional and no
    // button.
    EXPECT_FALSE(AIControlsCommands::creatorColourButton(QString()));
    const auto moody = AIControlsCommands::creatorColourButton(u"Moody Film Style"_s);
    ASSERT_TRUE(moody);
    // The title drops the closing word "Style" before adding "Color", while the help text keeps
    // the full label. "Vlog" below has no such ending and is used whole.
    EXPECT_EQ(moody->title, u"Apply Moody Film Color"_s);
    EXPECT_EQ(moody->help,
              u"Grades all video clips with Moody Film Style's color DNA (warmth, saturation, contrast)"_s);
    const auto plain = AIControlsCommands::creatorColourButton(u"Vlog"_s);
    EXPECT_EQ(plain->title, u"Apply Vlog Color"_s);
}

// The cut's warmth used to be a fixed 0.5; with analysed shots it is their mean.
TEST(AIControls, TheCutsWarmthIsMeasuredFromTheShots)
{
    const Timeline t = timeline(u"T"_s, {clip(u"A"_s, 0, 90)});
    EXPECT_DOUBLE_EQ(LearnFromTimeline::measuredStyle(t, nullptr).colorWarmth, 0.5);
    PerceptionGraph graph;
    EXPECT_DOUBLE_EQ(LearnFromTimeline::measuredStyle(t, &graph).colorWarmth, 0.5) << "no shots: neutral";
    // The NaN shot is left out of the mean: (0.6 - 0.2) / 2 = 0.2. That mean lies on a scale from
    // -1 to 1 and is moved to 0 to 1, so (0.2 + 1) / 2 = 0.6. Counting the third shot in the
    // divisor would give about 0.567.
    for (double warmth : {0.6, -0.2, std::nan("")}) {
        PerceptionShot shot;
        shot.dominantWarmth = warmth;
        graph.shots.append(shot);
    }
    EXPECT_NEAR(LearnFromTimeline::measuredStyle(t, &graph).colorWarmth, 0.6, 1e-12);
    graph.shots = {PerceptionShot{}};
    // A warmth far outside the scale ends at the top of the range, 1.0, so one bad shot cannot
    // push the style beyond what the other measures allow.
    graph.shots[0].dominantWarmth = 7;
    EXPECT_DOUBLE_EQ(LearnFromTimeline::measuredStyle(t, &graph).colorWarmth, 1.0);
}

/// "Learn from Timeline" over stores of the test's own.
class LearnFromTimelineTest : public StoreTest {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the stores below are built on m_defaults.
        StoreTest::SetUp();
        modules = std::make_unique<LearningModuleStore>(m_defaults.get());
        history = std::make_unique<StyleMatchHistoryStore>(m_defaults.get());
        // The consent reads as declined and the first callback yields no value, yet the tests
        // below find their events in the log. Recording an event here therefore does not depend on
        // consent.
        log = std::make_unique<AILearningEventLog>([] { return std::optional<QString>(); },
                                                   [] { return AILearningConsentState::declined; });
        // The services hold plain pointers; the fixture owns the stores through its unique_ptr
        // members and keeps them alive for each call of learn.
        services.modules = modules.get();
        services.history = history.get();
        services.log = log.get();
        // An explicit empty list leaves no creator to compare with, so the closest id stays empty
        // unless a test puts profiles in.
        services.curatedProfiles = QList<ChannelStyleProfile>{};
        // The clock reads the member at each call, so a test moves time on by assigning to now
        // between two clicks.
        services.now = [this] { return now; };
    }

    // Only the pacing differs between profiles made here; the other fields keep their defaults and
    // so add the same distance to each, which lets pacing alone decide the closest one.
    static ChannelStyleProfile profile(const QString& id, double pacing)
    {
        ChannelStyleProfile p;
        p.id = id;
        p.channelName = id;
        p.pacingMultiplier = pacing;
        return p;
    }

    std::unique_ptr<LearningModuleStore> modules;
    std::unique_ptr<StyleMatchHistoryStore> history;
    std::unique_ptr<AILearningEventLog> log;
    LearnFromTimelineServices services;
    QDateTime now{QDate(2026, 12, 19), QTime(10, 20, 30)};
};

TEST_F(LearnFromTimelineTest, WithoutAProjectNothingIsRecorded)
{
    auto store = makeStore(std::nullopt);
    // The refusal has to come before any write: neither the history nor the log may hold a trace
    // of the click.
    EXPECT_FALSE(LearnFromTimeline::learn(*store, services));
    EXPECT_TRUE(history->snapshots().isEmpty());
    EXPECT_EQ(log->eventCount(), 0);
}

TEST_F(LearnFromTimelineTest, TwoClicksOnOneDayAddOneSnapshotAndTwoEvents)
{
    auto store = makeStore(project({timeline(u"T"_s, {clip(u"A"_s, 0, 90), clip(u"B"_s, 90, 60)})}));
    ASSERT_TRUE(LearnFromTimeline::learn(*store, services));
    // 10:20:30 becomes 11:20:30 on the same date. The history keeps one snapshot for the day,
    // while the log gets an event for each click.
    now = now.addSecs(3600);
    ASSERT_TRUE(LearnFromTimeline::learn(*store, services));
    ASSERT_EQ(history->snapshots().size(), 1);
    const QList<AILearningEvent> events = log->recent(10);
    ASSERT_EQ(events.size(), 2);
    for (const AILearningEvent& event : events) {
        EXPECT_EQ(event.eventType, AILearningEventType::draftAccepted);
        EXPECT_EQ(event.projectID, u"PROJECT-1"_s);
        // No draft stands behind this acceptance, so the event carries neither a draft id nor
        // operation ids; the source entry is what tells it from an accepted draft.
        EXPECT_FALSE(event.draftID);
        EXPECT_TRUE(event.operationIDs.isEmpty());
        ASSERT_EQ(event.compactSignal.size(), 1);
        EXPECT_EQ(*event.compactSignal.value(u"source"_s).asString(), u"learn_from_timeline"_s);
    }
    EXPECT_NE(events.at(0).id, events.at(1).id);
    // The clicks lie an hour apart, so this equality ties the snapshot to the click of that one
    // event.
    EXPECT_EQ(events.at(0).createdAtISO8601, history->snapshots().first().dateISO8601);
    EXPECT_EQ(history->snapshots().first().dateISO8601.left(10), u"2026-12-19"_s);
}

TEST_F(LearnFromTimelineTest, EquallyCloseCreatorsPickTheEarlierProfile)
{
    // Two clips in 5 s: 24 cuts a minute, pacing 0.2; both profiles sit 0.2 away.
    auto store = makeStore(project({timeline(u"T"_s, {clip(u"A"_s, 0, 75), clip(u"B"_s, 75, 75)})}));
    // The pacing target is (multiplier - 0.7) / 0.9, held at 0 from below: 1.6 gives 1.0, which is
    // 0.8 away, 0.7 gives 0, and 0.5 would give about -0.22 but is held at 0. That limit is what
    // makes the last two profiles tie.
    services.curatedProfiles =
        QList<ChannelStyleProfile>{profile(u"far"_s, 1.6), profile(u"first"_s, 0.7), profile(u"second"_s, 0.5)};
    ASSERT_TRUE(LearnFromTimeline::learn(*store, services));
    // A later profile has to be strictly closer to replace an earlier one, so the order of the
    // list settles ties.
    EXPECT_EQ(history->snapshots().first().closestCreatorId, u"first"_s);
    EXPECT_DOUBLE_EQ(history->snapshots().first().cutsPerMin, 24);
}

TEST_F(LearnFromTimelineTest, AFrameRateOfZeroCountsAsOne)
{
    Timeline t = timeline(u"T"_s, {clip(u"A"_s, 0, 60)});
    // Taken as it is, a rate of 0 would mean a division by zero when frames become seconds.
    t.frameRate = 0;
    auto store = makeStore(project({t}));
    ASSERT_TRUE(LearnFromTimeline::learn(*store, services));
    // One clip over 60 frames at one frame a second: one cut a minute.
    EXPECT_DOUBLE_EQ(history->snapshots().first().cutsPerMin, 1);
    // The fixture's profile list is empty here, so there is no closest creator although the
    // snapshot itself is written.
    EXPECT_TRUE(history->snapshots().first().closestCreatorId.isEmpty());
}

TEST_F(LearnFromTimelineTest, AnEmptyTimelineStillRecordsAndTheLevelStaysInItsRange)
{
    // No clips means no length to divide by, and the click must still leave one snapshot and one
    // event.
    auto store = makeStore(project({timeline(u"T"_s, {})}));
    ASSERT_TRUE(LearnFromTimeline::learn(*store, services));
    ASSERT_EQ(history->snapshots().size(), 1);
    const StyleMatchSnapshot& s = history->snapshots().first();
    // -26 and -8 are the two ends of the loudness scale, whose middle is -17; a measure without
    // any audio must still land between them.
    EXPECT_GE(s.loudnessDB, -26);
    EXPECT_LE(s.loudnessDB, -8);
    EXPECT_FALSE(s.moduleKey.isEmpty());
    EXPECT_EQ(log->eventCount(), 1);
}

} // namespace
} // namespace oryn
