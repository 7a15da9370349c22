/*
 * Checks how clips are compared with the sequence they sit in, by frame rate, aspect ratio and
 * colour space. The rules are first tried as plain functions on hand-made assets, then through a
 * store that scans real files on background jobs. A scan takes its rate and size from the asset
 * but the colour from the file, so the real-file test gets both from ffprobe and compares the
 * store with the rules as well as with a written list. Results arrive through the event loop, so a
 * test must wait for the scan before reading issues.
 */
#include "Core/Store/ClipConform/ClipConformStore.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/ClipConform/ConformRules.h"
#include "Platform/Foundation/JobRegistry.h"

#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;
using test::MediaFixtures;

// The name doubles as the id, so names must differ within one list. Width and height are optional
// because an unknown size and a size of zero are separate cases.
MediaAsset asset(const QString& name, double rate, std::optional<qint64> w, std::optional<qint64> h,
                 const QString& path = {})
{
    MediaAsset a;
    a.id = name;
    a.name = name;
    a.frameRate = rate;
    a.width = w;
    a.height = h;
    a.filePath = path;
    return a;
}

// The spy exists before the first check, and the condition is read again after each signal, since
// a change need not mean the end of the scan. A failed ASSERT leaves only this helper; the calling
// test goes on.
void waitForScan(ClipConformStore& store)
{
    QSignalSpy changed(&store, &ClipConformStore::changed);
    while (store.isScanning())
        ASSERT_TRUE(changed.wait(600'000)) << "the scan never finished";
}

// The part of an issue that can be written down in advance. The generated id is left out, as it
// would make any two issues unequal.
struct Raised {
    QString name;
    ConformIssueType type;
    QString current;
    QString target;
    ConformIssueSeverity severity;
    bool operator==(const Raised&) const = default;
};

QList<Raised> raised(const QList<ConformIssue>& issues)
{
    QList<Raised> out;
    for (const ConformIssue& i : issues)
        out.append({i.clipName, i.issueType, i.currentValue, i.targetValue, i.severity});
    return out;
}

// Lets GoogleTest print a readable mismatch instead of raw bytes. Severity is not printed, so two
// entries that look alike in a failure message differ there.
std::ostream& operator<<(std::ostream& os, const Raised& r)
{
    return os << r.name.toStdString() << " " << rawValue(r.type).toStdString() << " " << r.current.toStdString()
              << " -> " << r.target.toStdString();
}

TEST(ClipConformStore, MetadataRulesFollowTheReference)
{
    // Texts are rounded to one decimal and a trailing zero is dropped: 23.976 reads "24 fps",
    // 59.94 reads "59.9 fps", and the 29.97 reference itself reads "30 fps". The comparison uses
    // the numbers, with some tolerance, so 30 against 29.97 raises nothing.
    const SequenceSettings reference; // 29.97 fps, 1920 × 1080, Rec.709
    struct Case {
        MediaAsset asset;
        std::optional<Raised> rate;
        std::optional<Raised> aspect;
    };
    const auto W = ConformIssueSeverity::warning;
    const auto I = ConformIssueSeverity::info;
    // Common shapes get a whole-number name such as 9:16, others a decimal one: 4096 / 2160 =
    // 1.896 gives "1.90:1" and 2048 / 858 = 2.387 gives "2.39:1". A rate of 0 or a size of 0 × 0
    // means unknown and raises nothing, while a width without a height still does.
    const QList<Case> cases{
        {asset(u"thirty"_s, 30, {}, {}), {}, {}},
        {asset(u"film"_s, 23.976, {}, {}),
         Raised{u"film"_s, ConformIssueType::frameRate, u"24 fps"_s, u"30 fps"_s, W},
         {}},
        {asset(u"fast"_s, 59.94, 1280, 720),
         Raised{u"fast"_s, ConformIssueType::frameRate, u"59.9 fps"_s, u"30 fps"_s, W},
         {}},
        {asset(u"unknown"_s, 0, {}, {}), {}, {}},
        {asset(u"tall"_s, 29.97, 1080, 1920),
         {},
         Raised{u"tall"_s, ConformIssueType::aspectRatio, u"9:16"_s, u"16:9"_s, I}},
        {asset(u"dci"_s, 29.97, 4096, 2160),
         {},
         Raised{u"dci"_s, ConformIssueType::aspectRatio, u"1.90:1"_s, u"16:9"_s, I}},
        {asset(u"scope"_s, 29.97, 2048, 858),
         {},
         Raised{u"scope"_s, ConformIssueType::aspectRatio, u"2.39:1"_s, u"16:9"_s, I}},
        {asset(u"square"_s, 29.97, 1080, {}),
         {},
         Raised{u"square"_s, ConformIssueType::aspectRatio, u"1:1"_s, u"16:9"_s, I}},
        {asset(u"zero"_s, 29.97, 0, 0), {}, {}},
    };
    for (const Case& c : cases) {
        const auto rate = ConformRules::frameRateIssue(c.asset, reference);
        const auto aspect = ConformRules::aspectRatioIssue(c.asset, reference);
        EXPECT_EQ(rate ? std::optional(raised({*rate}).first()) : std::nullopt, c.rate) << c.asset.name.toStdString();
        EXPECT_EQ(aspect ? std::optional(raised({*aspect}).first()) : std::nullopt, c.aspect)
            << c.asset.name.toStdString();
        for (const auto& i : {rate, aspect})
            if (i) {
                EXPECT_FALSE(i->autoFixable);
                // 36 characters is the length of a UUID written without braces.
                EXPECT_EQ(i->id.size(), 36);
            }
    }
    // The raw text must match exactly, including its case.
    EXPECT_EQ(enumFromRaw<ConformIssueType>(QStringView(u"Codec Warning")), ConformIssueType::codec);
    EXPECT_EQ(enumFromRaw<ConformIssueType>(QStringView(u"codec warning")), std::nullopt);
}

TEST(ClipConformStore, TheReferenceIsTheCurrentTimelineAndProject)
{
    struct Case {
        double projectRate;
        double timelineRate;
        qint64 w, h;
        QString colorSpace;
        SequenceSettings expected;
    };
    auto settings = [](double rate, qint64 w, qint64 h, const QString& aspect, const QString& colour) {
        SequenceSettings s;
        s.frameRate = rate;
        s.width = w;
        s.height = h;
        s.aspectRatio = aspect;
        s.colorSpace = colour;
        return s;
    };
    // Where project and timeline differ in rate, the timeline wins (30 against 23.976). A size of
    // 0 × 0 and an empty colour space fall back to the defaults, and "Display P3" is stored under
    // the label DCI-P3, the one the colour rule compares with.
    const QList<Case> cases{
        {25, 25, 1080, 1920, u"Rec.2020"_s, settings(25, 1080, 1920, u"9:16"_s, u"Rec.2020"_s)},
        {30, 23.976, 4096, 2160, u"Display P3"_s, settings(23.976, 4096, 2160, u"1.90:1"_s, u"DCI-P3"_s)},
        {30, 30, 0, 0, QString(), settings(30, 1920, 1080, u"16:9"_s, u"Rec.709"_s)},
    };
    for (const Case& c : cases) {
        Project p;
        p.frameRate = c.projectRate;
        p.width = c.w;
        p.height = c.h;
        p.colorSpace = c.colorSpace;
        Timeline t;
        t.frameRate = c.timelineRate;
        EXPECT_EQ(SequenceSettings::of(&p, &t), c.expected);
    }
    EXPECT_EQ(SequenceSettings::of(nullptr, nullptr), SequenceSettings());

    // A 25 fps portrait timeline flags the landscape 29.97 clip and not the portrait one.
    Project p;
    p.frameRate = 25;
    p.width = 1080;
    p.height = 1920;
    // Without a timeline the project's own 25 fps is used.
    const SequenceSettings portrait = SequenceSettings::of(&p, nullptr);
    // Labels run parallel to the assets, one for each index. An empty label means the colour is
    // unknown, so only rate and aspect can be flagged here.
    EXPECT_EQ(raised(ConformRules::detectIssues({asset(u"land"_s, 29.97, 1920, 1080), asset(u"tall"_s, 25, 1080, 1920)},
                                                {std::nullopt, std::nullopt}, portrait)),
              (QList<Raised>{
                  {u"land"_s, ConformIssueType::frameRate, u"30 fps"_s, u"25 fps"_s, ConformIssueSeverity::warning},
                  {u"land"_s, ConformIssueType::aspectRatio, u"16:9"_s, u"9:16"_s, ConformIssueSeverity::info}}));
}

class ClipConformScan : public ::testing::Test {
protected:
    // Fixtures and jobs belong to the test object, while the stores are locals of each test body,
    // so a store is always gone before the registry it was given.
    MediaFixtures fixtures{test::fixtureCacheDir()};
    JobRegistry jobs{3};

    // The file name carries only the tag, so one tag has to go with one rate, size and set of
    // extra options. The extras come before the output path because ffmpeg applies options to the
    // file named after them.
    QString clip(const QString& tag, const QString& rate, const QString& size, const QStringList& extra = {})
    {
        return fixtures.make(u"conform_%1_v1.mp4"_s.arg(tag), [=](const QString& out) {
            return MediaFixtures::ffmpeg(QStringList{"-f", "lavfi", "-i",
                                                     u"testsrc=size=%1:rate=%2:duration=0.2"_s.arg(size, rate), "-c:v",
                                                     "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"}
                                         + extra + QStringList{out});
        });
    }

    /// The asset as an importer would store it, from ffprobe's view of the file.
    static MediaAsset probed(const QString& name, const QString& path)
    {
        MediaAsset a = asset(name, 0, {}, {}, path);
        const QStringList v =
            MediaFixtures::ffprobe(path, u"stream=width,height,avg_frame_rate"_s, {"-select_streams", "v:0"})
                .split(u'\n', Qt::SkipEmptyParts);
        // Width, height and rate make three lines. A sound file or a missing one gives fewer, and
        // the asset then keeps no size and a rate of 0, which the rules read as unknown.
        if (v.size() == 3) {
            a.width = v.at(0).toLongLong();
            a.height = v.at(1).toLongLong();
            const QStringList q = v.at(2).split(u'/');
            // ffprobe writes the rate as a fraction: "24000/1001" becomes 23.976. The check on the
            // divisor covers "0/0".
            a.frameRate = q.size() == 2 && q.at(1).toDouble() > 0 ? q.at(0).toDouble() / q.at(1).toDouble() : 0;
        }
        return a;
    }

    /// The label ffprobe's primaries call for; none without a video stream.
    static std::optional<QString> expectedLabel(const QString& path)
    {
        // codec_type is requested too, so a video stream with untagged primaries still prints
        // something. It then counts as Rec.709 and is not mistaken for a file without video.
        const QString out =
            MediaFixtures::ffprobe(path, u"stream=codec_type,color_primaries"_s, {"-select_streams", "v:0"});
        if (out.isEmpty())
            return std::nullopt;
        if (out.contains(u"bt2020"_s))
            return u"Rec.2020"_s;
        if (out.contains(u"smpte431"_s) || out.contains(u"smpte432"_s))
            return u"DCI-P3"_s;
        return u"Rec.709"_s;
    }
};

TEST_F(ClipConformScan, RealFilesAgainstTheTimelineWithFfprobesPrimaries)
{
    // Order matters: labels are read by index below, and the expected issues follow this list.
    // "ntsc" is the control that matches the timeline, "sound" has no picture, and "gone" is a
    // path at which no file is made.
    const QList<std::pair<QString, QString>> files{
        {u"film"_s, clip(u"film"_s, u"24000/1001"_s, u"320x180"_s)},
        {u"ntsc"_s, clip(u"ntsc"_s, u"30000/1001"_s, u"320x180"_s)},
        {u"pal"_s, clip(u"pal"_s, u"25"_s, u"320x180"_s)},
        {u"tall"_s, clip(u"tall"_s, u"30000/1001"_s, u"1080x1920"_s)},
        {u"dci"_s, clip(u"dci"_s, u"30000/1001"_s, u"4096x2160"_s)},
        {u"wide"_s, clip(u"wide"_s, u"30000/1001"_s, u"320x180"_s, {"-color_primaries", "bt2020"})},
        {u"p3"_s, clip(u"p3"_s, u"30000/1001"_s, u"320x180"_s, {"-color_primaries", "smpte432"})},
        {u"sound"_s, fixtures.sineWav(4800)},
        {u"gone"_s, QDir(fixtures.folder()).filePath(u"conform_missing.mp4"_s)},
    };
    QList<MediaAsset> assets;
    QList<std::optional<QString>> labels;
    for (const auto& [name, path] : files) {
        ASSERT_FALSE(path.isEmpty()) << name.toStdString();
        assets.append(probed(name, path));
        labels.append(expectedLabel(path));
    }
    // Confirms that the generated files really carry the primaries asked for; otherwise the colour
    // checks below would test nothing.
    EXPECT_EQ(labels.at(5), u"Rec.2020"_s);
    EXPECT_EQ(labels.at(6), u"DCI-P3"_s);

    Project project;
    project.width = 1920;
    project.height = 1080;
    project.colorSpace = u"Rec.709"_s;
    Timeline timeline;
    timeline.frameRate = 29.97;
    ClipConformStore store(&jobs);
    store.setSequenceSettings(SequenceSettings::of(&project, &timeline));
    store.scan(assets);
    // The scan returns before any result is in, so the list must still be empty here.
    EXPECT_TRUE(store.isScanning());
    EXPECT_TRUE(store.issues().isEmpty());
    waitForScan(store);

    // The same rules, fed with ffprobe's labels, must give what the store found. The written list
    // after it guards against both sides being wrong in the same way.
    const QList<ConformIssue> expected = ConformRules::detectIssues(assets, labels, store.sequenceSettings());
    EXPECT_EQ(raised(store.issues()), raised(expected));
    const auto E = ConformIssueSeverity::error;
    const auto W = ConformIssueSeverity::warning;
    const auto I = ConformIssueSeverity::info;
    // Wide-gamut Rec.2020 in a Rec.709 sequence is an error, while P3 is a warning, hence the
    // error count of 1. "ntsc", "sound" and "gone" raise nothing.
    EXPECT_EQ(raised(store.issues()),
              (QList<Raised>{{u"film"_s, ConformIssueType::frameRate, u"24 fps"_s, u"30 fps"_s, W},
                             {u"pal"_s, ConformIssueType::frameRate, u"25 fps"_s, u"30 fps"_s, W},
                             {u"tall"_s, ConformIssueType::aspectRatio, u"9:16"_s, u"16:9"_s, I},
                             {u"dci"_s, ConformIssueType::aspectRatio, u"1.90:1"_s, u"16:9"_s, I},
                             {u"wide"_s, ConformIssueType::colorSpace, u"Rec.2020"_s, u"Rec.709"_s, E},
                             {u"p3"_s, ConformIssueType::colorSpace, u"DCI-P3"_s, u"Rec.709"_s, W}}));
    EXPECT_EQ(store.errorCount(), 1);
    EXPECT_TRUE(store.hasScanned());

    // Nothing can be conformed automatically yet: "Conform All" keeps every issue.
    EXPECT_EQ(store.autoFixableCount(), 0);
    store.conformAll();
    EXPECT_EQ(store.issues().size(), 6);
}

TEST_F(ClipConformScan, HostileFilesRaiseNoColourIssueAndNeverHang)
{
    const auto dir = test::makeTempDir();
    // Opening a pipe for reading blocks until someone opens it for writing, which nobody does
    // here, and /dev/zero never ends. A scan that simply opened and read each path would not come
    // back.
    const QString fifo = dir->filePath(u"pipe.mp4"_s);
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QStringList paths{fifo,
                            u"/dev/zero"_s,
                            fixtures.zeroByteFile(u"mp4"_s),
                            fixtures.textFile(u"conform_renamed.mov"_s, "not a movie at all\n"),
                            fixtures.truncatedMp4(),
                            dir->path(),
                            QString()};
    QList<MediaAsset> assets;
    for (const QString& p : paths)
        assets.append(asset(QFileInfo(p).fileName(), 29.97, 1920, 1080, p));
    ClipConformStore store(&jobs);
    store.scan(assets);
    waitForScan(store);
    EXPECT_TRUE(store.issues().isEmpty());
    EXPECT_TRUE(store.hasScanned());
}

TEST_F(ClipConformScan, AnEmptyListEndsClearAndACancelledScanDeliversNothing)
{
    ClipConformStore store(&jobs);
    // With nothing to read the scan finishes within the call, so no wait is needed.
    store.scan({});
    EXPECT_FALSE(store.isScanning());
    EXPECT_TRUE(store.hasScanned());

    ClipConformStore cancelled(&jobs);
    QList<MediaAsset> many;
    // Each asset differs from the default settings in rate and shape, so even one delivered result
    // would show up as an issue.
    for (int i = 0; i < 40; ++i)
        many.append(asset(u"a%1"_s.arg(i), 23.976, 1080, 1920, clip(u"film"_s, u"24000/1001"_s, u"320x180"_s)));
    cancelled.scan(many);
    cancelled.cancelScan();
    EXPECT_FALSE(cancelled.isScanning());
    // Both steps are needed: the first lets running jobs end, the second delivers what they may
    // have queued for this thread. Without them the checks could pass just because nothing had
    // arrived yet.
    jobs.waitForIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(cancelled.issues().isEmpty());
    EXPECT_FALSE(cancelled.hasScanned());
}

} // namespace
} // namespace oryn
