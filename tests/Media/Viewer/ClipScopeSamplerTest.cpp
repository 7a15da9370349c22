// The video tab's scopes on real generated media: the frame measured is the clip's
// in-point, a newer request drops the older result, no media clears the scopes,
// and unreadable or picture-less files leave the previous ones in place.

#include "Media/Viewer/ClipScopeSampler.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>

namespace oryn {
namespace {

test::MediaFixtures& fixtures()
{
    // Built on first use and then shared by the tests in this file through the reference returned
    // here.
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

/// One second of black, then one of white.
QString blackThenWhite()
{
    return fixtures().make(QStringLiteral("scopes_black_white_v1.mp4"), [](const QString& out) {
        // At 25 frames a second each colour fills 25 frames, so white starts at 1.0 s and the last
        // frame, number 49, lies at 49 / 25 = 1.96 s.
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=black:size=320x180:rate=25:duration=1", "-f",
                                            "lavfi", "-i", "color=c=white:size=320x180:rate=25:duration=1",
                                            "-filter_complex", "[0:v][1:v]concat=n=2:v=1[v]", "-map", "[v]", "-c:v",
                                            "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p", out});
    });
}

/// The luma bin (0…255) that holds the most of the picture.
int brightestBin(const ScopePixelData& data)
{
    // The bin is the distance from the first element; on a tie the lowest bin wins, and an empty
    // histogram gives 0.
    return int(std::max_element(data.histogram.cbegin(), data.histogram.cend()) - data.histogram.cbegin());
}

bool waitSampled(ClipScopeSampler& sampler)
{
    // The spy sees only signals emitted after this line, so this helper suits requests that report
    // later from the event loop, not the clearing request, which reports before sample() returns.
    QSignalSpy spy(&sampler, &ClipScopeSampler::sampled);
    return spy.wait(600'000);
}

TEST(ClipScopeSampler, MeasuresTheFrameAtTheClipsInPoint)
{
    const QString file = blackThenWhite();
    // 1.96 is the last frame's own time; 30.0 lies far past the two-second file and must still
    // measure white.
    const struct {
        double seconds;
        bool bright;
    } table[] = {{0.0, false}, {0.4, false}, {1.5, true}, {1.96, true}, {30.0, true}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.seconds);
        const auto data = ClipScopeSampler::measure(file, row.seconds);
        ASSERT_TRUE(data);
        EXPECT_EQ(brightestBin(*data) > 200, row.bright) << brightestBin(*data);
    }
}

TEST(ClipScopeSampler, ANewerRequestWinsAndBadFilesKeepWhatIsShown)
{
    const QString file = blackThenWhite();
    ClipScopeSampler sampler;
    sampler.sample(file, 0.2);
    // Asked for before the event loop runs again, so the black frame's request is still pending
    // when the white one replaces it.
    sampler.sample(file, 1.5);
    ASSERT_TRUE(waitSampled(sampler));
    ASSERT_TRUE(sampler.scopeData());
    EXPECT_GT(brightestBin(*sampler.scopeData()), 200) << "the older, darker frame was dropped";
    EXPECT_FALSE(sampler.isSampling());
    // A copy, to compare with after further requests on the same sampler.
    const ScopePixelData shown = *sampler.scopeData();

    const QString audioOnly = fixtures().make(QStringLiteral("scopes_audio_only_v1.m4a"), [](const QString& out) {
        return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:duration=1", "-c:a", "aac", out});
    });
    const QString notMedia = fixtures().textFile(QStringLiteral("scopes_not_media.mp4"), "not a movie");
    const QString missing = test::fixtureCacheDir() + QStringLiteral("/scopes_missing.mp4");
    for (const QString& bad : {audioOnly, notMedia, fixtures().truncatedMp4(), missing}) {
        SCOPED_TRACE(bad.toStdString());
        sampler.sample(bad, 0);
        ASSERT_TRUE(waitSampled(sampler));
        // An empty optional never equals a value, so this also fails if a bad file clears the
        // scopes.
        EXPECT_EQ(sampler.scopeData(), shown);
    }

    // Attached before the request because the count is checked with no wait in between.
    QSignalSpy cleared(&sampler, &ClipScopeSampler::sampled);
    sampler.sample(std::nullopt, 0);
    EXPECT_EQ(cleared.size(), 1);
    EXPECT_FALSE(sampler.scopeData());
}

} // namespace
} // namespace oryn
