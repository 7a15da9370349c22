/*
 * Runs a table of file names and hand-built probe results through MediaImportRules::assetFor, then
 * compares the type, width and sound flag of the returned asset with the row's expectations.
 */
#include "Media/MediaImportRules.h"

#include <gtest/gtest.h>

using namespace oryn;

namespace {

// Empty width and height describe a file without a picture track; the still rows that have a probe
// pass a rate of 0.
MediaProbeResult probeOf(std::optional<qint64> width, std::optional<qint64> height, std::optional<qint64> channels,
                         double rate = 30)
{
    MediaProbeResult p;
    p.durationSeconds = 2;
    p.frameRate = rate;
    p.width = width;
    p.height = height;
    p.audioChannels = channels;
    return p;
}

} // namespace

// Every kind the import dialog offers is classified, and a file whose probe found
// only sound is audio even where its extension names a movie container.
TEST(MediaImportRules, TheKindFollowsTheExtensionAndWhatTheProbeFound)
{
    struct Case {
        const char* file;
        std::optional<MediaProbeResult> probe;
        NLEMediaAssetType type;
        std::optional<qint64> width;
        bool hasAudio;
    };
    // sound-only.mp4 and camera.mp4 share an extension and differ in the probed size, which makes
    // one audio and the other video. Without a probe the extension decides alone: unreadable.mp4
    // stays video and is expected to get a width of 1920, while frame.bmp is an image whose width
    // stays unset.
    const Case cases[] = {
        {"take.FLAC", probeOf({}, {}, 2), NLEMediaAssetType::audio, {}, true},
        {"bed.ogg", probeOf({}, {}, 2), NLEMediaAssetType::audio, {}, true},
        {"voice.opus", probeOf({}, {}, 1), NLEMediaAssetType::audio, {}, true},
        {"mix.ac3", probeOf({}, {}, 6), NLEMediaAssetType::audio, {}, true},
        {"sound-only.mp4", probeOf({}, {}, 2), NLEMediaAssetType::audio, {}, true},
        {"camera.mp4", probeOf(1920, 1080, 2), NLEMediaAssetType::video, 1920, true},
        {"silent.mov", probeOf(640, 360, {}), NLEMediaAssetType::video, 640, false},
        {"unreadable.mp4", std::nullopt, NLEMediaAssetType::video, 1920, false},
        {"scan.tif", probeOf({}, {}, {}, 0), NLEMediaAssetType::image, {}, false},
        {"logo.webp", probeOf({}, {}, {}, 0), NLEMediaAssetType::image, {}, false},
        {"loop.gif", probeOf({}, {}, {}, 0), NLEMediaAssetType::image, {}, false},
        {"frame.bmp", std::nullopt, NLEMediaAssetType::image, {}, false},
        {"photo.heif", probeOf({}, {}, {}, 0), NLEMediaAssetType::image, {}, false},
    };
    for (const Case& c : cases) {
        const MediaAsset asset = MediaImportRules::assetFor(QString::fromLatin1(c.file), c.probe);
        EXPECT_EQ(asset.type, c.type) << c.file;
        EXPECT_EQ(asset.width, c.width) << c.file;
        // An unset hasAudio counts as false, so rows expecting no sound accept either.
        EXPECT_EQ(asset.hasAudio.value_or(false), c.hasAudio) << c.file;
    }
}
