// The assistant's picture edits are seen: a retime plays at its speed and length,
// a platform or subject reframe cuts the picture, generated captions sit where
// their style puts them, a style preset draws its grade and a title card shows its
// words. Each frame is drawn by the render graph from small generated media and
// measured against what the result said.

#include "AgentFixtures.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/Engine/Analysis/StylePreset.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/SetColorGradeCommand.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"
#include "support/TimelinePictures.h"

#include <QFileInfo>

#include <functional>

using namespace oryn;
using namespace oryn::test;

namespace {

class AgentPictureSeen : public AgentTest {
protected:
    /// A video clip of `frames` from `path` at `start`, its asset sized `size`.
    void addVideo(const QString& id, const QString& path, qint64 start, qint64 frames, QSize size = {320, 180})
    {
        Clip c = clip(id, start, frames);
        c.assetId = QStringLiteral("asset-") + id;
        clips.append(c);
        MediaAsset asset;
        asset.id = *c.assetId;
        asset.name = id;
        asset.type = NLEMediaAssetType::video;
        asset.filePath = path;
        asset.durationFrames = frames;
        asset.width = size.width();
        asset.height = size.height();
        assets.append(asset);
    }
    void openClips(QList<Clip> connectedClips = {})
    {
        open({timeline(QStringLiteral("T"), clips, std::move(connectedClips))}, assets);
    }

    /// Frame `n` of `t` (the current timeline by default) as the export draws it, 320×180.
    QImage picture(qint64 n, const std::optional<Timeline>& t = std::nullopt)
    {
        return TimelinePictures(t ? *t : current(), TimelinePlayerCache::indexAssets(store->mediaAssets()))
            .frame(n)
            .convertToFormat(QImage::Format_RGB32);
    }

    /// A copy: the timeline the store hands out is a value of its own.
    Clip clipOf(const QString& id) const
    {
        const Timeline timeline = *store->currentTimeline();
        const Clip* c = AgentTimelineQuery::findClip(timeline, id);
        return c ? *c : Clip();
    }

    MediaFixtures fixtures{fixtureCacheDir()};
    QList<Clip> clips;
    QList<MediaAsset> assets;
};

/// The first and last columns of `image` with a pixel for which `inked` holds, or (-1, -1).
std::pair<int, int> columnsWhere(const QImage& image, const std::function<bool(QColor)>& inked)
{
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (inked(image.pixelColor(x, y))) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

/// The columns in which some pixel differs from `ground` by more than `tolerance` in a channel.
std::pair<int, int> columnsOff(const QImage& image, QColor ground, int tolerance = 40)
{
    return columnsWhere(image, [&](QColor c) {
        return std::abs(c.red() - ground.red()) > tolerance || std::abs(c.green() - ground.green()) > tolerance
            || std::abs(c.blue() - ground.blue()) > tolerance;
    });
}

/// The mean colour of a rectangle.
QColor meanOf(const QImage& image, QRect r)
{
    double red = 0, green = 0, blue = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            red += c.red(), green += c.green(), blue += c.blue();
        }
    const double n = double(r.width()) * r.height();
    return QColor(int(red / n), int(green / n), int(blue / n));
}

TEST_F(AgentPictureSeen, SetSpeedRetimesTheClipAsTheRetimeMenuDoes)
{
    addVideo(QStringLiteral("V"), fixtures.indexedAtRate(QStringLiteral("30"), 60, 30), 0, 60);
    openClips();
    const Timeline before = current();
    ASSERT_EQ(MediaFixtures::decodeFrameIndex(picture(10)), 10);

    const AIEditResult result = run(AIEditKinds::SetSpeed{{}, 2.0, false});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QString::fromUtf8("Speed set to 2.0× on 1 clip, pitch shifted."));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QString::fromUtf8("Set Speed to 2.0×"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    // The same change as the Retime menu's 200%: the speed and half the length.
    const Clip menu = *AgentTimelineQuery::findClip(
        SetClipSpeedCommand(before, QStringLiteral("V"), 2.0, false).after(), QStringLiteral("V"));
    EXPECT_EQ(clipOf(QStringLiteral("V")).durationFrames, 30);
    EXPECT_EQ(clipOf(QStringLiteral("V")).durationFrames, menu.durationFrames);
    EXPECT_EQ(clipOf(QStringLiteral("V")).details().speed, menu.details().speed);
    for (const qint64 n : {0, 10, 25})
        EXPECT_EQ(MediaFixtures::decodeFrameIndex(picture(n)), 2 * n) << n;

    // Asked again, it is already there: no step, and the answer says why.
    const Timeline fast = current();
    const AIEditResult again = run(AIEditKinds::SetSpeed{{}, 2.0, false});
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message, QString::fromUtf8("Nothing was retimed: 1 already at 2.0×."));
    EXPECT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(current(), fast);

    // Kept pitch is the retime's own choice, which the mix reads.
    ASSERT_TRUE(run(AIEditKinds::SetSpeed{{}, 2.0, true}).success);
    EXPECT_TRUE(ClipTimeMap::of(clipOf(QStringLiteral("V")), 30).keepsPitch());
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(picture(10)), 20);

    store->undo();
    store->undo();
    EXPECT_EQ(current(), before);
    EXPECT_EQ(MediaFixtures::decodeFrameIndex(picture(10)), 10);
}

TEST_F(AgentPictureSeen, APlatformReframeCutsThePictureToThePlatformsShape)
{
    // Grey, with a white block near the right edge: the one subject to follow.
    const QString path = fixtures.make(QStringLiteral("picture_seen_block_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=320x180:r=30:d=1", "-vf",
                                      "drawbox=x=250:y=60:w=40:h=60:color=white:t=fill", "-c:v", "libx264", "-preset",
                                      "ultrafast", "-pix_fmt", "yuv420p", out});
    });
    ASSERT_FALSE(path.isEmpty());
    struct Row {
        const char* platform;
        int width; ///< of the cut, placed in the 320×180 frame
        bool blockSeen;
        const char* message;
    } rows[] = {
        // 1:1 stays centred: 180 wide, the block outside it.
        {"linkedin", 180, false,
         "Applied 1:1 crop to 1 clip. Professional format: clean lower thirds, moderate pacing"},
        // 9:16 follows the block: 101 wide, the block inside it.
        {"shorts", 101, true,
         "Applied 9:16 reframe to 1 clip. Short-form optimization: hook must be in first 2s, cut frequency "
         "≥ 30/min"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.platform);
        clips.clear();
        assets.clear();
        addVideo(QStringLiteral("V"), path, 0, 30);
        openClips();
        const Timeline before = current();
        const QImage plain = picture(15);
        ASSERT_EQ(columnsOff(plain, Qt::black), (std::pair{0, 319}));

        const AIEditResult result = run(AIEditKinds::OptimizeForPlatform{QString::fromLatin1(row.platform)});
        ASSERT_TRUE(result.success) << result.message.toStdString();
        EXPECT_EQ(result.message, QString::fromUtf8(row.message));
        ASSERT_EQ(store->undoStack().size(), 1);
        EXPECT_TRUE(store->undoStack().last()->isAIGenerated());

        const QImage cut = picture(15);
        // The cut sits in the frame with black on either side.
        const auto [left, right] = columnsOff(cut, Qt::black, 10);
        EXPECT_NEAR(right - left + 1, row.width, 3);
        EXPECT_NEAR((left + right) / 2.0, 159.5, 2);
        EXPECT_GT(meanOf(cut, QRect(left + 2, 2, right - left - 4, 10)).red(), 100);
        const auto [white, whiteEnd] = columnsWhere(cut, [](QColor c) { return qGray(c.rgb()) > 220; });
        if (row.blockSeen) {
            ASSERT_GE(white, left);
            EXPECT_GE(whiteEnd - white, 10);
            EXPECT_LE(whiteEnd, right);
        } else {
            EXPECT_EQ(white, -1);
        }

        // Asked again: already so, no new step, and no count of zero as a success.
        const AIEditResult again = run(AIEditKinds::OptimizeForPlatform{QString::fromLatin1(row.platform)});
        EXPECT_TRUE(again.message.contains(QStringLiteral("All 1 clip already "))) << again.message.toStdString();
        EXPECT_TRUE(again.message.endsWith(QStringLiteral("; nothing was changed."))) << again.message.toStdString();
        EXPECT_EQ(store->undoStack().size(), 1);
        store->undo();
        EXPECT_EQ(current(), before);
    }
}

TEST_F(AgentPictureSeen, ASubjectReframeZoomsOntoTheFaceAndCentresIt)
{
    const QString sample = QStringLiteral("/usr/share/doc/opencv-doc/examples/data/Megamind.avi");
    if (!QFileInfo::exists(sample))
        GTEST_SKIP() << "the face sample of opencv-doc is not installed";
    // A still of the sample's face, at half size, left of the middle of a 640×360 grey canvas.
    const QString still = fixtures.make(QStringLiteral("reframe_face_still_v1.png"), [&](const QString& out) {
        return MediaFixtures::ffmpeg(
            {"-ss", "3", "-i", sample, "-vf", "crop=533:300:72:158", "-frames:v", "1", "-f", "image2", out});
    });
    const QString shot = fixtures.make(QStringLiteral("picture_seen_face_left_v1.mp4"), [&](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=640x360:r=30:d=1", "-i", still,
                                      "-filter_complex", "[1:v]scale=266:150[f];[0:v][f]overlay=x=120:y=105", "-c:v",
                                      "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-frames:v", "30",
                                      out});
    });
    ASSERT_FALSE(shot.isEmpty());
    const SubjectDetection alone = SubjectDetector::shared()->detect(QImage(still), SubjectDetector::faces);
    ASSERT_FALSE(alone.faces.isEmpty());
    const QRectF face = alone.faces.first().box; // of the still
    addVideo(QStringLiteral("F"), shot, 0, 30, {640, 360});
    openClips();
    const Timeline before = current();
    const QColor grey = picture(15).pixelColor(2, 2);
    const auto [left, right] = columnsOff(picture(15), grey);
    ASSERT_NEAR(left, 60, 4); // the still at x 120…386 of 640
    ASSERT_NEAR(right, 192, 4);

    const AIEditResult result = run(AIEditKinds::SmartReframe{{}, ReframeSubjectType::face});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Subject reframe applied to 1 clip."));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Subject Reframe"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    const Effect made = clipOf(QStringLiteral("F")).details().effects.first();
    double scale = 0;
    for (const Keyframe& k : made.keyframes)
        if (k.parameter == u"scale")
            scale = *k.value.asDouble();
    ASSERT_GT(scale, 1.2);

    // The still is drawn `scale` times as wide, and the face it holds sits in the
    // middle of the frame.
    const QImage zoomed = picture(15);
    const auto [zLeft, zRight] = columnsOff(zoomed, grey);
    ASSERT_GT(zLeft, 0);
    ASSERT_LT(zRight, 319);
    const double width = zRight - zLeft + 1;
    EXPECT_NEAR(width / (right - left + 1), scale, 0.06 * scale);
    EXPECT_NEAR(zLeft + face.center().x() * width, 160, 12);

    store->undo();
    EXPECT_EQ(current(), before);
    EXPECT_EQ(columnsOff(picture(15), grey), (std::pair{left, right}));
}

TEST_F(AgentPictureSeen, GeneratedCaptionsSitWhereTheirStyleSays)
{
    struct Row {
        const char* style;
        double low, high; ///< where the caption's inked rows lie, as a share of the height
    } rows[] = {{"top", 0.0, 0.3}, {"center", 0.3, 0.7}, {"bottom", 0.7, 1.0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        Clip black = clip(QStringLiteral("B"), 0, 60, NLEClipType::generated);
        Effect solid;
        solid.type = EffectTypeName::solid;
        black.editDetails().effects.append(solid);
        open({timeline(QStringLiteral("T"), {black})});
        setThresholds([&](LearningThresholds& th) { th.captionStyle = QString::fromLatin1(row.style); });
        TranscriptWord word;
        word.id = QStringLiteral("w");
        word.word = QStringLiteral("HELLO");
        word.startFrame = 10;
        word.endFrame = 40;
        const AIEditResult result = run(AIEditKinds::GenerateCaptions{{word}});
        ASSERT_TRUE(result.success) << result.message.toStdString();
        const QImage frame = picture(20);
        int top = -1, bottom = -1;
        for (int y = 0; y < frame.height(); ++y)
            for (int x = 0; x < frame.width(); ++x)
                if (qGray(frame.pixel(x, y)) > 200) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                    break;
                }
        ASSERT_GE(top, 0) << "no caption drawn";
        EXPECT_GE(top, row.low * frame.height());
        EXPECT_LE(bottom, row.high * frame.height());
    }
}

TEST_F(AgentPictureSeen, AStylePresetDrawsTheGradeItNames)
{
    addVideo(QStringLiteral("V"), fixtures.colourToneMp4(QStringLiteral("orange"), 440, 1), 0, 30);
    openClips();
    const Timeline before = current();
    const QImage plain = picture(15);

    // A preset that is none of the styles changes nothing and says which there are.
    const AIEditResult unknown = run(AIEditKinds::ApplyStylePreset{QStringLiteral("film")});
    EXPECT_FALSE(unknown.success);
    EXPECT_TRUE(unknown.message.startsWith(QStringLiteral("There is no style preset 'film'; nothing was changed.")))
        << unknown.message.toStdString();
    EXPECT_TRUE(store->undoStack().isEmpty());

    const AIEditResult result = run(AIEditKinds::ApplyStylePreset{QStringLiteral("sty_noir")});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QStringLiteral("Applied the Noir style's grade to 1 clip."));
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Apply Noir Style"));
    EXPECT_TRUE(store->undoStack().last()->isAIGenerated());
    // Black and white, as the preset's grade draws it.
    const QColor noir = meanOf(picture(15), QRect(100, 50, 120, 80));
    const QColor orange = meanOf(plain, QRect(100, 50, 120, 80));
    ASSERT_GT(orange.red() - orange.blue(), 100);
    EXPECT_LE(std::abs(noir.red() - noir.blue()), 10);
    const GradeParams g = StylePreset::catalog().at(6).colorGrade;
    ASSERT_EQ(StylePreset::catalog().at(6).name, QStringLiteral("Noir"));
    const Timeline graded = SetColorGradeCommand(before, QStringLiteral("V"), g.exposure, g.contrast, g.brightness,
                                                 g.highlights, g.shadows, g.saturation, 0)
                                .after();
    EXPECT_EQ(picture(15), picture(15, graded));

    const AIEditResult again = run(AIEditKinds::ApplyStylePreset{QStringLiteral("Noir")});
    EXPECT_FALSE(again.success);
    EXPECT_EQ(again.message, QStringLiteral("Nothing was graded: 1 already graded so."));
    EXPECT_EQ(store->undoStack().size(), 1);
    store->undo();
    EXPECT_EQ(current(), before);
}

TEST_F(AgentPictureSeen, ATitleCardShowsTheWordsItWasGiven)
{
    open({timeline(QStringLiteral("T"), {clip(QStringLiteral("A"), 0, 300)})});
    const AIEditResult result = run(AIEditKinds::AddTitleMotion{
        {{QStringLiteral("text"), QStringLiteral("Welcome")}, {QStringLiteral("subtitle"), QStringLiteral("to ORYN")}},
        30});
    ASSERT_TRUE(result.success) << result.message.toStdString();
    EXPECT_EQ(result.message, QString::fromUtf8("Inserted 'modern_slide' title card at frame 30 — \"Welcome\"."));
    // The title node draws a title clip's text, else its name: here the words asked
    // for, not "Title Card — Welcome".
    const Clip& card = current().connectedClips.last();
    EXPECT_EQ(card.details().titleText.value_or(card.name), QStringLiteral("Welcome\nto ORYN"));
}

} // namespace
