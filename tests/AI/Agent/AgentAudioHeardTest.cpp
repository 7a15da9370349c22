// The assistant's loudness, ducking, denoising and clean-up edits are heard: the
// timeline mix plays and exports each clip as the edit names, the result counts
// only the clips whose sound changed, and undo gives the old sound back.

#include "AgentFixtures.h"

#include "AI/Agent/AgentTimelineQuery.h"
#include "AI/Agent/Phase4Features.h"
#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Engine/Audio/MixLoudnessMeter.h"
#include "Core/Engine/Audio/Repair/RepairTestAudio.h"
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/Audio/AudioMixdownStore.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <random>

using namespace oryn;
using namespace oryn::test;

namespace {

// Turns timeline frames into mix samples. The division is on whole numbers, so it is exact only
// for a rate that 30 divides: 48000 / 30 = 1600.
constexpr qint64 kHeardSamplesPerFrame = TimelineAudioMix::kSampleRate / 30;

// Tests collect clips with addSound(), open them once with openClips(), then run edits. heard()
// measures the mix in memory and exported() writes it to a file; both take a new snapshot of the
// store through mixRequest(), so each call reflects the edits and undos made up to then.
class AgentAudioHeard : public AgentTest {
protected:
    /// A sound clip of `seconds` from `path`, at `start` (frames at 30 fps).
    void addSound(const QString& id, const QString& path, qint64 start, int seconds)
    {
        // Three seconds become 90 frames, so clips follow each other without a gap when the next
        // start is the sum of the lengths so far.
        Clip c = clip(id, start, 30 * seconds, NLEClipType::audio);
        // Derived from the clip's id, so each clip has an asset of its own and ids must differ
        // within a test.
        c.assetId = QStringLiteral("asset-") + id;
        // The source range ends at the clip's own length, matching the asset length set below.
        c.sourceOutFrame = c.durationFrames;
        clips.append(c);
        MediaAsset asset;
        // The optional was filled a few lines up, so it can be read without a check.
        asset.id = *c.assetId;
        asset.name = id;
        asset.type = NLEMediaAssetType::audio;
        asset.filePath = path;
        asset.durationFrames = c.durationFrames;
        asset.hasAudio = true;
        assets.append(asset);
    }
    // Opens whatever has been collected so far. A clip added later sits in the lists but not in
    // the document, so call this after the last addSound().
    void openClips() { open({timeline(QStringLiteral("T"), clips)}, assets); }

    /// Mono noise at 8 kHz, uniform within ±`amplitude` (of 32767), `seconds` long.
    QString noiseWav(int amplitude, int seconds)
    {
        // A fixed seed makes the noise repeat from call to call, so levels measured in one run
        // compare with the next.
        std::mt19937 random(7);
        std::uniform_int_distribution<int> sample(-amplitude, amplitude);
        // 8000 values per second, so 3 seconds take 24000.
        std::vector<qint16> values(size_t(8000 * seconds));
        for (qint16& v : values)
            v = qint16(sample(random));
        // The amplitude and length are part of the name, so noises that differ in either get
        // separate files.
        return fixtures.monoWav(QStringLiteral("heard_noise_%1_%2_v1.wav").arg(amplitude).arg(seconds), values);
    }

    // Takes the store and its mixer settings as they stand now. Holding on to an old request would
    // measure the sound from before an edit.
    AudioMixdownRequest mixRequest() const
    {
        const auto request = AudioMixdownStore::snapshot(*store, AudioMixEdits::mixer(*store));
        EXPECT_TRUE(request.has_value());
        // The expectation above records a failure but does not stop, so an empty request is
        // returned instead of reading an optional with no value.
        return request.value_or(AudioMixdownRequest{});
    }

    /// The loudness of frames [from, to) of the timeline as the mix plays or
    /// renders it; every switched-on effect must be heard.
    LoudnessMeasurement heard(qint64 from, qint64 to,
                              TimelineAudioMixSettings::Purpose purpose = TimelineAudioMixSettings::Purpose::playback)
    {
        // Must outlive the mix: the input below holds pointers to this request's timeline and post
        // settings, not copies.
        const AudioMixdownRequest request = mixRequest();
        TimelineAudioMix::Input input;
        input.timeline = &request.timeline;
        input.assetPaths = request.assetPaths;
        input.assetFrames = request.assetFrames;
        input.post = &request.post;
        // Playback and render are measured separately, so an edit that reached just one of them
        // would show up.
        input.settings.purpose = purpose;
        auto mix = TimelineAudioMix::make(std::move(input));
        EXPECT_TRUE(mix.has_value());
        // Ends with an empty measurement after the failure already recorded, as there is no mix to
        // render from.
        if (!mix)
            return {};
        // An effect the mix skipped would leave the level unchanged without any error, so the
        // report is checked on every measurement.
        EXPECT_TRUE((*mix)->report().notProcessedEffects.isEmpty())
            << (*mix)->report().notProcessedEffects.join(u',').toStdString();
        const int channels = (*mix)->channelCount();
        MixLoudnessMeter meter(channels, TimelineAudioMix::kSampleRate);
        // Room for 1024 samples of every channel, used again for each block.
        std::vector<float> block(size_t(1024 * channels));
        // Counts in samples, not timeline frames. At 1600 samples per frame, 90 frames are 144000
        // samples: 140 full blocks and a last one of 640.
        for (qint64 at = from * kHeardSamplesPerFrame; at < to * kHeardSamplesPerFrame; at += 1024) {
            // The last block is shortened so that sound past the end of the range, such as the
            // next clip, does not enter the measurement.
            const int n = int(std::min<qint64>(1024, to * kHeardSamplesPerFrame - at));
            (*mix)->render(at, n, block.data());
            meter.add(block.data(), n);
        }
        return meter.measurement();
    }

    /// The whole mix written to a WAV file as the mixdown exports it (no overall normalisation).
    QString exported()
    {
        // A copy, so the changes below touch neither the store nor later requests.
        AudioMixdownRequest request = mixRequest();
        // Normalising the whole mix would shift every clip's level and hide what the edit did to
        // each one.
        request.normalize = false;
        // The counter gives every export its own file, so a test can still read the one it made
        // before an edit.
        request.destination = m_dir->filePath(QStringLiteral("mix-%1.wav").arg(++exports));
        // Stays false: the run is not cancelled.
        const std::atomic<bool> cancel{false};
        const AudioMixdown::MixdownOutcome outcome = AudioMixdown::run(request, {}, cancel);
        // The error is read only when there is one; on success the text is empty.
        EXPECT_TRUE(outcome.has_value()) << (outcome ? "" : outcome.error().message.toStdString());
        return request.destination;
    }

    /// ffmpeg's own EBU R128 integrated loudness of seconds [from, to) of `path`.
    static double ffmpegLoudness(const QString& path, double from, double to)
    {
        // A second opinion from a separate implementation, so a mistake shared by the mix and the
        // project's own meter would still be seen.
        QProcess ffmpeg;
        ffmpeg.start(QStringLiteral("ffmpeg"),
                     {QStringLiteral("-nostats"), QStringLiteral("-hide_banner"), QStringLiteral("-i"), path,
                      QStringLiteral("-af"), QStringLiteral("atrim=%1:%2,ebur128").arg(from).arg(to),
                      QStringLiteral("-f"), QStringLiteral("null"), QStringLiteral("-")});
        // In milliseconds, which makes ten minutes.
        EXPECT_TRUE(ffmpeg.waitForFinished(600'000));
        // ffmpeg writes its log, and with it the filter's figures, to standard error.
        const QString log = QString::fromUtf8(ffmpeg.readAllStandardError());
        // The filter also logs running values in the same form. Starting from the last summary
        // picks the final figure for the range.
        const auto summary = log.lastIndexOf(QStringLiteral("Summary:"));
        // lastIndexOf() gives -1 when there is no summary, and the max turns that into 0, so the
        // search then covers the whole log.
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral(R"(I:\s+(-?[0-9.]+) LUFS)")).match(log, std::max<qsizetype>(0, summary));
        EXPECT_TRUE(m.hasMatch()) << log.toStdString();
        return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
    }

    // Returns copies of the clip's effects of one type, or an empty list if the clip is not found.
    // Tests use the count to tell a replaced effect from one added on top.
    QList<Effect> records(const QString& id, const QString& type) const
    {
        QList<Effect> found;
        if (const Clip* c = AgentTimelineQuery::findClip(current(), id))
            for (const Effect& e : c->details().effects)
                if (e.type.name() == type)
                    found.append(e);
        return found;
    }

    // Makes the source sounds, with its files kept in the shared fixture cache folder.
    MediaFixtures fixtures{fixtureCacheDir()};
    QList<Clip> clips;
    QList<MediaAsset> assets;
    // Numbers the exported files and goes up by one with each exported() call.
    int exports = 0;
};

// Follows one edit through every way out: the effect record, playback, render, the file read by
// two meters, a repeat, a new target and undo.
TEST_F(AgentAudioHeard, NormalisedClipsPlayAndExportAtTheTargetAndUndoGivesTheOldSoundBack)
{
    // 144000 samples fill the clip's three seconds, frames 0 to 90; the noise takes the next 90,
    // so each can be measured alone.
    addSound(QStringLiteral("S"), fixtures.sineWav(3 * 48000), 0, 3);
    addSound(QStringLiteral("N"), noiseWav(1500, 3), 90, 3);
    openClips();
    const Timeline before = current();
    const double sineBefore = heard(0, 90).integratedLUFS;
    const double noiseBefore = heard(90, 180).integratedLUFS;
    // Both clips must start more than 2 dB away from the target of -20. Closer than that, the
    // later checks could pass with little or no gain applied.
    ASSERT_GT(std::abs(sineBefore + 20), 2.0);
    ASSERT_GT(std::abs(noiseBefore + 20), 2.0);

    const AIEditResult result = run(AIEditKinds::NormalizeAudio{-20, -1});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Normalized 2 clips to -20 LUFS (peak: -1.0 dBTP)."));
    // Listed in timeline order. The outer parentheses keep the comma in the braces from splitting
    // the macro's arguments.
    EXPECT_EQ(result.affectedClipIDs, (QList<QString>{QStringLiteral("S"), QStringLiteral("N")}));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Normalize Audio"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    const QList<Effect> made = records(QStringLiteral("S"), QStringLiteral("audio_normalize"));
    ASSERT_EQ(made.size(), 1);
    const auto& p = made.first().parameters;
    EXPECT_EQ(p.value(QStringLiteral("targetLUFS")), CodableValue(-20.0));
    EXPECT_EQ(p.value(QStringLiteral("truePeakLimit")), CodableValue(-1.0));
    EXPECT_EQ(p.value(QStringLiteral("algorithm")), CodableValue(QStringLiteral("ITU-R_BS.1770-4")));
    EXPECT_EQ(p.value(QStringLiteral("_name")), CodableValue(QStringLiteral("AI Loudness Normalize")));
    EXPECT_EQ(p.value(QStringLiteral("_category")), CodableValue(QStringLiteral("AI")));
    // The gain is the target minus the measured level, in dB: a clip at -30 would get +10 to reach
    // -20.
    EXPECT_NEAR(*p.value(QStringLiteral("gainDB")).asDouble(), -20 - sineBefore, 0.1);

    for (const auto purpose :
         {TimelineAudioMixSettings::Purpose::playback, TimelineAudioMixSettings::Purpose::render}) {
        EXPECT_NEAR(heard(0, 90, purpose).integratedLUFS, -20, 0.5);
        EXPECT_NEAR(heard(90, 180, purpose).integratedLUFS, -20, 0.5);
    }
    const QString file = exported();
    // Seconds of the file match timeline frames at 30 fps, so 0 to 3 is the sine and 3 to 6 the
    // noise.
    EXPECT_NEAR(LoudnessMeter::measureRange(file, 0, 3).integrated, -20, 0.5);
    EXPECT_NEAR(LoudnessMeter::measureRange(file, 3, 6).integrated, -20, 0.5);
    EXPECT_NEAR(ffmpegLoudness(file, 0, 3), -20, 0.5);
    EXPECT_NEAR(ffmpegLoudness(file, 3, 6), -20, 0.5);

    // Asked again, every clip is already there: no step, and the answer says why.
    const Timeline normalised = current();
    // The target was met within a tolerance, so this also checks that a clip close enough counts
    // as done and is not given another tiny gain.
    const AIEditResult again = run(AIEditKinds::NormalizeAudio{-20, -1});
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message, QStringLiteral("All 2 clips are already at -20 LUFS; nothing was changed."));
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(current(), normalised);

    // A new target replaces the gain rather than piling a second one on.
    ASSERT_TRUE(run(AIEditKinds::NormalizeAudio{-26, -1}).success);
    // Still a single record. Were a second one added, the old gain would remain and the new one
    // would act on top of it.
    EXPECT_EQ(records(QStringLiteral("S"), QStringLiteral("audio_normalize")).size(), 1);
    EXPECT_NEAR(heard(0, 90).integratedLUFS, -26, 0.5);

    // Two undos for three requests, because the repeated one recorded no step.
    store->undo();
    store->undo();
    EXPECT_EQ(current(), before);
    // A much tighter tolerance than for the target, since undo has to restore the old sound and
    // not merely come near it.
    EXPECT_NEAR(heard(0, 90).integratedLUFS, sineBefore, 0.05);
    EXPECT_NEAR(heard(90, 180).integratedLUFS, noiseBefore, 0.05);
}

// Three clips, one for each outcome: the sine is already at the target, the noise has to change
// and the silence cannot be measured.
TEST_F(AgentAudioHeard, TheResultCountsOnlyTheClipsWhoseSoundChanged)
{
    addSound(QStringLiteral("S"), fixtures.sineWav(2 * 48000), 0, 2);
    addSound(QStringLiteral("N"), noiseWav(1500, 2), 60, 2);
    // All zeros, 16000 values for two seconds. Silence has no loudness to work out a gain from, so
    // the clip must be skipped and reported.
    addSound(QStringLiteral("Z"), fixtures.monoWav(QStringLiteral("heard_silence_v1.wav"), std::vector<qint16>(16000)),
             120, 2);
    openClips();
    // The sine is made the target itself: it is already there.
    const double sine = heard(0, 60).integratedLUFS;
    // The target is the sine's own measured level, whatever that is, so the test does not depend
    // on a fixed figure for the tone.
    const AIEditResult result = run(AIEditKinds::NormalizeAudio{sine, -1});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    // The expected text drops the fraction of the target toward zero, so a level of -23.7 would
    // read -23.
    EXPECT_EQ(result.message,
              QStringLiteral("Normalized 1 clip to ") + QString::number(qint64(sine))
                  + QStringLiteral(" LUFS (peak: -1.0 dBTP). 1 already at the target, 1 with no "
                                   "sound to measure."));
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("N")});
    // A clip that was passed over must carry no record at all, not one with a gain of zero.
    EXPECT_TRUE(records(QStringLiteral("S"), QStringLiteral("audio_normalize")).isEmpty());
    EXPECT_TRUE(records(QStringLiteral("Z"), QStringLiteral("audio_normalize")).isEmpty());
    // The one changed clip has to arrive at the level of the sine beside it.
    EXPECT_NEAR(heard(60, 120).integratedLUFS, sine, 0.5);

    // A target the true-peak limit does not allow: the gain stops at the limit, and says so.
    const AIEditResult loud = run(AIEditKinds::NormalizeAudio{-3, -1});
    ASSERT_TRUE(loud.success) << loud.message.toStdString();
    EXPECT_TRUE(loud.message.contains(QStringLiteral("held below the target by the peak limit")))
        << loud.message.toStdString();
    // Measured over the sine, which the previous request left alone and this one raises until its
    // peaks meet the limit.
    const LoudnessMeasurement held = heard(0, 60);
    // Without the limit the clip would land near -3, so staying below -3.5 shows that the gain was
    // held back.
    EXPECT_LT(held.integratedLUFS, -3.5);
    // The peak sits at the limit itself, so the gain was stopped there and not dropped altogether.
    EXPECT_NEAR(held.truePeakDBFS, -1, 0.3);
}

// Speech is taken from the transcript, and the clip without any words is lowered by the learned
// duck level.
TEST_F(AgentAudioHeard, DuckedClipsDropByTheRecordedLevelAndTheSpokenOnesStay)
{
    addSound(QStringLiteral("D"), fixtures.sineWav(2 * 48000), 0, 2);
    addSound(QStringLiteral("M"), noiseWav(3000, 2), 60, 2);
    openClips();
    // Frames 5 to 40 fall inside the first clip, frames 0 to 60. That makes it the spoken one and
    // leaves the second, which starts at 60, as the only clip to duck.
    TranscriptWord word;
    word.id = QStringLiteral("w0");
    word.word = QStringLiteral("hello");
    word.startFrame = 5;
    word.endFrame = 40;
    store->analysis().setTranscriptWords({word});
    // A set level makes the expected drop exact: 12 dB below the level measured before the edit.
    setThresholds([](LearningThresholds& th) { th.speechDuckLevelDB = -12; });
    const Timeline before = current();
    // Taken before the edit, as both expected levels are relative to what the clips sounded like
    // at first.
    const double spokenBefore = heard(0, 60).integratedLUFS;
    const double musicBefore = heard(60, 120).integratedLUFS;

    const AIEditResult result = run(AIEditKinds::SmartDialogueEdit{});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Processed 1 speech region, ducked 1 non-speech clip."));
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("M")});
    EXPECT_EQ(store->undoStack().size(), 1);
    for (const auto purpose :
         {TimelineAudioMixSettings::Purpose::playback, TimelineAudioMixSettings::Purpose::render}) {
        EXPECT_NEAR(heard(60, 120, purpose).integratedLUFS, musicBefore - 12, 0.5);
        // The spoken clip is held to 0.05 dB, close enough to show it was left alone.
        EXPECT_NEAR(heard(0, 60, purpose).integratedLUFS, spokenBefore, 0.05);
    }
    const QString file = exported();
    // Seconds 2 to 4 of the file are frames 60 to 120, the ducked clip.
    EXPECT_NEAR(LoudnessMeter::measureRange(file, 2, 4).integrated, musicBefore - 12, 0.5);
    EXPECT_NEAR(LoudnessMeter::measureRange(file, 0, 2).integrated, spokenBefore, 0.05);

    // Again: the clip is already ducked by that much; nothing changes and no step is recorded.
    const AIEditResult again = run(AIEditKinds::SmartDialogueEdit{});
    // A second pass must not lower the clip by another 12 dB.
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message,
              QStringLiteral("Processed 1 speech region; the 1 non-speech clip was already ducked; nothing was "
                             "changed."));
    EXPECT_EQ(store->undoStack().size(), 1);

    // One undo is enough, since the repeat recorded no step.
    store->undo();
    EXPECT_EQ(current(), before);
    EXPECT_NEAR(heard(60, 120).integratedLUFS, musicBefore, 0.05);
}

/// Seconds [from, to) of channel 0 of `file` in the band [loHz, hiHz), in dB.
double bandOf(const QString& file, double loHz, double hiHz, double from, double to)
{
    // The file is read again on each call, so a band is measured from what was written and not
    // from the mix in memory.
    const ReadBack sound = readBack(file);
    return bandDB(sound.samples, sound.channels, 0, sound.rate, loHz, hiHz, from, to);
}

/// A 1 kHz tone of `tone` peak amplitude, swelling and fading twice a second as
/// syllables do (a steady tone is noise to an adaptive reducer), under white
/// noise of `noise`, 48 kHz mono, `seconds` long.
QString noisyTone(const QString& folder, const QString& name, double tone, double noise, int seconds)
{
    // The swell factor goes from 0 at the start to 1 at 0.25 s and back to 0 at 0.5 s, so the tone
    // peaks at its full amplitude twice a second. The random term is stretched from 0..1 to -1..1
    // before scaling. The name carries all three numbers, so different sounds do not share one.
    return lavfiWavIn(folder, name, QStringLiteral("agent_swelling_%1_%2_%3").arg(tone).arg(noise).arg(seconds),
                      QStringLiteral("aevalsrc='%1*sin(2*PI*1000*t)*(0.5-0.5*cos(2*PI*2*t))+%2*(2*random(0)-1)'"
                                     ":s=48000:d=%3")
                          .arg(tone)
                          .arg(noise)
                          .arg(seconds));
}

// Measures noise and tone in separate bands, so a plain drop in volume could not pass for
// denoising: the first must fall while the second holds.
TEST_F(AgentAudioHeard, DenoisedClipsLoseTheirNoiseFloorAndOnlyTheyAreCounted)
{
    // The noise peaks at a tenth of the tone's amplitude, 20 dB below it.
    addSound(QStringLiteral("T"), noisyTone(m_dir->path(), QStringLiteral("t.wav"), 0.1, 0.01, 3), 0, 3);
    addSound(QStringLiteral("Z"), fixtures.monoWav(QStringLiteral("heard_silence_v1.wav"), std::vector<qint16>(16000)),
             90, 2);
    openClips();
    setThresholds([](LearningThresholds& th) { th.audioDenoiseFloorDB = -45; });
    const Timeline before = current();
    const QString plain = exported();
    // From 2 to 8 kHz there is no tone, only noise. The first second is left out of this and the
    // later band measurements.
    const double noiseBefore = bandOf(plain, 2000, 8000, 1, 3);
    // A narrow band around 1 kHz, where the tone far outweighs the noise and so shows whether the
    // wanted sound was kept.
    const double toneBefore = bandOf(plain, 950, 1050, 1, 3);

    // The clip list is empty, and both clips are still considered: one is denoised and the silent
    // one is reported as skipped.
    const AIEditResult result = run(AIEditKinds::DenoiseAudio{{}, 0.6});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Denoised 1 clip at 60% aggressiveness. 1 with no sound to denoise."));
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("T")});
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    EXPECT_TRUE(records(QStringLiteral("Z"), QStringLiteral("audio_denoise")).isEmpty());
    const QList<Effect> made = records(QStringLiteral("T"), QStringLiteral("audio_denoise"));
    ASSERT_EQ(made.size(), 1);
    // Both settings end up in the record: the strength from the request and the floor from the
    // thresholds set above.
    EXPECT_EQ(made.first().parameters.value(QStringLiteral("aggressiveness")), CodableValue(0.6));
    EXPECT_EQ(made.first().parameters.value(QStringLiteral("floorDB")), CodableValue(-45.0));

    // Heard in playback (every effect processed) and in the exported file: the
    // floor drops, the tone stays.
    heard(0, 90);
    const QString denoised = exported();
    // After minus before, in dB, so a cut is negative. Less than -10 means under a tenth of the
    // noise power is left.
    const double floorCut = bandOf(denoised, 2000, 8000, 1, 3) - noiseBefore;
    const double toneChange = bandOf(denoised, 950, 1050, 1, 3) - toneBefore;
    EXPECT_LT(floorCut, -10.0);
    EXPECT_NEAR(toneChange, 0.0, 1.0);
    // Puts the measured figures in the test log; the checks above do not depend on it.
    std::printf("denoise: floor %.1f dB, tone %.2f dB\n", floorCut, toneChange);

    // Asked again: nothing changes, no step, and the answer says why.
    const Timeline once = current();
    const AIEditResult again = run(AIEditKinds::DenoiseAudio{{}, 0.6});
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message,
              QStringLiteral("Nothing was denoised: 1 already denoised at 60% aggressiveness, 1 with "
                             "no sound to denoise."));
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(current(), once);
    // No strength to lower the noise with: refused before anything is measured.
    EXPECT_EQ(run(AIEditKinds::DenoiseAudio{{}, 0.0}).message,
              QStringLiteral("At 0% aggressiveness the noise is not lowered; nothing was denoised."));

    // Neither repeat recorded a step, so a single undo reaches the original timeline.
    store->undo();
    EXPECT_EQ(current(), before);
    // Needs a new export, since the earlier files still hold the sound from their own moment.
    EXPECT_NEAR(bandOf(exported(), 2000, 8000, 1, 3), noiseBefore, 0.05);
}

// The chain joins noise reduction with a loudness change, and is judged by the level that comes
// out at the end.
TEST_F(AgentAudioHeard, TheCleanUpChainBringsAQuietClipToTheLoudnessTarget)
{
    // Tone and noise are both a tenth of those in the denoising test, which makes the clip 20 dB
    // quieter with the same ratio between them.
    addSound(QStringLiteral("Q"), noisyTone(m_dir->path(), QStringLiteral("q.wav"), 0.01, 0.001, 3), 0, 3);
    addSound(QStringLiteral("Z"), fixtures.monoWav(QStringLiteral("heard_silence_v1.wav"), std::vector<qint16>(16000)),
             90, 2);
    openClips();
    setThresholds([](LearningThresholds& th) {
        // The target comes from the learned thresholds, as the intent used below is looked up by
        // name and is given no level here.
        th.loudnessTargetDB = -20;
        th.audioDenoiseFloorDB = -45;
    });
    const Timeline before = current();
    const double quietBefore = heard(0, 90).integratedLUFS;
    // Starting below -35 means the chain has to raise the clip by more than 15 dB to reach -20.
    ASSERT_LT(quietBefore, -35.0);

    // Kept in a variable because the same intent is run twice and its readable name is compared
    // with the undo step's.
    const AIEditIntent cleanup = Phase4Features::intentFor(QStringLiteral("audio_cleanup_chain_recommendations"));
    const AIEditResult result = run(cleanup);
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Cleanup applied to 1 clip; skipped 1 silent + 0 already-clean."));
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("Q")});
    // Unlike the other tests, this one also checks the skipped list: the silent clip must be named
    // there, not merely counted.
    EXPECT_EQ(result.skippedClipIDs, QList<QString>{QStringLiteral("Z")});
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), cleanup.humanReadableName);
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    // The silent clip gets no part of the chain, not even the noise reduction that comes with it.
    EXPECT_TRUE(records(QStringLiteral("Z"), QStringLiteral("audio_denoise")).isEmpty());
    for (const auto purpose : {TimelineAudioMixSettings::Purpose::playback, TimelineAudioMixSettings::Purpose::render})
        EXPECT_NEAR(heard(0, 90, purpose).integratedLUFS, -20, 0.5);
    EXPECT_NEAR(LoudnessMeter::measureRange(exported(), 0, 3).integrated, -20, 0.5);

    // Again: the chain is already there, so nothing changes and no step is recorded.
    const AIEditResult again = run(cleanup);
    // The treated clip now counts as already clean, so the chain is not put on twice and the level
    // does not creep.
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message, QStringLiteral("1 silent and 1 already clean \u2014 no cleanup needed."));
    EXPECT_EQ(store->undoStack().size(), 1);

    // The whole chain was one step, so one undo takes off the noise reduction and the gain
    // together.
    store->undo();
    EXPECT_EQ(current(), before);
    EXPECT_NEAR(heard(0, 90).integratedLUFS, quietBefore, 0.05);
}

// This recommendation works from an assumed level when no analysis exists, so the test checks the
// gain and not the loudness reached.
TEST_F(AgentAudioHeard, TheLoudnessRecommendationsGainIsHeard)
{
    addSound(QStringLiteral("S"), fixtures.sineWav(2 * 48000), 0, 2);
    openClips();
    // Gives the gain its value: -14 - (-25) = +11 dB.
    setThresholds([](LearningThresholds& th) { th.loudnessTargetDB = -14; });
    const double levelBefore = heard(0, 60).integratedLUFS;
    // No perception graph: the clip's level counts as -25, so the gain is +11 dB.
    const AIEditResult result =
        run(Phase4Features::intentFor(QStringLiteral("loudness_normalization_recommendations")));
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.affectedClipIDs, QList<QString>{QStringLiteral("S")});
    // The measured start plus 11, not -14: the result matches the target only if the clip really
    // was at -25.
    EXPECT_NEAR(heard(0, 60).integratedLUFS, levelBefore + 11, 0.1);
    // The exported file must carry the same gain as playback.
    EXPECT_NEAR(LoudnessMeter::measureRange(exported(), 0, 2).integrated, levelBefore + 11, 0.1);
}

} // namespace
