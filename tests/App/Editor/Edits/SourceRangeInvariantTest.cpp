// Every media frame a clip plays lies inside its media, and its saved range is the
// range it plays: random sequences of every kind of edit, run the way the user
// runs them (commands, menu choices, typed requests), each checked after every step.

#include "../AICommands/AICommandSessionTest.h"

#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ShellEditHandlers.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Engine/Timeline/RollTrimCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SlideClipCommand.h"
#include "Core/Engine/Timeline/SlipClipCommand.h"
#include "Core/Engine/Timeline/SourceRangeInvariant.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Store/RecordedCommand.h"

#include <cmath>
#include <random>

namespace oryn {
namespace {

using K = ClipContextAction::Kind;
using namespace Qt::StringLiterals;

// The media side of the fixture. `asset` serves as both id and name, and `mediaFrames` is the
// length that load() puts on the MediaAsset and that mediaOf() gives back to the checks, so both
// work from one number.
struct Source {
    const char* asset;
    qint64 mediaFrames;
};

// Lengths are counted at kRate, the same rate as the timeline. At speed 1.0 one timeline frame
// therefore uses one media frame, and no rate conversion enters the sums.
constexpr Source kSources[] = {{"A", 150}, {"B", 180}, {"C", 90}, {"D", 300}};

// `sourceIn` counts media frames and `duration` counts timeline frames, so a clip uses duration ×
// speed media frames from `sourceIn`. For "b" that is 80 × 2.0 = 160, running from 20 to 180, the
// very end of B. A new row has to fit its media by the same sum, or the checks fail before any
// edit is at fault.
struct Placed {
    const char* id;
    const char* asset;
    qint64 sourceIn;
    qint64 duration;
    double speed;
    bool reversed = false;
};

// Clips at several speeds and lengths, each inside its media to begin with; "a"
// uses its whole file.
constexpr Placed kPlaced[] = {
    {"a", "A", 0, 150, 1.0},       {"b", "B", 20, 80, 2.0}, {"c", "C", 10, 120, 0.5}, {"d", "D", 30, 100, 1.5},
    {"e", "A", 40, 50, 1.0, true}, {"f", "B", 0, 90, 1.0},  {"g", "D", 100, 60, 3.0},
};

// load() puts the kPlaced clips into the store, step() makes one random edit through commands,
// handlers or the typed-request router, and expectKept() measures the resulting timeline. The
// refusal, typed-trim and join tests share the same load() but make fixed edits, so changing a
// kPlaced row also changes the numbers they expect.
class SourceRangeInvariantTest : public test::AICommandSessionTest {
public:
    using AICommandSessionTest::router;
    using SessionHandlerTest::store;

    // Declared before `actions`, which takes a reference to it: members are constructed in
    // declaration order.
    ShellEditHandlers shell{*session};
    TimelineEditActions actions{*session, shell};

    static constexpr double kRate = 30.0;

    // Zero stands for a clip with no asset or an id outside kSources; expectKept() then skips the
    // upper bound and still applies its other checks.
    static qint64 mediaOf(const QString& asset)
    {
        for (const Source& s : kSources)
            if (asset == QLatin1String(s.asset))
                return s.mediaFrames;
        return 0;
    }

    // Rebuilds the same project on each call, so every seed and every refusal case starts from the
    // same timeline. Clips are laid end to end: "a" at 0, "b" at 150, "c" at 230, "d" at 350, "e"
    // at 450, "f" at 500 and "g" at 590, ending at 650.
    void load()
    {
        Timeline t;
        t.id = u"t1"_s;
        t.name = u"Main"_s;
        t.frameRate = kRate;
        qint64 start = 0;
        for (const Placed& p : kPlaced) {
            Clip c;
            c.id = QString::fromLatin1(p.id);
            c.name = c.id.toUpper();
            c.assetId = QString::fromLatin1(p.asset);
            c.timelineStartFrame = start;
            c.durationFrames = p.duration;
            c.sourceInFrame = p.sourceIn;
            // Speed and reversal are written only when they differ from the default, so ordinary
            // clips leave them unset; the failure message in expectKept() reads an unset speed as
            // 1.0.
            if (p.speed != 1.0)
                c.editDetails().speed = p.speed;
            if (p.reversed)
                c.editDetails().reversed = true;
            // Has to come after speed and reversal are set, because the out point is worked out
            // from the clip as it stands at this call.
            c.sourceOutFrame = SourceRangeInvariant::agreedSourceOut(c, kRate);
            start += p.duration;
            t.primaryStoryline.append(c);
        }
        t.durationFrames = start;
        Project project;
        project.id = u"p1"_s;
        project.name = u"P"_s;
        project.timelines = {t};
        for (const Source& s : kSources) {
            MediaAsset asset;
            asset.id = QString::fromLatin1(s.asset);
            asset.name = asset.id;
            asset.durationFrames = s.mediaFrames;
            asset.frameRate = kRate;
            project.mediaAssets.append(asset);
        }
        store().setProject(project);
        store().setSelectedTimelineID(u"t1"_s);
    }

    // Returns a copy, so a timeline taken before an edit can be compared with the one after it. It
    // dereferences the current timeline, so load() must have run first.
    Timeline current() { return *store().currentTimeline(); }
    // Identifies the newest undo entry, with a null id for an empty stack. Comparing it before and
    // after a step tells whether that step recorded anything.
    QUuid lastStep() { return store().undoStack().isEmpty() ? QUuid() : store().undoStack().last()->id(); }

    /// The rules read from the time map the picture and the sound use, frame by
    /// frame, against the media's own length.
    static void expectKept(const Timeline& t, const std::string& step)
    {
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips}) {
            for (const Clip& clip : *list) {
                SCOPED_TRACE(step + " clip " + clip.id.toStdString());
                ASSERT_GE(clip.durationFrames, 1);
                const qint64 media = mediaOf(clip.assetId.value_or(QString()));
                const ClipTimeMap map = ClipTimeMap::of(clip, t.frameRate);
                // Both extremes are tracked because a reversed clip reaches its lowest source
                // frame at its end rather than its start.
                double lowest = map.sourceFrameAt(0), highest = lowest;
                // The end boundary is included, since the span is measured edge to edge: "b" must
                // reach 180 at frame 80, not stop at 178 on frame 79. Half frames are sampled too,
                // except the one that would fall beyond the end.
                for (qint64 f = 0; f <= clip.durationFrames; ++f) {
                    for (const double at : {double(f), f + 0.5}) {
                        if (at > double(clip.durationFrames))
                            continue;
                        lowest = std::min(lowest, map.sourceFrameAt(at));
                        highest = std::max(highest, map.sourceFrameAt(at));
                    }
                }
                EXPECT_GE(lowest, double(clip.sourceInFrame) - 1e-3);
                EXPECT_GE(lowest, -1e-3);
                double heard = highest;
                // With a positive audio offset the sound runs on past the picture, so it needs
                // media of its own. An offset of 45 on "f" moves the last frame heard from 90 to
                // 135, still within B's 180. The extension is capped at the clip's own length and
                // counted only for plain time maps.
                if (const auto offset = clip.details().audioEditOffset; offset && *offset > 0 && map.isPlain())
                    heard += double(std::min(*offset, clip.durationFrames));
                if (media > 0) {
                    EXPECT_LE(heard, double(media) + 1e-3) << "plays past its " << media << "-frame media";
                }
                // The saved range is in whole frames, so a partial frame rounds up: a span of 30.5
                // needs 31. Taking off the tolerance first keeps rounding noise just above 160
                // from becoming 161, and the floor of 1 covers a clip that holds a single source
                // position.
                const qint64 played = std::max<qint64>(1, qint64(std::ceil(highest - lowest - 1e-3)));
                EXPECT_EQ(clip.sourceOutFrame - clip.sourceInFrame, played)
                    << "saved " << clip.sourceInFrame << "–" << clip.sourceOutFrame << " at speed "
                    << clip.details().speed.value_or(1.0);
            }
        }
    }

    // One random edit of a random kind; says what it tried.
    std::string step(std::mt19937& random)
    {
        // A local copy keeps `clips` and `clip` valid while the commands below replace the store's
        // timeline.
        const Timeline t = current();
        const ClipList& clips = t.primaryStoryline;
        const auto pick = [&](qint64 lo, qint64 hi) { return std::uniform_int_distribution<qint64>(lo, hi)(random); };
        const Clip& clip = clips.at(pick(0, clips.size() - 1));
        const QString id = clip.id;
        const qint64 end = clip.timelineStartFrame + clip.durationFrames;
        // Twelve equally likely values; J- and L-cuts take two of them, and 11 falls to undo or
        // redo.
        switch (pick(0, 11)) {
        case 0: {
            const bool atEnd = pick(0, 1) == 1;
            // Up to 60 frames either way can overshoot the opposite edge of a short clip such as
            // the 50-frame "e", so trims that cannot be carried out as asked are tried as well.
            const qint64 to = (atEnd ? end : clip.timelineStartFrame) + pick(-60, 60);
            store().execute(std::make_shared<TrimClipCommand>(
                t, id, atEnd ? TimelineTrimEdge::end : TimelineTrimEdge::start, to, pick(0, 1) == 1));
            return "trim " + id.toStdString() + " to " + std::to_string(to);
        }
        case 1: {
            const qint64 delta = pick(-40, 40);
            store().execute(std::make_shared<SlipClipCommand>(t, id, delta));
            return "slip " + id.toStdString() + " by " + std::to_string(delta);
        }
        case 2: {
            const qint64 to = clip.timelineStartFrame + pick(-30, 30);
            store().execute(std::make_shared<SlideClipCommand>(t, id, to));
            return "slide " + id.toStdString() + " to " + std::to_string(to);
        }
        case 3: {
            const qsizetype i = indexOfClip(clips, id);
            // A roll moves the cut between two neighbours, so the last clip has none to offer and
            // the step makes no edit.
            if (i + 1 >= clips.size())
                return "roll (no next clip)";
            const qint64 to = end + pick(-40, 40);
            store().execute(std::make_shared<RollTrimCommand>(t, id, clips.at(i + 1).id, to));
            return "roll " + id.toStdString() + " to " + std::to_string(to);
        }
        case 4:
            // Lands on the clip's end or up to two frames off it, so joins are tried both at a cut
            // and beside one.
            store().seek(end + pick(-2, 2));
            actions.handleJoinClipsAtPlayhead();
            return "join at " + std::to_string(store().playheadFrame());
        case 5: {
            // Stays strictly inside any clip of two or more frames; a one-frame clip gets its own
            // end instead.
            const qint64 at = clip.timelineStartFrame + pick(1, std::max<qint64>(1, clip.durationFrames - 1));
            store().execute(std::make_shared<BladeClipCommand>(t, QSet<QString>{id}, at));
            return "split " + id.toStdString() + " at " + std::to_string(at);
        }
        case 6: {
            constexpr double speeds[] = {0.25, 0.5, 1.0, 1.5, 2.0, 3.0};
            const double speed = speeds[pick(0, 5)];
            const bool reversed = pick(0, 3) == 0;
            store().execute(std::make_shared<SetClipSpeedCommand>(t, id, speed, reversed));
            return "speed " + id.toStdString() + " " + std::to_string(speed) + (reversed ? " reversed" : "");
        }
        case 7:
            actions.handleClipContextAction(id, ClipContextAction::plain(K::freezeFrame));
            return "freeze " + id.toStdString();
        case 8:
        case 9: {
            const bool j = pick(0, 1) == 0;
            const qint64 n = pick(1, 45);
            actions.handleClipContextAction(id, ClipContextAction::withFrames(j ? K::jCut : K::lCut, n));
            return (j ? "J-cut " : "L-cut ") + id.toStdString() + " " + std::to_string(n);
        }
        case 10: {
            const qsizetype i = indexOfClip(clips, id);
            // Half-second steps from 0.5 to 12. The longest asks for 360 frames, more than any of
            // the media holds at normal speed. Clips are numbered from 1 in typed requests, hence
            // `i + 1`.
            const double seconds = double(pick(1, 24)) / 2.0;
            const QString typed = u"trim clip %1 to %2 seconds"_s.arg(i + 1).arg(seconds);
            router.handleAICommand(typed);
            return typed.toStdString();
        }
        default:
            if (pick(0, 1) == 0)
                store().undo();
            else
                store().redo();
            return "undo or redo";
        }
    }
};

// Runs 12 sequences of 60 steps. The seed and step number go into each message, so a failure can
// be replayed by running that seed up to that step.
TEST_F(SourceRangeInvariantTest, RandomEditsOfEveryKindKeepEveryClipInsideItsMediaAndItsRangeTrue)
{
    constexpr unsigned kSeeds = 12;
    constexpr int kSteps = 60;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        load();
        std::mt19937 random(seed);
        for (int n = 0; n < kSteps; ++n) {
            // Both snapshots must be taken before step() runs, as they are the baseline for
            // deciding whether it recorded or changed anything.
            const Timeline before = current();
            const QUuid stepBefore = lastStep();
            const std::string tried =
                "seed " + std::to_string(seed) + " step " + std::to_string(n) + ": " + step(random);
            const Timeline after = current();
            expectKept(after, tried);
            // The store's own rule agrees with the reading above.
            const auto fault = SourceRangeInvariant::firstFault(
                after, SourceRangeInvariant::lengthsOf(store().mediaAssets(), after.frameRate));
            EXPECT_FALSE(fault) << tried << ": " << (fault ? fault->reason.toStdString() : std::string());
            // A step that recorded nothing changed nothing.
            if (lastStep() == stepBefore && tried.find("undo") == std::string::npos) {
                // Catches an edit that alters the timeline without leaving an undo step. Undo and
                // redo move through existing history, so they are left out.
                EXPECT_EQ(after, before) << tried;
            }
            // Stops at the first broken step, since every later one would start from a timeline
            // already known to be wrong. It also ends the run when an ASSERT inside expectKept()
            // has returned from that function alone.
            if (HasFailure())
                return;
        }
    }
}

// `run` receives the freshly loaded timeline for commands built from one. `clip` is an id whose
// upper-case form, the clip's name, must appear in quotes in the message, and `says` is a fragment
// of the reason.
struct Refusal {
    const char* name;
    const char* clip;
    std::function<void(SourceRangeInvariantTest&, const Timeline&)> run;
    const char* says;
};

TEST_F(SourceRangeInvariantTest, EditsThatWouldPlayPastTheMediaRefuseSayingWhy)
{
    // "a" uses all 150 frames of A; "b" plays B's 20–180 at 2x; "f" B's 0–90.
    const QList<Refusal> cases = {
        {"typed trim past the media", "f",
         [](auto& t, const Timeline&) { t.router.handleAICommand(u"trim clip 6 to 9 seconds"_s); },
         "past the end of its 180-frame media"},
        {"typed trim at 2x counts the speed", "b",
         [](auto& t, const Timeline&) { t.router.handleAICommand(u"trim clip 2 to 3.5 seconds"_s); },
         "past the end of its 180-frame media"},
        {"slip forward on a clip using its whole file", "a",
         [](auto& t, const Timeline&) {
             t.actions.handleClipContextAction(u"a"_s, ClipContextAction::withFrames(K::slipClip, 1));
         },
         "past the end of its 150-frame media"},
        {"slip forward half a second", "a",
         [](auto& t, const Timeline&) {
             // Half a second at 30 fps is 15 frames, which would move the range of "a" from 0–150
             // to 15–165.
             t.actions.handleClipContextAction(u"a"_s, ClipContextAction::withFrames(K::slipClip, 15));
         },
         "past the end of its 150-frame media"},
        {"trim end past the media at 2x", "b",
         [](auto& t, const Timeline& now) {
             // "b" starts at 150 and lasts 80 frames, so this asks for 81. At 2x that is 162
             // source frames from 20, ending at 182, just two past the media.
             t.store().execute(std::make_shared<TrimClipCommand>(now, u"b"_s, TimelineTrimEdge::end, 150 + 81, false));
         },
         "past the end of its 180-frame media"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        load();
        const Timeline before = current();
        const qsizetype steps = store().undoStack().size();
        // Clears the toast left by the previous case, which would otherwise be read below as this
        // one's answer.
        session->updateWindowState([](EditorWindowState& w) { w.aiToastResult.reset(); });
        c.run(*this, before);
        // A refusal must leave no trace: the same timeline, and no undo step that would do nothing
        // when undone.
        EXPECT_EQ(current(), before);
        EXPECT_EQ(store().undoStack().size(), steps);
        const auto& toast = session->windowState().aiToastResult;
        // Typed requests and direct edits may answer in different places, so the toast is read
        // first and the workspace status only when there is none.
        const QString said =
            toast ? toast->message : (session->workspaceStatus() ? session->workspaceStatus()->message : QString());
        EXPECT_TRUE(said.contains(QLatin1String(c.says))) << said.toStdString();
        EXPECT_TRUE(said.contains(u'"' + QString::fromLatin1(c.clip).toUpper() + u'"')) << said.toStdString();
        if (toast) {
            EXPECT_FALSE(toast->success);
        }
    }
}

TEST_F(SourceRangeInvariantTest, TypedTrimsAtAnotherSpeedSaveTheRangeTheyPlay)
{
    load();
    // "b" runs at 2x from source frame 20: two seconds (60 frames) play 120 source frames.
    router.handleAICommand(u"trim clip 2 to 2 seconds"_s);
    const Clip* b = findClip(current(), u"b"_s);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->durationFrames, 60);
    EXPECT_EQ(b->sourceInFrame, 20);
    // 20 + 60 × 2. A range saved without regard to speed would end at 80.
    EXPECT_EQ(b->sourceOutFrame, 140);
}

TEST_F(SourceRangeInvariantTest, JoiningTwoPiecesSavesTheRangeTheJoinedClipPlays)
{
    load();
    // Cut "f" (B 0–90) in two, then join the pieces back at the cut.
    const Clip* f = findClip(current(), u"f"_s);
    ASSERT_TRUE(f);
    const qint64 start = f->timelineStartFrame;
    // "f" starts at 500, so the cut falls at 530 and leaves pieces playing B's 0–30 and 30–90.
    store().execute(std::make_shared<BladeClipCommand>(current(), QSet<QString>{u"f"_s}, start + 30));
    // The join acts at the playhead, so it has to stand exactly on the cut first.
    store().seek(start + 30);
    actions.handleJoinClipsAtPlayhead();
    const Timeline t = current();
    const Clip* found = nullptr;
    // Looked up by start frame, so the test does not depend on which id the joined clip carries.
    for (const Clip& c : t.primaryStoryline)
        if (c.timelineStartFrame == start)
            found = &c;
    ASSERT_TRUE(found);
    const Clip& joined = *found;
    EXPECT_EQ(joined.durationFrames, 90);
    EXPECT_EQ(joined.sourceInFrame, 0);
    EXPECT_EQ(joined.sourceOutFrame, 90);
    EXPECT_EQ(session->workspaceStatus()->message, u"Through-edit removed — clips joined."_s);
}

} // namespace
} // namespace oryn
