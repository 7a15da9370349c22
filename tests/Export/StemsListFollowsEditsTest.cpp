// The stems panel lists the stems of the timeline as the store holds it now: every
// edit that adds, removes or re-roles the sound of a clip moves the list, and undo
// and redo move it back and forth, with ticks kept per role.
#include "Export/StemsExportPanelModel.h"

#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/BladeClipCommand.h"
#include "Core/Engine/Timeline/DeleteClipCommand.h"
#include "Core/Engine/Timeline/TrimClipCommand.h"
#include "Core/Engine/Timeline/UpdateClipAudioCommand.h"
#include "Core/Engine/Timeline/UpdateClipSemanticRoleCommand.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/ORYNStemsExporter.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <limits>

#include <time.h>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

// Runs edit commands on an editor store and checks that the panel model following it lists the
// right stems. The builders at the top make clips and a project of two timelines; the fixture puts
// that project in a store, selects T1 and has the model follow it before a test begins. Tests read
// the list as one line of text through summary, compare it with figures worked out by hand or with
// a listing made without the model, and turn the event loop to count changed notices. Tests that
// put another store in place call follow again, so that the model reads that one.
Clip sound(const QString& id, qint64 start, qint64 duration, const QString& role, qint64 layer = 0)
{
    Clip c = clip(id, start, duration, NLEClipType::audio);
    c.layerIndex = layer;
    c.editDetails().audio.role = role;
    return c;
}

// CPU time of the calling thread, not wall time: waiting and the work of other threads are left
// out, so a busy machine disturbs the cost comparison less.
qint64 threadCpuNanos()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

Clip found(const Timeline& t, const QString& id)
{
    for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            if (c.id == id)
                return c;
    // ADD_FAILURE marks the test as failed but does not stop it, so a default clip is returned for
    // the caller to go on with.
    ADD_FAILURE() << "no clip " << id.toStdString();
    return {};
}

/// A video clip whose file has sound, with no role of its own but what it shows.
Clip camera(const QString& id, qint64 start, qint64 duration)
{
    Clip c = clip(id, start, duration, NLEClipType::video);
    c.assetId = u"cam"_s;
    c.editDetails().audio.role = QString();
    return c;
}

// At 30 frames a second T1 comes to Dialogue 60 + 60 frames (a and v) = 4 s, Music 60 = 2 s and
// SFX 30 = 1 s. The expected lists for T1 rest on these lengths, so changing a clip here changes
// them too.
Project stemsProject()
{
    Clip effects = sound(u"e"_s, 0, 30, u"sfx"_s, 1);
    effects.parentClipId = u"a"_s;
    effects.connectionFrame = 0;
    Project p = project(
        {timeline(u"T1"_s,
                  {sound(u"a"_s, 0, 60, u"dialogue"_s), sound(u"m"_s, 60, 60, u"music"_s), camera(u"v"_s, 120, 60)},
                  {effects}),
         timeline(u"T2"_s, {sound(u"z"_s, 0, 30, u"room tone"_s)})});
    MediaAsset cam;
    cam.id = u"cam"_s;
    cam.filePath = u"/media/cam.mov"_s;
    cam.durationFrames = 100000;
    cam.hasAudio = true;
    p.mediaAssets = {cam};
    return p;
}

/// "Dialogue 2 4s, Music 1 2s": each listed stem's name, clips and whole seconds,
/// with "-" after an unticked one.
QString summary(const QList<AudioStem>& stems)
{
    QStringList rows;
    for (const AudioStem& s : stems)
        rows << u"%1 %2 %3s%4"_s.arg(s.displayName)
                    .arg(s.clipCount)
                    .arg(qRound(s.totalDuration))
                    .arg(s.selected ? QString() : u"-"_s);
    return rows.join(u", "_s);
}

// Members are destroyed in reverse order, so the model goes before the store it follows, unless a
// test resets the store first.
class StemsListFollowsEdits : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        store = makeStore(stemsProject());
        store->setSelectedTimelineID(u"T1"_s);
        model.follow(*store);
    }
    // A copy of the current timeline at the time of the call, so it has to be taken again after an
    // edit. Inside an entered compound clip it is the inner timeline.
    Timeline now() const { return *store->currentTimeline(); }
    /// What a fresh listing of the store's timeline gives, ticks aside.
    QString fresh() const
    {
        QList<AudioStem> stems = ORYNStemsExporter::buildStems(now(), {u"cam"_s}, {});
        return summary(stems);
    }
    /// The model's list with every tick shown as set (for comparing with `fresh`).
    QString listedTicksAside() const
    {
        QList<AudioStem> stems = model.stems();
        for (AudioStem& s : stems)
            s.selected = true;
        return summary(stems);
    }

    std::unique_ptr<EditorStore> store;
    StemsExportPanelModel model;
};

TEST_F(StemsListFollowsEdits, EveryEditOfTheSoundsClipsMovesTheListAndUndoRedoMoveItBack)
{
    const QString start = u"Dialogue 2 4s, Music 1 2s, SFX 1 1s"_s;
    struct Case {
        const char* name;
        std::function<EditorStore::CommandPtr(const Timeline&)> edit;
        QString after;
    };
    using Ptr = EditorStore::CommandPtr;
    // An edit may move the count, the time or both: cutting a at frame 30 gives Dialogue three
    // clips over the same 120 frames, so it still shows 4 s.
    const Case cases[] = {
        {"add a clip of a new role",
         [](const Timeline& t) -> Ptr {
             Clip c = sound(u"w"_s, 0, 90, u"crowd walla"_s, 2);
             c.parentClipId = u"a"_s;
             c.connectionFrame = 0;
             return std::make_shared<AddClipCommand>(t, c, false);
         },
         u"Dialogue 2 4s, Music 1 2s, SFX 1 1s, Crowd Walla 1 3s"_s},
        {"delete a role's only clip",
         [](const Timeline& t) -> Ptr {
             return std::make_shared<DeleteClipCommand>(t, QSet<QString>{u"m"_s}, TimelineEditMode::constrained);
         },
         u"Dialogue 2 4s, SFX 1 1s"_s},
        {"give a clip another role",
         [](const Timeline& t) -> Ptr {
             // The clip's settings are copied and the role alone is changed. As e was the only SFX
             // clip, SFX drops out of the list and Music becomes 60 + 30 frames = 3 s.
             AudioSettings audio = found(t, u"e"_s).details().audio;
             audio.role = u"music"_s;
             return std::make_shared<UpdateClipAudioCommand>(t, u"e"_s, audio);
         },
         u"Dialogue 2 4s, Music 2 3s"_s},
        {"give a clip without a sound role a semantic role",
         [](const Timeline& t) -> Ptr {
             // With no audio role, v counted as Dialogue. The semantic role moves it: Dialogue
             // keeps a's 60 frames = 2 s, and SFX becomes 30 + 60 frames = 3 s.
             return std::make_shared<UpdateClipSemanticRoleCommand>(t, u"v"_s, std::optional<QString>(u"sfx"_s));
         },
         u"Dialogue 1 2s, Music 1 2s, SFX 2 3s"_s},
        {"blade a clip in two",
         [](const Timeline& t) -> Ptr { return std::make_shared<BladeClipCommand>(t, QSet<QString>{u"a"_s}, 30); },
         u"Dialogue 3 4s, Music 1 2s, SFX 1 1s"_s},
        {"trim a clip",
         [](const Timeline& t) -> Ptr {
             return std::make_shared<TrimClipCommand>(t, u"m"_s, TimelineTrimEdge::end, 90, true);
         },
         u"Dialogue 2 4s, Music 1 1s, SFX 1 1s"_s},
    };
    ASSERT_EQ(summary(model.stems()), start);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store = makeStore(stemsProject());
        store->setSelectedTimelineID(u"T1"_s);
        model.follow(*store);
        // From the second case on, this also shows that following a new store ticks every stem
        // again: the case before left Dialogue unticked, which would show here as "-".
        ASSERT_EQ(summary(model.stems()), start);
        model.setSelected(0, false); // Dialogue unticked: the tick stays with the role
        // Delivers notices still queued from the setup, so that the spy made next counts what the
        // edit causes.
        QCoreApplication::processEvents();

        QSignalSpy told(&model, &StemsExportPanelModel::changed);
        const qsizetype steps = store->undoStack().size();
        store->execute(c.edit(now()));
        ASSERT_EQ(store->undoStack().size(), steps + 1) << "the edit was made";
        const QString after = fresh();
        EXPECT_EQ(after, c.after);
        EXPECT_NE(after, start) << "the edit moves the list";
        // Read before the event loop turns: the list has to be right as soon as execute returns,
        // without waiting for the notice.
        EXPECT_EQ(listedTicksAside(), after);
        EXPECT_FALSE(model.stems().first().selected) << "Dialogue stays unticked";
        QCoreApplication::processEvents();
        EXPECT_EQ(told.size(), 1) << "one notice for the edit";

        store->undo();
        EXPECT_EQ(listedTicksAside(), start) << "undo";
        store->redo();
        EXPECT_EQ(listedTicksAside(), after) << "redo";
        QCoreApplication::processEvents();
        // The count runs on from the edit: one notice then and one for undo and redo together make
        // 2.
        EXPECT_EQ(told.size(), 2) << "undo and redo in one turn: one notice";
    }
}

TEST_F(StemsListFollowsEdits, AnotherTimelineIsListedWithEveryStemTicked)
{
    model.setSelected(1, false);
    store->setSelectedTimelineID(u"T2"_s);
    EXPECT_EQ(summary(model.stems()), u"Room Tone 1 1s"_s);
    store->setSelectedTimelineID(u"T1"_s);
    EXPECT_EQ(summary(model.stems()), u"Dialogue 2 4s, Music 1 2s, SFX 1 1s"_s);

    // The store gone, nothing is listed.
    store.reset();
    // The model outlives its store here and has to notice that it is gone.
    EXPECT_TRUE(model.stems().isEmpty());
}

TEST_F(StemsListFollowsEdits, ACompoundClipIsListedAsItsClipsInsideAndOut)
{
    Project p = stemsProject();
    Timeline inner = timeline(u"K"_s, {sound(u"k1"_s, 0, 60, u"music"_s), sound(u"k2"_s, 60, 30, u"foley"_s)});
    p.compoundTimelines = QMap<QString, Timeline>{{u"K"_s, inner}};
    // The 90 frames cover all of K: k1 gives 60 frames = 2 s of Music and k2 gives 30 = 1 s of
    // Foley.
    Clip nest = clip(u"cc"_s, 0, 90, NLEClipType::compound);
    nest.editDetails().compoundTimelineId = u"K"_s;
    p.timelines[1].primaryStoryline = {nest};
    store = makeStore(p);
    store->setSelectedTimelineID(u"T2"_s);
    model.follow(*store);
    const QString outside = u"Music 1 2s, Foley 1 1s"_s;
    EXPECT_EQ(summary(model.stems()), outside);

    ASSERT_TRUE(store->enterCompoundClip(u"cc"_s));
    EXPECT_EQ(summary(model.stems()), outside);
    // k2 can be found because entering the compound clip made K the current timeline; T2 itself
    // holds nothing but cc.
    AudioSettings audio = found(now(), u"k2"_s).details().audio;
    audio.role = u"dialogue"_s;
    store->execute(std::make_shared<UpdateClipAudioCommand>(now(), u"k2"_s, audio));
    const QString edited = u"Dialogue 1 1s, Music 1 2s"_s;
    EXPECT_EQ(summary(model.stems()), edited) << "the edit inside";
    ASSERT_TRUE(store->exitCompoundClip());
    EXPECT_EQ(summary(model.stems()), edited) << "the nesting timeline plays the edited clips";
    // The edit was made in K, but T2 is current now, so undo has to change a timeline other than
    // the one listed and the list must still follow.
    store->undo();
    EXPECT_EQ(summary(model.stems()), outside) << "undo outside the compound clip";
    store->redo();
    EXPECT_EQ(summary(model.stems()), edited) << "redo";
}

TEST_F(StemsListFollowsEdits, ABurstOfEditsOnALongTimelineIsListedOnce)
{
    // 20,000 clips over four roles; each edit only marks the list, which is made
    // once when the turn ends.
    constexpr int kClips = 20000;
    const QStringList roles{u"dialogue"_s, u"music"_s, u"sfx"_s, u"ambience"_s};
    QList<Clip> clips;
    for (int i = 0; i < kClips; ++i)
        clips.append(sound(u"c%1"_s.arg(i), qint64(i) * 10, 10, roles[i % 4]));
    store = makeStore(project({timeline(u"Long"_s, clips)}));
    model.follow(*store);
    QCoreApplication::processEvents();
    QSignalSpy told(&model, &StemsExportPanelModel::changed);
    store->beginTransaction();
    // c0, c4, c8 and c12 are all Dialogue clips, re-roled in one transaction. The deletions
    // further down take c1, c2 and c3, one from each other role, outside the transaction.
    for (int i = 0; i < 4; ++i) {
        AudioSettings audio = found(now(), u"c%1"_s.arg(i * 4)).details().audio;
        audio.role = u"crowd"_s;
        store->execute(std::make_shared<UpdateClipAudioCommand>(now(), u"c%1"_s.arg(i * 4), audio));
    }
    store->commitTransaction(u"Re-role"_s, false);
    for (int i = 1; i <= 3; ++i)
        store->execute(
            std::make_shared<DeleteClipCommand>(now(), QSet<QString>{u"c%1"_s.arg(i)}, TimelineEditMode::constrained));
    EXPECT_TRUE(told.isEmpty()) << "nothing is told before the turn ends";
    QCoreApplication::processEvents();
    EXPECT_EQ(told.size(), 1);
    // Each role began with 5,000 clips of 10 frames. Dialogue lost four: 4996 * 10 / 30 = 1665.3
    // s. The others lost one each, giving 1666.3 s, and the four crowd clips make 1.3 s, all shown
    // rounded.
    EXPECT_EQ(summary(model.stems()),
              u"Dialogue 4996 1665s, Music 4999 1666s, SFX 4999 1666s, Ambience 4999 1666s, "
              u"Crowd 4 1s"_s);
    EXPECT_EQ(listedTicksAside(), fresh());

    // What following costs an edit on the window's thread: the same edits on a
    // store nobody follows cost about as much, where listing on each notice
    // would more than double it (a listing costs more than the edit itself).
    std::unique_ptr<EditorStore> alone = makeStore(project({timeline(u"Long"_s, clips)}));
    // Takes the least of three rounds of ten edits, so one round slowed by something else does not
    // decide the result. The edits above left c5 alone, so both stores hold it in the same state.
    const auto editCost = [&](EditorStore& s) {
        qint64 least = std::numeric_limits<qint64>::max();
        for (int round = 0; round < 3; ++round) {
            const qint64 start = threadCpuNanos();
            for (int i = 0; i < 10; ++i) {
                const Timeline t = *s.currentTimeline();
                AudioSettings audio = found(t, u"c5"_s).details().audio;
                // The volumes climb from 0.50 to 0.79 without repeating, so no edit sets the value
                // the one before it set.
                audio.volume = 0.5 + 0.01 * (round * 10 + i);
                s.execute(std::make_shared<UpdateClipAudioCommand>(t, u"c5"_s, audio));
            }
            least = std::min(least, threadCpuNanos() - start);
            QCoreApplication::processEvents(); // the followed list is made here, outside the measure
        }
        return least;
    };
    const qint64 followed = editCost(*store);
    const qint64 unfollowed = editCost(*alone);
    EXPECT_LT(double(followed), 1.5 * double(unfollowed)) << followed << " ns followed, " << unfollowed << " ns alone";
    EXPECT_EQ(listedTicksAside(), fresh());
}

} // namespace
} // namespace oryn::test
