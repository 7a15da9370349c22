// Every output that takes a timeline hears what its clips nest: a compound clip
// holding a dialogue clip and a music clip sounds, in each output a user reaches
// (the stems panel's stems by clip, the mixdown's stems by role, the mixdown and its
// loudness normalisation, the loudness analyses and the roles panel's analysis, the
// export checks' loudness fix, the movie export to each destination of the export
// sheet at its loudness target, the render queue's jobs, role mute in the export,
// the render queue and the viewer, role solo in the viewer), as the same two clips
// un-nested in the same places, whether the compound is stored so or made from them
// by New Compound Clip. Real generated files, read through the outputs' own paths.

#include "App/Editor/Edits/NewCompoundClip.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Store/Audio/AudioMixStore.h"
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "Core/Store/Audio/AudioRoleMixerRules.h"
#include "Core/Store/Audio/AudioRolesStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/HeardTimeline.h"
#include "Core/Store/StoreFixtures.h"
#include "Core/Store/TimelineViewState.h"
#include "Export/ExportDestination.h"
#include "Export/ExportDestinationEncoding.h"
#include "Export/ExportReadinessFixes.h"
#include "Export/ExportReadinessPlan.h"
#include "Export/HandoffAudio.h"
#include "Export/QueuedExport.h"
#include "Export/StemsExportRun.h"
#include "Export/StoreExportRequest.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFutureWatcher>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>

namespace oryn::nested_in_every_output {
namespace {

using test::MediaFixtures;
using Sound = std::vector<float>;
/// What an output gave, by part (a stem, a file, a measurement).
using Parts = QMap<QString, Sound>;

constexpr double kFps = 30;
constexpr qint64 kFrames = 60;
/// The nested clips reach the buses through one more voice at unity: only float
/// rounding of a different order of summing, or a 24-bit file's last step, differs.
constexpr float kSampleTolerance = 1e-5f;
/// Loudness readings of sounds that agree to the sample agree to a thousandth.
constexpr float kLoudnessTolerance = 1e-3f;

MediaFixtures& fixtures()
{
    static MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

Clip soundClip(const char* id, qint64 start, qint64 duration, qint64 in, const char* role, qint64 lane)
{
    Clip c;
    c.id = QString::fromLatin1(id);
    c.name = c.id;
    c.type = NLEClipType::audio;
    c.assetId = c.id;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = in;
    c.sourceOutFrame = in + duration;
    c.editDetails().audio.role = QString::fromLatin1(role);
    c.editDetails().semanticRole = QString::fromLatin1(role); // as the role inspector gives it
    if (lane != 0) {
        c.layerIndex = lane;
        c.parentClipId = QStringLiteral("none");
        c.connectionFrame = start;
    }
    return c;
}

Timeline timelineOf(const QString& id, ClipList storyline, ClipList connected)
{
    Timeline t;
    t.id = id;
    t.name = id;
    t.frameRate = kFps;
    t.durationFrames = kFrames;
    t.primaryStoryline = std::move(storyline);
    t.connectedClips = std::move(connected);
    return t;
}

/// Dialogue over the whole programme and music under part of it, on the timeline
/// itself or inside one compound clip over the same frames.
Project programme(bool nested)
{
    const Clip dialogue = soundClip("dia", 0, kFrames, 6, "dialogue", 0);
    const Clip music = soundClip("mus", 12, 36, 3, "music", -1);
    Project p;
    if (nested) {
        Clip compound;
        compound.id = QStringLiteral("cc");
        compound.name = QStringLiteral("Compound");
        compound.type = NLEClipType::compound;
        compound.durationFrames = kFrames;
        compound.sourceOutFrame = kFrames;
        compound.editDetails().compoundTimelineId = QStringLiteral("inner");
        p = test::project({timelineOf(QStringLiteral("T"), {compound}, {})});
        p.compoundTimelines = QMap<QString, Timeline>{
            {QStringLiteral("inner"), timelineOf(QStringLiteral("inner"), {dialogue}, {music})}};
    } else {
        p = test::project({timelineOf(QStringLiteral("T"), {dialogue}, {music})});
    }
    const std::pair<const char*, const char*> tones[] = {
        {"dia", "0.3*sin(2*PI*220*t)*(0.6+0.4*sin(2*PI*3*t))|0.25*sin(2*PI*330*t)"},
        {"mus", "0.3*sin(2*PI*523*t)|0.3*sin(2*PI*659*t)*(0.5+0.5*cos(2*PI*2*t))"},
    };
    for (const auto& [id, expression] : tones) {
        MediaAsset a;
        a.id = QString::fromLatin1(id);
        a.name = a.id;
        a.type = NLEMediaAssetType::audio;
        a.hasAudio = true;
        a.audioChannels = 2;
        a.filePath =
            fixtures().expressionWav(QStringLiteral("nested_outputs_%1").arg(a.id), QString::fromLatin1(expression), 3);
        p.mediaAssets.append(a);
    }
    return p;
}

Sound readFile(const QString& path)
{
    const auto pcm = readPlanarFloat(path);
    if (!pcm || pcm->channels.size() != 2) {
        ADD_FAILURE() << "cannot read " << path.toStdString() << " as stereo";
        return {};
    }
    Sound out;
    for (qsizetype i = 0; i < pcm->channels[0].size(); ++i) {
        out.push_back(pcm->channels[0][i]);
        out.push_back(pcm->channels[1][i]);
    }
    return out;
}

Sound render(TimelineAudioMix& mix)
{
    constexpr int kBlock = 1024;
    mix.prepare(kBlock);
    const qint64 length = qint64(std::llround(double(kFrames) / kFps * TimelineAudioMix::kSampleRate));
    Sound out(size_t(length) * size_t(mix.channelCount()));
    for (qint64 at = 0; at < length; at += kBlock)
        mix.render(at, int(std::min<qint64>(kBlock, length - at)), out.data() + at * mix.channelCount());
    return out;
}

Sound measurement(const std::expected<LoudnessMeasurement, AudioMixdown::Error>& m)
{
    if (!m) {
        ADD_FAILURE() << m.error().message.toStdString();
        return {};
    }
    return {float(m->integratedLUFS), float(m->truePeakDBFS), float(m->loudnessRange)};
}

QMap<QString, Timeline> nestedOf(const EditorStore& store)
{
    return store.project()->compoundTimelines.value_or(QMap<QString, Timeline>{});
}

/// The movie export's sound: the request the export menu builds, for `destination`
/// when given, heard as its pipeline hears it (brought to the destination's loudness).
Sound exportedSound(const EditorStore& store, const ExportDestination* destination = nullptr)
{
    const std::optional<TimelineExportRequest> request = StoreExportRequest::make(store);
    if (!request || !request->sound) {
        ADD_FAILURE() << "no export request";
        return {};
    }
    TimelineSoundSnapshot sound = *request->heardSound();
    const std::optional<double> targetLUFS =
        destination ? ExportDestinationEncoding::loudnessTarget(*destination) : std::nullopt;
    if (targetLUFS) {
        AudioMixdownRequest measuring;
        measuring.timeline = sound.timeline;
        measuring.nested = sound.nested;
        measuring.assetPaths = sound.assetPaths;
        measuring.post = sound.post;
        const std::atomic<bool> cancel{false};
        const auto measured = AudioMixdown::measureFullMix(measuring, cancel);
        if (!measured)
            return {};
        sound.masterGainDB += AudioMixdown::normalisingGainDB(*measured, *targetLUFS, sound.post);
    }
    TimelineAudioMix::Input input;
    input.timeline = &sound.timeline;
    input.nested = sound.nested;
    input.assetPaths = sound.assetPaths;
    input.assetFrames = sound.assetFrames;
    input.post = &sound.post;
    input.settings.masterGainDB = sound.masterGainDB;
    auto mix = TimelineAudioMix::make(std::move(input));
    return mix ? render(**mix) : Sound{};
}

/// The sound of a render queue job as its worker reads it: the timeline, the
/// timelines it nests and the mixer the job carries.
Sound queuedSound(const std::optional<RenderQueueJob>& job)
{
    if (!job) {
        ADD_FAILURE() << "nothing queued";
        return {};
    }
    Timeline timeline;
    QMap<QString, Timeline> nested;
    QList<MediaAsset> assets;
    AudioPostModel post = AudioPostModel::defaults();
    const bool read = fromJson(job->source.at("timeline"), timeline) && fromJson(job->source.at("assets"), assets)
        && fromJson(job->source.at("compoundTimelines"), nested) && fromJson(job->source.at("mixer"), post);
    if (!read) {
        ADD_FAILURE() << "the queued job cannot be read";
        return {};
    }
    TimelineAudioMix::Input input;
    input.timeline = &timeline;
    input.nested = nested;
    for (const MediaAsset& a : assets)
        input.assetPaths.insert(a.id, a.filePath);
    input.post = &post;
    auto mix = TimelineAudioMix::make(std::move(input));
    return mix ? render(**mix) : Sound{};
}

/// The viewer's sound: the player's own build of what playback hears, mixed as
/// the viewer mixes it.
Sound viewerSound(const EditorStore& store)
{
    const Timeline timeline = *store.currentTimeline();
    const HeardTimeline::Heard heard = HeardTimeline::playback(
        timeline, nestedOf(store), HeardTimeline::playbackMutes(timeline, nestedOf(store), store.viewState()));
    QFuture<TimelinePlayerItemPtr> built = TimelinePlayerCache::compositionBuilder()(
        heard.timeline, TimelinePlayerCache::indexAssets(store.mediaAssets()), heard.nested);
    built.waitForFinished();
    const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(built.result());
    if (!item) {
        ADD_FAILURE() << "the player built nothing";
        return {};
    }
    TimelineAudioMix::Input input;
    input.timeline = &item->sound()->timeline;
    input.assetPaths = item->sound()->assetPaths;
    input.assetFrames = item->sound()->assetFrames;
    input.nested = item->sound()->nested;
    input.post = &item->sound()->post;
    input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
    auto mix = TimelineAudioMix::make(std::move(input));
    return mix ? render(**mix) : Sound{};
}

class NestedInEveryOutput : public test::StoreTest {
public:
    /// Every stem the stems panel lists, written through its run: by role, and the
    /// run's closing status.
    Parts stemsByClip(EditorStore& store, const QString& folder)
    {
        EXPECT_FALSE(QFileInfo::exists(folder)) << "a new folder for each run";
        QDir().mkpath(folder);
        QSet<QString> sounding;
        for (const MediaAsset& a : store.mediaAssets())
            sounding.insert(a.id);
        const QList<AudioStem> stems =
            ORYNStemsExporter::buildStems(*store.currentTimeline(), sounding, nestedOf(store));
        QObject guard;
        QString status;
        StemsExportReport report;
        report.guard = &guard;
        report.reportDone = [&](const QString& message) { status = message; };
        report.reportFailures = [&](const QString& message) { status = message; };
        report.closePanel = [] {};
        QFutureWatcher<void> watcher;
        QSignalSpy finished(&watcher, &QFutureWatcher<void>::finished);
        watcher.setFuture(StemsExportRun::start(store, m_jobs, report, stems, StemFormat::wav, folder));
        EXPECT_TRUE(watcher.isFinished() || finished.wait(600'000));
        EXPECT_TRUE(status.startsWith(QStringLiteral("Exported ")) && !status.contains(QStringLiteral("failed")))
            << status.toStdString();
        Parts parts;
        for (const AudioStem& s : stems)
            parts.insert(QStringLiteral("stem ") + s.role,
                         readFile(QDir(folder).filePath(s.displayName + QStringLiteral(".wav"))));
        // The status counts the stems written: the same for both.
        parts.insert(QStringLiteral("status: ") + status.section(QLatin1Char(' '), 0, 2), {});
        return parts;
    }

    /// The mixdown panel's run: the full mix and its stems by role, as 32-bit float.
    Parts mixdown(EditorStore& store, const QString& folder, bool stems, bool normalize)
    {
        EXPECT_FALSE(QFileInfo::exists(folder)) << "a new folder for each run";
        QDir().mkpath(folder);
        std::optional<AudioMixdownRequest> request =
            AudioMixdownStore::snapshot(store, AudioMixStore::mixerOf(store, store.currentTimeline()->id));
        if (!request) {
            ADD_FAILURE() << "no mixdown request";
            return {};
        }
        request->format = AudioStreamEncoder::Format::wav32f;
        request->normalize = normalize;
        request->targetLUFS = -20;
        request->exportStems = stems;
        request->exportFullMix = !stems;
        for (const StemType type : {StemType::dialogue, StemType::music, StemType::sfx})
            request->stems.append(AudioMixdownStem{type});
        request->destination = QDir(folder).filePath(QStringLiteral("mix.wav"));
        const std::atomic<bool> cancel{false};
        const auto outcome = AudioMixdown::run(*request, {}, cancel);
        if (!outcome) {
            ADD_FAILURE() << outcome.error().message.toStdString();
            return {};
        }
        Parts parts;
        for (const QString& file : outcome->files)
            parts.insert(QFileInfo(file).fileName(), readFile(file));
        parts.insert(QStringLiteral("applied gain"), {float(outcome->appliedGainDB)});
        return parts;
    }

    Parts loudness(EditorStore& store)
    {
        const std::optional<AudioMixdownRequest> request =
            AudioMixdownStore::snapshot(store, AudioMixStore::mixerOf(store, store.currentTimeline()->id));
        if (!request)
            return {};
        const std::atomic<bool> cancel{false};
        Parts parts;
        parts.insert(QStringLiteral("full mix"), measurement(AudioMixdown::measureFullMix(*request, cancel)));
        for (const char* role : {"dialogue", "music"})
            parts.insert(QStringLiteral("role ") + QLatin1String(role),
                         measurement(AudioMixdown::measureRoles(*request, QSet<QString>{QLatin1String(role)}, cancel)));
        const auto buses = AudioMixdown::measureBuses(*request, {}, cancel);
        EXPECT_TRUE(buses.has_value());
        if (buses)
            for (auto it = buses->cbegin(); it != buses->cend(); ++it)
                parts.insert(QStringLiteral("bus ") + it.key(), measurement(*it));
        const auto master = AudioMixdown::measureMaster(*request, {}, cancel);
        parts.insert(QStringLiteral("master"), measurement(master));
        return parts;
    }

    /// The roles panel's analysis: each role's clips counted and its loudness
    /// measured, and the status it reads.
    Parts roleAnalysis(EditorStore& store)
    {
        AudioRolesStore roles(store);
        QSignalSpy changed(&roles, &AudioRolesStore::changed);
        roles.analyse(AudioMixdownStore::snapshot(store, AudioMixStore::mixerOf(store, store.currentTimeline()->id)));
        while (roles.isAnalysing())
            if (!changed.wait(600'000))
                break;
        EXPECT_TRUE(roles.status().startsWith(QStringLiteral("Roles analysed: "))) << roles.status().toStdString();
        Parts parts;
        parts.insert(QStringLiteral("status: ") + roles.status(), {});
        for (const AudioRoleRow& row : roles.roles())
            parts.insert(QStringLiteral("role ") + row.key,
                         {float(row.clipCount), float(row.measuredLUFS.value_or(-1000.0))});
        return parts;
    }

protected:
    JobRegistry m_jobs;
};

struct Output {
    QByteArray name;
    float tolerance;
    /// What the output gives of the store's timeline; `folder` is its own.
    std::function<Parts(NestedInEveryOutput&, EditorStore&, const QString& folder)> of;
};

/// The view's switches an output is heard under.
void setMutes(EditorStore& store, QSet<QString> muted, QSet<QString> soloed)
{
    store.viewState().setAudioRoleMuted(std::move(muted));
    store.viewState().setAudioRoleSoloed(std::move(soloed));
}

enum class Heard { viewer, movie, queued, queuedClip };

Output muted(const char* name, Heard where, QSet<QString> roles, QSet<QString> soloed = {})
{
    return {name, kSampleTolerance, [=](NestedInEveryOutput&, EditorStore& store, const QString& folder) {
                setMutes(store, roles, soloed);
                const QString path = folder + QStringLiteral("/queued.mp4");
                switch (where) {
                case Heard::viewer: return Parts{{QStringLiteral("sound"), viewerSound(store)}};
                case Heard::movie: return Parts{{QStringLiteral("sound"), exportedSound(store)}};
                case Heard::queued:
                    return Parts{{QStringLiteral("sound"),
                                  queuedSound(QueuedExport::fromStore(store, path, {}, QStringLiteral("Queued")))}};
                case Heard::queuedClip: {
                    // The clip on the storyline alone: the dialogue, or the compound holding it.
                    const QString id = store.currentTimeline()->primaryStoryline.first().id;
                    return Parts{{QStringLiteral("sound"),
                                  queuedSound(QueuedExport::fromClip(store, id, path, {}, QStringLiteral("Clip")))}};
                }
                }
                return Parts{};
            }};
}

/// Every output a user reaches that takes a timeline's sound: the fixed ones and
/// the movie export to each destination of the export sheet.
QList<Output> outputs()
{
    QList<Output> rows{
        {"stems by clip (stems panel)", kSampleTolerance,
         [](NestedInEveryOutput& t, EditorStore& s, const QString& f) { return t.stemsByClip(s, f); }},
        {"stems by role (mixdown)", kSampleTolerance,
         [](NestedInEveryOutput& t, EditorStore& s, const QString& f) { return t.mixdown(s, f, true, false); }},
        {"mixdown", kSampleTolerance,
         [](NestedInEveryOutput& t, EditorStore& s, const QString& f) { return t.mixdown(s, f, false, false); }},
        {"mixdown normalised", kSampleTolerance,
         [](NestedInEveryOutput& t, EditorStore& s, const QString& f) { return t.mixdown(s, f, false, true); }},
        {"loudness analyses", kLoudnessTolerance,
         [](NestedInEveryOutput& t, EditorStore& s, const QString&) { return t.loudness(s); }},
        {"role analysis (roles panel)", kLoudnessTolerance,
         [](NestedInEveryOutput& t, EditorStore& s, const QString&) { return t.roleAnalysis(s); }},
        {"export check's loudness fix, then the movie", kSampleTolerance,
         [](NestedInEveryOutput& t, EditorStore& s, const QString&) {
             const Parts measured = t.loudness(s);
             const auto fixed =
                 ExportReadinessFixes::normalize(s, measured.value(QStringLiteral("full mix")).at(0), -16.0);
             EXPECT_TRUE(fixed.has_value()) << (fixed ? "" : fixed.error().toStdString());
             // Its status counts the clips it changed: the compound is one.
             return Parts{{QStringLiteral("sound"), exportedSound(s)}};
         }},
        {"movie export", kSampleTolerance,
         [](NestedInEveryOutput&, EditorStore& s, const QString&) {
             return Parts{{QStringLiteral("sound"), exportedSound(s)}};
         }},
        {"viewer", kSampleTolerance,
         [](NestedInEveryOutput&, EditorStore& s, const QString&) {
             return Parts{{QStringLiteral("sound"), viewerSound(s)}};
         }},
        muted("export, music muted", Heard::movie, {QStringLiteral("music")}),
        muted("export, dialogue muted", Heard::movie, {QStringLiteral("Dialogue")}),
        muted("render queue", Heard::queued, {}),
        muted("render queue, music muted", Heard::queued, {QStringLiteral("music")}),
        muted("render queue, dialogue muted", Heard::queued, {QStringLiteral("dialogue")}),
        muted("render queue, the storyline clip, music muted", Heard::queuedClip, {QStringLiteral("music")}),
        muted("viewer, music muted", Heard::viewer, {QStringLiteral("music")}),
        muted("viewer, dialogue muted", Heard::viewer, {QStringLiteral("dialogue")}),
        muted("viewer, music soloed", Heard::viewer, {}, {QStringLiteral("music")}),
        muted("viewer, dialogue soloed", Heard::viewer, {}, {QStringLiteral("dialogue")}),
    };
    for (const ExportDestination& destination : ExportDestination::all()) {
        rows.append({"movie export to " + destination.name.toUtf8(), kSampleTolerance,
                     [&destination](NestedInEveryOutput&, EditorStore& s, const QString&) {
                         return Parts{{QStringLiteral("sound"), exportedSound(s, &destination)}};
                     }});
    }
    return rows;
}

float worstDifference(const Sound& a, const Sound& b)
{
    float worst = 0;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::abs(a[i] - b[i]));
    return worst;
}

double energy(const Sound& s)
{
    double e = 0;
    for (const float v : s)
        e += double(v) * double(v);
    return e;
}

/// The programme with its two clips made one compound clip by New Compound Clip,
/// as the Clip menu runs it.
std::unique_ptr<EditorStore> compoundedByTheUser(std::unique_ptr<EditorStore> store)
{
    store->setSelectedClipIDs({QStringLiteral("dia"), QStringLiteral("mus")});
    const auto made = NewCompoundClip::run(*store);
    EXPECT_TRUE(made.made) << made.message.toStdString();
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.size(), 1);
    EXPECT_TRUE(store->currentTimeline()->connectedClips.isEmpty());
    return store;
}

TEST_F(NestedInEveryOutput, ACompoundOfTwoRolesSoundsAsItsClipsUnNested)
{
    const auto dir = test::makeTempDir();
    for (const Output& output : outputs()) {
        for (const bool byTheUser : {false, true}) {
            SCOPED_TRACE(output.name.constData());
            SCOPED_TRACE(byTheUser ? "made by New Compound Clip" : "as stored");
            auto flatStore = makeStore(programme(false));
            auto nestedStore =
                byTheUser ? compoundedByTheUser(makeStore(programme(false))) : makeStore(programme(true));
            const QString folder =
                dir->filePath(QString::number(qHash(output.name)) + (byTheUser ? QStringLiteral("_edit") : QString()));
            const Parts flat = output.of(*this, *flatStore, folder + QStringLiteral("/flat"));
            const Parts nested = output.of(*this, *nestedStore, folder + QStringLiteral("/nested"));
            ASSERT_FALSE(flat.isEmpty());
            EXPECT_EQ(nested.keys(), flat.keys()) << "the same stems, files and measurements";
            double heard = 0;
            for (auto it = flat.cbegin(); it != flat.cend(); ++it) {
                SCOPED_TRACE(it.key().toStdString());
                const Sound got = nested.value(it.key());
                EXPECT_EQ(got.size(), it->size());
                EXPECT_LE(worstDifference(got, *it), output.tolerance);
                if (it->size() > 3)
                    heard += energy(*it);
            }
            if (output.tolerance == kSampleTolerance) {
                EXPECT_GT(heard, 1.0) << "the un-nested clips sound in this output";
            }
        }
    }
}

// The stems panel lists, and its run writes, one stem per role of the compound's
// clips, each holding only its own role's clip.
TEST_F(NestedInEveryOutput, TheStemsPanelWritesAStemPerRoleInsideACompound)
{
    auto store = makeStore(programme(true));
    const auto dir = test::makeTempDir();
    const Parts parts = stemsByClip(*store, dir->filePath(QStringLiteral("stems")));
    EXPECT_TRUE(parts.contains(QStringLiteral("status: Exported 2 stems"))) << parts.keys().join(u',').toStdString();
    const Sound music = parts.value(QStringLiteral("stem music"));
    ASSERT_FALSE(music.empty());
    // Silent before the music clip starts (frame 12) and after it ends (frame 48).
    const size_t samplesPerFrame = size_t(TimelineAudioMix::kSampleRate / kFps) * 2;
    float before = 0, during = 0;
    for (size_t i = 0; i < std::min(music.size(), 12 * samplesPerFrame); ++i)
        before = std::max(before, std::abs(music[i]));
    for (size_t i = 14 * samplesPerFrame; i < std::min(music.size(), 46 * samplesPerFrame); ++i)
        during = std::max(during, std::abs(music[i]));
    EXPECT_EQ(before, 0.0f);
    EXPECT_GT(during, 0.1f);
}

// The audio hand-off to another application carries the files of the clips inside
// a compound clip where it plays them, and the export checks count them, as they
// do for the same clips un-nested.
TEST_F(NestedInEveryOutput, TheAudioHandOffAndTheExportChecksSeeTheClipsInsideACompound)
{
    auto flat = makeStore(programme(false));
    auto nested = makeStore(programme(true));
    const QHash<QString, MediaAsset> assets = TimelinePlayerCache::indexAssets(flat->mediaAssets());
    const QList<HandoffAudioClip> handed = HandoffAudio::clipsWithSound(*flat->currentTimeline(), {}, assets);
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(HandoffAudio::clipsWithSound(*nested->currentTimeline(), nestedOf(*nested), assets), handed);

    const ExportReadinessPlan flatPlan = ExportReadinessPlan::of(*flat, std::nullopt);
    const ExportReadinessPlan nestedPlan = ExportReadinessPlan::of(*nested, std::nullopt);
    EXPECT_EQ(flatPlan.facts.clipsWithSound, 2);
    EXPECT_EQ(nestedPlan.facts.clipsWithSound, flatPlan.facts.clipsWithSound);
    EXPECT_EQ(nestedPlan.facts.clipsWithoutRole, flatPlan.facts.clipsWithoutRole);
    QStringList flatFiles, nestedFiles;
    for (const auto& f : flatPlan.files)
        flatFiles << f.path;
    for (const auto& f : nestedPlan.files)
        nestedFiles << f.path;
    EXPECT_EQ(flatFiles.size(), 2);
    EXPECT_EQ(nestedFiles, flatFiles);
}

// The controls that mute and solo roles offer the roles of the clips inside a
// compound clip, as they do for the same clips un-nested.
TEST_F(NestedInEveryOutput, TheRoleControlsOfferTheRolesInsideACompound)
{
    auto flat = makeStore(programme(false));
    auto nested = makeStore(programme(true));
    const auto names = [](const QList<MixerRoleEntry>& roles) {
        QStringList out;
        for (const MixerRoleEntry& r : roles)
            out << r.name;
        return out;
    };
    const QStringList flatStrips = names(AudioRoleMixerRules::presentRoles(flat->currentTimeline(), {}));
    EXPECT_EQ(flatStrips, (QStringList{QStringLiteral("dialogue"), QStringLiteral("music")}));
    EXPECT_EQ(names(AudioRoleMixerRules::presentRoles(nested->currentTimeline(), nestedOf(*nested))), flatStrips);
    AudioRolesStore flatRoles(*flat), nestedRoles(*nested);
    EXPECT_EQ(nestedRoles.roles(), flatRoles.roles());
}

} // namespace
} // namespace oryn::nested_in_every_output
