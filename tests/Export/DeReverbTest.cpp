// De-Reverb shortens a room's tail: measured on speech-like sound played in a
// generated room (exponentially decaying noise, T60 = 0.8 s), in the cleaned copy,
// in the timeline mix playback plays and in the exported movie; a dry recording
// passes as it was; a cancelled run leaves the clip alone.
#include "Core/Engine/Audio/AudioProcessSetup.h"
#include "Core/Engine/Audio/Repair/DeReverbProcessor.h"
#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "Core/Engine/Audio/Repair/ReverbTimeEstimate.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/Audio/AudioCleanupStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/StoreExportRequest.h"
#include "Export/TimelineExporter.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

namespace oryn {
namespace {

constexpr int kRate = 48000;
// Used both to build the room and as the value the estimate must find.
constexpr double kRoomT60 = 0.8;
constexpr double kTwoPi = 2 * std::numbers::pi;

/// Syllables of a voiced, formant-shaped buzz (f0 110…170 Hz) with soft 12/18 ms
/// edges, short gaps and a longer pause after every third, then silence: the
/// pauses let a room ring out, as it does between words.
std::vector<float> speechLike(double seconds, double speechSeconds)
{
    // A fixed seed repeats the same syllables in each run, so the levels measured later do not
    // wander.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> u(0, 1);
    std::normal_distribution<double> noise(0, 1);
    // Starts as zeros, so what lies between syllables and after the last one is exact silence; the
    // search for the end of speech in material() relies on that.
    std::vector<float> s(size_t(seconds * kRate), 0.0f);
    // Leaves 50 ms of silence in front, which speechDB skips by starting at 0.05 s.
    size_t at = size_t(0.05 * kRate);
    double phase = 0;
    for (int syllable = 1;; ++syllable) {
        // Between 0.12 and 0.24 s, 5,760 to 11,520 samples.
        const size_t length = size_t((0.12 + 0.12 * u(random)) * kRate);
        // A syllable that would overrun is dropped whole, so speech stops at or before
        // speechSeconds. This is also what ends the loop, and it keeps the writes below inside the
        // buffer as long as speechSeconds is not above seconds.
        if (double(at + length) / kRate > speechSeconds)
            break;
        const double f0 = 110 + 60 * u(random);
        const double f1 = 400 + 500 * u(random), f2 = 1200 + 1200 * u(random);
        const size_t attack = size_t(0.012 * kRate), release = size_t(0.018 * kRate);
        for (size_t i = 0; i < length; ++i) {
            // The phase is summed sample by sample because the pitch sways by 5 % three times a
            // second; computing it from the time and the current pitch would bend the tone
            // wrongly. It also runs on across syllables.
            phase += kTwoPi * f0 * (1 + 0.05 * std::sin(kTwoPi * 3 * double(i) / kRate)) / kRate;
            double v = 0;
            // Harmonics stop below 5 kHz: a pitch of 110 Hz gets 45 of them (4,950 Hz), one of 170
            // Hz gets 29 (4,930 Hz).
            for (int h = 1; h * f0 < 5000; ++h) {
                const double hz = h * f0;
                // Two bell curves around f1 and f2 form the resonances, the second half as strong;
                // the constant 0.05 keeps harmonics far from both from vanishing.
                const double a =
                    std::exp(-std::pow((hz - f1) / 250, 2)) + 0.5 * std::exp(-std::pow((hz - f2) / 350, 2)) + 0.05;
                v += a / std::sqrt(double(h)) * std::sin(h * phase);
            }
            v += 0.02 * noise(random);
            double envelope = 1;
            // Half a cosine over 576 samples: 0 at the first, 0.5 at sample 288, then 1. The
            // release mirrors it over 864 samples. Even the shortest syllable is longer than both
            // together, so the two never overlap.
            if (i < attack)
                envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(attack));
            if (i + release > length)
                envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * double(length - i) / double(release));
            s[at + i] = float(0.08 * envelope * v);
        }
        // After every third syllable the pause is 0.3 to 0.45 s, otherwise 0.04 to 0.1 s.
        at += length + size_t((syllable % 3 == 0 ? 0.3 + 0.15 * u(random) : 0.04 + 0.06 * u(random)) * kRate);
    }
    return s;
}

/// A room: the direct sound, then from 3 ms on exponentially decaying sparse noise
/// (2,500 random-sign pulses a second) falling 60 dB in `t60`, as loud in all as
/// the direct sound (0 dB direct-to-reverberant ratio).
std::vector<float> roomResponse(double t60)
{
    std::mt19937 random(3);
    std::uniform_real_distribution<double> u(0, 1);
    // A quarter longer than the decay time, so the noise has fallen 75 dB where it is cut. For 0.8
    // s that is 48,000 samples.
    std::vector<float> h(size_t(1.25 * t60 * kRate), 0.0f);
    h[0] = 1;
    // Chosen so that exp(-delta * t60) is a thousandth, which is 60 dB down in amplitude; for 0.8
    // s delta is about 8.63.
    const double delta = 3 * std::numbers::ln10 / t60;
    constexpr double kDensity = 2500;
    const double spacing = kRate / kDensity;
    // The summed energy of the pulses is about density * amplitude² / (2 * delta), which this
    // makes 1, the energy of the direct pulse h[0]. For 0.8 s the amplitude is about 0.083.
    const double amplitude = std::sqrt(2 * delta / kDensity);
    // One pulse falls at a random place in each cell of 19.2 samples, from sample 144 on. The
    // condition stops at the last whole cell, so the index stays inside h.
    for (double cell = 0.003 * kRate; cell + spacing < double(h.size()); cell += spacing) {
        const size_t i = size_t(cell + u(random) * spacing);
        // Added, not assigned: cells have fractional edges, so two neighbours can land on the same
        // sample, as at 163.1 and 163.3.
        h[i] += float((u(random) < 0.5 ? -1 : 1) * amplitude * std::exp(-delta * double(i) / kRate));
    }
    return h;
}

std::vector<float> convolve(const std::vector<float>& x, const std::vector<float>& h)
{
    // The result is as long as x, so whatever rings on past its end is cut off. Callers leave
    // enough silence at the end of x for the part they measure.
    std::vector<float> y(x.size(), 0.0f);
    for (size_t t = 0; t < h.size(); ++t) {
        // Direct convolution costs one pass over x per tap. The room has about 2,500 pulses a
        // second against 48,000 samples, so skipping the zeros saves about 95 % of the work.
        if (h[t] == 0.0f)
            continue;
        for (size_t i = 0; i + t < y.size(); ++i)
            y[i + t] += h[t] * x[i];
    }
    return y;
}

/// Mean power in dB over [from, to) seconds of channel 0 of `channels`.
double levelDB(const std::vector<float>& s, double from, double to, int channels = 1)
{
    // The loop also stops at the end of the samples, so a window reaching past them averages only
    // what is there. An empty or silent window gives -200 dB from the 1e-20 floor, not minus
    // infinity or a division by zero.
    double e = 0;
    size_t n = 0;
    for (size_t i = size_t(from * kRate); i < size_t(to * kRate) && i * size_t(channels) < s.size(); ++i, ++n)
        e += double(s[i * size_t(channels)]) * s[i * size_t(channels)];
    return 10 * std::log10(e / double(std::max<size_t>(n, 1)) + 1e-20);
}

/// The time to fall 60 dB, from the backward-integrated energy of an impulse's
/// response between -5 and -25 dB (a T20).
double decaySeconds(const std::vector<float>& response)
{
    std::vector<double> energy(response.size());
    double sum = 0;
    // Runs from the end so that each entry holds the energy still to come from that sample on.
    // That curve falls steadily, where the raw samples jump about. Testing before decrementing
    // lets the unsigned index reach 0 and stop.
    for (size_t i = response.size(); i-- > 0;)
        energy[i] = sum += double(response[i]) * response[i];
    // Negative until the curve first reaches -5 dB. The direct pulse holds about half the energy,
    // so the curve drops about 3 dB right after it; starting at -5 dB keeps that step out of the
    // slope.
    double t5 = -1;
    for (size_t i = 0; i < energy.size(); ++i) {
        const double db = 10 * std::log10(energy[i] / energy[0]);
        if (t5 < 0 && db <= -5)
            t5 = double(i) / kRate;
        // The time for a 20 dB fall, times three, gives that for 60 dB: 0.267 s becomes 0.8 s. t5
        // is set by now, as a level at or below -25 dB is also below -5 dB.
        if (db <= -25)
            return (double(i) / kRate - t5) * 3;
    }
    return -1;
}

/// `s` through the processor, its delay taken off.
std::vector<float> treated(std::vector<float> s, double t60, double strength = 0.5)
{
    DeReverbProcessor p({t60, strength});
    // Prepared for one channel and blocks of up to 4,096 frames, which the loop below does not
    // exceed; the last block may be shorter.
    p.prepare({kRate, 1, 4096});
    const size_t length = s.size();
    // The processor gives its output late by its latency, so that much silence is added to push
    // the end of the sound out. Dropping the same count from the front returns as many samples as
    // came in, each at its old place, which the comparisons by time and by sample need.
    s.resize(length + size_t(p.latencyFrames()), 0.0f);
    for (size_t at = 0; at < s.size(); at += 4096)
        p.process(s.data() + at, int(std::min<size_t>(4096, s.size() - at)));
    return {s.begin() + p.latencyFrames(), s.end()};
}

// At least 1.2 s of silence follows the speech, which holds the tail window that ends 0.7 s after
// the last word.
constexpr double kSeconds = 3.0;
constexpr double kSpeechSeconds = 1.8;

/// Speech-like sound: dry, and in the room.
struct Material {
    std::vector<float> dry;
    std::vector<float> wet;
    double speechEnd = 0; ///< the last sample of the dry sound, in seconds
};
const Material& material()
{
    // Built on first use and shared by the tests through a const reference, since the convolution
    // is slow and the result is the same each time.
    static const Material m = [] {
        Material out;
        out.dry = speechLike(kSeconds, kSpeechSeconds);
        out.wet = convolve(out.dry, roomResponse(kRoomT60));
        // Each non-zero sample overwrites the last, so the final one stays. It must be the dry
        // sound: the wet one still rings after the words.
        for (size_t i = 0; i < out.dry.size(); ++i)
            if (out.dry[i] != 0.0f)
                out.speechEnd = double(i) / kRate;
        return out;
    }();
    return m;
}

// The tail after the last word: 50 ms on (past the processor's smoothing), 650 ms long.
double tailDB(const std::vector<float>& s, int channels = 1)
{
    // The end of speech comes from the shared material whatever sound is passed in, so s must be
    // aligned with it in time; a delay left in would move speech into this window.
    const double end = material().speechEnd;
    return levelDB(s, end + 0.05, end + 0.7, channels);
}
// Covers everything from the first syllable to the last word, the short pauses included, so in a
// wet sound it counts the reverberation between words too.
double speechDB(const std::vector<float>& s, int channels = 1)
{
    return levelDB(s, 0.05, material().speechEnd, channels);
}

// Takes the first channel of each frame and does not average, so the level is that of one channel;
// channels must be at least 1.
std::vector<float> mono(const QList<float>& interleaved, int channels)
{
    std::vector<float> out;
    for (qsizetype i = 0; i < interleaved.size(); i += channels)
        out.push_back(interleaved[i]);
    return out;
}

class DeReverb : public test::StoreTest {
protected:
    /// A project of one connected audio clip ("take") playing `samples` from a file.
    std::unique_ptr<EditorStore> storeWith(const std::vector<float>& samples, const QString& name)
    {
        // Kept in the fixture because the tests pass the same path to applyCleanup.
        m_path = test::writeCaf(m_dir->path() + QLatin1Char('/') + name, kRate, 1, samples);
        MediaAsset a;
        a.id = QStringLiteral("room");
        a.name = a.id;
        a.type = NLEMediaAssetType::audio;
        a.hasAudio = true;
        a.frameRate = 30;
        // Three seconds at 30 fps, 90 frames; the clip plays the file in full.
        a.durationFrames = qint64(kSeconds * 30);
        a.filePath = m_path;
        Clip take = test::clip(QStringLiteral("take"), 0, a.durationFrames, NLEClipType::audio);
        take.assetId = a.id;
        take.layerIndex = -1;
        take.parentClipId = QStringLiteral("none");
        take.editDetails().audio.role = QStringLiteral("dialogue");
        // The main storyline is empty and the take is a connected clip with no parent, so it is
        // the only thing heard.
        Project p = test::project({test::timeline(QStringLiteral("T"), {}, {take})});
        p.width = 64;
        p.height = 36;
        p.mediaAssets = {a};
        return makeStore(p);
    }
    static const Effect* dereverbOf(const EditorStore& store)
    {
        // The returned pointer points into this copy, so the copy has to outlive the call. The
        // next call replaces it, after which a pointer from an earlier call must not be used; nor
        // does that pointer follow later edits to the store.
        static std::optional<Timeline> held;
        held = store.currentTimeline();
        const Clip* c = held ? findClip(*held, u"take") : nullptr;
        if (!c)
            return nullptr;
        for (const Effect& e : c->details().effects)
            if (e.type == EffectTypeName::audioDereverb)
                return &e;
        return nullptr;
    }
    static void enableDeReverb(AudioCleanupStore& cleanup)
    {
        // Reads the module's settings, changes one and writes them back, so the others keep their
        // values.
        AudioCleanupModuleConfig c = cleanup.module(AudioCleanupModule::deReverb);
        c.isEnabled = true;
        cleanup.setModule(c);
    }
    /// The timeline mix as playback builds it: the player cache's sound snapshot.
    static std::vector<float> previewMix(const EditorStore& store)
    {
        TimelinePlayerCache cache;
        cache.rebuild(*store.currentTimeline(), store.mediaAssets(), store.mutationCount());
        // The cache builds in the background; qWaitFor keeps events running meanwhile, for up to
        // ten minutes.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !cache.isBuilding(); }, 600'000));
        const auto item = std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(cache.playerItem());
        if (!item || !item->sound())
            return {};
        // Holds the snapshot for as long as the mix is used, because the input below takes plain
        // pointers to its timeline and post data.
        const std::shared_ptr<const TimelineSoundSnapshot> sound = item->sound();
        TimelineAudioMix::Input input;
        input.timeline = &sound->timeline;
        input.nested = sound->nested;
        input.assetPaths = sound->assetPaths;
        input.post = &sound->post;
        input.settings.purpose = TimelineAudioMixSettings::Purpose::playback;
        auto mix = TimelineAudioMix::make(std::move(input));
        if (!mix)
            return {};
        // 144,000 frames times the channel count, filled by a single render call from frame 0.
        QList<float> out(qsizetype(kSeconds * kRate) * (*mix)->channelCount());
        (*mix)->render(0, int(kSeconds * kRate), out.data());
        return mono(out, (*mix)->channelCount());
    }
    std::vector<float> exported(const EditorStore& store)
    {
        auto request = StoreExportRequest::make(store);
        EXPECT_TRUE(request);
        // A function that returns a value cannot use ASSERT, so failure is recorded above and the
        // function returns early with no samples; the caller asserts that they are not empty.
        if (!request)
            return {};
        request->outputPath = m_dir->filePath(QStringLiteral("room.mp4"));
        request->frameRate = ExportFrameRate::fps30;
        request->qualityMode = ExportQualityMode::standard;
        request->loudnessTargetLUFS.reset(); // heard at the mix's own level, as the preview
        const auto result = TimelineExporter::run(*request);
        EXPECT_TRUE(result) << result.error().description().toStdString();
        const QString raw = m_dir->filePath(QStringLiteral("room.f32"));
        // Takes the left channel, as mono() does for the preview, and fixes the rate at 48 kHz so
        // that the level windows, which turn seconds into indices with kRate, fit the movie too.
        EXPECT_TRUE(test::MediaFixtures::ffmpeg(
            {"-i", request->outputPath, "-map", "0:a:0", "-af", "pan=mono|c0=FL", "-ar", "48000", "-f", "f32le", raw}));
        QFile file(raw);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        // Whole-number division drops an incomplete sample at the end, so the copy below stays
        // within the bytes read.
        std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
        std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
        return samples;
    }

    // Empty until storeWith has run, so a test must call that before it cleans the file.
    QString m_path;
};

TEST_F(DeReverb, MeasuresTheRoomAndShortensItsTailKeepingTheDirectSound)
{
    const Material& m = material();
    // The estimate gets only the wet sound, not the room that made it, and must land between 0.68
    // and 0.92 s.
    const auto room = ReverbTimeEstimate::fromSamples(m.wet, kRate);
    ASSERT_TRUE(room.t60Seconds.has_value());
    EXPECT_NEAR(*room.t60Seconds, kRoomT60, 0.12) << room.decays << " decays";

    // Treated with the measured time, not the known one, so an error in the estimate counts
    // against the result as well.
    const std::vector<float> out = treated(m.wet, *room.t60Seconds);
    const double before = tailDB(m.wet), after = tailDB(out);
    std::printf("[ DeReverb ] room %.3f s from %d decays; tail %.1f -> %.1f dB (%.1f dB shorter); speech dry %.2f, "
                "in the room %.2f, treated %.2f dB\n",
                *room.t60Seconds, room.decays, before, after, before - after, speechDB(m.dry), speechDB(m.wet),
                speechDB(out));
    EXPECT_GT(before - after, 12.0) << "the tail after the last word";
    // Measured against the dry speech, as the room's added energy lifts the wet level.
    EXPECT_NEAR(speechDB(out), speechDB(m.dry), 2.0) << "the words themselves keep their level";

    // The room's own impulse response: its decay time falls to well under half.
    std::vector<float> impulse(size_t(1.2 * kRate), 0.0f);
    // A single 1 convolved with the room gives the room's response itself, here followed by
    // silence up to 1.2 s.
    impulse[0] = 1;
    const std::vector<float> response = convolve(impulse, roomResponse(kRoomT60));
    const double decayBefore = decaySeconds(response), decayAfter = decaySeconds(treated(response, kRoomT60));
    std::printf("[ DeReverb ] impulse decay (T20) %.3f -> %.3f s\n", decayBefore, decayAfter);
    EXPECT_NEAR(decayBefore, kRoomT60, 0.05);
    // With a decay of 0.8 s before, the treated one has to be under 0.36 s.
    EXPECT_LT(decayAfter, 0.45 * decayBefore);
}

TEST_F(DeReverb, ADryRecordingHasNoRoomAndPassesAsItWas)
{
    const Material& m = material();
    // A steady tone has no pauses in which a decay could be seen, so the estimate must return
    // nothing rather than a guess.
    std::vector<float> tone(size_t(2 * kRate));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = float(0.2 * std::sin(kTwoPi * 440 * double(i) / kRate));
    struct Case {
        const char* name;
        const std::vector<float>* sound;
    } const cases[] = {{"dry speech", &m.dry}, {"a held tone", &tone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(ReverbTimeEstimate::fromSamples(*c.sound, kRate).t60Seconds.has_value());
        // A decay time of 0 stands for no room. The output is compared sample by sample, so the
        // delay has to be taken off exactly as well.
        const std::vector<float> out = treated(*c.sound, 0.0);
        ASSERT_EQ(out.size(), c.sound->size());
        double error = 0;
        for (size_t i = 0; i < out.size(); ++i)
            error = std::max(error, double(std::fabs(out[i] - (*c.sound)[i])));
        EXPECT_LT(error, 1e-5);
    }

    // Through the cleanup, on a clip: nothing goes onto the clip and the line says why.
    auto store = storeWith(m.dry, QStringLiteral("dry.caf"));
    // Noted before the cleanup, to show that a run which finds no room adds no undo step.
    const qsizetype steps = store->undoStack().size();
    AudioCleanupStore cleanup;
    enableDeReverb(cleanup);
    cleanup.applyCleanup(m_path, store.get(), QStringLiteral("take"));
    test::waitUntil(cleanup, [&] { return !cleanup.isProcessing(); });
    EXPECT_EQ(cleanup.analysisResult(),
              QStringLiteral("Applied De-Reverb → dry.cleaned.caf (no room tail found; "
                             "De-Reverb left the sound as it was)"));
    EXPECT_EQ(dereverbOf(*store), nullptr);
    EXPECT_EQ(store->undoStack().size(), steps);
    // The copy is written even though the clip gets no effect; its length must match and its level
    // be within 0.01 dB.
    const test::ReadBack copy = test::readBack(m_dir->path() + QStringLiteral("/dry.cleaned.caf"));
    ASSERT_EQ(copy.samples.size(), m.dry.size());
    EXPECT_NEAR(levelDB(copy.samples, 0, kSeconds), levelDB(m.dry, 0, kSeconds), 0.01);
}

TEST_F(DeReverb, IsHeardInTheCleanedCopyThePreviewMixAndTheExport)
{
    const Material& m = material();
    auto store = storeWith(m.wet, QStringLiteral("room.caf"));
    // Rendered before the cleanup, as the reference for the preview and the movie.
    const std::vector<float> before = previewMix(*store);
    ASSERT_FALSE(before.empty());

    AudioCleanupStore cleanup;
    enableDeReverb(cleanup);
    cleanup.applyCleanup(m_path, store.get(), QStringLiteral("take"));
    test::waitUntil(cleanup, [&] { return !cleanup.isProcessing(); });
    ASSERT_FALSE(cleanup.resultIsError()) << cleanup.analysisResult().toStdString();
    // The text is matched only up to "0.", so any decay under a second fits; the figure itself is
    // checked on the effect below.
    EXPECT_TRUE(
        cleanup.analysisResult().startsWith(QStringLiteral("Applied De-Reverb → room.cleaned.caf (room decay 0.")))
        << cleanup.analysisResult().toStdString();
    EXPECT_TRUE(cleanup.analysisResult().endsWith(QStringLiteral(" s, heard on the clip)")));
    EXPECT_EQ(cleanup.processingProgress(), 1.0);
    const Effect* effect = dereverbOf(*store);
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(effect->enabled);
    // Kept in a named variable because asDouble returns a pointer, which must not point into a
    // temporary that is already gone.
    const CodableValue t60Value = effect->parameters.value(QStringLiteral("t60"));
    const double* t60 = t60Value.asDouble();
    ASSERT_NE(t60, nullptr);
    EXPECT_NEAR(*t60, kRoomT60, 0.12);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("De-Reverb"));

    const test::ReadBack copy = test::readBack(m_dir->path() + QStringLiteral("/room.cleaned.caf"));
    const std::vector<float> preview = previewMix(*store);
    const std::vector<float> movie = exported(*store);
    ASSERT_FALSE(preview.empty());
    ASSERT_FALSE(movie.empty());
    const double source = tailDB(m.wet);
    std::printf("[ DeReverb ] tail: source %.1f, mix before %.1f, copy %.1f, preview %.1f, export %.1f dB\n", source,
                tailDB(before), tailDB(copy.samples), tailDB(preview), tailDB(movie));
    // The mix plays the file as it is until the treatment goes on.
    EXPECT_NEAR(tailDB(before) - speechDB(before), source - speechDB(m.wet), 0.5);
    // Each sound is judged against its own untreated form: the copy against the source file, the
    // preview and the movie against the earlier mix, whose level may differ from the file's.
    struct Heard {
        const char* where;
        const std::vector<float>* sound;
        const std::vector<float>* reference;
    } const heard[] = {{"cleaned copy", &copy.samples, &m.wet},
                       {"preview mix", &preview, &before},
                       {"exported movie", &movie, &before}};
    for (const Heard& h : heard) {
        SCOPED_TRACE(h.where);
        EXPECT_GT(tailDB(*h.reference) - tailDB(*h.sound), 12.0);
        // The reference level less what the room added. If the wet speech were 3 dB above the dry,
        // the treated speech should lie 3 dB below its reference, give or take 2.5 dB.
        EXPECT_NEAR(speechDB(*h.sound), speechDB(*h.reference) - (speechDB(m.wet) - speechDB(m.dry)), 2.5)
            << "the words keep about the dry level";
    }

    // A single undo must take the effect off again, so the cleanup is one step for the user.
    store->undo();
    EXPECT_EQ(dereverbOf(*store), nullptr);
}

TEST_F(DeReverb, CancelLeavesTheClipAsItWas)
{
    auto store = storeWith(material().wet, QStringLiteral("room.caf"));
    // A full copy, so the later comparison covers the whole timeline and not just the effect list.
    const Timeline original = *store->currentTimeline();
    const qsizetype steps = store->undoStack().size();
    AudioCleanupStore cleanup;
    enableDeReverb(cleanup);
    cleanup.applyCleanup(m_path, store.get(), QStringLiteral("take"));
    // applyCleanup returns while the work is still under way, which leaves something to cancel.
    EXPECT_TRUE(cleanup.isProcessing());
    cleanup.cancel();
    // The state changes within cancel() itself, without waiting for the worker to stop.
    EXPECT_FALSE(cleanup.isProcessing());
    // Whatever the stopped work still did, nothing of it is delivered.
    JobRegistry::media().waitForIdle();
    // Results from worker threads can sit in the event queue. Once the jobs are idle, the queue is
    // emptied so that a late result would show up in the checks below instead of going unnoticed.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(cleanup.analysisResult(), QStringLiteral("Cancelled"));
    EXPECT_EQ(*store->currentTimeline(), original);
    EXPECT_EQ(store->undoStack().size(), steps);
    EXPECT_EQ(dereverbOf(*store), nullptr);
    // No cleaned copy may remain on disk either.
    EXPECT_FALSE(QFileInfo::exists(m_dir->path() + QStringLiteral("/room.cleaned.caf")));
}

} // namespace
} // namespace oryn
