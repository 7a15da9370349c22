/*
 * Turns chapter lists, beat analyses and search hits into timeline markers or playhead moves
 * through the handlers, and checks what each call leaves behind. The tests open a timeline that
 * already holds one marker, call a handler with context(), then read back markers, undo steps,
 * status messages or closed panels. Seconds become frames through the timeline's rate, and for
 * markers a half frame rounds away from zero. A list with one unusable time is refused as a whole,
 * and a refusal or an empty result adds no step.
 */
#include "Actions/Handlers/MarkerHandlers.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Audio/BeatSyncResult.h"
#include "Core/Models/Export/LegacyAutoChapter.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

using Statuses = QList<std::pair<QString, WorkspaceActionTone>>;

// The timeline starts with one marker of its own, so a handler that replaced the marker list
// instead of extending it would be noticed.
class MarkerHandlersTest : public PanelHandlerTest {
protected:
    // The rate is a parameter because the expected frames follow from it: 12.5 s is frame 313 at
    // 25 and 375 at 30. Some tests call this in a loop and then count steps, statuses and closed
    // panels from zero, so it has to start each round afresh.
    void openAt(double rate, QList<Clip> connectedClips = {})
    {
        Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 3000)}, std::move(connectedClips));
        t.frameRate = rate;
        Marker old;
        old.id = u"OLD"_s;
        old.frame = 7;
        old.name = u"Old"_s;
        old.color = u"red"_s;
        t.markers.append(old);
        open(t);
    }
    // Skips the old marker by position, which works only while the handlers append new markers
    // behind it.
    QList<Marker> added() const { return now().markers.mid(1); }
    // Keeps order and repeats, so comparing the result also checks the order in which the markers
    // were added.
    static QList<qint64> framesOf(const QList<Marker>& markers)
    {
        QList<qint64> result;
        for (const Marker& m : markers)
            result.append(m.frame);
        return result;
    }
};

LegacyAutoChapter chapter(const QString& title, double start)
{
    LegacyAutoChapter c;
    c.title = title;
    c.startSeconds = start;
    return c;
}

TEST_F(MarkerHandlersTest, ChaptersBecomeBlueMarkersAsOneAIStep)
{
    openAt(25);
    // 12.5 s at 25 frames a second is 312.5, exactly between two frames, so this input settles the
    // rounding as well as the fate of two chapters on one frame.
    MarkerHandlers::insertChapters(context(), {chapter(u"Intro"_s, 12.5), chapter(u"Same"_s, 12.5)});
    const QList<Marker> markers = added();
    ASSERT_EQ(markers.size(), 2);
    EXPECT_EQ(framesOf(markers), (QList<qint64>{313, 313})) << "halves away from zero; equal starts both kept";
    const Marker& m = markers.first();
    EXPECT_EQ(std::tuple(m.name, m.color, m.note), std::tuple(u"Intro"_s, u"blue"_s, std::optional(u"Intro"_s)));
    // The title goes into the name and the note; the optional fields must stay unset, chapterTitle
    // included.
    EXPECT_FALSE(m.kind || m.chapterTitle || m.targetClipId);
    // 36 characters is the length of a UUID written with hyphens and without braces.
    EXPECT_EQ(m.id.size(), 36);
    EXPECT_EQ(lastStep(), u"Insert 2 Chapters"_s);
    EXPECT_TRUE(lastStepIsAI());
    EXPECT_EQ(statuses, (Statuses{{u"2 chapter markers inserted."_s, WorkspaceActionTone::success}}));
    EXPECT_EQ(closed, QStringList{u"showAutoChapterPanel"_s});
    // A single undo has to take both chapters away and leave just the old marker.
    store->undo();
    EXPECT_EQ(now().markers.size(), 1);

    // No chapters: no step, and the panel stays open saying why.
    const auto stepsBefore = steps();
    statuses.clear();
    closed.clear();
    MarkerHandlers::insertChapters(context(), {});
    EXPECT_EQ(steps(), stepsBefore);
    EXPECT_EQ(statuses, (Statuses{{u"Nothing was changed: the list holds no chapters."_s, WorkspaceActionTone::info}}));
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(MarkerHandlersTest, AChapterWithoutAUsableStartRefusesTheList)
{
    // The first two values are not finite. 1e300 is, but times 25 it is far beyond what a qint64
    // frame can hold, so a test for finiteness alone would let it through.
    for (const double bad :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e300}) {
        openAt(25);
        // The good chapter stands first, so a handler that inserted while still checking the list
        // would leave it behind.
        MarkerHandlers::insertChapters(context(), {chapter(u"Fine"_s, 1), chapter(u"Broken"_s, bad)});
        EXPECT_EQ(now().markers.size(), 1) << "nothing partial";
        EXPECT_EQ(steps(), 0);
        EXPECT_EQ(statuses,
                  (Statuses{{u"The chapter 'Broken' has no usable start time."_s, WorkspaceActionTone::blocked}}));
        EXPECT_TRUE(closed.isEmpty());
    }
}

TEST_F(MarkerHandlersTest, BeatRows)
{
    struct Case {
        const char* what;
        double rate;
        BeatSyncStrategy strategy;
        QList<double> beats, downbeats, peaks;
        qint64 nudge;
        // Expected frames in list order, after nudge and rounding; an empty list marks a row that
        // must add nothing.
        QList<qint64> frames;
    };
    // At rate 30, 0.5 s is frame 15, and a nudge of -20 gives -5, which is held at 0; 1.0 s gives
    // 30 - 20 = 10. At rate 25, 0.1 s is 2.5 and becomes 3. Beats at 1, 2 and 3 s gain midpoints
    // at 1.5 and 2.5 s, hence frames 45 and 75. The mixed row fills all three lists with different
    // times, so its single frame 30 can come only from the beats.
    const Case cases[] = {
        {"nudged below zero", 30, BeatSyncStrategy::everyBeat, {0.5, 1.0}, {}, {}, -20, {0, 10}},
        {"halves away from zero", 25, BeatSyncStrategy::everyBeat, {0.1}, {}, {}, 0, {3}},
        {"no downbeats", 30, BeatSyncStrategy::downbeatsOnly, {1, 2}, {}, {}, 0, {}},
        {"every half beat adds the midpoints",
         30,
         BeatSyncStrategy::everyHalfBeat,
         {1, 2, 3},
         {},
         {},
         0,
         {30, 45, 60, 75, 90}},
        {"energy peaks", 30, BeatSyncStrategy::energyPeaks, {1, 2, 3}, {}, {0.5}, 0, {15}},
        {"mixed marks the beats", 30, BeatSyncStrategy::mixed, {1}, {2}, {3}, 0, {30}},
    };
    for (const Case& c : cases) {
        openAt(c.rate);
        BeatSyncResult result;
        result.beatPositions = c.beats;
        result.downbeatPositions = c.downbeats;
        result.energyPeaks = c.peaks;
        MarkerHandlers::applyBeatSync(context(), result, c.strategy, c.nudge);
        const QList<Marker> markers = added();
        EXPECT_EQ(framesOf(markers), c.frames) << c.what;
        for (const Marker& m : markers) {
            // Name and colour are the same for every strategy; the note is what records which one
            // was used.
            EXPECT_EQ(std::tuple(m.name, m.color, m.note),
                      std::tuple(u"Beat"_s, u"orange"_s, std::optional(rawValue(c.strategy))))
                << c.what;
        }
        // Rows without frames end here, because the checks further down expect a step and a closed
        // panel.
        if (c.frames.isEmpty()) {
            // Nothing to mark: no step, and the reason.
            EXPECT_EQ(steps(), 0) << c.what;
            EXPECT_EQ(statuses,
                      (Statuses{{u"Nothing was changed: the analysis holds no downbeats inside the clip."_s,
                                 WorkspaceActionTone::info}}))
                << c.what;
            EXPECT_TRUE(closed.isEmpty()) << c.what;
            continue;
        }
        const QString n = QString::number(c.frames.size());
        EXPECT_EQ(lastStep(), u"AI Beat Sync ("_s + n + u" beats)"_s) << c.what;
        EXPECT_TRUE(lastStepIsAI()) << c.what;
        EXPECT_EQ(statuses, (Statuses{{u"Beat sync: "_s + n + u" beats marked."_s, WorkspaceActionTone::success}}))
            << c.what;
        EXPECT_EQ(closed, QStringList{u"showAIBeatSyncPanel"_s}) << c.what;
    }
}

TEST_F(MarkerHandlersTest, BeatsLandWhereTheAnalysedFilePlays)
{
    Clip music = clip(u"m"_s, 300, 60, NLEClipType::audio);
    music.layerIndex = -1;
    music.assetId = u"SONG"_s;
    music.sourceInFrame = 30; // the clip starts one second into the file
    music.sourceOutFrame = 90;
    openAt(30, {music});
    BeatSyncResult result;
    result.beatPositions = {0.5, 1.0, 2.0, 2.5, 3.0};
    // The clip plays file frames 30 to 90 from timeline frame 300. The beat at 1.0 s is file frame
    // 30, so 300 + 0 + nudge 2 = 302; 2.0 s gives 300 + 30 + 2 = 332. The beat at 3.0 s is file
    // frame 90, which is already outside, so the out frame is exclusive.
    MarkerHandlers::applyBeatSync(context(), result, BeatSyncStrategy::everyBeat, 2, u"SONG"_s);
    EXPECT_EQ(framesOf(added()), (QList<qint64>{302, 332, 347})) << "0.5 s and 3.0 s lie outside the clip";
    EXPECT_EQ(lastStep(), u"AI Beat Sync (3 beats)"_s);

    // Four markers exist by now, the old one and three beats, hence mid(4). Without a matching
    // clip neither the offset nor the trimming applies, and all five beats are kept.
    MarkerHandlers::applyBeatSync(context(), result, BeatSyncStrategy::everyBeat, 0, u"NOT-PLACED"_s);
    EXPECT_EQ(framesOf(now().markers.mid(4)), (QList<qint64>{15, 30, 60, 75, 90})) << "no clip: from frame 0";
}

TEST_F(MarkerHandlersTest, PreviewCountsWhatApplyingMarks)
{
    BeatSyncResult result;
    // Forty beats have 39 gaps, so half beats come to 40 + 39 = 79. All beats share one time,
    // which shows that equal positions are counted and not merged.
    result.beatPositions = QList<double>(40, 1.0);
    result.energyPeaks = QList<double>(12, 2.0);
    openAt(30);
    MarkerHandlers::previewBeatSync(context(), result, BeatSyncStrategy::energyPeaks);
    MarkerHandlers::previewBeatSync(context(), result, BeatSyncStrategy::everyHalfBeat);
    MarkerHandlers::previewBeatSync(context(), result, BeatSyncStrategy::downbeatsOnly);
    // The statuses are not cleared between the calls, so this checks all three messages and their
    // order.
    EXPECT_EQ(statuses,
              (Statuses{{u"Preview: 12 beats (Energy Peaks)."_s, WorkspaceActionTone::info},
                        {u"Preview: 79 beats (Every Half Beat)."_s, WorkspaceActionTone::info},
                        {u"Preview: 0 beats (Downbeats Only)."_s, WorkspaceActionTone::info}}));
    EXPECT_EQ(steps(), 0);
    EXPECT_TRUE(closed.isEmpty());
}

TEST_F(MarkerHandlersTest, ANonNumberBeatRefusesTheWholeResult)
{
    openAt(30);
    BeatSyncResult result;
    // The usable beat comes first, so marking beats one by one would already have added a step.
    result.beatPositions = {1.0, std::numeric_limits<double>::quiet_NaN()};
    MarkerHandlers::applyBeatSync(context(), result, BeatSyncStrategy::everyBeat, 0);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(statuses.size(), 1);
    EXPECT_EQ(statuses.first().second, WorkspaceActionTone::blocked);
}

TEST_F(MarkerHandlersTest, SearchJumpRows)
{
    struct Case {
        std::optional<double> seconds;
        qint64 playhead;
    };
    openAt(25);
    // 12.9 s at 25 is 322.5 and must give 322, where the marker rounding would give 323. A
    // negative time is held at frame 0.
    for (const Case& c :
         {Case{12.9, 322}, Case{-1.0, 0}, Case{std::nullopt, 0}, Case{std::numeric_limits<double>::quiet_NaN(), 0}}) {
        MarkerHandlers::jumpToResult(context(), c.seconds);
        EXPECT_EQ(store->playheadFrame(), c.playhead);
    }
    // The rows above leave the playhead at 0, where a jump to 0 and no jump look alike; starting
    // from 5 tells them apart.
    store->seek(5);
    MarkerHandlers::jumpToResult(context(), std::nullopt);
    EXPECT_EQ(store->playheadFrame(), 5) << "a hit without a time does nothing";
    store = makeStore(std::nullopt);
    MarkerHandlers::jumpToResult(context(), 2.0);
    EXPECT_EQ(store->playheadFrame(), 60) << "thirty frames a second without a timeline";
    EXPECT_EQ(steps(), 0);
}

} // namespace
} // namespace oryn::test
