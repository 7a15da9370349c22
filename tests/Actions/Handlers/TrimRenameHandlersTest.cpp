/*
 * The waveform trimmer and the batch rename of assets are tested here on a small project built by
 * openAt(). Trim times arrive in seconds and are turned into source frames at the given rate, for
 * the clip named in the context. A trim is an undoable step, whereas a rename changes the document
 * without one.
 */
#include "Actions/Handlers/TrimRenameHandlers.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Media/MediaAsset.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

using Statuses = QList<std::pair<QString, WorkspaceActionTone>>;

// The timeline, its rate and the two assets are set up anew by openAt(), and nameOf() reads a
// rename back from the store's project.
class TrimRenameHandlersTest : public PanelHandlerTest {
protected:
    // Clip a starts at frame 40 but reads source frames 50 to 150, so a mix-up of timeline and
    // source positions would show. Both assets begin with the name "Old".
    void openAt(double rate)
    {
        Clip a = clip(u"a"_s, 40, 100);
        a.sourceInFrame = 50;
        a.sourceOutFrame = 150;
        Timeline t = timeline(u"T"_s, {a}, {connected(u"k"_s, 50, 20, u"a"_s)});
        t.frameRate = rate;
        MediaAsset one;
        one.id = u"A1"_s;
        one.name = u"Old"_s;
        MediaAsset two = one;
        two.id = u"A2"_s;
        open(t, {one, two});
    }
    // An id that is not in the project gives an empty string.
    QString nameOf(const QString& id) const
    {
        for (const MediaAsset& a : store->project()->mediaAssets)
            if (a.id == id)
                return a.name;
        return {};
    }
};

TEST_F(TrimRenameHandlersTest, TrimSetsTheInspectorClipsSourceRange)
{
    struct Case {
        double rate, in, out;
        qint64 sourceIn, sourceOut;
    };
    // At 25 frames per second 1.02 s is 25.5 frames and 3.5 s is 87.5, which round to 26 and 88.
    // An out point before the in point is raised to one frame after it, so 60 and 30 become 60 and
    // 61. A negative in point becomes 0.
    for (const Case& c : {Case{25, 1.02, 3.5, 26, 88}, Case{30, 2.0, 1.0, 60, 61}, Case{30, -0.5, 1.0, 0, 30}}) {
        openAt(c.rate);
        store->setSelectedClipIDs({u"k"_s}); // the store's selection is not the trimmer's clip
        TrimRenameHandlers::waveformTrim(context(u"a"_s), c.in, c.out, c.rate);
        const Timeline t = now();
        const Clip& a = t.primaryStoryline.first();
        EXPECT_EQ(std::tuple(a.sourceInFrame, a.sourceOutFrame, a.durationFrames),
                  std::tuple(c.sourceIn, c.sourceOut, c.sourceOut - c.sourceIn));
        // Trimming moves the source range and the length, while the clip keeps its place on the
        // timeline.
        EXPECT_EQ(a.timelineStartFrame, 40);
        EXPECT_EQ(t.connectedClips.first().sourceInFrame, 0) << "only the inspector clip";
        EXPECT_EQ(lastStep(), u"Waveform Trim"_s);
        EXPECT_EQ(statuses, (Statuses{{u"Waveform trim applied."_s, WorkspaceActionTone::success}}));
        EXPECT_EQ(closed, QStringList{u"showWaveformTrimmerPanel"_s});
    }
}

// Source frames 50 and 150 at 25 frames per second are 2.0 and 6.0 seconds. With no clip in the
// context both times are 0, and without a timeline the rate falls back to 30.
TEST_F(TrimRenameHandlersTest, TheTrimmerOpensOnTheClipItTrims)
{
    openAt(25);
    store->setSelectedClipIDs({u"k"_s});
    EXPECT_EQ(TrimRenameHandlers::waveformTrimInputs(context(u"a"_s)),
              (TrimRenameHandlers::WaveformTrimInputs{25, 2.0, 6.0}));
    EXPECT_EQ(TrimRenameHandlers::waveformTrimInputs(context()), (TrimRenameHandlers::WaveformTrimInputs{25, 0, 0}));
    store = makeStore(std::nullopt);
    EXPECT_EQ(TrimRenameHandlers::waveformTrimInputs(context(u"a"_s)),
              (TrimRenameHandlers::WaveformTrimInputs{30, 0, 0}));
}

// A context without a clip returns silently, while a clip id that no longer exists and a time that
// is not a number each give a blocked message. None of them closes the panel or records a step.
TEST_F(TrimRenameHandlersTest, TrimStopsOrRefuses)
{
    openAt(30);
    TrimRenameHandlers::waveformTrim(context(), 1, 2, 30);
    EXPECT_TRUE(statuses.isEmpty() && closed.isEmpty());
    TrimRenameHandlers::waveformTrim(context(u"gone"_s), 1, 2, 30);
    TrimRenameHandlers::waveformTrim(context(u"a"_s), std::numeric_limits<double>::quiet_NaN(), 2, 30);
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(statuses,
              (Statuses{{PanelApply::clipGone(), WorkspaceActionTone::blocked},
                        {u"The trim points are not usable times."_s, WorkspaceActionTone::blocked}}));
    EXPECT_TRUE(closed.isEmpty());
}

// For a repeated id the first pair wins, and an unknown id is passed over. The message counts the
// pairs handed in, so it says 4 although only A1 changes, and the whole batch raises the mutation
// count by one.
TEST_F(TrimRenameHandlersTest, RenameIsADocumentChangeOutsideTheHistory)
{
    openAt(30);
    const qint64 mutations = store->mutationCount();
    TrimRenameHandlers::batchRename(
        context(), {{u"A1"_s, u"Interview"_s}, {u"A1"_s, u"Ignored"_s}, {u"A2"_s, QString()}, {u"NONE"_s, u"x"_s}});
    EXPECT_EQ(nameOf(u"A1"_s), u"Interview"_s);
    EXPECT_EQ(nameOf(u"A2"_s), u"Old"_s) << "an empty name keeps the asset's";
    EXPECT_EQ(store->mutationCount(), mutations + 1) << "autosave sees it";
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(statuses, (Statuses{{u"Renamed 4 assets."_s, WorkspaceActionTone::success}}));
    EXPECT_EQ(closed, QStringList{u"showBatchRenamePanel"_s});

    TrimRenameHandlers::batchRename(context(), {{u"A2"_s, u"B"_s}});
    EXPECT_EQ(statuses.last().first, u"Renamed 1 asset."_s);
    store = makeStore(std::nullopt);
    TrimRenameHandlers::batchRename(context(), {{u"A2"_s, u"B"_s}, {u"A1"_s, u"C"_s}});
    EXPECT_EQ(statuses.last().first, u"Renamed 2 assets."_s);
}

} // namespace
} // namespace oryn::test
