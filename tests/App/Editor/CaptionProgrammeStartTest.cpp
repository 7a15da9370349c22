#include "CaptionImportFixture.h"
#include "Core/Engine/Captions/CaptionFileParser.h"
#include "Core/Engine/Captions/CaptionFileReader.h"

#include <cmath>

namespace oryn {
namespace {

using Times = CaptionImportHandler::Times;

// Files timed from a programme start, as broadcast tools write them, imported
// into the fixture's empty 25 fps timeline: each caption lands where it sits in
// its programme, counted from the timeline's start, and the status names the
// start taken off; kept at the file's times, the clips sit where the file says.
class CaptionProgrammeStart : public test::CaptionImportTest {
protected:
    QList<Clip> importAs(const QString& path, Times times)
    {
        store().setProject(project());
        CaptionImportHandler handler(*session);
        QSignalSpy done(&handler, &CaptionImportHandler::importFinished);
        handler.importCaptionFile(path, times);
        EXPECT_TRUE(waitForCount(done, 1));
        return store().currentTimeline()->connectedClips;
    }

    Project project()
    {
        Project p = *store().project();
        p.timelines.first().connectedClips.clear();
        return p;
    }

    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
};

TEST_F(CaptionProgrammeStart, FilesTimedFromAProgrammeStartArePlacedFromTheTimelineStart)
{
    const struct {
        const char* name;
        QByteArray bytes;
        /// The programme start in the file's own times.
        double start;
        const char* named;
        bool fromFile;
    } cases[] = {
        {"ten.scc",
         "Scenarist_SCC V1.0\n\n10:00:00;00\t9420 9420 94ae 94ae 9452 9452 c8e9 942f 942f\n\n"
         "10:00:03;00\t942c 942c\n",
         *CaptionFileParser::parseSCCTimecode(u"10:00:00;00"), "10:00:00:00", true},
        {"one.scc",
         "Scenarist_SCC V1.0\n\n01:00:02:00\t9420 9420 94ae 94ae 9452 9452 c8e9 942f 942f\n\n"
         "01:00:04:00\t942c 942c\n",
         *CaptionFileParser::parseSCCTimecode(u"01:00:00:00"), "01:00:00:00", true},
        {"smpte.ttml",
         "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" "
         "ttp:timeBase=\"smpte\" ttp:frameRate=\"30\" ttp:frameRateMultiplier=\"1000 1001\"><body><div>"
         "<p begin=\"10:00:02:00\" end=\"10:00:04:00\">Hi</p></div></body></tt>",
         36000 * 1.001, "10:00:00:00", true},
        {"smpte.itt",
         "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ttp=\"http://www.w3.org/ns/ttml#parameter\" "
         "ttp:timeBase=\"smpte\" ttp:frameRate=\"25\"><body><div>"
         "<p begin=\"01:00:01:00\" end=\"01:00:02:00\">Hi</p></div></body></tt>",
         3600, "01:00:00:00", true},
        {"ebu.ttml",
         "<tt xmlns=\"http://www.w3.org/ns/ttml\" xmlns:ebuttm=\"urn:ebu:tt:metadata\"><head><metadata>"
         "<ebuttm:documentStartOfProgramme>10:00:00:00</ebuttm:documentStartOfProgramme></metadata></head>"
         "<body><div><p begin=\"10:00:05.000\" end=\"10:00:06.000\">Hi</p></div></body></tt>",
         36000, "10:00:00:00", true},
        {"hour.srt", "1\n01:00:02,000 --> 01:00:03,000\nHi\n", 3600, "01:00:00:00", false},
        {"hour.vtt", "WEBVTT\n\n10:00:02.000 --> 10:00:03.000\nHi\n", 36000, "10:00:00:00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFile(QString::fromLatin1(c.name), c.bytes);
        const auto cues = CaptionFileReader::read(path);
        ASSERT_TRUE(cues.has_value());
        ASSERT_EQ(cues->size(), 1);
        const double inFile = cues->first().start;

        const QList<Clip> placed = importAs(path, Times::fromTimelineStart);
        ASSERT_EQ(placed.size(), 1);
        EXPECT_EQ(placed[0].timelineStartFrame, qint64(std::llround(25 * (inFile - c.start))));
        EXPECT_LT(placed[0].timelineStartFrame, 25 * 10);
        EXPECT_TRUE(status().contains(QStringLiteral("count from %1").arg(QString::fromLatin1(c.named))))
            << status().toStdString();
        EXPECT_EQ(status().contains(u"the file\u2019s programme start"), c.fromFile) << status().toStdString();

        // Kept at the file's times, as the file says them.
        const QList<Clip> kept = importAs(path, Times::asInFile);
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept[0].timelineStartFrame, qint64(std::llround(25 * inFile)));
        EXPECT_FALSE(status().contains(u"count from")) << status().toStdString();
    }
}

// Times that follow no programme start stay as the file has them: within the
// first hour, and past the hours a time code names.
TEST_F(CaptionProgrammeStart, TimesFromNoProgrammeStartStayAsTheyAre)
{
    for (const auto& [name, bytes, frame] :
         {std::tuple{"early.srt", QByteArray("1\n00:20:00,000 --> 00:20:01,000\nHi\n"), qint64(25 * 1200)},
          std::tuple{"late.srt", QByteArray("1\n30:00:00,000 --> 30:00:01,000\nHi\n"), qint64(25 * 30 * 3600)},
          std::tuple{"midnight.scc",
                     QByteArray("Scenarist_SCC V1.0\n\n00:00:01:00\t9420 9420 94ae 94ae 9452 9452 c8e9 942f 942f\n"),
                     qint64(-1)}}) {
        SCOPED_TRACE(name);
        const QList<Clip> clips = importAs(writeFile(QString::fromLatin1(name), bytes), Times::fromTimelineStart);
        ASSERT_EQ(clips.size(), 1);
        if (frame >= 0) {
            EXPECT_EQ(clips[0].timelineStartFrame, frame);
        }
        EXPECT_FALSE(status().contains(u"count from")) << status().toStdString();
    }
}

} // namespace
} // namespace oryn
