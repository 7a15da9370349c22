/*
 * Checks how a draft for adding a channel turns typed text and picked files into labels, list
 * lines and timeline records. The first two tests and the last call the static helpers on literal
 * values, while the two between them make real media and go from a file on disk through a
 * ChannelSampleFile to sampleRecords. Positions run on one timeline at the sample rate, so a clip
 * starts where the clips before it end, and source positions stay in the file's own frames. The
 * media tests take their files from a fixture cache directory.
 */
#include "Creator/AddChannelDraft.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Creator/ChannelSampleRun.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sys/stat.h>

namespace oryn {
namespace {

TEST(AddChannelDraft, NamesHandlesAndLabels)
{
    struct NameCase {
        QString typed;
        QString trimmed;
    };
    for (const NameCase& c :
         {NameCase{QStringLiteral("   "), QString()},
          NameCase{QStringLiteral("\t My Tech Channel \t"), QStringLiteral("My Tech Channel")},
          // Line breaks are not blanks: they stay.
          NameCase{QStringLiteral("\nName\n"), QStringLiteral("\nName\n")}, NameCase{QString(), QString()}})
        EXPECT_EQ(AddChannelDraft::trimmedName(c.typed), c.trimmed) << c.typed.toStdString();

    // An untouched handle is built from the name by lowercasing it, dropping the blanks and
    // putting "@" in front. The last case shows that letters outside ASCII are lowercased and
    // kept.
    struct HandleCase {
        QString typed;
        QString name;
        QString handle;
    };
    for (const HandleCase& c :
         {HandleCase{QString(), QStringLiteral("My Tech Channel"), QStringLiteral("@mytechchannel")},
          // A typed handle is taken as it is, a single blank or no "@" included.
          HandleCase{QStringLiteral(" "), QStringLiteral("My Tech Channel"), QStringLiteral(" ")},
          HandleCase{QStringLiteral("techie"), QStringLiteral("X"), QStringLiteral("techie")},
          HandleCase{QString(), QStringLiteral(u"Ünïcode Ä B"), QStringLiteral(u"@ünïcodeäb")}})
        EXPECT_EQ(AddChannelDraft::handleFor(c.typed, c.name), c.handle);

    EXPECT_EQ(AddChannelDraft::primaryLabel(false, false), QStringLiteral("Save (no clips)"));
    EXPECT_EQ(AddChannelDraft::primaryLabel(false, true), QStringLiteral("Analyze Style"));
    EXPECT_EQ(AddChannelDraft::primaryLabel(true, true), QStringLiteral("Analyzing…"));

    // The fraction is cut down, not rounded: 0.755 is 75.5 percent and shows as 75. No progress
    // yet and a NaN both give 0.
    EXPECT_EQ(AddChannelDraft::progressPercent(std::nullopt), 0);
    EXPECT_EQ(AddChannelDraft::progressPercent(0.755), 75);
    EXPECT_EQ(AddChannelDraft::progressPercent(1.0), 100);
    EXPECT_EQ(AddChannelDraft::progressPercent(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(AddChannelDraft, TheListNamesFiveFilesAndCountsTheRest)
{
    // Seven paths give five names without their folders and one closing line for the other 7 - 5 =
    // 2.
    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven.append(QStringLiteral("/videos/take %1.mp4").arg(i));
    const QStringList lines = AddChannelDraft::fileLines(seven);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.first(), QStringLiteral("take 1.mp4"));
    EXPECT_EQ(lines.at(4), QStringLiteral("take 5.mp4"));
    EXPECT_EQ(lines.last(), QStringLiteral("+ 2 more files"));
    // Exactly five files fit, so no closing line is added that would count zero more.
    EXPECT_EQ(AddChannelDraft::fileLines(seven.mid(0, 5)).size(), 5);
    EXPECT_TRUE(AddChannelDraft::fileLines({}).isEmpty());
}

// The clips handed to the style analysis last as long as the files do, read from
// their headers, rather than ten seconds each; what cannot be read counts ten seconds.
TEST(AddChannelDraft, SampleClipsLastAsLongAsTheirFiles)
{
    test::MediaFixtures media(test::fixtureCacheDir());
    // Fifty frames at 25 a second last two seconds. The rate differs from the sample rate on
    // purpose, so that source frames and timeline frames come out as different numbers below.
    const QString twoSecondsAt25 = media.indexedAtRate(QStringLiteral("25"), 50, 25);
    const QString threeSecondsAt30 = media.silentH264Mp4(3);
    auto dir = test::makeTempDir();
    const QString text = dir->filePath(QStringLiteral("notes.mp4"));
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a movie at all");
    }
    const QString pipe = dir->filePath(QStringLiteral("pipe.mp4"));
    // Opening a FIFO for reading normally waits until somebody opens it for writing, and nobody
    // does here. A measure that simply opened the path would hang the test instead of reporting an
    // unknown length.
    ASSERT_EQ(::mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);

    QList<ChannelSampleFile> files;
    for (const QString& path :
         {twoSecondsAt25, threeSecondsAt30, text, pipe, dir->filePath(QStringLiteral("gone.mp4"))})
        files.append(ChannelSampleFile::measure(path));
    // Both optionals must hold a value before they are dereferenced below, hence ASSERT rather
    // than EXPECT.
    ASSERT_TRUE(files.at(0).seconds && files.at(0).frameRate);
    EXPECT_NEAR(*files.at(0).seconds, 2.0, 0.05);
    EXPECT_NEAR(*files.at(0).frameRate, 25.0, 1e-6);
    EXPECT_NEAR(files.at(1).seconds.value_or(0), 3.0, 0.05);
    // From index 2 on come the text file, the pipe and the path that does not exist; for these the
    // length stays empty rather than zero.
    for (qsizetype i = 2; i < files.size(); ++i)
        EXPECT_FALSE(files.at(i).seconds) << files.at(i).path.toStdString();

    EXPECT_TRUE(files.at(0).hasPictures);
    EXPECT_TRUE(files.at(1).hasPictures);
    // The refused paths keep the order in which the files were given.
    EXPECT_EQ(AddChannelDraft::refusedFiles(files), (QStringList{text, pipe, files.at(4).path}));

    // Files that were not cut are one shot each; files without pictures are left out.
    const auto [clips, assets] = AddChannelDraft::sampleRecords(files);
    ASSERT_EQ(clips.size(), 2);
    ASSERT_EQ(assets.size(), 2);
    struct Expected {
        qint64 start;
        qint64 duration;
        qint64 sourceOut;
        double rate;
    };
    // Two seconds at 25 frames a second are 50 source frames but 2 * 30 = 60 timeline frames, so
    // the second clip starts at 60. The 30 frames a second file has 90 of both.
    const Expected expected[] = {{0, 60, 50, 25}, {60, 90, 90, 30}};
    for (qsizetype i = 0; i < clips.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clips.at(i).id, QStringLiteral("tmp_%1").arg(i));
        EXPECT_EQ(clips.at(i).assetId, QStringLiteral("tmp_asset_%1").arg(i));
        EXPECT_EQ(assets.at(i).id, QStringLiteral("tmp_asset_%1").arg(i));
        EXPECT_EQ(assets.at(i).filePath, files.at(i).path);
        EXPECT_EQ(clips.at(i).name, assets.at(i).name);
        EXPECT_EQ(clips.at(i).type, NLEClipType::video);
        EXPECT_EQ(clips.at(i).layerIndex, 0);
        EXPECT_EQ(clips.at(i).timelineStartFrame, expected[i].start);
        EXPECT_EQ(clips.at(i).durationFrames, expected[i].duration);
        EXPECT_EQ(clips.at(i).sourceInFrame, 0);
        EXPECT_EQ(clips.at(i).sourceOutFrame, expected[i].sourceOut);
        EXPECT_EQ(assets.at(i).durationFrames, expected[i].sourceOut);
        EXPECT_DOUBLE_EQ(assets.at(i).frameRate, expected[i].rate);
    }
}

// A file of twelve shots becomes twelve clips whose lengths are the shots': the cut
// length the style analysis reads is the file's, within the detector's grid.
TEST(AddChannelDraft, AFileIsCutIntoItsShots)
{
    test::MediaFixtures media(test::fixtureCacheDir());
    const QString minute = media.sceneCutMinute(320, 180);
    ASSERT_FALSE(minute.isEmpty());
    const ChannelSampleFile sample = ChannelSampleRun::sampleFile(minute);
    ASSERT_TRUE(sample.hasPictures);
    // The fixture's first shot has 151 frames and the other eleven 150, which makes 151 + 11 * 150
    // = 1801.
    EXPECT_NEAR(double(sample.sampledFrames), 1801.0, 1.0);
    const QList<qint64> truth = test::MediaFixtures::sceneCutMinuteCuts();
    ASSERT_EQ(sample.cutFrames.size(), truth.size());
    // A cut may be reported up to two frames late but not early. Two neighbouring cuts can each
    // shift by 0 to 2 frames, which is why the clip lengths below get a tolerance of 2.
    for (qsizetype i = 0; i < truth.size(); ++i)
        EXPECT_TRUE(sample.cutFrames.at(i) >= truth.at(i) && sample.cutFrames.at(i) < truth.at(i) + 3) << i;

    // The clips of one file share a single asset; eleven cuts make twelve clips.
    const auto [clips, assets] = AddChannelDraft::sampleRecords({sample});
    ASSERT_EQ(clips.size(), 12);
    ASSERT_EQ(assets.size(), 1);
    qint64 total = 0;
    for (qsizetype i = 0; i < clips.size(); ++i) {
        EXPECT_EQ(clips.at(i).timelineStartFrame, total);
        // Clip i begins at the cut that ended clip i - 1, so no source frame is lost or used
        // twice.
        EXPECT_EQ(clips.at(i).sourceInFrame, i == 0 ? 0 : sample.cutFrames.at(i - 1));
        EXPECT_EQ(clips.at(i).durationFrames, clips.at(i).sourceOutFrame - clips.at(i).sourceInFrame);
        EXPECT_NEAR(double(clips.at(i).durationFrames), i == 0 ? 151.0 : 150.0, 2.0);
        total += clips.at(i).durationFrames;
    }
    // The lengths add up to the sampled frames, which shows that the last clip reaches the end of
    // the file.
    EXPECT_EQ(total, sample.sampledFrames);

    // A cancelled cut leaves the file uncut rather than half cut.
    const ChannelSampleFile stopped = ChannelSampleRun::sampleFile(minute, [] { return true; });
    // The callback answers true from its first call, so the run stops with neither cuts nor a
    // frame count that could be taken for a finished result.
    EXPECT_TRUE(stopped.cutFrames.isEmpty());
    EXPECT_EQ(stopped.sampledFrames, 0);
}

TEST(AddChannelDraft, LengthsNoNumberCanHoldCountAsUnknown)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    QList<ChannelSampleFile> files{{QStringLiteral("/a.mp4"), nan, 30.0},
                                   {QStringLiteral("/b.mp4"), 1e300, 30.0},
                                   {QStringLiteral("/c.mp4"), 4.0, inf},
                                   {QStringLiteral("/d.mp4"), 0.001, 30.0}};
    // sampleRecords leaves out files without pictures, so without this flag there would be no
    // clips to look at.
    for (ChannelSampleFile& f : files)
        f.hasPictures = true;
    // Cuts outside the file or out of order are ignored.
    files[3].cutFrames = {-5, 0, 7};
    const auto [clips, assets] = AddChannelDraft::sampleRecords(files);
    // NaN and 1e300 seconds cannot be turned into a frame count, so both fall back to the fixed
    // unknown length.
    EXPECT_EQ(clips.at(0).durationFrames, AddChannelDraft::kUnknownLengthFrames);
    EXPECT_EQ(clips.at(1).durationFrames, AddChannelDraft::kUnknownLengthFrames);
    // An unusable rate keeps the file's length, counted at the sample rate.
    EXPECT_EQ(clips.at(2).durationFrames, 120);
    // The infinite rate is replaced in the asset too. The clip above is 4 s * 30 = 120 frames.
    EXPECT_DOUBLE_EQ(assets.at(2).frameRate, AddChannelDraft::kSampleRate);
    // A sliver of a file still lasts a frame.
    EXPECT_EQ(clips.at(3).durationFrames, 1);
    // The three clips before it take 300 + 300 + 120 = 720 frames.
    EXPECT_EQ(clips.at(3).timelineStartFrame, 720);
}

} // namespace
} // namespace oryn
