/*
 * Measures how far apart two recordings of the same sound began, using synthetic noise whose true
 * offset is known. ffmpeg renders a recorder track and camera clips from one noise seed, and the
 * finder has to recover the shift between them. Results from files have two layers: the outer one
 * carries an error, the inner one is empty when the sounds could be read but do not match. Sample
 * buffers are also compared directly, without files.
 */
#include "Core/Engine/Audio/AudioSyncOffset.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

class AudioSyncOffsetTest : public ::testing::Test {
protected:
    MediaFixtures fixtures{test::fixtureCacheDir()};

    /// Eight seconds of pink noise (a room, applause, a crowd): the recorder's track.
    QString recorderTrack()
    {
        // The fixed seed makes the noise repeatable. The camera clip generates the same noise from
        // the same settings, so seed, colour, length and amplitude must stay equal in both places.
        return fixtures.make(QStringLiteral("sync_recorder_v1.wav"), [](const QString& out) {
            return MediaFixtures::ffmpeg(
                {"-f", "lavfi", "-i", "anoisesrc=d=8:c=pink:seed=7:a=0.3", "-ar", "48000", "-c:a", "pcm_s16le", out});
        });
    }

    /// A camera that started `lead` seconds before the recorder (negative: after),
    /// hearing the same sound at half the level under its own hiss, in AAC beside
    /// a picture.
    QString cameraClip(const QString& tag, double lead)
    {
        // The file name contains the tag but not the lead, so two different leads need two
        // different tags.
        return fixtures.make(QStringLiteral("sync_camera_%1_v1.mp4").arg(tag), [lead](const QString& out) {
            // A lead of 1.3 delays the sound by 1300 ms, as the camera was already running. A lead
            // of -2.0 cuts away the first two seconds, and asetpts then restarts the timestamps at
            // zero so that the cut does not remain as a gap.
            const QString shift = lead >= 0 ? QStringLiteral("adelay=%1").arg(qRound(lead * 1000))
                                            : QStringLiteral("atrim=start=%1,asetpts=PTS-STARTPTS").arg(-lead);
            // With normalize=0 amix adds its inputs without scaling them, so the sound stays at
            // 0.3 * 0.5 = 0.15 in amplitude against 0.03 of hiss.
            return MediaFixtures::ffmpeg(
                {"-f",
                 "lavfi",
                 "-i",
                 "anoisesrc=d=8:c=pink:seed=7:a=0.3",
                 "-f",
                 "lavfi",
                 "-i",
                 "anoisesrc=d=10:c=white:seed=99:a=0.03",
                 "-f",
                 "lavfi",
                 "-i",
                 "color=c=gray:s=320x180:r=30:d=9",
                 "-filter_complex",
                 QStringLiteral("[0]%1,volume=0.5[s];[s][1]amix=inputs=2:duration=shortest:normalize=0[a]").arg(shift),
                 "-map",
                 "2:v",
                 "-map",
                 "[a]",
                 "-c:v",
                 "libx264",
                 "-preset",
                 "ultrafast",
                 "-c:a",
                 "aac",
                 "-b:a",
                 "128k",
                 "-ar",
                 "48000",
                 "-t",
                 "7",
                 out});
        });
    }
};

TEST_F(AudioSyncOffsetTest, RecordingsOfOneMomentLineUpWithinAFrame)
{
    // The expected offset is the negated lead: a camera 1.3 s early gives -1.3, one 2 s late gives
    // +2. The tolerance is half a frame at 30 fps, about 17 ms.
    struct Case {
        const char* tag;
        double lead;
    } cases[] = {{"early", 1.3}, {"late", -2.0}, {"together", 0.0}};
    for (const Case& c : cases) {
        const auto match =
            AudioSyncOffset::findInFiles(recorderTrack(), cameraClip(QString::fromLatin1(c.tag), c.lead), 5.0);
        // The first check rules out an error, the second an empty match; both must hold before the
        // match is dereferenced twice below.
        ASSERT_TRUE(match.has_value()) << c.tag << ": " << match.error().toStdString();
        ASSERT_TRUE(match->has_value()) << c.tag;
        // The sound at t in the camera is at t - lead in the recorder.
        EXPECT_NEAR((*match)->offsetSeconds, -c.lead, 1.0 / 30 / 2) << c.tag;
        EXPECT_GE((*match)->confidence, AudioSyncOffset::kMinimumConfidence);
    }
}

TEST_F(AudioSyncOffsetTest, UnrelatedOrSilentSoundsDoNotMatch)
{
    // Pink noise of the same length and level but from another seed: it resembles the recorder's
    // track in character while its samples are unrelated.
    const QString other = fixtures.make(QStringLiteral("sync_unrelated_v1.wav"), [](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-f", "lavfi", "-i", "anoisesrc=d=8:c=pink:seed=12345:a=0.3", "-c:a", "pcm_s16le", out});
    });
    const auto unrelated = AudioSyncOffset::findInFiles(recorderTrack(), other, 5.0);
    ASSERT_TRUE(unrelated.has_value());
    EXPECT_FALSE(unrelated->has_value());

    const QList<float> silence(AudioSyncOffset::kAnalysisRate * 4, 0.0f);
    QList<float> noise(AudioSyncOffset::kAnalysisRate * 4);
    quint32 state = 1;
    // A small generator with a fixed start keeps the noise identical between runs. Unsigned
    // overflow wraps by definition, and the upper 24 bits divided by 2^24 give values from -0.5 up
    // to just under 0.5.
    for (float& v : noise) {
        state = state * 1664525u + 1013904223u;
        v = float(state >> 8) / float(1 << 24) - 0.5f;
    }
    EXPECT_FALSE(AudioSyncOffset::find(silence, noise, AudioSyncOffset::kAnalysisRate, 2.0));
    // A hundred samples are too little to match, even though they are the exact beginning of the
    // other buffer.
    EXPECT_FALSE(AudioSyncOffset::find(noise.mid(0, 100), noise, AudioSyncOffset::kAnalysisRate, 2.0));
    // The same noise against itself, shifted by 0.25 s.
    const auto shifted = AudioSyncOffset::find(noise, noise.mid(2000), AudioSyncOffset::kAnalysisRate, 2.0);
    ASSERT_TRUE(shifted);
    EXPECT_NEAR(shifted->offsetSeconds, 0.25, 1e-3);
}

TEST_F(AudioSyncOffsetTest, AFileWithoutSoundSaysSo)
{
    // Missing sound is reported as an error, unlike two sounds that merely do not match.
    const auto result = AudioSyncOffset::findInFiles(recorderTrack(), fixtures.silentH264Mp4(1), 5.0);
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().contains(u"has no sound"));
}

} // namespace
} // namespace oryn
