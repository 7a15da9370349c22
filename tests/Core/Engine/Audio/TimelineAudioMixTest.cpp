/*
 * Checks the timeline mix against levels worked out by hand, from clip gain, fades and transitions
 * to speed, output layouts and block sizes. Most tests put short sounds in memory, describe clips
 * through timelineOf, build a mix with makeMix and read a few samples from renderMix. Two tests
 * instead hold the real-time path to zero allocations: they warm everything up, switch on a
 * per-thread counter fed by the replaced operator new, run 10000 blocks and switch it off before
 * checking. Steady sources make a sample equal to the gain applied to it, which is why single
 * samples are enough in many places.
 */
#include "Core/Engine/Audio/TimelineAudioMix.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "Core/Engine/Audio/TimelineSoundSnapshot.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Models/Effects/Effect.h"
#include "Media/Viewer/ViewerAudio.h"
#include "MixTestTimeline.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Media/Composition.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

// Counts every allocation through operator new on the thread that asks for it, so
// the audio path can be held to none while other threads (a decoder) go on.
// Replacing the global operator affects the whole test program; it only counts and
// forwards to malloc like the default does.
namespace {
// Per thread, so a decoder allocating in the background is not counted. Switch it on only around
// the measured loop, since test macros may allocate too.
thread_local bool g_countAllocations = false;
// Atomic because threads share it; relaxed order is enough for a plain tally.
std::atomic<long> g_allocations{0};
} // namespace

// The scalar and array forms, throwing or not, end up here, so a request is counted once whichever
// form made it.
void* operator new(std::size_t size)
{
    if (g_countAllocations)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, while operator new must give a real pointer even for size zero,
    // so one byte is asked for instead.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

// The sized form is what the compiler may call when it knows the type; free needs no size.
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

// The other plain forms must come from the same allocator as the ones above, or
// a sanitizer build sees memory from its own operator new handed to free().
void* operator new[](std::size_t size)
{
    return ::operator new(size);
}

// Goes through the throwing form to be counted, and turns its exception into null because nothing
// may leave a noexcept function.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return ::operator new(size, tag);
}

void operator delete[](void* p) noexcept
{
    std::free(p);
}

void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}

// The nothrow forms of delete are called when a constructor throws inside a new (std::nothrow)
// expression, so they too must match malloc.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace oryn {
namespace {

using test::kSamplesPerFrame;
using test::MemorySounds;
using test::soundClip;

// Puts the first list on the primary storyline and passes the second through test::connected. At
// 30 frames a second, the clip positions in the tests below are thirtieths of a second.
Timeline timelineOf(QList<Clip> storyline, QList<Clip> connectedClips = {})
{
    Timeline t;
    t.id = QStringLiteral("t");
    t.frameRate = 30;
    for (const Clip& c : storyline)
        t.primaryStoryline.append(c);
    for (const Clip& c : connectedClips)
        t.connectedClips.append(test::connected(c));
    return t;
}

TEST(TimelineAudioMix, OverlappingClipsAreMixedNotDisplaced)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("a"), test::steady(0.25f, 0.25f));
    sounds.sounds.insert(QStringLiteral("b"), test::steady(0.125f, 0.5f));
    // The clips cover frames 0 to 30, 10 to 40 and 15 to 45, so all three sound at frame 20 and
    // the programme ends at 45.
    const Timeline t = timelineOf({soundClip("s", NLEClipType::audio, 0, 30, "a")},
                                  {soundClip("c1", NLEClipType::audio, 10, 30, "b", "effects"),
                                   soundClip("c2", NLEClipType::audio, 15, 30, "b", "effects")});
    auto mix = test::makeMix(t, sounds);
    ASSERT_NE(mix, nullptr);
    EXPECT_EQ(mix->frameCount(), 45 * kSamplesPerFrame);
    const QList<float> out = test::renderMix(*mix, 20 * kSamplesPerFrame, 4);
    EXPECT_FLOAT_EQ(out[0], 0.25f + 2 * 0.125f);
    // This comes to 1.25: the sum may pass full scale without being limited. The levels are exact
    // in binary, so the float comparison has no rounding to allow for.
    EXPECT_FLOAT_EQ(out[1], 0.25f + 2 * 0.5f);
}

TEST(TimelineAudioMix, ConnectedVideoClipsAndStorylineVideoAreHeard)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("v"), test::steady(0.1f, 0.1f));
    // The title names the same sound as its neighbours, so silence at frame 15 can come only from
    // its type. Frames 5, 15 and 25 fall in the middle of the three clips.
    const Timeline t = timelineOf(
        {soundClip("s", NLEClipType::video, 0, 10, "v"), soundClip("title", NLEClipType::title, 10, 10, "v")},
        {soundClip("cv", NLEClipType::video, 20, 10, "v", "effects")});
    auto mix = test::makeMix(t, sounds);
    ASSERT_NE(mix, nullptr);
    EXPECT_NEAR(test::renderMix(*mix, 5 * kSamplesPerFrame, 1)[0], 0.1f, 1e-7);
    EXPECT_EQ(test::renderMix(*mix, 15 * kSamplesPerFrame, 1)[0], 0.0f);
    EXPECT_NEAR(test::renderMix(*mix, 25 * kSamplesPerFrame, 1)[0], 0.1f, 1e-7);
}

// One row of the table: a change made to the standard clip, where to listen, and the two levels
// expected there.
struct ClipStageCase {
    const char* tag;
    std::function<void(Clip&)> change;
    qint64 frameOffset; ///< sample position inside the clip, in frames
    float left, right;
};

// Source is 0.5 left, 0.25 right; the clip starts at 0, lasts 60 frames, on the
// dialogue bus (unity).
TEST(TimelineAudioMix, ClipStageTable)
{
    // The key's id is derived from its frame, so keys at different frames get different ids.
    const auto key = [](qint64 frame, double volume,
                        VolumeKeyframe::KeyframeCurve curve = VolumeKeyframe::KeyframeCurve::linear) {
        return VolumeKeyframe{QStringLiteral("k%1").arg(frame), frame, volume, curve};
    };
    // Expected levels are the source's 0.5 and 0.25 times the stage's gain. Pan 0.5 halves only
    // the left, giving 0.25 on both sides; mono averages the two to 0.375; a 20-frame fade out on
    // a 60-frame clip starts at frame 40 and is halfway down at 50.
    const ClipStageCase cases[] = {
        {"as is", [](Clip&) {}, 10, 0.5f, 0.25f},
        {"volume", [](Clip& c) { c.editDetails().audio.volume = 0.5; }, 10, 0.25f, 0.125f},
        {"muted", [](Clip& c) { c.editDetails().audio.muted = true; }, 10, 0.0f, 0.0f},
        {"disabled", [](Clip& c) { c.disabled = true; }, 10, 0.0f, 0.0f},
        {"picture whose audio was detached",
         [](Clip& c) {
             // The standard clip is audio, so the type must change as well: the case is about a
             // picture whose own sound is silenced.
             c.type = NLEClipType::video;
             c.editDetails().audioDetached = true;
         },
         10, 0.0f, 0.0f},
        {"pan right", [](Clip& c) { c.editDetails().audio.pan = 0.5; }, 10, 0.25f, 0.25f},
        {"pan left full", [](Clip& c) { c.editDetails().audio.pan = -1.0; }, 10, 0.5f, 0.0f},
        {"pan not a number", [](Clip& c) { c.editDetails().audio.pan = std::nan(""); }, 10, 0.5f, 0.25f},
        {"polarity", [](Clip& c) { c.editDetails().audio.phaseInverted = true; }, 10, -0.5f, -0.25f},
        {"mono", [](Clip& c) { c.editDetails().audio.channelConfig = QStringLiteral("mono"); }, 10, 0.375f, 0.375f},
        {"left only", [](Clip& c) { c.editDetails().audio.channelConfig = QStringLiteral("left"); }, 10, 0.5f, 0.5f},
        {"swap", [](Clip& c) { c.editDetails().audio.channelConfig = QStringLiteral("swap"); }, 10, 0.25f, 0.5f},
        {"fade in halfway", [](Clip& c) { c.editDetails().audio.fadeInFrames = 20; }, 10, 0.25f, 0.125f},
        {"fade out halfway", [](Clip& c) { c.editDetails().audio.fadeOutFrames = 20; }, 50, 0.25f, 0.125f},
        {"keyframes between",
         [&](Clip& c) {
             c.editDetails().audio.volumeKeyframes = {key(0, 1.0), key(20, 0.0)};
         },
         10, 0.25f, 0.125f},
        // Stored out of order and with a value that is not a number: sorted, dropped.
        {"keyframes unsorted, NaN dropped",
         [&](Clip& c) {
             c.editDetails().audio.volumeKeyframes = {key(20, 0.0), key(5, std::nan("")), key(0, 1.0)};
         },
         10, 0.25f, 0.125f},
        {"keyframe hold",
         [&](Clip& c) {
             // A key's curve governs the stretch after it. Held, the level at frame 10 is still
             // 0.5, where a linear key would already give 0.75.
             c.editDetails().audio.volumeKeyframes = {key(0, 0.5, VolumeKeyframe::KeyframeCurve::hold), key(20, 1.0)};
         },
         10, 0.25f, 0.125f},
        {"after the last keyframe",
         [&](Clip& c) {
             c.editDetails().audio.volumeKeyframes = {key(0, 1.0), key(5, 0.5)};
         },
         30, 0.25f, 0.125f},
        {"volume times keyframes",
         [&](Clip& c) {
             // The two gains multiply: 0.5 * 0.5 makes a quarter of the source, 0.125 on the left.
             c.editDetails().audio.volume = 0.5;
             c.editDetails().audio.volumeKeyframes = {key(0, 0.5)};
         },
         30, 0.125f, 0.0625f},
        {"audio gain effect",
         [](Clip& c) {
             Effect e;
             e.id = QStringLiteral("g");
             e.type = EffectTypeName::audioGain;
             // 20 * log10(0.5) is about -6.02 dB, a factor of one half.
             e.parameters.insert(QStringLiteral("gainDB"), CodableValue(20 * std::log10(0.5)));
             c.editDetails().effects.append(e);
         },
         30, 0.25f, 0.125f},
        {"gain staging and audio gain in stack order",
         [](Clip& c) {
             Effect a;
             a.id = QStringLiteral("a");
             a.type = EffectTypeName::gainStaging;
             a.parameters.insert(QStringLiteral("gainAdjustDB"), CodableValue(20 * std::log10(0.5)));
             // The copy keeps the id and takes a new type and parameters. The two halvings
             // together make a quarter.
             Effect b = a;
             b.type = EffectTypeName::audioGain;
             b.parameters = {{QStringLiteral("gainDB"), CodableValue(20 * std::log10(0.5))}};
             c.editDetails().effects = {a, b};
         },
         30, 0.125f, 0.0625f},
    };
    for (const ClipStageCase& c : cases) {
        SCOPED_TRACE(c.tag);
        // Sounds, clip and mix are built anew for each row, so no row hears a change made by
        // another.
        MemorySounds sounds;
        sounds.sounds.insert(QStringLiteral("a"), test::steady(0.5f, 0.25f));
        Clip clip = soundClip("s", NLEClipType::audio, 0, 60, "a");
        c.change(clip);
        auto mix = test::makeMix(timelineOf({clip}), sounds);
        ASSERT_NE(mix, nullptr);
        const QList<float> out = test::renderMix(*mix, c.frameOffset * kSamplesPerFrame, 1);
        EXPECT_NEAR(out[0], c.left, 1e-6);
        EXPECT_NEAR(out[1], c.right, 1e-6);
    }
}

// Two clips with the same 20-frame fade out, of which only the second has another clip beneath
// part of its fade. The gap between them keeps the first free of overlap.
TEST(TimelineAudioMix, FadesAreEqualPowerOnlyWhereClipsOverlap)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("a"), test::steady(1.0f, 1.0f));
    Clip alone = soundClip("s", NLEClipType::audio, 0, 40, "a");
    alone.editDetails().audio.fadeOutFrames = 20;
    Clip under = soundClip("u", NLEClipType::audio, 100, 40, "a");
    under.editDetails().audio.fadeOutFrames = 20;
    // Starts at frame 130, halfway through the fade that runs from 120 to 140. An overlap with the
    // later half already shapes the whole fade.
    Clip over = soundClip("o", NLEClipType::audio, 130, 20, "a", "effects");
    over.editDetails().audio.volume = 0.0; // silent, but it overlaps the fade
    auto mix = test::makeMix(timelineOf({alone, under}, {over}), sounds);
    ASSERT_NE(mix, nullptr);
    // Halfway through each fade out: linear 0.5 alone, sin(pi/4) under the other clip.
    EXPECT_NEAR(test::renderMix(*mix, 30 * kSamplesPerFrame, 1)[0], 0.5f, 1e-6);
    EXPECT_NEAR(test::renderMix(*mix, 130 * kSamplesPerFrame, 1)[0], std::sin(std::numbers::pi / 4), 1e-6);
}

// Where the picture dissolves one clip into the next, the sound crosses over the
// same frames: the outgoing clip (heard on the left) plays on into the media past
// its out point and falls to silence while the incoming one (on the right) rises
// from the media before its in point. Linear, so the two always add up to one.
TEST(TimelineAudioMix, ATransitionCrossesTheSoundOverThePicturesFrames)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("a"), test::steady(1.0f, 0.0f));
    sounds.sounds.insert(QStringLiteral("b"), test::steady(0.0f, 1.0f));
    // The alignment says how the transition's frames lie around the cut: half on each side, all
    // after it, or all before it.
    const auto dissolve = [](const char* alignment, qint64 frames, const char* type = "crossfade") {
        TransitionEffect e;
        e.type = QString::fromLatin1(type);
        e.durationFrames = frames;
        e.alignment = QString::fromLatin1(alignment);
        return e;
    };
    // The cut is at frame 60, so a centred 30 covers 45 to 75. With outgoing media of 96 frames
    // and an out point of 90, only 6 frames are left after the cut, and the window slides back to
    // 36 to 66. An incoming clip with nothing before its in point slides it forward to 60 to 90;
    // with no spare media on either side a plain cut remains.
    const struct {
        const char* name;
        std::optional<TransitionEffect> transition;
        qint64 outgoingMediaFrames; ///< 0: not known
        qint64 incomingIn;
        qint64 first, end; ///< the frames the sound crosses over; equal: a cut at 60
    } cases[] = {
        {"centred", dissolve("centered", 30), 0, 30, 45, 75},
        {"on the cut", dissolve("start_on_cut", 30), 0, 30, 60, 90},
        {"up to the cut", dissolve("end_on_cut", 20), 0, 30, 40, 60},
        {"media known and long enough", dissolve("centered", 30), 150, 30, 45, 75},
        // The outgoing file ends 6 frames past the out point; the incoming clip
        // starts at its file's first frame: the other side makes up the rest.
        {"short outgoing handle", dissolve("centered", 30), 96, 30, 36, 66},
        {"no incoming handle", dissolve("centered", 30), 0, 0, 60, 90},
        {"no media on either side", dissolve("centered", 30), 90, 0, 60, 60},
        {"no transition", std::nullopt, 0, 30, 60, 60},
        {"a type nothing draws", dissolve("centered", 30, "no_such_transition"), 0, 30, 60, 60},
        {"a wipe", dissolve("centered", 30, "wipe_left"), 0, 30, 45, 75},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clip a = soundClip("a", NLEClipType::video, 0, 60, "a");
        a.sourceInFrame = 30;
        a.sourceOutFrame = 90;
        a.editDetails().transitionOut = c.transition;
        Clip b = soundClip("b", NLEClipType::video, 60, 60, "b");
        b.sourceInFrame = c.incomingIn;
        b.sourceOutFrame = c.incomingIn + 60;
        // A clip without an entry here has media of unknown length, which the first rows show is
        // taken as long enough. The incoming file always has 150 frames.
        QHash<QString, qint64> media{{QStringLiteral("b"), 150}};
        if (c.outgoingMediaFrames > 0)
            media.insert(QStringLiteral("a"), c.outgoingMediaFrames);
        const Timeline t = timelineOf({a, b});
        auto mix = test::makeMix(t, sounds, nullptr, {}, media);
        ASSERT_NE(mix, nullptr);
        EXPECT_EQ(mix->frameCount(), 120 * kSamplesPerFrame) << "a transition never lengthens the programme";
        const QList<float> out = test::renderMix(*mix, 0, 120 * kSamplesPerFrame);
        // Takes a frame, whole or not, and a side (0 left, 1 right). As each clip is heard on one
        // side only, a side reads out that clip's gain.
        const auto at = [&](double frame, int side) { return out[qsizetype(frame * kSamplesPerFrame) * 2 + side]; };
        // Each clip alone up to the crossing and after it.
        EXPECT_FLOAT_EQ(at(c.first - 1, 0), 1.0f);
        EXPECT_FLOAT_EQ(at(c.first - 1, 1), 0.0f);
        EXPECT_FLOAT_EQ(at(c.end, 0), 0.0f);
        EXPECT_FLOAT_EQ(at(c.end, 1), 1.0f);
        // A cut has no frames between the two levels, so there is nothing further to sample.
        if (c.end == c.first)
            continue;
        const double length = double(c.end - c.first);
        for (const double share : {0.25, 0.5, 0.75}) {
            // For the centred case a share of 0.25 is frame 52.5, where the outgoing clip is at
            // 0.75 and the incoming one at 0.25.
            const double frame = double(c.first) + share * length;
            EXPECT_NEAR(at(frame, 0), 1 - share, 1e-4) << frame;
            EXPECT_NEAR(at(frame, 1), share, 1e-4) << frame;
        }
        // Stems of either clip alone still add up to the mix across the crossing.
        QList<float> sum(out.size(), 0.0f);
        for (const char* only : {"a", "b"}) {
            TimelineAudioMixSettings stem;
            // Only the named clip is heard, but the timeline still holds both, so the stem must
            // keep the crossing its neighbour causes.
            stem.onlyClips = QSet<QString>{QString::fromLatin1(only)};
            auto part = test::makeMix(t, sounds, nullptr, stem, media);
            ASSERT_NE(part, nullptr);
            const QList<float> heard = test::renderMix(*part, 0, 120 * kSamplesPerFrame);
            for (qsizetype i = 0; i < sum.size(); ++i)
                sum[i] += heard[i];
        }
        // The odd step alternates between left and right and lands at varying places within a
        // frame, without comparing every sample.
        for (qsizetype i = 0; i < sum.size(); i += 97)
            ASSERT_NEAR(sum[i], out[i], 1e-6) << i;
    }
}

// A fade on a clip keeps counting from the clip's own edge across a transition:
// the incoming clip's lead-in before its first frame stays at the fade's start.
TEST(TimelineAudioMix, AClipsFadeCountsFromItsOwnEdgeAcrossATransition)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("a"), test::steady(1.0f, 0.0f));
    sounds.sounds.insert(QStringLiteral("b"), test::steady(0.0f, 1.0f));
    Clip a = soundClip("a", NLEClipType::video, 0, 60, "a");
    a.sourceInFrame = 30;
    TransitionEffect crossfade;
    // No alignment is set; the levels expected below are those of a centred crossing, frames 45 to
    // 75.
    crossfade.type = QStringLiteral("crossfade");
    crossfade.durationFrames = 30;
    a.editDetails().transitionOut = crossfade;
    VolumeKeyframe first, last;
    first.frame = 0;
    first.volume = 1.0;
    // This key sits exactly on the clip's out point, so the tail after frame 60 lies beyond the
    // last key.
    last.frame = 60;
    last.volume = 0.5;
    a.editDetails().audio.volumeKeyframes = {first, last};
    Clip b = soundClip("b", NLEClipType::video, 60, 60, "b");
    b.sourceInFrame = 30;
    // The fade covers frames 60 to 80, although the clip is already brought in from frame 45 by
    // the crossing.
    b.editDetails().audio.fadeInFrames = 20;
    auto mix = test::makeMix(timelineOf({a, b}), sounds);
    ASSERT_NE(mix, nullptr);
    const QList<float> out = test::renderMix(*mix, 0, 120 * kSamplesPerFrame);
    const auto at = [&](double frame, int side) { return out[qsizetype(frame * kSamplesPerFrame) * 2 + side]; };
    // Frame 50 lies inside the crossing, so without the fade the clip would already be heard at a
    // sixth of its level.
    EXPECT_FLOAT_EQ(at(50, 1), 0.0f) << "before its first frame the faded-in clip is still silent";
    // Frame 70: half way up the fade (equal-power, under the outgoing clip's tail)
    // and five sixths of the way through the crossing.
    EXPECT_NEAR(at(70, 1), std::sin(std::numbers::pi / 4) * 25.0 / 30.0, 1e-4);
    // The outgoing clip's keyframes hold their last level past its out point.
    EXPECT_NEAR(at(67.5, 0), 0.5 * 7.5 / 30.0, 1e-4);
}

TEST(TimelineAudioMix, ReversedClipsPlayTheirRangeBackwards)
{
    // A ramp: sample n holds n / 1e6 on both sides.
    QList<float> ramp(48000 * 4 * 2);
    // A sample's value names its source position, so the output shows directly which sample was
    // played.
    for (qsizetype i = 0; i < ramp.size() / 2; ++i)
        ramp[2 * i] = ramp[2 * i + 1] = float(i) / 1e6f;
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("r"), ramp);
    Clip clip = soundClip("s", NLEClipType::audio, 0, 30, "r");
    clip.sourceInFrame = 10;
    clip.editDetails().reversed = true;
    auto mix = test::makeMix(timelineOf({clip}), sounds);
    ASSERT_NE(mix, nullptr);
    const QList<float> out = test::renderMix(*mix, 0, 30 * kSamplesPerFrame);
    // First sample: the last of the range [10, 40) frames; last: the first.
    EXPECT_NEAR(out[0], float(40 * kSamplesPerFrame - 1) / 1e6f, 1e-6);
    // The list ends with a left and right pair, so size - 2 is the left side of the last sample.
    EXPECT_NEAR(out[out.size() - 2], float(10 * kSamplesPerFrame) / 1e6f, 1e-6);
    // Index 1000 is the left side of sample 500: later output must come from earlier in the
    // source.
    EXPECT_GT(out[0], out[1000]);
}

// Compares the output with the sine evaluated at the source position each sample should have
// reached, which catches drift as well as a wrong pitch.
TEST(TimelineAudioMix, AFastClipPlaysItsSourceAtItsSpeed)
{
    const double f = 300;
    QList<float> sine(48000 * 6 * 2);
    for (qsizetype i = 0; i < sine.size() / 2; ++i)
        sine[2 * i] = sine[2 * i + 1] = float(0.5 * std::sin(2 * std::numbers::pi * f * double(i) / 48000));
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("s"), sine);
    Clip clip = soundClip("c", NLEClipType::audio, 0, 60, "s");
    clip.sourceInFrame = 30;
    clip.editDetails().speed = 1.5;
    auto mix = test::makeMix(timelineOf({clip}), sounds);
    ASSERT_NE(mix, nullptr);
    const QList<float> out = test::renderMix(*mix, 0, 60 * kSamplesPerFrame);
    double worst = 0;
    // Leaves out the first 4800 samples and the last ten frames, so the clip's edges do not enter
    // the figure.
    for (qint64 i = 4800; i < 50 * kSamplesPerFrame; ++i) {
        // The position starts at the clip's in point and moves 1.5 source samples for each output
        // sample, so the 300 Hz tone comes out at 450 Hz.
        const double source = double(30 * kSamplesPerFrame) + 1.5 * double(i);
        const double expected = 0.5 * std::sin(2 * std::numbers::pi * f * source / 48000);
        worst = std::max(worst, std::abs(double(out[2 * i]) - expected));
    }
    EXPECT_LT(worst, 1e-3);
}

TEST(TimelineAudioMix, RendersInMonoAndSurroundByTheRoleMap)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("d"), test::steady(0.2f, 0.4f));
    sounds.sounds.insert(QStringLiteral("m"), test::steady(0.1f, 0.3f));
    sounds.sounds.insert(QStringLiteral("a"), test::steady(0.05f, 0.07f));
    AudioPostModel post = AudioPostModel::defaults();
    // At unity the bus adds no factor of its own to the expected levels.
    post.buses[1].volume = 1.0;
    SubmixBus ambience;
    ambience.id = QStringLiteral("bus_amb");
    ambience.name = QStringLiteral("Ambience");
    ambience.roles = {APSAudioRole::ambience};
    // Narrowed to music, so that the ambience role belongs to the bus added below and not to this
    // one.
    post.buses[1].roles = {APSAudioRole::music};
    post.buses.append(ambience);
    const Timeline t = timelineOf({soundClip("d", NLEClipType::audio, 0, 30, "d")},
                                  {soundClip("m", NLEClipType::audio, 0, 30, "m", "music"),
                                   soundClip("a", NLEClipType::audio, 0, 30, "a", "ambience")});
    TimelineAudioMixSettings surround;
    surround.layout = MixOutputLayout::surround51;
    auto six = test::makeMix(t, sounds, &post, surround);
    ASSERT_NE(six, nullptr);
    ASSERT_EQ(six->channelCount(), 6);
    const QList<float> o = test::renderMix(*six, 100, 1);
    // Music takes the front pair, dialogue is averaged into the centre as (0.2 + 0.4) / 2 = 0.3,
    // the fourth channel stays silent and ambience takes the last pair.
    const float expected[6] = {0.1f, 0.3f, 0.3f, 0.0f, 0.05f, 0.07f};
    for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(o[c], expected[c], 1e-6) << c;
    TimelineAudioMixSettings mono;
    mono.layout = MixOutputLayout::mono;
    auto one = test::makeMix(t, sounds, &post, mono);
    ASSERT_NE(one, nullptr);
    // Mono is the mean of the stereo sums: 0.2 + 0.1 + 0.05 on the left, 0.4 + 0.3 + 0.07 on the
    // right, so 0.56.
    EXPECT_NEAR(test::renderMix(*one, 100, 1)[0], (0.35f + 0.77f) / 2, 1e-6);
}

TEST(TimelineAudioMix, TheAudioPathAllocatesNothingAfterPrepare)
{
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("a"), test::steady(0.25f, 0.25f, 60));
    QList<Clip> storyline, others;
    for (int i = 0; i < 8; ++i) {
        // Clips of 120 frames every 100 overlap their neighbours by 20, and the music clips lie
        // across those joins, so blocks meet several voices, fades and keyed gains at once.
        Clip c = soundClip(QStringLiteral("s%1").arg(i), NLEClipType::audio, i * 100, 120, "a");
        c.editDetails().audio.fadeInFrames = 10;
        c.editDetails().audio.volumeKeyframes = {{QStringLiteral("k"), 0, 1.0, VolumeKeyframe::KeyframeCurve::linear},
                                                 {QStringLiteral("l"), 50, 0.5, VolumeKeyframe::KeyframeCurve::smooth}};
        Effect gain;
        gain.id = QStringLiteral("g");
        gain.type = EffectTypeName::audioGain;
        gain.parameters.insert(QStringLiteral("gainDB"), CodableValue(-3.0));
        c.editDetails().effects.append(gain);
        storyline.append(c);
        others.append(soundClip(QStringLiteral("m%1").arg(i), NLEClipType::audio, i * 100 + 50, 100, "a", "music"));
    }
    AudioPostModel post = AudioPostModel::defaults();
    // A send between buses is included so that its path is measured too.
    post.buses[2].sends.append({QStringLiteral("s"), QStringLiteral("bus_mus"), 0.5, true});
    TimelineAudioMixSettings settings;
    settings.purpose = TimelineAudioMixSettings::Purpose::playback;
    auto mix = test::makeMix(timelineOf(storyline, others), sounds, &post, settings);
    ASSERT_NE(mix, nullptr);
    constexpr int kBlock = 256;
    // Must come before the count starts, with a size no smaller than the blocks rendered: this is
    // where the mix may still allocate. The output buffer is made ahead for the same reason.
    mix->prepare(kBlock);
    std::vector<float> block(size_t(kBlock) * 2);
    g_allocations = 0;
    g_countAllocations = true;
    // The blocks follow one another without gaps and go on well past the last clip's end at frame
    // 850, so starts, ends and the silence afterwards are all covered.
    for (qint64 b = 0; b < 10000; ++b)
        mix->render(b * kBlock, kBlock, block.data());
    // Switched off before the check, whose own allocations would otherwise be counted.
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0);
}

// A bounce's samples do not depend on how the stretch is cut into blocks: blocks of
// odd lengths (the per-sample loops' ends, short of a vector's width; stretches of
// one steady gain beside the edges of fades) give the very samples one long block
// does, in every layout, through keyframed gain, fades, pan, a send and the buses.
TEST(TimelineAudioMix, TheSamplesAreTheSameWhateverTheBlocks)
{
    MemorySounds sounds;
    QList<float> tone(48000 * 2 * 2);
    for (qsizetype i = 0; i < tone.size() / 2; ++i) {
        // The two sides carry different tones, so a mix-up of channels in one of the loops cannot
        // go unnoticed.
        tone[2 * i] = float(0.4 * std::sin(2 * std::numbers::pi * 440.0 * double(i) / 48000));
        tone[2 * i + 1] = float(0.3 * std::sin(2 * std::numbers::pi * 660.0 * double(i) / 48000));
    }
    sounds.sounds.insert(QStringLiteral("a"), tone);
    Clip dialogue = soundClip("d", NLEClipType::audio, 0, 50, "a");
    dialogue.editDetails().audio.pan = 0.3;
    dialogue.editDetails().audio.volumeKeyframes = {
        {QStringLiteral("k"), 0, 1.0, VolumeKeyframe::KeyframeCurve::linear},
        {QStringLiteral("l"), 40, 0.4, VolumeKeyframe::KeyframeCurve::smooth}};
    // Starts and ends inside the dialogue, with its fades at frames 5 to 8 and 41 to 45.
    Clip music = soundClip("m", NLEClipType::audio, 5, 40, "a", "music");
    music.editDetails().audio.pan = -0.6;
    music.editDetails().audio.fadeInFrames = 3;
    music.editDetails().audio.fadeOutFrames = 4;
    AudioPostModel post = AudioPostModel::defaults();
    post.buses[2].sends.append({QStringLiteral("s"), QStringLiteral("bus_mus"), 0.5, true});
    const Timeline timeline = timelineOf({dialogue}, {music});
    const qint64 length = 50 * kSamplesPerFrame;
    for (const MixOutputLayout layout : {MixOutputLayout::stereo, MixOutputLayout::mono, MixOutputLayout::surround51}) {
        SCOPED_TRACE(int(layout));
        TimelineAudioMixSettings settings;
        settings.purpose = TimelineAudioMixSettings::Purpose::render;
        settings.layout = layout;
        auto whole = test::makeMix(timeline, sounds, &post, settings);
        ASSERT_NE(whole, nullptr);
        const int channels = whole->channelCount();
        const QList<float> expected = test::renderMix(*whole, 0, length);
        // Guards against two silent renders passing as equal.
        EXPECT_GT(*std::max_element(expected.begin(), expected.end()), 0.05f);
        // Blocks of three from each of three phases: a block begins at every sample,
        // the edges of the fades too, and runs past it; then blocks of odd lengths.
        const std::vector<std::vector<int>> runs{{3}, {1, 3}, {2, 3}, {3, 7, 61, 255, 1000, 4093}};
        for (const std::vector<int>& sizes : runs) {
            // A new mix for each run, so nothing left over from the run before can affect the
            // samples.
            auto pieces = test::makeMix(timeline, sounds, &post, settings);
            ASSERT_NE(pieces, nullptr);
            QList<float> got(expected.size());
            qint64 at = 0;
            for (size_t k = 0; at < length; ++k) {
                // A list of two is a phase: its first size is used once and the second from then
                // on, so {1, 3} begins blocks at 0, 1, 4, 7. The other lists are repeated in turn.
                const size_t slot = sizes.size() == 2 ? std::min<size_t>(k, 1) : k % sizes.size();
                // The last block is cut to what remains, which adds one more odd length at the
                // end.
                const int n = int(std::min<qint64>(sizes[slot], length - at));
                pieces->render(at, n, got.data() + at * channels);
                at += n;
            }
            // Compares bits, not values, so even a difference in the last place or in the sign of
            // a zero fails.
            EXPECT_EQ(std::memcmp(got.constData(), expected.constData(), size_t(expected.size()) * sizeof(float)), 0)
                << "blocks of " << sizes.front() << ", " << sizes.back() << ", …";
        }
    }
}

// The device's side of playback: with a timeline mix playing, each callback copies
// from the decoded ring without allocating (or locking), block after block.
TEST(TimelineAudioMix, TheViewersAudioCallbackMakesNoAllocation)
{
    test::MediaFixtures fixtures(test::fixtureCacheDir());
    const QString path = fixtures.expressionWav(QStringLiteral("viewer_callback_tone"),
                                                QStringLiteral("0.3*sin(2*PI*440*t)|0.3*sin(2*PI*440*t)"), 2.0);
    ASSERT_FALSE(path.isEmpty());
    FakeScheduler clock;
    PlaybackEngine engine(clock);
    engine.configure(30, 60);
    auto sound = std::make_shared<TimelineSoundSnapshot>();
    // Sixty frames at 30 a second match the two-second tone and the length the engine is
    // configured with.
    sound->timeline = timelineOf({soundClip(QStringLiteral("a"), NLEClipType::audio, 0, 60, QStringLiteral("tone"))});
    sound->assetPaths.insert(QStringLiteral("tone"), path);
    auto composition = std::make_shared<const Composition>();
    // In this mode the test stands in for the device and calls pull itself, on the thread whose
    // allocations are counted.
    ViewerAudio audio(engine, ViewerAudio::Output::pulled);
    audio.setSource(composition, sound);
    // Connected before playback starts, so a signal sent while the buffer fills cannot be missed.
    QSignalSpy filled(&audio, &ViewerAudio::bufferFilled);
    engine.togglePlayPause();
    ASSERT_TRUE(audio.isActive());
    // The buffer may be full already, in which case no further signal need come; hence the level
    // is checked first and waited for only if short. The limit is ten minutes.
    ASSERT_TRUE(audio.bufferedFrames() >= ViewerAudio::kBufferFrames || filled.wait(600'000));

    constexpr qint64 kBlock = 256;
    std::vector<float> block(size_t(kBlock) * 2);
    qint64 heard = 0;
    g_allocations = 0;
    g_countAllocations = true;
    // Asks for 2,560,000 samples, far more than the two-second clip holds, so callbacks after the
    // sound has run out are held to the same rule.
    for (int b = 0; b < 10000; ++b)
        heard += audio.pull(block.data(), kBlock);
    g_countAllocations = false;
    EXPECT_EQ(g_allocations.load(), 0);
    // Shows that real sound was copied during the count, at least a full buffer of it, and that
    // the zero above does not come from idle callbacks.
    EXPECT_GE(heard, ViewerAudio::kBufferFrames);
    engine.pause();
}

} // namespace
} // namespace oryn
