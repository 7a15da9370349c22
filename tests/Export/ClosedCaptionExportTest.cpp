// CEA-608 caption lanes go into H.264 movies as A/53 caption data: ffprobe sees a
// closed-caption track and ffmpeg's own decoder reads the captions back.

#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/Cea608Schedule.h"
#include "Core/Engine/EngineTestSupport.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Export/TimelineExporter.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

Clip captionAt(const char* id, qint64 start, qint64 length, const char* text)
{
    // Start and length are in frames, so in the 30 fps timeline below a start of 15 is half a
    // second in.
    Clip c = clipAt(id, start, length, 3);
    c.type = NLEClipType::title;
    c.editDetails().titleText = QString::fromUtf8(text);
    c.editDetails().semanticRole = u"caption"_s;
    return c;
}

/// The text of a cue ffmpeg's CEA-608 decoder wrote, without its styling.
QString plain(QString text)
{
    // Drops tags in angle brackets and override blocks in braces; simplified() then joins line
    // breaks and runs of spaces into single spaces. "<b>{\an7}Hello  viewers</b>" becomes "Hello
    // viewers".
    text.remove(QRegularExpression(u"<[^>]*>|\\{[^}]*\\}"_s));
    return text.simplified();
}

TEST(CaptionFormats, ScheduleShowsEachCaptionOnItsStartFrameAndErasesAtItsEnd)
{
    // The two cues meet at 2.0 s. At 30 fps their edges fall on frames 30, 60 and 90 of the 120
    // asked for, one pair per frame.
    const QList<quint16> pairs =
        Cea608Schedule::pairsPerFrame({{u"Hi"_s, 1.0, 2.0, 0}, {u"There"_s, 2.0, 3.0, 0}}, 30, 0, 120);
    ASSERT_EQ(pairs.size(), 120);
    EXPECT_EQ(pairs[30], 0x942F) << "end of caption on the start frame";
    EXPECT_EQ(pairs[60], 0x942F) << "the next caption replaces the first without an erase";
    EXPECT_EQ(pairs[90], 0x942C);
    // Counting over the whole list catches a stray erase at any other frame, not only at the join.
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), quint16(0x942C)), 1);
    EXPECT_EQ(pairs[0], Cea608Schedule::kNullPair);
    // With no cues the list is empty, not ten null pairs; a frame rate that is not a number gives
    // the same.
    EXPECT_TRUE(Cea608Schedule::pairsPerFrame({}, 30, 0, 10).isEmpty());
    EXPECT_TRUE(Cea608Schedule::pairsPerFrame({{u"x"_s, 0, 1, 0}}, std::nan(""), 0, 10).isEmpty());
}

TEST(CaptionFormats, Cea608LanesAreEmbeddedInH264AsA53CaptionData)
{
    MediaFixtures fixtures(fixtureCacheDir());
    const QString base = fixtures.make(u"cc608_base_v1.mkv"_s, [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "color=c=0x304050:s=320x180:r=30:d=4", "-c:v", "ffv1", out});
    });
    ASSERT_FALSE(base.isEmpty());
    MediaAsset asset;
    asset.id = u"a"_s;
    asset.filePath = base;
    asset.frameRate = 30;
    asset.durationFrames = 120;
    asset.width = 320;
    asset.height = 180;
    Clip main = clipAt("main", 0, 120);
    main.assetId = u"a"_s;
    // At 30 fps c1 covers 0.5 to 1.5 s and c2 covers 2.0 to 3.5 s; the decoded times are checked
    // against these at the end.
    Timeline timeline =
        timelineOf({main}, {captionAt("c1", 15, 30, "Hello viewers"), captionAt("c2", 60, 45, "Second caption")});
    timeline.frameRate = 30;
    // The lane's 3 is the number captionAt passes to clipAt. The lanes must be set before the
    // timeline goes into the graph and the request below.
    timeline.captionLanes = QList<CaptionLane>{CaptionLane{3, u"CC1"_s, u"en"_s, CaptionFormat::ceaTEA, true, false}};

    RenderGraphBuilder::Request pictures;
    pictures.projectSize = QSize(320, 180);
    auto dir = makeTempDir();
    TimelineExportRequest render;
    render.pictures =
        std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, {{u"a"_s, asset}}, pictures));
    render.soundTimeline = timeline;
    render.outputPath = dir->filePath(u"cc.mp4"_s);
    render.renderSizeOverride = QSize(320, 180);
    render.exactFrameDuration = MediaTime(1, 30);
    const auto result = TimelineExporter::run(render);
    ASSERT_TRUE(result) << qPrintable(result.error().description());

    // ffprobe names the track in its stream line once it has decoded the first frames.
    QProcess probe;
    probe.start(u"ffprobe"_s, {u"-hide_banner"_s, render.outputPath});
    // -1 waits without a time limit; a process that could not start returns false here.
    ASSERT_TRUE(probe.waitForFinished(-1));
    // ffprobe writes its stream description to standard error, so standard output is not read.
    EXPECT_TRUE(QString::fromUtf8(probe.readAllStandardError()).contains(u"Closed Captions"_s));
    const QString srt = dir->filePath(u"decoded.srt"_s);
    // The movie source with out0+subcc offers the picture as stream 0 and the captions as stream
    // 1, hence the map of 0:1.
    ASSERT_TRUE(MediaFixtures::ffmpeg(
        {"-f", "lavfi", "-i", u"movie=%1[out0+subcc]"_s.arg(render.outputPath), "-map", "0:1", srt}));
    const auto cues = CaptionFileReader::read(srt);
    ASSERT_TRUE(cues);
    ASSERT_EQ(cues->size(), 2);
    EXPECT_EQ(plain((*cues)[0].text), u"Hello viewers"_s);
    EXPECT_EQ(plain((*cues)[1].text), u"Second caption"_s);
    // The tolerance of 0.1 s is three frames at 30 fps.
    EXPECT_NEAR((*cues)[0].start, 0.5, 0.1);
    EXPECT_NEAR((*cues)[1].start, 2.0, 0.1);
    EXPECT_NEAR((*cues)[1].end, 3.5, 0.1);
}

} // namespace
