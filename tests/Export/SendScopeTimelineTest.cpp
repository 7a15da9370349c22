// The part of a timeline a send covers: ranges cut at their edges (source ranges
// following the cut, also for retimed and reversed clips), selected clips alone,
// and sound alone; refusals when the scope holds nothing.

#include "Export/SendScopeTimeline.h"

#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

// The parts of a clip that a cut may change, in frames, so a whole list can be compared at once.
// The source range is half-open.
struct Span {
    QString id;
    qint64 start = 0;
    qint64 length = 0;
    qint64 sourceIn = 0;
    qint64 sourceOut = 0;
    bool operator==(const Span&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed comparison prints spans such as
// "A @0+4 [104,108)" instead of raw bytes.
void PrintTo(const Span& s, std::ostream* os)
{
    *os << s.id.toStdString() << " @" << s.start << "+" << s.length << " [" << s.sourceIn << "," << s.sourceOut << ")";
}

QList<Span> spans(const ClipList& clips)
{
    QList<Span> out;
    for (const Clip& c : clips)
        out.append({c.id, c.timelineStartFrame, c.durationFrames, c.sourceInFrame, c.sourceOutFrame});
    return out;
}

Clip placed(const QString& id, qint64 start, qint64 length, qint64 sourceIn, NLEClipType type = NLEClipType::video)
{
    Clip c = test::clip(id, start, length, type);
    c.sourceInFrame = sourceIn;
    // Right for normal speed only; a caller that sets another speed has to correct the end itself.
    c.sourceOutFrame = sourceIn + length;
    c.assetId = type == NLEClipType::audio ? u"wav"_s : u"camera"_s;
    return c;
}

// A [0,8) B [8,24) at half speed C [24,32) reversed; connected D [4,14) on A.
Timeline sample()
{
    Clip a = placed(u"A"_s, 0, 8, 100);
    Clip b = placed(u"B"_s, 8, 16, 200);
    b.editDetails().speed = 0.5;
    // 16 timeline frames at half speed use 8 source frames, so 208 replaces the 216 that placed()
    // worked out.
    b.sourceOutFrame = 208;
    Clip c = placed(u"C"_s, 24, 8, 300);
    c.editDetails().reversed = true;
    Clip d = test::connected(u"D"_s, 4, 10, u"A"_s, -1);
    d.type = NLEClipType::audio;
    d.assetId = u"wav"_s;
    d.sourceInFrame = 0;
    d.sourceOutFrame = 10;
    Timeline t = test::timeline(u"T"_s, {a, b, c}, {d});
    // Set to the storyline's end, 24 + 8, to which the whole-range expectations refer.
    t.durationFrames = 32;
    Marker early;
    early.id = u"m1"_s;
    // Before the cut at frame 4 that the range test makes, while the second marker at 10 lies
    // inside it.
    early.frame = 2;
    Marker inside;
    inside.id = u"m2"_s;
    inside.frame = 10;
    t.markers = {early, inside};
    return t;
}

// The flag decides whether the camera clips have sound to keep when a send is for sound alone.
QHash<QString, MediaAsset> sampleAssets(bool cameraHasSound)
{
    MediaAsset camera;
    camera.id = u"camera"_s;
    camera.hasAudio = cameraHasSound;
    MediaAsset wav;
    wav.id = u"wav"_s;
    wav.type = NLEMediaAssetType::audio;
    return {{camera.id, camera}, {wav.id, wav}};
}

TEST(SendScopeTimeline, ARangeCutsItsClipsAtTheEdgesAndStartsAtZero)
{
    const Timeline t = SendScopeTimeline::cut(sample(), 4, 28);
    // A loses its first 4 frames, so its source starts at 104. B is whole and moves from 8 to 4. C
    // keeps timeline frames 24 to 28, and as it plays backwards those show the end of its source.
    EXPECT_EQ(spans(t.primaryStoryline),
              (QList<Span>{
                  {u"A"_s, 0, 4, 104, 108},
                  {u"B"_s, 4, 16, 200, 208},
                  // reversed: the frames kept are the source's last ones
                  {u"C"_s, 20, 4, 304, 308},
              }));
    EXPECT_EQ(spans(t.connectedClips), (QList<Span>{{u"D"_s, 0, 10, 0, 10}}));
    EXPECT_EQ(t.durationFrames, 24);
    ASSERT_EQ(t.markers.size(), 1);
    // Markers move with the range, 10 - 4, and the one at frame 2 is dropped.
    EXPECT_EQ(t.markers[0].frame, 6);

    // Half speed: 8 timeline frames from B's middle are 4 source frames.
    const Timeline mid = SendScopeTimeline::cut(sample(), 12, 20);
    // B is entered 4 frames in, which is 2 source frames: 200 + 2 to 202 + 4.
    EXPECT_EQ(spans(mid.primaryStoryline), (QList<Span>{{u"B"_s, 0, 8, 202, 206}}));
    // D ends at 14, so 2 of its frames are left, taken from source frame 8.
    EXPECT_EQ(spans(mid.connectedClips), (QList<Span>{{u"D"_s, 0, 2, 8, 10}}));
}

TEST(SendScopeTimeline, EachScopeKeepsWhatItNames)
{
    const Timeline t = sample();
    using Sel = SendScopeTimeline::Selection;
    const auto apply = [&](SendScope scope, const Sel& sel, bool cameraSound = true) {
        return SendScopeTimeline::apply(t, scope, sel, sampleAssets(cameraSound));
    };
    EXPECT_EQ(*apply(SendScope::timeline, {}), t);

    // The marks bound the range; without both, the selected clips' span does.
    auto marked = apply(SendScope::selection, Sel{{u"C"_s}, 8, 24});
    // C is selected but lies outside the marks 8 to 24, which win. D's part from 8 to 14 remains,
    // 4 frames into its source.
    ASSERT_TRUE(marked);
    EXPECT_EQ(spans(marked->primaryStoryline), (QList<Span>{{u"B"_s, 0, 16, 200, 208}}));
    EXPECT_EQ(spans(marked->connectedClips), (QList<Span>{{u"D"_s, 0, 6, 4, 10}}));
    EXPECT_FALSE(marked->connectedClips[0].parentClipId) << "its parent is outside the range";
    // A lone in mark is no range, so it is ignored and C's own span from 24 to 32 is used.
    auto bySelection = apply(SendScope::selection, Sel{{u"C"_s}, 8, std::nullopt});
    ASSERT_TRUE(bySelection);
    EXPECT_EQ(spans(bySelection->primaryStoryline), (QList<Span>{{u"C"_s, 0, 8, 300, 308}}));

    // The marks 0 and 2 play no part here. The earliest selected clip, D at 4, moves to 0 and B
    // keeps its distance from it, 8 - 4; the end at 24 becomes a duration of 20.
    auto clips = apply(SendScope::selectedClip, Sel{{u"B"_s, u"D"_s}, 0, 2});
    ASSERT_TRUE(clips);
    EXPECT_EQ(spans(clips->primaryStoryline), (QList<Span>{{u"B"_s, 4, 16, 200, 208}}));
    EXPECT_EQ(spans(clips->connectedClips), (QList<Span>{{u"D"_s, 0, 10, 0, 10}}));
    EXPECT_EQ(clips->durationFrames, 20);

    auto sound = apply(SendScope::audioOnly, {});
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->primaryStoryline.size(), 3) << "pictures with sound are kept as their sound";
    for (const Clip& c : sound->primaryStoryline)
        EXPECT_EQ(c.type, NLEClipType::audio);
    EXPECT_EQ(spans(sound->primaryStoryline), spans(t.primaryStoryline)) << "at their own times";
    auto silentCamera = apply(SendScope::audioOnly, {}, false);
    ASSERT_TRUE(silentCamera);
    // The three storyline clips all use the camera file, so without its sound none is left. D
    // remains at frame 4, not moved to zero.
    EXPECT_TRUE(silentCamera->primaryStoryline.isEmpty());
    EXPECT_EQ(spans(silentCamera->connectedClips), spans(t.connectedClips));

    // In order: neither marks nor a selection, an out mark before the in mark, a range past the
    // end at frame 32, and an id that no clip has.
    const std::pair<SendScope, Sel> refused[] = {
        {SendScope::selection, Sel{}},
        {SendScope::selection, Sel{{}, 20, 10}},
        {SendScope::selection, Sel{{}, 100, 120}},
        {SendScope::selectedClip, Sel{{u"nope"_s}, 0, 10}},
    };
    for (const auto& [scope, sel] : refused)
        EXPECT_FALSE(apply(scope, sel)) << int(scope);
    // Calls the function directly because the lambda above is bound to the sample timeline.
    Timeline titles = test::timeline(u"T"_s, {test::clip(u"X"_s, 0, 30, NLEClipType::title)});
    EXPECT_EQ(SendScopeTimeline::apply(titles, SendScope::audioOnly, {}, {}).error(),
              u"The timeline has no sound to send."_s);
}

} // namespace
} // namespace oryn
