/*
 * Detaches the sound of a 60-frame video clip with TimelineEngine::detachAudio, then checks what
 * DetachedAudioEdits lists, changes and reattaches. An edit takes a timeline and returns an
 * optional new one, empty when it is refused or would change nothing, so the tests can branch
 * several edits from the same detached timeline. Results are judged twice: in the model, through
 * the track list and clip details, and in the sound, by mixing the timeline with in-memory sources
 * and reading samples.
 */
#include "Core/Engine/Audio/DetachedAudioEdits.h"

#include "Core/Engine/Timeline/ConstraintSolver.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "MixTestTimeline.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::kSamplesPerFrame;

// An empty audioId stands for a detach that gave no audio clip.
struct Detached {
    Timeline before, after;
    QString audioId;
};

Detached detachedTimeline()
{
    Detached d;
    d.before.frameRate = 30;
    d.before.primaryStoryline.append(test::soundClip("v", NLEClipType::video, 0, 60, "a"));
    auto [after, audio] = TimelineEngine::detachAudio(QStringLiteral("v"), d.before);
    d.after = after;
    // The second result is optional; mapping none to an empty id lets a test assert on it.
    d.audioId = audio ? audio->id : QString();
    return d;
}

test::MemorySounds sounds()
{
    test::MemorySounds s;
    // Left and right differ, so a swap of channels would show in leftAt.
    s.sounds.insert(QStringLiteral("a"), test::steady(0.25f, 0.5f));
    return s;
}

// Builds a new mix per call, so no playback state carries from one check to the next, and renders
// one sample frame at the start of the given timeline frame. A mix that can't be made gives -1,
// which differs from the expected levels, 0 included.
float leftAt(const Timeline& t, qint64 frame)
{
    auto mix = test::makeMix(t, sounds());
    return mix ? test::renderMix(*mix, frame * kSamplesPerFrame, 1)[0] : -1.0f;
}

TEST(DetachedAudio, TheListIsTheTimelinesDetachedAudioClips)
{
    const Detached d = detachedTimeline();
    ASSERT_FALSE(d.audioId.isEmpty());
    EXPECT_TRUE(DetachedAudioEdits::tracks(d.before).isEmpty());
    const QList<DetachedTrack> tracks = DetachedAudioEdits::tracks(d.after);
    ASSERT_EQ(tracks.size(), 1);
    EXPECT_EQ(tracks[0].id, d.audioId);
    EXPECT_EQ(tracks[0].parentClip, QLatin1String("v"));
    EXPECT_EQ(tracks[0].durationFrames, 60);
    // Volume is in dB, so 0 is the unchanged level.
    EXPECT_DOUBLE_EQ(tracks[0].volume, 0.0);
    EXPECT_TRUE(tracks[0].enabled);
}

// A sound clip already under the picture: detaching the picture's sound is an
// organising edit, so the mix, once the edit has gone through the store's
// constraints as every edit does, is the mix before it, frame for frame.
TEST(DetachedAudio, ASoundUnderThePictureIsHeardAsBefore)
{
    Timeline before;
    before.frameRate = 30;
    before.durationFrames = 90;
    before.primaryStoryline.append(test::soundClip("v", NLEClipType::video, 0, 60, "a"));
    before.connectedClips.append(test::connected(test::soundClip("s", NLEClipType::audio, 20, 60, "b")));
    auto [detached, audio] = TimelineEngine::detachAudio(QStringLiteral("v"), before);
    ASSERT_TRUE(audio.has_value());
    // The detached clip (frames 0 to 59) and s (20 to 79) overlap on 20 to 59, which gives the
    // constraints two sounds to place.
    const Timeline after = ConstraintSolver::resolve(detached, TimelineEditMode::constrained, before);
    test::MemorySounds both;
    both.sounds.insert(QStringLiteral("a"), test::steady(0.25f, 0.5f));
    both.sounds.insert(QStringLiteral("b"), test::steady(0.125f, 0.0625f));
    auto was = test::makeMix(before, both);
    auto now = test::makeMix(after, both);
    ASSERT_TRUE(was && now);
    const QList<float> heard = test::renderMix(*was, 0, 90 * kSamplesPerFrame);
    // The 90 frames cover the picture's sound alone, both together, s alone from 60 and silence
    // from 80. The comparison is exact, sample by sample.
    EXPECT_EQ(test::renderMix(*now, 0, 90 * kSamplesPerFrame), heard);
    EXPECT_EQ(*findClip(after, QStringLiteral("s")), before.connectedClips[0]) << "s stays where it was";
}

TEST(DetachedAudio, DetachedSoundIsHeardOnceAndFollowsItsEdits)
{
    const Detached d = detachedTimeline();
    // Heard once, not from the picture and its detached clip both.
    EXPECT_FLOAT_EQ(leftAt(d.before, 10), 0.25f);
    // Hearing both clips would give 0.25 + 0.25 = 0.5.
    EXPECT_FLOAT_EQ(leftAt(d.after, 10), 0.25f);

    // -6.0206 dB is a factor of 0.5, so 0.25 becomes 0.125.
    const auto quieter = DetachedAudioEdits::setVolumeDB(d.after, d.audioId, -6.0206);
    ASSERT_TRUE(quieter.has_value());
    EXPECT_NEAR(leftAt(*quieter, 10), 0.125f, 1e-4);
    EXPECT_NEAR(DetachedAudioEdits::tracks(*quieter)[0].volume, -6.0206, 1e-6);
    EXPECT_FALSE(DetachedAudioEdits::setVolumeDB(d.after, d.audioId, std::nan("")).has_value());

    const auto off = DetachedAudioEdits::setEnabled(d.after, d.audioId, false);
    ASSERT_TRUE(off.has_value());
    EXPECT_EQ(leftAt(*off, 10), 0.0f);
    EXPECT_FALSE(DetachedAudioEdits::tracks(*off)[0].enabled);
    EXPECT_FALSE(DetachedAudioEdits::setEnabled(*off, d.audioId, false).has_value()); // nothing changes

    // Starts from the quieter timeline: at 0 dB a lost volume could not be told from a kept one.
    const auto back = DetachedAudioEdits::reattach(*quieter, d.audioId);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(DetachedAudioEdits::tracks(*back).isEmpty());
    EXPECT_TRUE(back->connectedClips.isEmpty());
    // An absent flag counts as not detached, the same as false.
    EXPECT_FALSE(back->primaryStoryline[0].details().audioDetached.value_or(false));
    // The level set on the detached clip stays with the sound.
    EXPECT_NEAR(leftAt(*back, 10), 0.125f, 1e-4);
    // After reattaching, the id names no detached track; in the next check "v" names the picture
    // itself. Both are refused.
    EXPECT_FALSE(DetachedAudioEdits::reattach(*back, d.audioId).has_value());
    EXPECT_FALSE(DetachedAudioEdits::reattach(d.after, QStringLiteral("v")).has_value());
}

} // namespace
} // namespace oryn
