#include "AI/Provider/PerceptionPictureSampler.h"

#include "Core/Models/Media/MediaAsset.h"

#include <gtest/gtest.h>

#include <cmath>

namespace oryn {
namespace {

using Sampler = PerceptionPictureSampler;

QList<Sampler::Request> requestsAt(std::initializer_list<double> times)
{
    QList<Sampler::Request> requests;
    for (double t : times)
        requests.append({requests.size(), Sampler::Role::middle, t});
    return requests;
}

TEST(PerceptionPictureSampler, CutsOnlyAtAKeyFrameAfterTheRequestBeforeAndNearTheMiddle)
{
    const auto every = [](double seconds) {
        return [seconds](double t) -> std::optional<double> { return std::floor(t / seconds) * seconds; };
    };
    const auto unknown = [](double) -> std::optional<double> { return std::nullopt; };
    // Pictures before (or from) 10 s that take five times as long to decode.
    const auto detailedBefore = [](double t) {
        return [t](double from, double to) { return (to - from) * (to <= t ? 5.0 : 1.0); };
    };
    const auto detailedFrom = [](double t) {
        return [t](double from, double to) { return (to - from) * (from >= t ? 5.0 : 1.0); };
    };
    struct Case {
        const char* name;
        QList<Sampler::Request> requests;
        std::function<std::optional<double>(double)> keys;
        std::optional<qsizetype> cut;
        double leastBack = 0;
        std::optional<double> decodedTo = std::nullopt;
        std::function<double(double, double)> cost = {};
    } cases[] = {
        {"no key frames known", requestsAt({1.5, 2.5, 11.5, 12.5}), unknown, std::nullopt},
        {"one group of pictures", requestsAt({1, 2, 3}), every(10), std::nullopt},
        {"a single request", requestsAt({30}), every(10), std::nullopt},
        {"two groups", requestsAt({1.5, 2.5, 11.5, 12.5}), every(10), 2},
        // Each group decodes 8 s: the cut halves the four.
        {"four groups", requestsAt({1, 9, 11, 19, 21, 29, 31, 39}), every(10), 4},
        // The key frame at 10 lies before the first request's time: the front half may
        // decode past it, so the back half would decode that again.
        {"a key frame inside the request before", requestsAt({10.5, 11}), every(10), std::nullopt},
        // One long group and a short one: cutting still shortens the longer half.
        {"uneven groups", requestsAt({1, 5, 9, 11.5}), every(10), 3},
        // The back half would decode 1 s: not worth a reader of its own.
        {"a short back half", requestsAt({1, 9, 11, 12}), every(10), 2},
        {"a short back half below the least", requestsAt({1, 9, 11, 12}), every(10), std::nullopt, 3.0},
        // A reader that has decoded to 14.5 already has little left before 20: the cut
        // at 30 balances what is left, the one at 20 would if it started afresh.
        {"a fresh reader", requestsAt({16, 19, 21, 22, 31, 39}), every(10), 2},
        {"a reader under way", requestsAt({16, 19, 21, 22, 31, 39}), every(10), 4, 0.0, 14.5},
        // The first group decodes 8 s of detailed pictures, as long as the other three
        // groups together take but for one: the cut comes after it, not in the middle.
        {"a detailed first group", requestsAt({1, 9, 11, 19, 21, 29, 31, 39}), every(10), 2, 0.0, std::nullopt,
         detailedBefore(10)},
        // A back half of 1 s of detailed pictures decodes as long as 5 s of plain ones.
        {"a short detailed back half", requestsAt({1, 9, 11, 12}), every(10), 2, 3.0, std::nullopt, detailedFrom(10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Sampler::cutPoint(c.requests, c.keys, c.leastBack, c.decodedTo, c.cost), c.cut);
    }
}

TEST(PerceptionPictureSampler, PlansOnePartPerFileInRisingTimeWithTheMiddleFrameOnce)
{
    QMap<QString, MediaAsset> assets;
    for (const char* id : {"a", "b"}) {
        MediaAsset asset;
        asset.id = QString::fromLatin1(id);
        asset.filePath = QStringLiteral("/m/%1.mov").arg(asset.id);
        assets.insert(asset.id, asset);
    }
    const auto clipOf = [](const char* asset, qint64 in) {
        Clip clip;
        clip.assetId = QString::fromLatin1(asset);
        clip.sourceInFrame = in;
        clip.durationFrames = 120;
        clip.sourceOutFrame = in + 120;
        return clip;
    };
    // b's clips come out of order in the file; the clip without media asks nothing.
    Clip none;
    none.durationFrames = 30;
    const QList<Clip> clips{clipOf("b", 300), clipOf("a", 0), none, clipOf("b", 0), clipOf("b", 600)};
    const QList<Sampler::Part> parts = Sampler::plan(clips, assets, 30);
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].path, QStringLiteral("/m/b.mov"));
    EXPECT_EQ(parts[1].path, QStringLiteral("/m/a.mov"));
    // Four requests per clip: its first frame, a quarter, the middle and its last frame.
    EXPECT_EQ(parts[0].requests.size(), 3 * 4);
    EXPECT_EQ(parts[1].requests.size(), 4);
    for (const Sampler::Part& part : parts)
        EXPECT_TRUE(std::is_sorted(part.requests.begin(), part.requests.end(),
                                   [](const auto& x, const auto& y) { return x.seconds < y.seconds; }));
    EXPECT_EQ(parts[0].requests.first().clip, 3);
    // The middle of frame 0, and of frame 719, the last of the clip from 600.
    EXPECT_DOUBLE_EQ(parts[0].requests.first().seconds, 0.5 / 30);
    EXPECT_EQ(parts[0].requests.last().clip, 4);
    EXPECT_DOUBLE_EQ(parts[0].requests.last().seconds, 719.5 / 30);
}

} // namespace
} // namespace oryn
