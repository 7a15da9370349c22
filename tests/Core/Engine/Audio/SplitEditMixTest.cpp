// A split edit heard: a J-cut plays the clip's sound ahead of its picture, from the
// media before its in point, an L-cut plays it on after the picture, from the
// media after its out point, at the clip's level; never from before the file's
// start, and never longer than the clip, whatever the stored offset.

#include "Core/Engine/Audio/TimelineAudioMix.h"

#include "Core/Models/Timeline/Timeline.h"
#include "MixTestTimeline.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn::test {
namespace {

/// Ten seconds whose every frame (30 fps) has its own level: frame f is 0.001 (f + 1).
QList<float> levelPerFrame()
{
    QList<float> s(10 * 30 * kSamplesPerFrame * 2);
    for (qsizetype i = 0; i < s.size(); ++i)
        s[i] = 0.001f * float(i / 2 / kSamplesPerFrame + 1);
    return s;
}

/// The left sample in the middle of timeline frame `frame` of a mix of `clip`.
float heardAt(const Clip& clip, qint64 frame)
{
    Timeline t;
    t.id = QStringLiteral("t");
    t.frameRate = 30;
    t.connectedClips = {connected(clip)};
    MemorySounds sounds;
    sounds.sounds.insert(QStringLiteral("ramp"), levelPerFrame());
    auto mix = makeMix(t, sounds);
    EXPECT_TRUE(mix);
    if (!mix)
        return -1;
    const QList<float> out = renderMix(*mix, frame * kSamplesPerFrame + kSamplesPerFrame / 2, 1);
    return out.value(0);
}

struct Case {
    const char* name;
    qint64 sourceIn;
    std::optional<qint64> offset;
    qint64 frame; ///< the timeline frame listened to
    std::optional<qint64> sourceFrame; ///< the media frame heard there; none: silence
};

TEST(SplitEditMix, TheClipsSoundLeadsOrTrailsItsPictureFromTheMediaBeyondItsEdges)
{
    // The clip covers timeline frames 30..60 with media frames sourceIn..sourceIn + 30.
    const Case cases[] = {
        {"no split edit: silence before", 30, std::nullopt, 25, std::nullopt},
        {"no split edit: the clip itself", 30, std::nullopt, 45, 45},
        {"no split edit: silence after", 30, std::nullopt, 65, std::nullopt},
        {"J-cut: heard ahead of the picture", 30, -10, 25, 25},
        {"J-cut: not before its lead", 30, -10, 15, std::nullopt},
        {"J-cut: the clip itself unchanged", 30, -10, 45, 45},
        {"J-cut: ends with the picture", 30, -10, 65, std::nullopt},
        {"L-cut: heard on after the picture", 30, 10, 65, 65},
        {"L-cut: not past its tail", 30, 10, 75, std::nullopt},
        {"J-cut at the file's start: nothing before it", 0, -10, 25, std::nullopt},
        {"J-cut past the file's start: what the file has", 5, -10, 27, 2},
        {"offset longer than the clip: held to its length", 30, -1000, 5, 5},
        {"the most negative offset: none", 30, std::numeric_limits<qint64>::min(), 25, std::nullopt},
        {"the largest offset: held to the clip's length", 30, std::numeric_limits<qint64>::max(), 85, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clip clip = soundClip(QStringLiteral("v"), NLEClipType::audio, 30, 30, QStringLiteral("ramp"));
        clip.sourceInFrame = c.sourceIn;
        clip.sourceOutFrame = c.sourceIn + 30;
        clip.editDetails().audioEditOffset = c.offset;
        const float heard = heardAt(clip, c.frame);
        if (c.sourceFrame)
            EXPECT_NEAR(heard, 0.001f * float(*c.sourceFrame + 1), 1e-5f);
        else
            EXPECT_NEAR(heard, 0.0f, 1e-6f);
    }
}

} // namespace
} // namespace oryn::test
