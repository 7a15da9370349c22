#include "Core/Engine/Picture/TrackedOverlayNode.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/ReframeSettings.h"
#include "Core/Models/Video/TrackingTargetJson.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"
#include "Platform/Vision/SubjectDetector.h"
#include "Platform/Vision/VideoDenoiseKernel.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using test::MediaFixtures;
using test::TimelinePictures;

// Viewer frames of the analyses' corrections, saved for review: a face hidden by
// a tracked mosaic with its label, a 16:9 clip reframed into a 9:16 project, and
// the noise map of a denoised frame.
class VideoAnalysisFrames : public ::testing::Test {
protected:
    void SetUp() override
    {
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }

    QString face()
    {
        // A second in which one face is in every frame: where two faces come and go,
        // the subject the reframing follows changes with the sampled frames.
        return fixtures.make(QStringLiteral("analysis_frames_face_v2.mp4"), [](const QString& path) {
            return MediaFixtures::ffmpeg({"-ss", "1.4", "-i",
                                          QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi"), "-t",
                                          "1", "-vf", "scale=640:360,setsar=1", "-an", "-c:v", "libx264", "-preset",
                                          "veryfast", "-crf", "18", "-pix_fmt", "yuv420p", path});
        });
    }

    Timeline timeline(const Effect& effect)
    {
        MediaAsset a;
        a.id = QStringLiteral("A");
        a.filePath = face();
        a.frameRate = 25;
        a.width = 640;
        a.height = 360;
        assets = {{a.id, a}};
        Clip c;
        c.id = QStringLiteral("c");
        c.assetId = a.id;
        c.type = NLEClipType::video;
        c.durationFrames = 20;
        c.sourceOutFrame = 20;
        c.editDetails().effects = {effect};
        Timeline t;
        t.frameRate = 25;
        t.primaryStoryline = {c};
        return t;
    }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    QHash<QString, MediaAsset> assets;
    QString out;
};

TEST_F(VideoAnalysisFrames, MosaicTrackedFaceReframeWindowAndNoiseMap)
{
    ASSERT_FALSE(face().isEmpty());
    Effect none;
    none.type = EffectTypeName::objectTracking;
    none.parameters = {{QStringLiteral("tracking_targets"), CodableValue(QStringLiteral("[]"))}};
    const QImage plain = TimelinePictures(timeline(none), assets, QSize(640, 360)).frame(5);
    const SubjectDetection found = SubjectDetector::shared()->detect(plain, SubjectDetector::faces);
    ASSERT_FALSE(found.faces.isEmpty());
    TrackingTarget mosaic;
    mosaic.id = QStringLiteral("F");
    mosaic.label = QStringLiteral("Face");
    mosaic.boundingBoxStart = found.faces.front().box;
    mosaic.overlayMode = TrackingOverlayMode::mosaic;
    mosaic.blurRadius = 12;
    TrackingTarget label = mosaic;
    label.id = QStringLiteral("L");
    label.overlayMode = TrackingOverlayMode::label;
    label.color = QStringLiteral("orange");
    Effect tracked = none;
    tracked.parameters[QStringLiteral("tracking_targets")] =
        CodableValue(QString::fromUtf8(*TrackingTargetJson::encode({mosaic, label})));
    const QImage hidden = TimelinePictures(timeline(tracked), assets, QSize(640, 360)).frame(5);
    EXPECT_NE(hidden, plain);
    EXPECT_TRUE(hidden.save(out + QStringLiteral("/viewer-mosaic-tracked-face.png")));

    ReframeSettings reframe;
    reframe.enabled = true;
    Effect vertical;
    vertical.type = EffectTypeName::verticalReframe;
    vertical.parameters = {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*reframe.toJson()))},
                           {QStringLiteral("aspect"), CodableValue(QStringLiteral("9:16 Vertical"))},
                           {QStringLiteral("horizontalBias"), CodableValue(0.5)}};
    const QImage window = TimelinePictures(timeline(vertical), assets, QSize(360, 640)).frame(5);
    EXPECT_EQ(window.size(), QSize(360, 640));
    EXPECT_TRUE(window.save(out + QStringLiteral("/viewer-reframe-9x16.png")));
    EXPECT_FALSE(SubjectDetector::shared()->detect(window, SubjectDetector::faces).faces.isEmpty())
        << "the window follows the face";

    VideoDenoiseSettings denoise;
    denoise.enabled = true;
    Effect cleaned;
    cleaned.type = EffectTypeName::videoDenoise;
    cleaned.parameters = {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*denoise.toJson()))},
                          {QStringLiteral("lumaAmount"), CodableValue(0.8)},
                          {QStringLiteral("chromaAmount"), CodableValue(0.9)}};
    const QImage smooth = TimelinePictures(timeline(cleaned), assets, QSize(640, 360)).frame(5);
    EXPECT_TRUE(VideoDenoiseKernel::noiseMap(plain, smooth).save(out + QStringLiteral("/viewer-noise-map.png")));
}

} // namespace
} // namespace oryn
