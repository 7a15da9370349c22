#include "Export/ExportClipProgramme.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;

// A range's asset records the picture's size when the file's stored size is the
// size it is drawn at (so a larger picture can be decoded at the size it is shown
// at), and leaves it out when pixels are stretched or the picture is turned.
TEST(ExportClipProgramme, AssetsRecordThePictureSizeOnlyWhereItIsTheDrawnOne)
{
    MediaFixtures fixtures{test::fixtureCacheDir()};
    struct Case {
        const char* what;
        QString path;
        std::optional<qint64> width;
        std::optional<qint64> height;
    };
    const Case cases[] = {
        {"square pixels, upright", fixtures.sizedClip(640, 360), 640, 360},
        {"non-square pixels", fixtures.anamorphicClip(32, 27), std::nullopt, std::nullopt},
        {"turned by its display matrix", fixtures.rotatedMp4(90), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.path.isEmpty()) << c.what;
        const auto programme = ExportClipProgramme::make({TimelineExportClip{c.path, 0.0, 0.05}}, 30);
        ASSERT_TRUE(programme) << c.what;
        ASSERT_EQ(programme->assets.size(), 1) << c.what;
        const MediaAsset& asset = *programme->assets.cbegin();
        EXPECT_EQ(asset.width, c.width) << c.what;
        EXPECT_EQ(asset.height, c.height) << c.what;
    }
}

} // namespace
} // namespace oryn
