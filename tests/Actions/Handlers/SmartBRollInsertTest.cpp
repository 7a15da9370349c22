/*
 * Follows B-roll suggestions from transcript words to clips on the timeline. Words and media
 * assets are put into a store, SmartBRollStore analyses them asynchronously and yields
 * suggestions, and the handlers insert these as connected clips marked with the "broll" role.
 * Confirming and marking a suggestion as inserted keeps it out of a later bulk insert. The whole
 * path runs at two frame rates to show that a word's frame is used as it is.
 */
#include "AI/Search/MediaSearchHost.h"
#include "AI/Search/SmartBRollStore.h"
#include "Actions/HandlerTableFixture.h"
#include "Actions/Handlers/AmbientBRollHandlers.h"
#include "Core/Models/AI/PerceptionGraph.h"
#include "Core/Store/AnalysisResults.h"

#include <QSignalSpy>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class SmartBRollInsert : public HandlerTableTest {
protected:
    // Selects by semantic role, so only connected clips tagged as B-roll are counted.
    QList<Clip> brollClips() const
    {
        QList<Clip> found;
        for (const Clip& c : now().connectedClips)
            if (c.details().semanticRole == u"broll"_s)
                found.append(c);
        return found;
    }
};

TEST_F(SmartBRollInsert, ConfirmedSuggestionsLandOnTheWordsFrameOnceAtAnyRate)
{
    for (const double rate : {25.0, 60.0}) {
        Timeline t = timeline(u"T"_s, {clip(u"a"_s, 0, 3000)});
        t.frameRate = rate;
        Project p = project({t});
        MediaAsset ocean;
        ocean.id = u"ocean"_s;
        ocean.name = u"Ocean_Waves"_s;
        ocean.durationFrames = 100;
        MediaAsset forest;
        forest.id = u"forest"_s;
        forest.name = u"Forest walk"_s;
        forest.durationFrames = 80;
        p.mediaAssets = {ocean, forest};
        open(t);
        // Replaces the store so that the project with the two media assets is in use; the analysis
        // results must be set on this store afterwards.
        store = makeStore(p);
        PerceptionGraph graph;
        // "ocean" is spoken twice but is suggested once, for its first occurrence at 137; the word
        // at 900 adds nothing, which is why two suggestions are expected for three words.
        for (const auto& [text, frame] : {std::pair{"ocean", 137}, {"forest", 400}, {"ocean", 900}}) {
            TranscriptWord w;
            w.word = QString::fromUtf8(text);
            w.startFrame = frame;
            w.endFrame = frame + 10;
            w.confidence = 0.9f;
            graph.transcriptWords.append(w);
        }
        store->analysis().setPerceptionGraph(graph);

        SmartBRollStore broll;
        // Connected before the analysis starts, so that no change signal is missed.
        QSignalSpy spy(&broll, &SmartBRollStore::changed);
        broll.analyze(MediaSearchHost::of(*store), rate);
        // The loop tests the state and not the number of signals, since a change need not mean the
        // analysis is over. wait() runs the event loop and fails the test after ten minutes
        // without a signal.
        while (broll.isAnalyzing())
            ASSERT_TRUE(spy.wait(600'000));
        ASSERT_EQ(broll.suggestions().size(), 2) << rate;

        // Two row confirms insert at once; "Insert All Confirmed" then adds nothing.
        for (const BRollSuggestion& s : broll.suggestions()) {
            broll.confirm(s.id);
            broll.markInserted(s.id);
            AmbientBRollHandlers::insertBRoll(context(), s);
        }
        // Both suggestions are already marked as inserted, so the list passed here holds neither
        // of them.
        AmbientBRollHandlers::insertAllBRoll(context(), broll.confirmedNotInserted());
        const QList<Clip> clips = brollClips();
        ASSERT_EQ(clips.size(), 2) << rate;
        QList<qint64> starts{clips.at(0).timelineStartFrame, clips.at(1).timelineStartFrame};
        // Sorted because the order of the connected clips is not part of what is tested.
        std::sort(starts.begin(), starts.end());
        EXPECT_EQ(starts, (QList<qint64>{137, 400})) << rate;
        EXPECT_EQ(lastStep(), u"Insert All B-Roll"_s);
        EXPECT_EQ(closed.last(), u"showSmartBRollPanel"_s);
    }
}

} // namespace
} // namespace oryn::test
