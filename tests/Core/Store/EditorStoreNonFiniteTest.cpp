// The store refuses edits that would bring a value that is not a finite number
// into the document: the timeline stays, no step is recorded, and the reason
// is told for the status line.

#include "Core/Engine/Timeline/SetAudioEQCommand.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Core/Engine/Timeline/UpdateClipTransformCommand.h"
#include "Core/Store/AssistiveEditRuns.h"
#include "Core/Store/TimelineViewState.h"
#include "StoreFixtures.h"

#include <QSignalSpy>

#include <functional>
#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

// NaN and the infinities slip past different checks. Every ordered comparison with NaN is false,
// so a range test written as "reject if v < low or v > high" lets it through, while an infinity is
// stopped only by a bound on its own side.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct StoreCase {
    const char* what;
    // Receives a fresh store and one bad number, and makes a single edit that carries the number.
    // An entry must not make a second edit, because the loop below expects exactly one refusal per
    // call.
    std::function<void(EditorStore&, double)> call;
};

class StoreNonFinite : public StoreTest { };

TEST_F(StoreNonFinite, EditsWithNaNOrInfinityLeaveTheDocumentAndHistoryAlone)
{
    const QString a = QStringLiteral("A");
    // The table covers three ways in: commands passed to execute(), the assistive runs, which must
    // also return 0, and a whole timeline handed to replaceTimeline().
    const QList<StoreCase> cases = {
        {"transform",
         [a](EditorStore& s, double v) {
             // Starting from the identity leaves rotation as the one field that isn't finite, so
             // the refusal can only come from it.
             Transform t = Transform::identity();
             t.rotation = v;
             s.execute(std::make_shared<const UpdateClipTransformCommand>(*s.currentTimeline(), a, t));
         }},
        {"grade",
         [a](EditorStore& s, double v) {
             s.execute(std::make_shared<const SetColorGradeCommand>(*s.currentTimeline(), a, 0, v, 0, 0, 0, 1, 0));
         }},
        {"eq",
         [a](EditorStore& s, double v) {
             s.execute(std::make_shared<const SetAudioEQCommand>(*s.currentTimeline(), a, v, 0, 0, 0, 0));
         }},
        {"speed",
         [a](EditorStore& s, double v) {
             s.execute(std::make_shared<const SetClipSpeedCommand>(*s.currentTimeline(), a, v, false));
         }},
        {"duck music",
         [](EditorStore& s, double v) { EXPECT_EQ(AssistiveEditRuns::duckMusicUnderDialogue(s, v, 6), 0); }},
        {"normalize",
         [](EditorStore& s, double v) { EXPECT_EQ(AssistiveEditRuns::normalizeAudioLevels(s, v, true), 0); }},
        {"restore snapshot",
         [](EditorStore& s, double v) {
             // The bad frame rate goes into a copy. The store's own timeline stays finite until
             // replaceTimeline() decides.
             Timeline t = *s.currentTimeline();
             t.frameRate = v;
             s.replaceTimeline(t);
         }},
    };
    Clip music = clip(a, 0, 100, NLEClipType::audio);
    music.editDetails().semanticRole = QStringLiteral("music");
    Clip voice = clip(QStringLiteral("B"), 0, 100, NLEClipType::audio);
    voice.editDetails().semanticRole = QStringLiteral("dialogue");
    // Clips A and B both cover frames 0 to 100, so speech lies over the music for its whole
    // length.
    const Project document =
        project({timeline(QStringLiteral("T1"), {music}, {connected(QStringLiteral("B"), 0, 100, a)})});
    for (const StoreCase& c : cases) {
        for (const double bad : {kNaN, kInf, -kInf}) {
            SCOPED_TRACE(std::string(c.what) + " " + std::to_string(bad));
            Project withVoice = document;
            withVoice.timelines[0].connectedClips[0].editDetails().semanticRole = QStringLiteral("dialogue");
            // Each of the 21 runs (7 edits, 3 values) gets its own store, so the zero counts and
            // the single refusal below belong to one call.
            auto owned = makeStore(withVoice);
            EditorStore& store = *owned;
            QSignalSpy refused(&store, &EditorStore::editRefused);
            c.call(store, bad);
            EXPECT_EQ(store.project(), withVoice);
            EXPECT_FALSE(store.canUndo());
            EXPECT_EQ(store.mutationCount(), 0);
            EXPECT_FALSE(store.isModified());
            // Stops here on failure, because the next line reads the first entry and an empty list
            // has none.
            ASSERT_EQ(refused.size(), 1);
            EXPECT_TRUE(refused.first().at(1).toString().contains(QStringLiteral("finite")));
        }
    }
}

} // namespace

namespace {

class StoreFrameLimits : public StoreTest { };

// Store edits at the ends of the 64-bit frame range saturate instead of wrapping.
TEST_F(StoreFrameLimits, NudgesAndSplitsAtTheLimitsNeverWrap)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    // The clip ends at kMax - 5, so its start and end both fit before the first nudge.
    auto store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), kMax - 10, 5)})}));
    store->viewState().setEditMode(TimelineEditMode::position);
    store->setSelectedClipIDs({QStringLiteral("A")});
    // kMax - 10 plus kMax doesn't fit in 64 bits, so the start has to stop at kMax.
    store->nudgeSelectedClips(kMax);
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[0].timelineStartFrame, kMax);
    // The exact sum of kMax and kMin is -1, which shows that the result is also held at frame 0
    // and not merely kept from wrapping.
    store->nudgeSelectedClips(kMin);
    EXPECT_EQ(store->currentTimeline()->primaryStoryline[0].timelineStartFrame, 0);
    // The distance is one larger than kMax, so negating kMin as a qint64 would overflow. The
    // step's name must still show the full magnitude.
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Nudge left 9223372036854775808f"));

    const Timeline before = *store->currentTimeline();
    store->splitClip(QStringLiteral("A"), kMin); // far before the clip: nothing to cut
    EXPECT_EQ(store->currentTimeline()->primaryStoryline, before.primaryStoryline);
}

} // namespace
