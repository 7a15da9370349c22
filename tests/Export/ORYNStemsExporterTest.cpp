/*
 * Checks audio stem export from grouping clips by role to the files on disk, then the background
 * job and the panel model built around it. Small helpers make clips and timelines in memory,
 * buildStems groups them, and exportStem renders one stem into a temporary folder. The results are
 * read back in two ways: by decoding the file to get its length, and by asking ffmpeg where it is
 * silent. The source is a steady tone, so a silent stretch can only be a gap between clips, which
 * shows where each clip landed.
 */
#include "Export/ORYNStemsExporter.h"
#include "Export/StemsExportPanelModel.h"

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Media/AudioPcmReader.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Built on the first call and then shared by the tests in this file.
test::MediaFixtures& fixtures()
{
    static test::MediaFixtures instance(test::fixtureCacheDir());
    return instance;
}

// The source range is as long as the timeline range, so a clip plays at normal speed. With start
// 48, duration 72 and sourceIn 24, timeline frames 48 to 120 play source frames 24 to 96; at 24
// fps that is source seconds 1 to 4 heard at seconds 2 to 5.
Clip audioClip(const QString& id, qint64 start, qint64 duration, qint64 sourceIn = 0,
               const QString& asset = QStringLiteral("tone"), const QString& role = QStringLiteral("dialogue"))
{
    Clip c;
    c.id = id;
    c.type = NLEClipType::audio;
    c.assetId = asset;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = sourceIn;
    c.sourceOutFrame = sourceIn + duration;
    c.editDetails().audio.role = role;
    return c;
}

// Frames 0 to 25, one second at 25 fps. The audio role is overwritten even when the argument is
// empty, because audioClip has already set it to "dialogue".
Clip videoClip(const QString& id, const QString& audioRole, std::optional<QString> semanticRole)
{
    Clip c = audioClip(id, 0, 25);
    c.type = NLEClipType::video;
    c.editDetails().audio.role = audioRole;
    c.editDetails().semanticRole = std::move(semanticRole);
    return c;
}

// The id is the same for each timeline made here, so a test that needs a different timeline must
// change the id itself.
Timeline timelineOf(double fps, QList<Clip> storyline, QList<Clip> connected = {})
{
    Timeline t;
    t.id = QStringLiteral("T");
    t.frameRate = fps;
    t.primaryStoryline = std::move(storyline);
    t.connectedClips = std::move(connected);
    return t;
}

// The key matches audioClip's default asset, so clips made with another asset name find no media
// in this map. Six seconds is longer than the source range of any clip that is rendered from it.
QHash<QString, MediaAsset> toneAssets(int seconds = 6)
{
    MediaAsset a;
    a.id = QStringLiteral("tone");
    a.filePath = fixtures().sineWav(48000 * seconds);
    return {{a.id, a}};
}

// Returns a copy of the stem. A missing role is recorded as a failure but doesn't stop the test,
// which carries on with an empty stem.
AudioStem stemFor(const Timeline& t, const QString& role)
{
    for (const AudioStem& s : ORYNStemsExporter::buildStems(t))
        if (s.role == role)
            return s;
    ADD_FAILURE() << "no stem " << role.toStdString();
    return {};
}

/// The silent stretches ffmpeg finds in a file, rounded to tenths of a second.
std::optional<QList<std::pair<double, double>>> silences(const QString& file)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    // No value means that ffmpeg could not be found, which differs from an empty list, where it
    // ran and no silence was found.
    if (ffmpeg.isEmpty())
        return std::nullopt;
    QProcess p;
    // Silence here means below -50 dB for at least 0.3 s. The null output decodes the file without
    // writing anything, and ffmpeg prints the detected times on standard error, which is why that
    // stream is read below.
    p.start(ffmpeg, {"-hide_banner", "-nostats", "-i", file, "-af", "silencedetect=n=-50dB:d=0.3", "-f", "null", "-"});
    p.waitForFinished(600'000);
    const QString log = QString::fromUtf8(p.readAllStandardError());
    QList<std::pair<double, double>> out;
    static const QRegularExpression start(QStringLiteral("silence_start: ([-0-9.e]+)"));
    static const QRegularExpression end(QStringLiteral("silence_end: ([0-9.e]+)"));
    auto s = start.globalMatch(log);
    auto e = end.globalMatch(log);
    // Starts and ends are matched separately and paired by their order in the log, so the first
    // end belongs to the first start. A start without an end gets -1, which no expected value
    // equals.
    while (s.hasNext()) {
        const double a = s.next().captured(1).toDouble();
        const double b = e.hasNext() ? e.next().captured(1).toDouble() : -1;
        // A start slightly below zero is raised to 0. Rounding absorbs small encoder shifts, so
        // 1.98 becomes 2 and the tests can compare the pairs exactly.
        out.append({std::round(std::max(a, 0.0) * 10) / 10, std::round(b * 10) / 10});
    }
    return out;
}

// Adds up the decoded samples of the first channel and divides by the sample rate, so the length
// comes from the audio itself and not from a header. A file that can't be opened gives -1, which
// is far from any expected length.
double secondsOf(const QString& file)
{
    auto r = AudioPcmReader::open(file);
    if (!r)
        return -1;
    qint64 n = 0;
    (void)(*r)->readPlanarFloat([&](const QList<std::span<const float>>& ch) {
        n += ch.isEmpty() ? 0 : qint64(ch.first().size());
        return true;
    });
    return double(n) / (*r)->sampleRate();
}

// Storyline and connected clips are counted together, and the stems come out in a fixed role
// order: the voiceover clip is first in the storyline but last in the result.
TEST(StemsExporter, BuildsStemsInRoleOrderWithCountsAndTotals)
{
    const Timeline t =
        timelineOf(25,
                   {audioClip("a", 0, 50, 0, "x", "voiceover"), audioClip("b", 0, 50, 0, "x", "sfx"),
                    audioClip("c", 0, 25, 0, "x", ""), videoClip("v1", "", QStringLiteral("music")),
                    videoClip("v2", "music", QStringLiteral("broll")), videoClip("v3", "", std::nullopt)},
                   {audioClip("d", 0, 50, 0, "x", "ambience"), audioClip("e", 0, 10, 0, "x", "title")});
    const QList<AudioStem> stems = ORYNStemsExporter::buildStems(t);
    QStringList names;
    for (const AudioStem& s : stems)
        names << s.displayName + ":" + QString::number(s.clipCount) + ":" + QString::number(s.totalDuration);
    // Each entry is name, clip count and seconds. The clip with an empty role counts as Dialogue,
    // with 25 / 25 = 1 s; the title clip has 10 / 25 = 0.4 s. Music has a count of 1 although two
    // video clips mention music, so a video clip is not counted just because one of its two roles
    // says so.
    EXPECT_EQ(names.join(" "), "Dialogue:1:1 Music:1:1 SFX:1:2 Titles Audio:1:0.4 Ambience:1:2 Voiceover:1:2");
    EXPECT_EQ(stems[0].color, ZODColor::teal());
    EXPECT_EQ(stems.last().color, ZODColor::aiPurple());
    EXPECT_TRUE(std::all_of(stems.begin(), stems.end(), [](const AudioStem& s) { return s.selected; }));

    // A rate of 0 divides by 1; a non-audio clip without a counted role is never a stem.
    EXPECT_EQ(ORYNStemsExporter::buildStems(timelineOf(0, {audioClip("a", 0, 50)})).first().totalDuration, 50.0);
    EXPECT_TRUE(ORYNStemsExporter::buildStems(timelineOf(25, {videoClip("v", "", QStringLiteral("broll"))})).isEmpty());
    // A role without a fixed name gets each word capitalised.
    EXPECT_EQ(ORYNStemsExporter::displayName("room tone"), "Room Tone");
}

TEST(StemsExporter, FormatsAndFileNames)
{
    EXPECT_EQ(StemFormats::fromRawValue("AAC (256 kbps)"), StemFormat::aac);
    // Lookup goes by the full label, so a bare file extension finds nothing.
    EXPECT_EQ(StemFormats::fromRawValue("wav"), std::nullopt);

    struct Case {
        QString name;
        StemFormat format;
        QString expected; // empty: refused
    };
    // Slashes become hyphens, so a name can't lead out of the folder, while a null character or an
    // empty name is refused. The length limit counts encoded bytes: 120 times é is 240 bytes in
    // UTF-8 and is refused like 240 times x, while 120 plain letters pass.
    const QList<Case> cases{
        {"B-Roll Audio", StemFormat::aac, "B-Roll Audio.m4a"},
        {"Titles Audio", StemFormat::aiff, "Titles Audio.aiff"},
        {"../up/and out", StemFormat::wav, "..-up-and out.wav"},
        {QString("Dia") + QChar(0) + "logue", StemFormat::wav, ""},
        {QString(240, 'x'), StemFormat::wav, ""},
        {QString(120, QChar(0x00e9)), StemFormat::wav, ""}, // short in characters, long in bytes
        {QString(120, 'e'), StemFormat::wav, QString(120, 'e') + ".wav"},
        {"", StemFormat::wav, ""},
    };
    for (const Case& c : cases) {
        AudioStem s;
        s.role = "r";
        s.displayName = c.name;
        const auto name = ORYNStemsExporter::stemFileName(s, c.format);
        if (c.expected.isEmpty()) {
            ASSERT_FALSE(name.has_value()) << c.name.size();
            EXPECT_EQ(name.error().kind, StemsExportError::Kind::invalidStemName);
        } else {
            // A name refused by mistake shows up as a mismatch against this text, so the loop can
            // go on to the next case.
            EXPECT_EQ(name.value_or("<refused>"), c.expected);
        }
    }
}

// The clip that starts at frame 168 stands before the one at frame 48 in the storyline, so the
// placing must follow the start frames and not the list order.
TEST(StemsExporter, PlacesClipsAtTheirTimelinePositionsInEveryFormat)
{
    // 24 fps: source seconds 1–4 at stem seconds 2–5, then one second at 7–8.
    const Timeline t = timelineOf(24, {audioClip("late", 168, 24, 0), audioClip("early", 48, 72, 24)});
    const auto assets = toneAssets();
    for (StemFormat format : StemFormats::allCases()) {
        // A new folder for each format, so that the count of exactly one file below holds in each
        // pass.
        QTemporaryDir dir;
        const auto written = ORYNStemsExporter::exportStem(stemFor(t, "dialogue"), t, {}, assets, dir.path(), format);
        ASSERT_TRUE(written.has_value()) << written.error().errorDescription().toStdString();
        EXPECT_EQ(*written, dir.filePath("Dialogue." + StemFormats::fileExtension(format)));
        // The last clip ends at frame 168 + 24 = 192, and 192 / 24 = 8 s. The tolerance leaves
        // room for the padding that a block-based codec such as AAC adds.
        EXPECT_NEAR(secondsOf(*written), 8.0, 0.05);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no working file left";
        const auto quiet = silences(*written);
        if (!quiet)
            GTEST_SKIP() << "ffmpeg is not installed";
        ASSERT_EQ(quiet->size(), 2) << StemFormats::rawValue(format).toStdString();
        // Silence from 0 to 2 s lies before the clip at frame 48, and from 5 to 7 s between its
        // end at frame 120 and the clip at frame 168.
        EXPECT_EQ((*quiet)[0], std::make_pair(0.0, 2.0));
        EXPECT_EQ((*quiet)[1], std::make_pair(5.0, 7.0));
    }
}

TEST(StemsExporter, OverlappingClipsAreMixedAndEachKeepsItsPlace)
{
    // 29.97 fps: the third clip sounds over the second half of the first instead of
    // pushing it on, so sound ends at 2 s; the second clip starts at 100 s exactly.
    const Timeline t = timelineOf(29.97, {audioClip("a", 0, 60), audioClip("b", 2997, 30), audioClip("c", 30, 30)});
    QTemporaryDir dir;
    const auto written =
        ORYNStemsExporter::exportStem(stemFor(t, "dialogue"), t, {}, toneAssets(), dir.path(), StemFormat::wav);
    ASSERT_TRUE(written.has_value()) << written.error().errorDescription().toStdString();
    // The last clip starts at 2997 / 29.97 = 100 s and adds 30 frames, about 1.001 s.
    EXPECT_NEAR(secondsOf(*written), 100.0 + 30 / 29.97, 0.01);
    const auto quiet = silences(*written);
    if (!quiet)
        GTEST_SKIP() << "ffmpeg is not installed";
    ASSERT_EQ(quiet->size(), 1);
    // Both ends are sensitive to mistakes. Had the overlapping clip been pushed back, sound would
    // last 90 frames, to about 3.0 s; had the rate been rounded to 30, the far clip would start at
    // 2997 / 30 = 99.9 s.
    EXPECT_EQ((*quiet)[0], std::make_pair(2.0, 100.0));
}

TEST(StemsExporter, NeverReplacesAnExistingFile)
{
    const Timeline t = timelineOf(24, {audioClip("a", 0, 24)});
    QTemporaryDir dir;
    // This is the name the exporter gives the dialogue stem as WAV, so the export meets a file
    // already in its place.
    QFile existing(dir.filePath("Dialogue.wav"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();
    const auto second =
        ORYNStemsExporter::exportStem(stemFor(t, "dialogue"), t, {}, toneAssets(), dir.path(), StemFormat::wav);
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().kind, StemsExportError::Kind::media);
    EXPECT_TRUE(second.error().errorDescription().contains("already exists"));
    ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
    EXPECT_EQ(existing.readAll(), "keep me");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// The messages quote the role key as it is stored on the clip. The first three refusals and the
// cancelled export share one folder, so the last check, that it is empty, covers all four.
TEST(StemsExporter, ErrorsNameTheRoleKey)
{
    QTemporaryDir dir;
    // The asset is listed in the map but its file does not exist on disk. That gives the same
    // message as a clip whose asset is not in the map at all, which the job test below uses.
    const Timeline missing = timelineOf(24, {audioClip("a", 0, 24, 0, "gone", "broll")});
    MediaAsset gone;
    gone.id = "gone";
    gone.filePath = dir.filePath("nowhere.wav");
    const auto a = ORYNStemsExporter::exportStem(stemFor(missing, "broll"), missing, {}, {{gone.id, gone}}, dir.path(),
                                                 StemFormat::wav);
    ASSERT_FALSE(a.has_value());
    EXPECT_EQ(a.error().errorDescription(), "No resolved media found for role 'broll'.");

    // The stem was built while the timeline still had the clip and is then exported against an
    // empty one. The exporter looks for the clips again in the timeline it is given, so an
    // outdated stem ends in an error.
    AudioStem stale = stemFor(missing, "broll");
    const auto b = ORYNStemsExporter::exportStem(stale, timelineOf(24, {}), {}, {}, dir.path(), StemFormat::wav);
    ASSERT_FALSE(b.has_value());
    EXPECT_EQ(b.error().errorDescription(), "No clips found for role 'broll'.");

    // A length no real timeline has is refused, not allocated.
    const Timeline huge = timelineOf(24, {audioClip("a", 0, qint64(1) << 40)});
    // 2 to the power of 40 frames at 24 fps is about 45.8 billion seconds, so the length has to be
    // checked before any buffer of that size is made.
    const auto d =
        ORYNStemsExporter::exportStem(stemFor(huge, "dialogue"), huge, {}, toneAssets(), dir.path(), StemFormat::wav);
    ASSERT_FALSE(d.has_value());
    EXPECT_EQ(d.error().errorDescription(), "The stem is too long to render.");

    // Cancelled before writing: nothing is left in the folder.
    std::atomic_bool cancelled{true};
    StemsExportControl control;
    // The control holds only a pointer, so the flag must live until the export returns. Cancelling
    // is reported as an error of kind exportSessionFailed, not as a success without a file.
    control.cancelled = &cancelled;
    const Timeline ok = timelineOf(24, {audioClip("a", 0, 24)});
    const auto c = ORYNStemsExporter::exportStem(stemFor(ok, "dialogue"), ok, {}, toneAssets(), dir.path(),
                                                 StemFormat::wav, control);
    ASSERT_FALSE(c.has_value());
    EXPECT_EQ(c.error().kind, StemsExportError::Kind::exportSessionFailed);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// One stem has media and the other names an asset that is not in the map, so a single run must
// give both a written file and a failure.
TEST(StemsExportJob, WritesEachTickedStemAndReportsFailuresWithoutStopping)
{
    const Timeline t = timelineOf(24, {audioClip("a", 0, 24), audioClip("m", 0, 24, 0, "lost", "music")});
    QTemporaryDir dir;
    StemsExportJob job;
    // Connected before the start, so the signal can't be missed.
    QSignalSpy done(&job, &StemsExportJob::finished);
    ASSERT_TRUE(job.start(ORYNStemsExporter::buildStems(t), StemFormat::aiff, dir.path(), t, {}, toneAssets()));
    // This call comes before the test has let the event loop run, so the first run has not yet
    // reported back and the job refuses a second one.
    EXPECT_FALSE(job.start({}, StemFormat::wav, dir.path(), t, {}, {}));
    ASSERT_TRUE(done.wait(600'000));
    const auto outcome = done.first().first().value<StemsExportJob::Outcome>();
    EXPECT_EQ(outcome.written, QStringList{"Dialogue.aiff"});
    // A failure is the stem's display name, a colon and the exporter's message. The status text
    // puts the number of failures in front of it.
    EXPECT_EQ(outcome.failures, QStringList{"Music: No resolved media found for role 'music'."});
    EXPECT_EQ(outcome.statusText, "1 stem failed: Music: No resolved media found for role 'music'.");
    EXPECT_FALSE(job.isRunning());
}

// Ticks belong to a timeline's id: new content under the same id keeps them, while a new id ticks
// everything again. Export needs a folder and at least one ticked stem, and is closed while
// another export runs.
TEST(StemsExportPanelModel, ListFollowsTheTimelineIdentityAndGatesExport)
{
    StemsExportPanelModel m;
    m.setTimeline(std::nullopt);
    EXPECT_EQ(m.selectionSummary(), "0 of 0 stems selected");
    m.setOutputDir("/tmp/out");
    EXPECT_FALSE(m.canExport());

    Timeline t = timelineOf(25, {audioClip("a", 0, 25), audioClip("b", 0, 25, 0, "x", "music")});
    m.setTimeline(t);
    EXPECT_TRUE(m.canExport());
    // Stems arrive ticked, so both have to be cleared to reach the state with nothing to export.
    m.setSelected(0, false);
    m.setSelected(1, false);
    EXPECT_FALSE(m.canExport());
    m.setSelected(1, true);
    EXPECT_EQ(m.selectionSummary(), "1 of 2 stems selected");

    // Dialogue stays cleared, Music stays ticked and the new SFX stem arrives ticked, which makes
    // 2 of 3.
    t.primaryStoryline.append(audioClip("c", 0, 25, 0, "x", "sfx")); // same timeline: ticks stay
    m.setTimeline(t);
    EXPECT_EQ(m.stems().size(), 3);
    EXPECT_EQ(m.selectionSummary(), "2 of 3 stems selected");
    t.id = "other";
    m.setTimeline(t);
    EXPECT_EQ(m.selectionSummary(), "3 of 3 stems selected");

    // An empty path leaves the earlier folder in place, and the label shows that folder's last
    // part.
    m.setOutputDir(""); // a cancelled chooser
    EXPECT_EQ(m.outputLabel(), "out");
    m.setSelected(2, false);
    // Returns the ticked stems in list order and marks the model as exporting in the same call, so
    // a second call gets nothing.
    const auto handed = m.startExport();
    ASSERT_TRUE(handed.has_value());
    QStringList roles;
    for (const AudioStem& s : *handed)
        roles << s.role;
    EXPECT_EQ(roles, (QStringList{"dialogue", "music"}));
    EXPECT_TRUE(m.exporting());
    EXPECT_FALSE(m.canExport());
    EXPECT_FALSE(m.startExport().has_value());
}

// Seconds are cut off, not rounded, so 125.9 gives 2 min 5 s. Minutes run past 59 without turning
// into hours: 3725 s is 62 min 5 s. A value that is not a number shows as zero.
TEST(StemsExportPanelModel, DurationLabels)
{
    const QList<std::pair<double, QString>> cases{
        {125.9, "02:05"}, {59.99, "00:59"}, {3725, "62:05"}, {0, "00:00"}, {std::nan(""), "00:00"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(StemsExportPanelModel::durationLabel(seconds), text) << seconds;
}

} // namespace
} // namespace oryn
