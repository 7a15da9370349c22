// Every kind of clip that nests a timeline (a compound clip, one inside another
// down to the deepest nesting drawn, a clip made by Synchronize Clips, a
// synchronized clip inside a compound clip), made by the user's own edits, is
// drawn by the viewer, drawn by the export and heard in the mix exactly as the
// same clips un-nested: the pictures pixel for pixel, the sound sample for sample
// (within float rounding of a different order of summing). So are Break Apart and
// the undo of each edit, and an undone compound clip's timeline is not one a saved
// document needs. A multicam clip plays its group's active angle and the cuts
// applied in the Angle Editor, an audition its chosen take. A
// compound clip's own speed (fast, reversed, slow) and sound settings show and
// sound as the same settings on the clip it holds, before and after their undo.

#include "App/Editor/Edits/NewCompoundClip.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ShellEditHandlers.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/MulticamEngine.h"
#include "Core/Engine/Timeline/NestedTimelines.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/Compositing/EffectsBrowserCatalogue.h"
#include "Core/Store/MulticamGroupEdits.h"
#include "Export/HandoffAudio.h"
#include "Export/QueuedExport.h"
#include "Export/StemsExportRun.h"
#include "MulticamFixture.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JsonCodec.h"
#include "TimelineCanvas/ClipContextAction.h"
#include "support/ExportedOutputs.h"
#include "support/ImageCompare.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QFutureWatcher>

#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::multicamClip;

constexpr qint64 kFrames[] = {0, 12, 25, 44, 59};
constexpr QSize kSize(160, 90);
constexpr qint64 kMixedFrames = 70;
/// The same sound summed in another order differs by float rounding only.
constexpr float kSampleTolerance = 1e-5f;

/// What one engine shows and plays of the open timeline.
struct Shown {
    QList<QImage> pictures;
    QList<float> sound;
    /// The stems an exporter lists: role, clips and seconds each.
    QStringList listed;
};

enum class Engine { viewer, exporter, mix, roleStem, stemsPanel, renderQueue, soundHandoff };

const char* nameOf(Engine engine)
{
    switch (engine) {
    case Engine::viewer: return "viewer";
    case Engine::exporter: return "export";
    case Engine::mix: return "mix";
    case Engine::roleStem: return "dialogue stem";
    case Engine::stemsPanel: return "stems panel's dialogue stem";
    case Engine::renderQueue: return "render queue job's sound";
    case Engine::soundHandoff: return "sound hand-off's clips";
    }
    return "";
}

class ClipKindsInEveryEngine : public test::MulticamTest {
protected:
    QString movie()
    {
        return fixtures.make(QStringLiteral("clip_kinds_engines_v1.mkv"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=160x90:r=30", "-f", "lavfi", "-i",
                                          "sine=frequency=440:sample_rate=48000", "-t", "4", "-c:v", "ffv1", "-pix_fmt",
                                          "yuv420p", "-c:a", "pcm_s16le", "-ac", "2", out});
        });
    }

    /// Another take of the picture: other bars, another tone.
    QString otherTake()
    {
        return fixtures.make(QStringLiteral("clip_kinds_engines_take_v1.mkv"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "smptehdbars=s=160x90:r=30", "-f", "lavfi", "-i",
                                          "sine=frequency=660:sample_rate=48000", "-t", "4", "-c:v", "ffv1", "-pix_fmt",
                                          "yuv420p", "-c:a", "pcm_s16le", "-ac", "2", out});
        });
    }

    /// A third take: other bars, a third tone.
    QString thirdTake()
    {
        return fixtures.make(QStringLiteral("clip_kinds_engines_third_v1.mkv"), [](const QString& out) {
            return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "rgbtestsrc=s=160x90:r=30", "-f", "lavfi", "-i",
                                          "sine=frequency=990:sample_rate=48000", "-t", "4", "-c:v", "ffv1", "-pix_fmt",
                                          "yuv420p", "-c:a", "pcm_s16le", "-ac", "2", out});
        });
    }

    /// `count` camera clips over the same 60 frames, each of its own take ("cam0"
    /// of asset "m0" on the storyline, the others connected above it).
    void openAngles(int count)
    {
        const QString paths[] = {movie(), otherTake(), thirdTake()};
        QList<MediaAsset> assets;
        QList<Clip> storyline, connected;
        for (int k = 0; k < count; ++k) {
            Clip cam = multicamClip(QStringLiteral("cam%1").arg(k), 0, 60, NLEClipType::video, k);
            cam.assetId = QStringLiteral("m%1").arg(k);
            (k == 0 ? storyline : connected).append(cam);
            MediaAsset asset;
            asset.id = *cam.assetId;
            asset.name = asset.id;
            asset.filePath = paths[k];
            asset.frameRate = 30;
            asset.durationFrames = 120;
            asset.width = 160;
            asset.height = 90;
            asset.hasAudio = true;
            asset.audioChannels = 2;
            assets.append(asset);
        }
        open(storyline, connected, assets);
    }

    /// What every engine shows of the open project with `storyline` as its timeline's
    /// only clips; the timeline is left as it was.
    std::map<Engine, Shown> shownAsFlat(const QList<Clip>& storyline)
    {
        const Timeline before = *store().currentTimeline();
        Timeline flat = before;
        flat.primaryStoryline = storyline;
        flat.connectedClips.clear();
        store().execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Flat"), before, flat, false));
        std::map<Engine, Shown> out;
        for (const Engine engine : {Engine::viewer, Engine::exporter, Engine::mix, Engine::roleStem, Engine::stemsPanel,
                                    Engine::renderQueue, Engine::soundHandoff})
            out[engine] = shown(engine);
        store().undo();
        return out;
    }

    /// A moving picture with its sound on the storyline, a title over it and a
    /// sound of the same file on a lane below, in position mode; with `take`, the
    /// project also holds another take of the picture, "m2".
    void openProgramme(bool take = false)
    {
        Clip picture = multicamClip(QStringLiteral("v"), 0, 60, NLEClipType::video);
        picture.assetId = QStringLiteral("m");
        Clip title = multicamClip(QStringLiteral("t"), 10, 30, NLEClipType::title, 1);
        title.editDetails().titleText = QStringLiteral("Harbour");
        Clip sound = multicamClip(QStringLiteral("s"), 20, 40, NLEClipType::audio, -1);
        sound.assetId = QStringLiteral("m");
        sound.sourceInFrame = 30;
        sound.sourceOutFrame = 70;
        sound.editDetails().audio.volume = 0.5;
        MediaAsset asset;
        asset.id = QStringLiteral("m");
        asset.name = asset.id;
        asset.filePath = movie();
        asset.frameRate = 30;
        asset.durationFrames = 120;
        asset.width = 160;
        asset.height = 90;
        asset.hasAudio = true;
        asset.audioChannels = 2;
        QList<MediaAsset> assets{asset};
        if (take) {
            asset.id = QStringLiteral("m2");
            asset.name = asset.id;
            asset.filePath = otherTake();
            assets.append(asset);
        }
        open({picture}, {title, sound}, assets);
    }

    /// The dialogue stem (the role every clip here sounds on) the mixdown writes of
    /// the open timeline, over the frames the mix is compared on, read back.
    QList<float> dialogueStem()
    {
        std::optional<AudioMixdownRequest> request = AudioMixdownStore::snapshot(store(), AudioPostModel::defaults());
        const auto folder = test::makeTempDir();
        if (!request || !folder)
            return {};
        request->exportFullMix = false;
        request->exportStems = true;
        request->stems = {AudioMixdownStem{}};
        request->normalize = false;
        request->format = AudioStreamEncoder::Format::wav32f;
        request->lengthSamples = kMixedFrames * TimelineAudioMix::kSampleRate / 30;
        request->destination = folder->filePath(QStringLiteral("mix.wav"));
        const std::atomic<bool> cancel{false};
        const QStringList stems = AudioMixdown::stemFiles(*request);
        if (stems.size() != 1 || !AudioMixdown::run(*request, {}, cancel))
            return {};
        return readStereo(stems.first(), folder->filePath(QStringLiteral("stem.f32")));
    }

    /// The sound file at `path` as interleaved stereo float at 48 kHz, by way of `raw`.
    static QList<float> readStereo(const QString& path, const QString& raw)
    {
        if (!MediaFixtures::ffmpeg({"-i", path, "-ac", "2", "-ar", "48000", "-f", "f32le", raw}))
            return {};
        QFile file(raw);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        QList<float> samples(bytes.size() / qsizetype(sizeof(float)));
        std::memcpy(samples.data(), bytes.constData(), size_t(samples.size()) * sizeof(float));
        return samples;
    }

    /// The stems panel as the window runs it: the stems it lists of the open
    /// timeline (a video clip whose file has sound counted, what a clip nests heard
    /// through it), every one written by its run, and the dialogue stem read back.
    Shown stemsPanel()
    {
        Shown out;
        const auto folder = test::makeTempDir();
        if (!folder)
            return out;
        QSet<QString> sounding;
        for (const MediaAsset& asset : store().mediaAssets())
            if (asset.hasAudio.value_or(false) || asset.audioChannels.value_or(0) > 0)
                sounding.insert(asset.id);
        const QList<AudioStem> stems =
            ORYNStemsExporter::buildStems(*store().currentTimeline(), sounding,
                                          store().project()->compoundTimelines.value_or(QMap<QString, Timeline>{}));
        for (const AudioStem& stem : stems)
            out.listed.append(QStringLiteral("%1: %2 clips, %3 s")
                                  .arg(stem.role)
                                  .arg(stem.clipCount)
                                  .arg(stem.totalDuration, 0, 'f', 6));
        QObject guard;
        QString said;
        StemsExportReport report;
        report.guard = &guard;
        report.reportDone = [&said](const QString& message) { said = message; };
        report.reportFailures = [&said](const QString& message) { said = message; };
        report.closePanel = [] {};
        QFutureWatcher<void> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcher<void>::finished);
        watcher.setFuture(
            StemsExportRun::start(store(), session->jobs(), report, stems, StemFormat::wav, folder->path()));
        EXPECT_TRUE(watcher.isFinished() || finished.wait(600'000));
        EXPECT_EQ(said,
                  QStringLiteral("Exported %1 to %2.")
                      .arg(CountText::of(stems.size(), u"stem"), QFileInfo(folder->path()).fileName()));
        out.listed.append(said.section(QLatin1Char(' '), 0, 2));
        out.sound =
            readStereo(folder->filePath(QStringLiteral("Dialogue.wav")), folder->filePath(QStringLiteral("stem.f32")));
        return out;
    }

    /// The sound of the open timeline queued for export, as the queue's worker
    /// reads its job back: the timeline, the timelines it nests, the media and the
    /// mixer the job carries.
    Shown renderQueue()
    {
        const auto folder = test::makeTempDir();
        if (!folder)
            return {};
        const std::optional<RenderQueueJob> job =
            QueuedExport::fromStore(store(), folder->filePath(QStringLiteral("queued.mp4")), {}, QStringLiteral("Q"));
        if (!job)
            return {};
        Timeline timeline;
        QMap<QString, Timeline> nested;
        QList<MediaAsset> assets;
        AudioPostModel post = AudioPostModel::defaults();
        if (!fromJson(job->source.at("timeline"), timeline) || !fromJson(job->source.at("assets"), assets)
            || !fromJson(job->source.at("compoundTimelines"), nested) || !fromJson(job->source.at("mixer"), post))
            return {};
        TimelineAudioMix::Input input;
        input.timeline = &timeline;
        input.nested = nested;
        for (const MediaAsset& a : assets)
            input.assetPaths.insert(a.id, a.filePath);
        input.post = &post;
        auto mix = TimelineAudioMix::make(std::move(input));
        if (!mix)
            return {};
        return Shown{{}, test::renderMix(**mix, 0, kMixedFrames * TimelineAudioMix::kSampleRate / 30), {}};
    }

    /// The clips whose sound a hand-off to an audio application carries: each
    /// one's file and the span of it played where (a part's id aside).
    Shown soundHandoff()
    {
        QHash<QString, MediaAsset> assets;
        for (const MediaAsset& asset : store().mediaAssets())
            assets.insert(asset.id, asset);
        Shown out;
        for (const HandoffAudioClip& c : HandoffAudio::clipsWithSound(
                 *store().currentTimeline(), store().project()->compoundTimelines.value_or(QMap<QString, Timeline>{}),
                 assets))
            out.listed.append(QStringLiteral("%1 %2 (%3) at %4 for %5 from %6")
                                  .arg(c.clipName, c.role, c.sourcePath)
                                  .arg(c.offsetFrames)
                                  .arg(c.durationFrames)
                                  .arg(c.sourceInFrame));
        return out;
    }

    Shown shown(Engine engine)
    {
        if (engine == Engine::soundHandoff)
            return soundHandoff();
        if (engine == Engine::renderQueue)
            return renderQueue();
        if (engine == Engine::roleStem)
            return Shown{{}, dialogueStem()};
        if (engine == Engine::stemsPanel)
            return stemsPanel();
        if (engine == Engine::exporter || engine == Engine::mix) {
            const test::ExportedOutputs out = test::exportedOutputs(store(), kFrames, kSize, kMixedFrames);
            return engine == Engine::exporter ? Shown{out.pictures, {}} : Shown{{}, out.sound};
        }
        // The viewer's own build: its pictures and the sound the player mixes.
        const QMap<QString, Timeline> nested = store().project()->compoundTimelines.value_or(QMap<QString, Timeline>{});
        QFuture<TimelinePlayerItemPtr> built = TimelinePlayerCache::compositionBuilder()(
            *store().currentTimeline(), TimelinePlayerCache::indexAssets(store().mediaAssets()), nested);
        built.waitForFinished();
        const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(built.result());
        Shown out;
        if (!item)
            return out;
        RenderGraphRenderer drawn(item->pictures(), kSize);
        for (const qint64 frame : kFrames)
            out.pictures.append(drawn.renderFrame(frame));
        TimelineAudioMix::Input input;
        input.timeline = &item->sound()->timeline;
        input.assetPaths = item->sound()->assetPaths;
        input.assetFrames = item->sound()->assetFrames;
        input.nested = item->sound()->nested;
        if (auto mix = TimelineAudioMix::make(std::move(input)))
            out.sound = test::renderMix(**mix, 0, kMixedFrames * TimelineAudioMix::kSampleRate / 30);
        return out;
    }

    static void expectSame(const Shown& now, const Shown& flat, const std::string& what)
    {
        ASSERT_EQ(now.pictures.size(), flat.pictures.size()) << what;
        for (qsizetype i = 0; i < now.pictures.size(); ++i)
            EXPECT_EQ(test::changedPixels(now.pictures[i], flat.pictures[i]), 0)
                << what << ": the picture at frame " << kFrames[i];
        ASSERT_EQ(now.sound.size(), flat.sound.size()) << what;
        float worst = 0;
        for (qsizetype i = 0; i < now.sound.size(); ++i)
            worst = std::max(worst, std::abs(now.sound[i] - flat.sound[i]));
        EXPECT_LE(worst, kSampleTolerance) << what << ": the sound";
        EXPECT_EQ(now.listed, flat.listed) << what << ": the stems listed";
    }

public:
    void selectIDs(QSet<QString> ids) { store().setSelectedClipIDs(std::move(ids)); }
    QString selectedID() const { return *session->store().selectedClipIDs().cbegin(); }

    /// `change` made to the clip `id` as one undo step.
    void editClip(const QString& id, const std::function<void(Clip&)>& change)
    {
        const Timeline before = *store().currentTimeline();
        Timeline after = before;
        for (ClipList* list : {&after.primaryStoryline, &after.connectedClips}) {
            for (qsizetype i = 0; i < list->size(); ++i)
                if ((*list)[i].id == id)
                    change((*list)[i]);
        }
        store().execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Edit"), before, after, false));
    }

    /// New Compound Clip as the menus run it, over the clips selected.
    void newCompound()
    {
        const auto outcome = NewCompoundClip::run(store());
        ASSERT_TRUE(outcome.made) << outcome.message.toStdString();
    }

    /// Synchronize Clips in the magnetic mode, which connects the new clip above
    /// the clips it covers.
    void synchronize()
    {
        store().viewState().setEditMode(TimelineEditMode::constrained);
        QSignalSpy finished(&handlers, &MulticamHandlers::synchronizeFinished);
        commands.call(QStringLiteral("synchronizeClips"));
        ASSERT_TRUE(finished.count() == 1 || waitForCount(finished, 1));
    }
};

struct KindCase {
    const char* name;
    /// Nests the selected picture and title the way the user does.
    std::function<void(ClipKindsInEveryEngine&)> nest;
};

TEST_F(ClipKindsInEveryEngine, NestedClipsShowAndSoundAsTheSameClipsUnNested)
{
    const QSet<QString> pictureAndTitle{QStringLiteral("v"), QStringLiteral("t")};
    const auto compoundOf = [pictureAndTitle](int depth) {
        return [pictureAndTitle, depth](ClipKindsInEveryEngine& t) {
            t.selectIDs(pictureAndTitle);
            for (int level = 0; level < depth; ++level)
                t.newCompound(); // selects the new compound clip, which the next level wraps
        };
    };
    const KindCase kinds[] = {
        {"compound clip", compoundOf(1)},
        {"compound clip in a compound clip", compoundOf(2)},
        {"compound clips nested as deep as drawn", compoundOf(NestedTimelines::kMaxDepth)},
        {"synchronized clip",
         [pictureAndTitle](ClipKindsInEveryEngine& t) {
             t.selectIDs(pictureAndTitle);
             t.synchronize();
         }},
        {"synchronized clip in a compound clip",
         [pictureAndTitle](ClipKindsInEveryEngine& t) {
             t.selectIDs(pictureAndTitle);
             t.synchronize();
             // The synchronized clip hangs over the picture's place on the storyline.
             t.selectIDs({t.selectedID(), QStringLiteral("v")});
             t.newCompound();
         }},
    };
    constexpr std::array engines{Engine::viewer, Engine::exporter, Engine::mix};
    for (const KindCase& kind : kinds) {
        SCOPED_TRACE(kind.name);
        openProgramme();
        std::map<Engine, Shown> flat;
        for (const Engine engine : engines)
            flat[engine] = shown(engine);
        ASSERT_FALSE(flat[Engine::viewer].pictures.isEmpty());
        ASSERT_FALSE(flat[Engine::mix].sound.isEmpty());
        kind.nest(*this);
        if (HasFatalFailure())
            return;
        ASSERT_FALSE(store().undoStack().isEmpty());
        for (const Engine engine : engines)
            expectSame(shown(engine), flat[engine], std::string(kind.name) + ", " + nameOf(engine));
        while (!store().undoStack().isEmpty())
            store().undo();
        for (const Engine engine : engines)
            expectSame(shown(engine), flat[engine], std::string(kind.name) + " undone, " + nameOf(engine));
        const Project& project = *store().project();
        EXPECT_TRUE(
            NestedTimelines::inUse(project.timelines, project.compoundTimelines.value_or(QMap<QString, Timeline>{}))
                .isEmpty())
            << "an undone nesting leaves no nested timeline for the saved file";
    }
}

TEST_F(ClipKindsInEveryEngine, BreakApartShowsAndSoundsAsBefore)
{
    openProgramme();
    std::map<Engine, Shown> flat;
    for (const Engine engine : {Engine::viewer, Engine::exporter, Engine::mix})
        flat[engine] = shown(engine);
    selectIDs({QStringLiteral("v"), QStringLiteral("t")});
    newCompound();
    const QString compound = *store().selectedClipIDs().cbegin();
    ASSERT_TRUE(store().breakApartCompoundClip(compound));
    for (const Engine engine : {Engine::viewer, Engine::exporter, Engine::mix})
        expectSame(shown(engine), flat[engine], std::string("broken apart, ") + nameOf(engine));
}

// A compound clip's own speed and sound settings are heard (and its speed drawn)
// in every engine as the same settings on the clip it holds, un-nested; undone,
// the compound sounds as its clip again, and redone as with the settings.
TEST_F(ClipKindsInEveryEngine, ACompoundClipsOwnSpeedAndSoundSettingsActAsOnItsClipUnNested)
{
    constexpr std::array engines{Engine::viewer, Engine::exporter, Engine::mix};
    // Fast, reversed and slow, each with the audio inspector's level, pan and fades
    // and the browser's compressor.
    for (const double speed : {2.0, -1.0, 0.5}) {
        SCOPED_TRACE(speed);
        const auto settings = [speed](Clip& c) {
            SetClipSpeedCommand::applyTo(c, speed, false);
            AudioSettings& audio = c.editDetails().audio;
            audio.volume = 0.6;
            audio.pan = -0.3;
            audio.fadeInFrames = 6;
            audio.fadeOutFrames = 8;
            const auto compressor = EffectsBrowserCatalogue::action(EffectTypeName::compressor.name());
            ASSERT_TRUE(compressor);
            Effect effect;
            effect.id = QStringLiteral("compressor");
            effect.type = compressor->effectType;
            effect.parameters = compressor->parameters;
            c.editDetails().effects.append(effect);
        };
        openProgramme();
        // The picture's clip plays to its file's end, so a speed reads no media past
        // it whether it is nested or not.
        editClip(QStringLiteral("v"), [](Clip& c) {
            c.sourceInFrame = 60;
            c.sourceOutFrame = 120;
        });
        std::map<Engine, Shown> plain, treated;
        for (const Engine engine : engines)
            plain[engine] = shown(engine);
        editClip(QStringLiteral("v"), settings);
        for (const Engine engine : engines)
            treated[engine] = shown(engine);
        store().undo();
        ASSERT_GT(test::changedPixels(treated[Engine::exporter].pictures[1], plain[Engine::exporter].pictures[1]), 0);

        selectIDs({QStringLiteral("v")});
        newCompound();
        editClip(selectedID(), settings);
        for (const Engine engine : engines)
            expectSame(shown(engine), treated[engine],
                       std::string("the compound with its settings, ") + nameOf(engine));
        store().undo();
        for (const Engine engine : engines)
            expectSame(shown(engine), plain[engine], std::string("its settings undone, ") + nameOf(engine));
        store().undo();
        for (const Engine engine : engines)
            expectSame(shown(engine), plain[engine], std::string("the compound undone, ") + nameOf(engine));
        store().redo();
        store().redo();
        for (const Engine engine : engines)
            expectSame(shown(engine), treated[engine], std::string("both redone, ") + nameOf(engine));
    }
}

// A multicam clip plays the clip of the angle it shows, as that clip played on
// the timeline; the other angles are not seen or heard.
TEST_F(ClipKindsInEveryEngine, AMulticamClipShowsAndSoundsAsItsAngleClipAlone)
{
    openProgramme();
    const Timeline programme = *store().currentTimeline();
    Timeline pictureAlone = programme;
    pictureAlone.connectedClips.removeIf([](const Clip& c) { return c.id == QStringLiteral("t"); });
    store().execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Title out"), programme, pictureAlone, false));
    std::map<Engine, Shown> alone;
    for (const Engine engine : {Engine::viewer, Engine::exporter, Engine::mix})
        alone[engine] = shown(engine);
    store().undo();
    selectIDs({QStringLiteral("v"), QStringLiteral("t")});
    commands.call(QStringLiteral("createMulticamClip"));
    ASSERT_EQ(store().undoStack().size(), 1) << status().toStdString();
    const std::optional<Clip> multicam = find(selectedID());
    ASSERT_TRUE(multicam);
    EXPECT_EQ(multicam->type, NLEClipType::multicam);
    for (const Engine engine : {Engine::viewer, Engine::exporter, Engine::mix})
        expectSame(shown(engine), alone[engine], std::string("the multicam clip's first angle, ") + nameOf(engine));
}

// A multicam clip shows and sounds as its group's active angle, from its start or
// up to the first cut the Angle Editor applies, and from each cut as the angle cut
// to: each stretch as that angle's own clip of its own take on the timeline, in
// the viewer, the export, the mix, the mixdown's stem of its role, the stems
// panel's stem of it (and the stems it lists), the render queue's job and the
// clips a sound hand-off carries, with two angles and three; undone and redone,
// as before and after; nested in a compound clip, the same. Switching the angle
// from the clip's action makes it the group's active one and names it.
TEST_F(ClipKindsInEveryEngine, AMulticamClipPlaysItsGroupsActiveAngleAndAppliedCuts)
{
    constexpr std::array engines{Engine::viewer,     Engine::exporter,    Engine::mix,         Engine::roleStem,
                                 Engine::stemsPanel, Engine::renderQueue, Engine::soundHandoff};
    constexpr qint64 kCut = 30;
    for (const int count : {2, 3}) {
        SCOPED_TRACE(count);
        openAngles(count);
        const Timeline cameras = *store().currentTimeline();
        const auto cam = [&cameras](int k) {
            return k == 0 ? cameras.primaryStoryline[0] : cameras.connectedClips[k - 1];
        };
        const auto alone = [&](int k) {
            Clip c = cam(k);
            c.layerIndex = 0;
            return shownAsFlat({c});
        };
        const int last = count - 1;
        const std::map<Engine, Shown> first = alone(0), active = alone(last);
        // The active angle up to the cut, then the first angle (where every cut the
        // cuts strip adds switches to).
        Clip head = cam(last), tail = cam(0);
        head.layerIndex = 0;
        head.durationFrames = kCut;
        head.sourceOutFrame = kCut;
        tail.timelineStartFrame = kCut;
        tail.sourceInFrame = kCut;
        tail.durationFrames = 60 - kCut;
        const std::map<Engine, Shown> cut = shownAsFlat({head, tail});
        ASSERT_GT(test::changedPixels(active.at(Engine::exporter).pictures[0], first.at(Engine::exporter).pictures[0]),
                  0)
            << "the takes look alike";
        ASSERT_FALSE(first.at(Engine::roleStem).sound.isEmpty()) << "the mixdown wrote no dialogue stem";
        ASSERT_GT(test::differenceDB(first.at(Engine::roleStem).sound, active.at(Engine::roleStem).sound), -20)
            << "the takes sound alike";
        ASSERT_FALSE(first.at(Engine::stemsPanel).sound.isEmpty()) << "the stems panel wrote no dialogue stem";
        ASSERT_GT(test::differenceDB(first.at(Engine::stemsPanel).sound, active.at(Engine::stemsPanel).sound), -20)
            << "the takes sound alike in the stems panel's stem";
        ASSERT_GT(test::differenceDB(first.at(Engine::renderQueue).sound, active.at(Engine::renderQueue).sound), -20)
            << "the takes sound alike in the render queue";
        ASSERT_FALSE(first.at(Engine::soundHandoff).listed.isEmpty()) << "the hand-off carries no sound";
        ASSERT_NE(first.at(Engine::soundHandoff).listed, active.at(Engine::soundHandoff).listed);

        QSet<QString> all;
        for (int k = 0; k < count; ++k)
            all.insert(cam(k).id);
        selectIDs(all);
        const qsizetype base = store().undoStack().size();
        commands.call(QStringLiteral("createMulticamClip"));
        ASSERT_EQ(store().undoStack().size(), base + 1) << status().toStdString();
        const QString multicam = selectedID();
        const QString groupID = store().currentTimeline()->multicamGroups.value(0).id;
        for (const Engine engine : engines)
            expectSame(shown(engine), first.at(engine), std::string("made, the first angle, ") + nameOf(engine));

        // The Angle Editor's writes as its sheet makes them: the last angle made
        // active (one step "Edit Multicam Group")...
        const auto group = [&] { return *MulticamGroupEdits::group(store(), groupID); };
        const MulticamAngle lastAngle = group().angles.value(last);
        ASSERT_TRUE(MulticamGroupEdits::writeGroup(store(), MulticamEngine::setActiveAngle(group(), lastAngle.id)));
        ASSERT_EQ(store().undoStack().size(), base + 2);
        for (const Engine engine : engines)
            expectSame(shown(engine), active.at(engine), std::string("the last angle active, ") + nameOf(engine));

        // ...then a cut where the cuts strip adds one, and Apply Cuts.
        ASSERT_TRUE(
            MulticamGroupEdits::writeGroup(store(), MulticamEngine::addCut(group(), kCut, QStringLiteral("cut"))));
        MulticamGroupEdits::applySwitches(store(), groupID, group().switchMarkers);
        const qsizetype withCuts = store().undoStack().size();
        ASSERT_EQ(store().currentTimeline()->multicamGroups.value(0).switchMarkers.size(), 1);
        for (const Engine engine : engines)
            expectSame(shown(engine), cut.at(engine), std::string("the cut applied, ") + nameOf(engine));

        while (store().undoStack().size() > base + 2)
            store().undo();
        for (const Engine engine : engines)
            expectSame(shown(engine), active.at(engine), std::string("the cut undone, ") + nameOf(engine));
        store().undo();
        for (const Engine engine : engines)
            expectSame(shown(engine), first.at(engine), std::string("the active angle undone, ") + nameOf(engine));
        while (store().undoStack().size() < withCuts && !store().redoStack().isEmpty())
            store().redo();
        for (const Engine engine : engines)
            expectSame(shown(engine), cut.at(engine), std::string("both redone, ") + nameOf(engine));
        // Nested in a compound clip, it plays its group as edited on this timeline.
        selectIDs({multicam});
        newCompound();
        for (const Engine engine : engines)
            expectSame(shown(engine), cut.at(engine), std::string("in a compound clip, ") + nameOf(engine));
        store().undo();

        // The clip's own angle switch: the first angle active again, named so.
        MulticamClipGroup uncut = group();
        uncut.switchMarkers.clear();
        ASSERT_TRUE(MulticamGroupEdits::writeGroup(store(), uncut));
        ShellEditHandlers shell{*session};
        TimelineEditActions actions{*session, shell};
        const MulticamAngle firstAngle = group().angles.value(0);
        actions.handleClipContextAction(
            multicam, ClipContextAction::withText(ClipContextAction::Kind::switchAngle, firstAngle.id));
        EXPECT_EQ(status(), QStringLiteral("Switched to angle \"%1\".").arg(firstAngle.name));
        EXPECT_EQ(store().currentTimeline()->multicamGroups.value(0).activeAngleID, firstAngle.id);
        for (const Engine engine : engines)
            expectSame(shown(engine), first.at(engine), std::string("switched to the first angle, ") + nameOf(engine));
        const qsizetype steps = store().undoStack().size();
        actions.handleClipContextAction(
            multicam, ClipContextAction::withText(ClipContextAction::Kind::switchAngle, QStringLiteral("nope")));
        EXPECT_EQ(store().undoStack().size(), steps) << "an angle the group lacks switches nothing";
        EXPECT_EQ(status(), QStringLiteral("\"Multicam Clip\" has no angle \"nope\"."));
    }
}

// An audition plays the take it has chosen: made from the clip menu it shows and
// sounds as the clip did; with another take picked, as that take's clip would.
TEST_F(ClipKindsInEveryEngine, AnAuditionShowsAndSoundsAsItsChosenTake)
{
    constexpr std::array engines{Engine::viewer, Engine::exporter, Engine::mix};
    openProgramme(true);
    const Timeline programme = *store().currentTimeline();
    std::map<Engine, Shown> flat, taken;
    for (const Engine engine : engines)
        flat[engine] = shown(engine);
    Timeline otherTaken = programme;
    otherTaken.primaryStoryline[0].assetId = QStringLiteral("m2");
    store().execute(
        std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Take"), programme, otherTaken, false));
    for (const Engine engine : engines)
        taken[engine] = shown(engine);
    store().undo();
    ASSERT_GT(test::changedPixels(taken[Engine::exporter].pictures[1], flat[Engine::exporter].pictures[1]), 0)
        << "the two takes look alike";

    // The clip menu's audition items, as the window routes them.
    ShellEditHandlers shell{*session};
    TimelineEditActions actions{*session, shell};
    EditorCommandCenter menu;
    actions.bindSlots(menu);
    selectIDs({QStringLiteral("v")});
    menu.call(QStringLiteral("addToAudition"));
    ASSERT_EQ(store().undoStack().size(), 1) << status().toStdString();
    ASSERT_TRUE(find(QStringLiteral("v"))->details().auditionGroupID);
    for (const Engine engine : engines)
        expectSame(shown(engine), flat[engine], std::string("a new audition, ") + nameOf(engine));

    // The audition's group given a second take, as dropping one from the browser does.
    Timeline withTake = *store().currentTimeline();
    withTake.auditionGroups.last().alternateAssetIDs.append(QStringLiteral("m2"));
    store().execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Add Take"),
                                                                    *store().currentTimeline(), withTake, false));
    menu.call(QStringLiteral("pickNextAuditionTake"));
    ASSERT_EQ(store().undoStack().size(), 3) << status().toStdString();
    for (const Engine engine : engines)
        expectSame(shown(engine), taken[engine], std::string("the second take picked, ") + nameOf(engine));
    menu.call(QStringLiteral("pickPrevAuditionTake"));
    for (const Engine engine : engines)
        expectSame(shown(engine), flat[engine], std::string("the first take picked again, ") + nameOf(engine));
}

} // namespace
} // namespace oryn
