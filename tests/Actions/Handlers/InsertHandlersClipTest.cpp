/*
 * Runs the freeze-frame, generator and voiceover insert handlers on a small known timeline, then
 * reads back the stored clips, undo step, selection and status text. The fixture's openAt lays out
 * the storyline, a handler gets a context that may name the source clip, and the outcome is read
 * from a snapshot of the store. Table-driven tests reopen the timeline for each row, so no row
 * builds on the edits of the one before. Playhead, marks and selection live in the store, so they
 * have to be set after the open and before the handler runs.
 */
#include "Actions/Handlers/ClipInsertHandlers.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Animation/FreezeFrameConfig.h"
#include "Core/Models/Animation/GeneratorClipTemplate.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Media/MediaAsset.h"
#include "support/StoredEffectType.h"

#include <limits>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

using Statuses = QList<std::pair<QString, WorkspaceActionTone>>;
using Position = FreezeFrameConfig::InsertPosition;
using Source = FreezeFrameConfig::FrameSource;

class InsertHandlersClip : public PanelHandlerTest {
protected:
    // Lays three clips end to end: a over 0 to 100, src over 100 to 150, z over 150 to 250. src
    // plays source frames 10 up to but not including 60, so its last frame is 59. Because the
    // source range does not begin at 0, a held frame worked out without the in point gives a
    // different number: timeline frame 120 is source frame 10 + 20 = 30, not 20.
    void openAt(double rate)
    {
        Clip a = clip(u"a"_s, 0, 100);
        Clip s = clip(u"src"_s, 100, 50);
        s.assetId = u"ASSET"_s;
        s.sourceInFrame = 10;
        s.sourceOutFrame = 60;
        // Rotation and volume get distinct values so the freeze checks can tell that the source
        // clip's transform and audio settings are carried over to the freeze.
        s.editDetails().transform.rotation = 12;
        s.editDetails().audio.volume = 0.5;
        Clip z = clip(u"z"_s, 150, 100);
        Timeline t = timeline(u"T"_s, {a, s, z});
        t.frameRate = rate;
        open(t);
    }
    // With only a length given, the freeze holds the clip's last frame and goes right after it, so
    // a row names a source or position only where it differs from that.
    static FreezeFrameConfig config(double seconds, Source source = Source::clipEnd,
                                    Position position = Position::after)
    {
        FreezeFrameConfig c;
        c.durationSeconds = seconds;
        c.source = source;
        c.insertPosition = position;
        return c;
    }
    // Finds the freeze by the start of its name, as its id is not known beforehand. The pointer
    // aims into m_kept and lasts only until the next call replaces that snapshot. It is null when
    // no clip matches, so callers assert it before use.
    const Clip* freeze() const
    {
        m_kept = now();
        for (const Clip& c : m_kept.primaryStoryline)
            if (c.name.startsWith(u"Freeze"_s))
                return &c;
        return nullptr;
    }
    // Holds the snapshot that the pointer from freeze() refers to; a local copy there would be
    // gone on return. It is mutable because freeze() is const and still has to fill it.
    mutable Timeline m_kept;
};

// Which frame is held and where the freeze lands are separate choices, so the rows vary both and
// check the two results apart: held for the first, start and order for the second.
TEST_F(InsertHandlersClip, FreezeHoldsTheChosenFrameWhereTheToolSaid)
{
    struct Case {
        const char* what;
        FreezeFrameConfig config;
        qint64 playhead;
        QList<QString> order; // "F" is the freeze, "a2" the right part of a cut clip
        // start and length count timeline frames, while held is a frame number in the source
        // media.
        qint64 start, length, held;
    };
    // At 24 fps, 2.5 s makes 60 frames, and 0.01 s makes 0.24 of a frame, which is raised to 1.
    // The playhead at 120 is 20 frames into src, so frame 10 + 20 = 30 is held; at 400 it is past
    // the clip's end and the held frame stops at 59.
    const Case cases[] = {
        {"after, last frame; before the next clip, which starts where the source ends",
         config(2.5),
         0,
         {u"a"_s, u"src"_s, u"F"_s, u"z"_s},
         150,
         60,
         59},
        {"a hundredth of a second is a frame", config(0.01), 0, {u"a"_s, u"src"_s, u"F"_s, u"z"_s}, 150, 1, 59},
        {"before, first frame",
         config(1, Source::clipStart, Position::before),
         0,
         {u"a"_s, u"F"_s, u"src"_s, u"z"_s},
         100,
         24,
         10},
        {"at the playhead, the frame under it",
         config(1, Source::atPlayhead, Position::atPlayhead),
         120,
         {u"a"_s, u"src"_s, u"F"_s, u"src2"_s, u"z"_s},
         120,
         24,
         30},
        {"the detected best frame, seconds from the in point at the timeline's rate",
         [] {
             // The detected time is set on the built config because config() has no argument for
             // it. 0.5 s at 24 fps is 12 frames, and counted from the in point 10 that gives 22.
             // The next row leaves the time unset and falls back to the last frame, 59.
             FreezeFrameConfig c = config(1, Source::aiBestFrame);
             c.detectedBestFrameSeconds = 0.5;
             return c;
         }(),
         0,
         {u"a"_s, u"src"_s, u"F"_s, u"z"_s},
         150,
         24,
         22},
        {"no detection holds the last frame",
         config(1, Source::aiBestFrame),
         0,
         {u"a"_s, u"src"_s, u"F"_s, u"z"_s},
         150,
         24,
         59},
        {"the playhead outside the clip holds its nearest frame",
         config(1, Source::atPlayhead),
         400,
         {u"a"_s, u"src"_s, u"F"_s, u"z"_s},
         150,
         24,
         59},
    };
    for (const Case& c : cases) {
        openAt(24);
        store->seek(c.playhead);
        // The selection is made by hand, apart from the id in the context, so the check further
        // down can show that inserting does not move it to the freeze.
        store->setSelectedClipIDs({u"src"_s});
        ClipInsertHandlers::insertFreezeFrame(context(u"src"_s), c.config);
        const Clip* f = freeze();
        ASSERT_TRUE(f) << c.what;
        expectPanelClip(*f, [&](Clip& e) {
            e.name = u"Freeze — src"_s;
            e.assetId = u"ASSET"_s;
            e.timelineStartFrame = c.start;
            e.durationFrames = c.length;
            e.sourceInFrame = c.held;
            e.sourceOutFrame = c.held + 1; // a hold plays the one frame
            // Speed 0 goes with the one-frame source range: the clip's length on the timeline is
            // then independent of how much source it covers, so one frame can last all 60.
            e.editDetails().speed = 0.0;
            e.editDetails().transform.rotation = 12;
            e.editDetails().audio.volume = 0.5;
        });
        QList<QString> order;
        // The clips from openAt have short ids, so an id of 36 characters, the length of a UUID
        // without braces, marks the right part made by cutting src. The freeze is compared first
        // because its own id may be just as long.
        for (const Clip& clipInList : now().primaryStoryline)
            order << (clipInList.id == f->id ? u"F"_s : clipInList.id.size() == 36 ? u"src2"_s : clipInList.id);
        EXPECT_EQ(order, c.order) << c.what;
        EXPECT_EQ(lastStep(), u"Insert Freeze Frame"_s) << c.what;
        EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{u"src"_s}) << "the inspector keeps the source";
        // The message gives the requested seconds to one decimal, not the stored frames, so the
        // 0.01 s row reads 0.0s although its freeze lasts one frame.
        EXPECT_EQ(statuses.last().first,
                  u"Freeze frame inserted ("_s + QString::asprintf("%.1f", c.config.durationSeconds) + u"s)."_s);
        EXPECT_TRUE(closed.isEmpty()) << "the forwarding callback closes the panel";
        // A single undo has to bring back the three clips, even in the playhead row, where the
        // insert both cut src and added the freeze and left five.
        store->undo();
        EXPECT_EQ(now().primaryStoryline.size(), 3) << c.what;
    }
}

// The marked range sets the place and the length here, while the selected clip still supplies the
// picture: the range lies inside z, yet the freeze holds frame 59 of src.
TEST_F(InsertHandlersClip, FreezeOverTheMarkedRangeReplacesIt)
{
    openAt(24);
    // Marks are taken at the playhead, so each seek has to come before the mark it is meant for.
    store->seek(160);
    store->setInPoint();
    store->seek(190);
    store->setOutPoint();
    ClipInsertHandlers::insertFreezeFrame(context(u"src"_s), config(1, Source::clipEnd, Position::replaceRange));
    const Clip* f = freeze();
    ASSERT_TRUE(f);
    // The range runs from 160 to 190, so the freeze lasts 30 frames rather than the 24 that the
    // configured second would give.
    EXPECT_EQ(std::tuple(f->timelineStartFrame, f->durationFrames, f->sourceInFrame), std::tuple(160, 30, 59));
    // Each pair is a start and a length. z is cut into 150 to 160 and 190 to 250 around the
    // freeze; since the freeze fills exactly what it replaces, the programme still ends at 250.
    EXPECT_EQ(spansOf(now().primaryStoryline),
              (QList<std::pair<qint64, qint64>>{{0, 100}, {100, 50}, {150, 10}, {160, 30}, {190, 60}}));
}

// Dissolves sit at the cuts the freeze meets, no longer than half of either clip;
// the zoom is a slow push from full size to the chosen scale.
TEST_F(InsertHandlersClip, FreezeDissolvesAndZoomGoOnTheInsertedFreeze)
{
    struct Case {
        const char* what;
        double in, out;
        bool zoom;
        double amount;
        // A dissolve is stored on the clip before the cut: inFrames is read from the left part of
        // src, outFrames from the freeze itself.
        qint64 inFrames, outFrames; // 0: no dissolve
        std::optional<double> endScale;
    };
    // Two seconds would be 48 frames at 24 fps. The cut at 120 leaves 20 frames of src on the
    // left, so the first dissolve stops at 10; the freeze has 24 and the right part 30, so the
    // second stops at 12. The scale is stored in percent, 1.2 as 120, and a NaN amount ends as
    // 105, the same as an amount of 1.05.
    const Case cases[] = {
        {"none asked", 0, 0, false, 1.05, 0, 0, std::nullopt},
        {"a quarter second each way at 24 fps", 0.25, 0.25, false, 1.05, 6, 6, std::nullopt},
        {"longer than half the 20-frame left part, the freeze", 2, 2, false, 1.05, 10, 12, std::nullopt},
        {"the zoom to 1.2", 0, 0, true, 1.2, 0, 0, 120.0},
        {"a zoom amount that is no number", 0, 0, true, std::numeric_limits<double>::quiet_NaN(), 0, 0, 105.0},
    };
    for (const Case& c : cases) {
        openAt(24);
        store->seek(120);
        FreezeFrameConfig cfg = config(1, Source::atPlayhead, Position::atPlayhead);
        cfg.dissolveInSeconds = c.in;
        cfg.dissolveOutSeconds = c.out;
        cfg.addZoomEffect = c.zoom;
        cfg.zoomAmount = c.amount;
        ClipInsertHandlers::insertFreezeFrame(context(u"src"_s), cfg);
        EXPECT_EQ(lastStep(), u"Insert Freeze Frame"_s) << c.what;
        const Timeline t = now();
        // Gives back a copy, with F standing for the freeze, whose real id is unknown to the test.
        // An id that is not found yields a default clip rather than a failure.
        const auto byId = [&](const QString& id) {
            for (const Clip& clip : t.primaryStoryline)
                if (clip.id == id || (id == u"F"_s && clip.name.startsWith(u"Freeze"_s)))
                    return clip;
            return Clip{};
        };
        const Clip left = byId(u"src"_s);
        const Clip f = byId(u"F"_s);
        EXPECT_EQ(left.details().transitionOut ? left.details().transitionOut->durationFrames : 0, c.inFrames)
            << c.what;
        EXPECT_EQ(f.details().transitionOut ? f.details().transitionOut->durationFrames : 0, c.outFrames) << c.what;
        // Rows without a dissolve have no transition to look into, so the type is read only when
        // one exists.
        if (left.details().transitionOut) {
            EXPECT_EQ(left.details().transitionOut->type, u"crossfade"_s) << c.what;
        }
        std::optional<double> endScale;
        for (const Effect& e : f.details().effects)
            if (e.type == EffectTypeName::kenBurns)
                endScale = CodableNumber::of(e.parameters.value(u"endScale"_s));
        // Asserting that both sides agree on having a value stops the test before c.endScale could
        // be dereferenced while empty.
        ASSERT_EQ(endScale.has_value(), c.endScale.has_value()) << c.what;
        if (endScale) {
            EXPECT_NEAR(*endScale, *c.endScale, 1e-9) << c.what;
        }
        store->undo();
    }
}

// Two kinds of stop are told apart: no clip, or an id that is not on the timeline, ends without a
// word, while an unusable length or missing marks are reported as blocked. None of the four calls
// may leave an undo step.
TEST_F(InsertHandlersClip, FreezeRefusalsAndSilentStops)
{
    openAt(24);
    ClipInsertHandlers::insertFreezeFrame(context(), config(1));
    ClipInsertHandlers::insertFreezeFrame(context(u"gone"_s), config(1));
    // Checked before the next two calls, since those do add messages and would hide one from the
    // silent cases.
    EXPECT_TRUE(statuses.isEmpty());
    ClipInsertHandlers::insertFreezeFrame(context(u"src"_s), config(std::numeric_limits<double>::quiet_NaN()));
    ClipInsertHandlers::insertFreezeFrame(context(u"src"_s), config(1, Source::clipEnd, Position::replaceRange));
    EXPECT_EQ(steps(), 0);
    EXPECT_EQ(statuses,
              (Statuses{{u"The freeze length is not a usable time."_s, WorkspaceActionTone::blocked},
                        {u"Mark an In and an Out point to replace first."_s, WorkspaceActionTone::blocked}}));
}

TEST_F(InsertHandlersClip, GeneratorRows)
{
    struct Case {
        GeneratorClipTemplate generator;
        NLEClipType type;
        // A negative lane stands for a connected clip below the storyline; 0 is the storyline
        // itself.
        qint64 lane;
        QString effect;
        PanelApply::Parameters parameters;
    };
    // solid and plain share an id and differ in the colour. With a colour the effect becomes
    // solid_color with r, g and b as parameters; without one the generator's id serves as the
    // effect type and there are no parameters.
    GeneratorClipTemplate solid{u"gen_solid"_s, u"Solid"_s, {}, {}, GeneratorClipTemplate::GeneratorColor{1, 0.5, 0}};
    GeneratorClipTemplate plain{u"gen_solid"_s, u"Plain"_s, {}, {}, std::nullopt};
    GeneratorClipTemplate toneTemplate{u"gen_1khz"_s, u"Tone"_s, {}, {}, std::nullopt};
    GeneratorClipTemplate bars{u"gen_bars"_s, u"Bars"_s, {}, {}, std::nullopt};
    const Case cases[] = {
        {solid,
         NLEClipType::generated,
         0,
         u"solid_color"_s,
         {{u"r"_s, CodableValue(1.0)}, {u"g"_s, CodableValue(0.5)}, {u"b"_s, CodableValue(0.0)}}},
        {plain, NLEClipType::generated, 0, u"gen_solid"_s, {}},
        {toneTemplate,
         NLEClipType::audio,
         -1,
         u"tone_generator"_s,
         {{u"frequency"_s, CodableValue(1000.0)}, {u"amplitude"_s, CodableValue(0.5)}}},
        {bars, NLEClipType::generated, 0, u"gen_bars"_s, {}},
    };
    for (const Case& c : cases) {
        openAt(29.97);
        store->seek(48);
        ClipInsertHandlers::insertGenerator(context(), c.generator);
        // The new clip is reached through the selection, so exactly one selected id has to be
        // there before the set is dereferenced.
        ASSERT_EQ(store->selectedClipIDs().size(), 1);
        const QString id = *store->selectedClipIDs().cbegin();
        const Timeline t = now();
        const Clip* added = PanelApply::findClip(t, id);
        ASSERT_TRUE(added);
        expectPanelClip(*added, [&](Clip& e) {
            e.type = c.type;
            e.name = c.generator.name;
            e.timelineStartFrame = added->timelineStartFrame; // the storyline is packed by the command
            // Ten seconds at 29.97 fps come to 299.7 frames; the fraction is dropped, not rounded
            // up to 300.
            e.durationFrames = 299;
            e.sourceOutFrame = 299;
            e.layerIndex = c.lane;
            e.selected = true;
            e.editDetails().semanticRole = c.lane < 0 ? u"sfx"_s : u"video"_s;
            Effect effect;
            effect.type = test::storedEffectType(c.effect);
            effect.parameters = c.parameters;
            e.editDetails().effects.append(effect);
        });
        // The comparison above takes the start from the clip itself, so the playhead position is
        // checked here, and only for the tone, which is not in the packed storyline.
        if (c.lane < 0) {
            EXPECT_EQ(added->timelineStartFrame, 48);
        }
        EXPECT_EQ(lastStep(), u"Add Clip"_s);
        EXPECT_EQ(statuses.last().first, c.generator.name + u" clip inserted."_s);
    }
}

// The new lane is one below the lowest audio lane in use, or -1 when there is none, so the voice
// never shares a lane with existing audio.
TEST_F(InsertHandlersClip, VoiceoverPlaysItsMeasuredFileBelowEveryAudioLane)
{
    struct Case {
        QList<qint64> audioLanes;
        qint64 startFrame;
        qint64 lane, start;
    };
    // With audio on -1 and -3 the voice goes to -4, although -2 is free. A start frame of 0 means
    // the playhead, here 240, while 100 is taken as given.
    const Case cases[] = {{{-1, -3}, 0, -4, 240}, {{}, 100, -1, 100}};
    for (const Case& c : cases) {
        openAt(30);
        // The timeline is copied, given its connected clips and opened again, because openAt
        // builds a storyline only.
        Timeline t = now();
        for (const qint64 lane : c.audioLanes) {
            Clip audio = clip(u"au"_s + QString::number(lane), 0, 10, NLEClipType::audio);
            audio.layerIndex = lane;
            t.connectedClips.append(audio);
        }
        Clip picture = clip(u"pic"_s, 0, 10);
        picture.layerIndex = -7; // a picture lane does not count
        t.connectedClips.append(picture);
        open(t);
        store->seek(240);
        // Read after the seek, so that only what the handler itself changes is counted.
        const qint64 mutations = store->mutationCount();
        ClipInsertHandlers::insertVoiceover(context(), u"/takes/take.01.wav"_s, c.startFrame, u"dialogue"_s, 2.5);
        const Timeline after = now();
        const Clip& voice = after.connectedClips.last();
        ASSERT_EQ(store->project()->mediaAssets.size(), 1);
        const MediaAsset& asset = store->project()->mediaAssets.first();
        // Only the last extension is removed, so take.01.wav becomes take.01. The measured 2.5 s
        // at 30 fps give 75 frames, used for both the asset and the clip.
        EXPECT_EQ(std::tuple(asset.name, asset.filePath, asset.type, asset.durationFrames, asset.hasAudio),
                  std::tuple(u"take.01"_s, u"/takes/take.01.wav"_s, NLEMediaAssetType::audio, 75, std::optional(true)));
        expectPanelClip(voice, [&](Clip& e) {
            e.type = NLEClipType::audio;
            e.name = u"take.01"_s;
            e.assetId = asset.id;
            e.timelineStartFrame = c.start;
            e.durationFrames = 75;
            e.sourceOutFrame = 75;
            e.layerIndex = c.lane;
            e.editDetails().semanticRole = u"dialogue"_s;
        });
        EXPECT_EQ(lastStep(), u"Insert Voiceover"_s);
        EXPECT_EQ(store->selectedClipIDs(), QSet<QString>{voice.id});
        EXPECT_GE(store->mutationCount(), mutations + 2) << "the asset and the step both count";
        EXPECT_EQ(statuses.last(), std::pair(u"Voiceover inserted."_s, WorkspaceActionTone::success));
    }
}

TEST_F(InsertHandlersClip, AnUnreadableVoiceoverIsRefusedByName)
{
    // No measured length, a length of zero and an infinite one are refused alike, before an asset
    // or an undo step is created.
    for (const std::optional<double> seconds :
         {std::optional<double>(), std::optional(0.0), std::optional(std::numeric_limits<double>::infinity())}) {
        openAt(30);
        ClipInsertHandlers::insertVoiceover(context(), u"/takes/broken.wav"_s, 0, u"dialogue"_s, seconds);
        EXPECT_EQ(steps(), 0);
        EXPECT_TRUE(store->project()->mediaAssets.isEmpty());
        // The whole list is compared, so on the second and third pass this holds only if reopening
        // also empties the statuses. The message keeps the extension, unlike the name of an
        // inserted clip.
        EXPECT_EQ(statuses, (Statuses{{u"'broken.wav' could not be read as audio."_s, WorkspaceActionTone::blocked}}));
    }
}

} // namespace
} // namespace oryn::test

namespace oryn::test {
namespace {

// Before, After and At Playhead are measured against the selected clip's own
// edges: its start, its end, the playhead inside it. The clips behind the freeze
// move later by its length, in order, so nothing overlaps and the next clip
// keeps its place after it.
TEST_F(InsertHandlersClip, EachPlacementIsAtTheSelectedClipsOwnEdge)
{
    struct Case {
        Position position;
        qint64 playhead;
        qint64 start; ///< the freeze's
        QStringList order;
    };
    // The first two rows leave the playhead at 0, yet the freeze starts at 100 and 150, which
    // shows that those placements ignore it.
    const Case cases[] = {
        {Position::before, 0, 100, {u"a"_s, u"F"_s, u"src"_s, u"z"_s}},
        {Position::after, 0, 150, {u"a"_s, u"src"_s, u"F"_s, u"z"_s}},
        {Position::atPlayhead, 120, 120, {u"a"_s, u"src"_s, u"F"_s, u"src2"_s, u"z"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(rawValue(c.position).toStdString());
        openAt(24);
        store->seek(c.playhead);
        ClipInsertHandlers::insertFreezeFrame(context(u"src"_s), config(1, Source::clipEnd, c.position));
        const Clip* f = freeze();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->timelineStartFrame, c.start);
        QStringList order;
        qint64 end = 0;
        // end carries the end of the previous clip along, so a clip that starts earlier than that
        // is an overlap. After the loop it is the end of the whole programme.
        for (const Clip& each : now().primaryStoryline) {
            order << (each.id == f->id ? u"F"_s : each.id.size() == 36 ? u"src2"_s : each.id);
            EXPECT_GE(each.timelineStartFrame, end) << each.id.toStdString() << " overlaps the clip before it";
            end = each.timelineStartFrame + each.durationFrames;
        }
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(end, 250 + 24) << "the programme is one freeze longer";
    }
}

} // namespace
} // namespace oryn::test
