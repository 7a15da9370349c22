// The export readiness checks: the fifteen rules over measured values (nothing
// measured is never a pass), and runs over real timelines whose mix, pictures and
// files are measured on a worker, compared with ffmpeg's ebur128 and blackdetect;
// each fix is one undo step after which a new run passes.

#include "Core/Store/Audio/AudioMixEdits.h"
#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/BlackStretchDetector.h"
#include "Export/ExportReadinessPlan.h"
#include "Export/ExportReadinessRules.h"
#include "Export/ExportReadinessStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/VideoPicture.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cmath>
#include <limits>

namespace oryn {
namespace {

using namespace test;
using Cat = ReadinessCheckCategory;
using Sev = ReadinessSeverity;

// The static local is built on the first call and shared by every test in the process, so media
// made for one test can be taken from the same cache folder by the next.
MediaFixtures& fixtures()
{
    static MediaFixtures f(fixtureCacheDir());
    return f;
}

// Looks a check up by its exact title, so a changed title fails the test that asks for it. The
// result refers to an element of `checks` and is good only as long as that list's data lives.
const ReadinessCheck& find(const QList<ReadinessCheck>& checks, const QString& title)
{
    for (const ReadinessCheck& c : checks)
        if (c.title == title)
            return c;
    // Static because a reference to it is returned. ADD_FAILURE marks the test as failed without
    // stopping it, so the caller goes on with this default check instead of reading past the list.
    static const ReadinessCheck none;
    ADD_FAILURE() << "no check " << title.toStdString();
    return none;
}

// The starting point for the rule tests: a project and a timeline at the same rate, with mix,
// black stretches and files left unset, which the rules must read as not measured. A test then
// fills in just the values its rule depends on.
ExportReadinessMeasurements withTimeline(double rate = 25)
{
    ExportReadinessMeasurements m;
    m.hasProject = true;
    m.projectFrameRate = rate;
    m.delivery.hasTimeline = true;
    m.delivery.frameRate = rate;
    m.delivery.timelineName = QStringLiteral("Launch");
    // Empty metadata is not the same as none. The title check then reports a missing title instead
    // of "No project", and tests can write through `m.metadata->` without creating it first.
    m.metadata = ProjectMetadata{};
    return m;
}

// Runs ffmpeg to its end and returns what it wrote to standard error, where its log and the
// reports of its filters go. If ffmpeg cannot start, the text is empty and the callers below find
// no match in it.
QString ffmpegLog(const QStringList& arguments)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), arguments);
    // -1 waits without a time limit, because the default of 30 seconds could cut off a slow decode
    // and leave half a log.
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAllStandardError());
}

// The integrated loudness ffmpeg finds for the whole file, in LUFS, used as the independent
// reference for the mix measurement.
double ebur128(const QString& path)
{
    const QString log = ffmpegLog({"-nostdin", "-hide_banner", "-i", path, "-af", "ebur128", "-f", "null", "-"});
    // While it runs, the filter also logs lines with an "I:" value for the sound so far. Searching
    // from the last "Summary:" takes the final figure and not the first running one.
    const auto m = QRegularExpression(QStringLiteral("I:\\s*(-?[0-9.]+) LUFS"))
                       .match(log.mid(log.lastIndexOf(QStringLiteral("Summary:"))));
    // NaN makes a missing figure visible: a comparison with NaN is false, so EXPECT_NEAR fails,
    // where a 0 could be taken for a reading.
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

/// ffmpeg's blackdetect stretches of `path` with the same thresholds, in seconds.
QList<QPair<double, double>> blackdetect(const QString& path)
{
    // d=2 drops stretches shorter than two seconds, and pic_th=0.98 asks for at least 98 % dark
    // pixels in a picture. These have to stay equal to the detector's own limits, or the two lists
    // differ for reasons that are not errors in the detector.
    const QString log = ffmpegLog({"-nostdin", "-hide_banner", "-i", path, "-vf",
                                   "blackdetect=d=2:pix_th=0.10:pic_th=0.98", "-an", "-f", "null", "-"});
    QList<QPair<double, double>> found;
    // One log line carries the start and end of one stretch, so walking all matches gives the
    // stretches in the order they appear in the film. A film without black gives an empty list.
    auto it = QRegularExpression(QStringLiteral("black_start:([0-9.]+) black_end:([0-9.]+)")).globalMatch(log);
    while (it.hasNext()) {
        const auto m = it.next();
        found.append({m.captured(1).toDouble(), m.captured(2).toDouble()});
    }
    return found;
}

TEST(ExportReadinessChecks, NothingMeasuredIsNeverAPass)
{
    // Default measurements have neither project nor timeline. The size is asserted, not just
    // expected, since the loop below indexes the list up to 14.
    const QList<ReadinessCheck> checks = ExportReadinessRules::build({});
    ASSERT_EQ(checks.size(), 15);
    const struct {
        const char* title;
        Cat category;
        Sev severity;
    } table[] = {
        {"Loudness within -14 LUFS", Cat::audio, Sev::warning},
        {"No audio clipping", Cat::audio, Sev::error},
        {"All audio tracks have roles", Cat::audio, Sev::info},
        {"No black frames", Cat::video, Sev::error},
        {"Frame rate consistent", Cat::video, Sev::error},
        {"No aspect ratio mismatches", Cat::video, Sev::warning},
        {"Render files current", Cat::video, Sev::info},
        {"No offline media", Cat::media, Sev::error},
        {"No proxy-only clips", Cat::media, Sev::warning},
        {"Color space consistent", Cat::media, Sev::warning},
        {"Project title set", Cat::metadata, Sev::info},
        {"Creator credits filled", Cat::metadata, Sev::info},
        {"Captions checked for sync", Cat::captions, Sev::info},
        {"Codec compatible with target", Cat::technical, Sev::error},
        {"Duration under platform limit", Cat::technical, Sev::warning},
    };
    // A set drops duplicates, so 15 entries at the end prove that the ids are distinct. autoFix
    // picks a check by its id alone, and two equal ids would make that choice ambiguous.
    QSet<QString> ids;
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(checks[i].title, QString::fromUtf8(table[i].title));
        EXPECT_EQ(checks[i].category, table[i].category) << i;
        EXPECT_EQ(checks[i].severity, table[i].severity) << i;
        ids.insert(checks[i].id);
        // Only the codec, which needs no timeline, is measured without one.
        if (checks[i].title == u"Codec compatible with target")
            continue;
        // Not passed and not checked go together here: a check without a measurement is a third
        // state beside pass and fail, and it offers no fix because no fault was found.
        EXPECT_FALSE(checks[i].passed) << checks[i].title.toStdString();
        EXPECT_FALSE(checks[i].checked) << checks[i].title.toStdString();
        EXPECT_FALSE(checks[i].autoFixable) << checks[i].title.toStdString();
    }
    EXPECT_EQ(ids.size(), 15);
    // The reason names what is absent. Loudness depends on a timeline, the title only on a
    // project, so the two texts differ although both are missing here.
    EXPECT_EQ(find(checks, "Loudness within -14 LUFS").detail, QStringLiteral("No timeline loaded"));
    EXPECT_EQ(find(checks, "Project title set").detail, QStringLiteral("No project"));
    // The render cache is not measured here, with or without a timeline.
    EXPECT_FALSE(find(ExportReadinessRules::build(withTimeline()), "Render files current").checked);
}

// Holds the edges of both rules. -15.0 LUFS is exactly 1 LU under the target and still passes,
// while -10.0 fails with -10 - (-14) = 4.0 LU above. A true peak of 0.0 dBTP already counts as
// clipping; -0.8 does not.
TEST(ExportReadinessChecks, LoudnessAndPeakFollowTheMix)
{
    struct Case {
        double lufs, peak;
        bool loudnessPasses;
        const char* loudness;
        bool peakPasses;
        const char* peakText;
    };
    // The last case is silence: it fails on loudness with its own text, not as "56 LU below the
    // target", yet passes on clipping since there is no peak to clip.
    const Case cases[] = {
        {-14.3, -0.8, true, "Integrated loudness: -14.3 LUFS", true, "Peak level: -0.8 dBTP \u2014 safe"},
        {-10.0, -4.0, false, "Integrated loudness: -10.0 LUFS \u2014 4.0 LU above the target", true,
         "Peak level: -4.0 dBTP \u2014 safe"},
        {-20.5, 1.2, false, "Integrated loudness: -20.5 LUFS \u2014 6.5 LU below the target", false,
         "Peak level: +1.2 dBTP \u2014 clipping"},
        {-15.0, 0.0, true, "Integrated loudness: -15.0 LUFS", false, "Peak level: 0.0 dBTP \u2014 clipping"},
        {-70, -120, false, "The mix is silent", true, "No sound above silence"},
    };
    for (const Case& c : cases) {
        ExportReadinessMeasurements m = withTimeline();
        m.delivery.mixLoudness = LoudnessMeasurement{.integratedLUFS = c.lufs, .truePeakDBFS = c.peak};
        const auto checks = ExportReadinessRules::build(m);
        const ReadinessCheck& loud = find(checks, "Loudness within -14 LUFS");
        EXPECT_EQ(loud.passed, c.loudnessPasses) << c.lufs;
        EXPECT_EQ(loud.detail, QString::fromUtf8(c.loudness));
        // The fix is offered exactly when the loudness fails, so a mix on target has no button
        // that would change it.
        EXPECT_EQ(loud.autoFixable, !c.loudnessPasses);
        const ReadinessCheck& peak = find(checks, "No audio clipping");
        EXPECT_EQ(peak.passed, c.peakPasses) << c.peak;
        EXPECT_EQ(peak.detail, QString::fromUtf8(c.peakText));
    }
    ExportReadinessMeasurements unmeasured = withTimeline();
    // The loudness itself stays unset and only the reason is given. The rule must then report "Not
    // checked" with that reason, not treat the missing value as silence or as a fault.
    unmeasured.delivery.loudnessProblem = QStringLiteral("“a.wav” cannot be read");
    const auto unmeasuredChecks = ExportReadinessRules::build(unmeasured);
    const ReadinessCheck& loud = find(unmeasuredChecks, "Loudness within -14 LUFS");
    EXPECT_FALSE(loud.checked);
    EXPECT_EQ(loud.detail, QStringLiteral("Not checked: “a.wav” cannot be read"));
}

// Feeds one fault into each of several rules at once and compares the full texts, so singular and
// plural, the file names and the rounding are all held. Then the faults are removed in part to
// reach the texts behind them.
TEST(ExportReadinessChecks, PictureFileAndCaptionChecksNameWhatTheyFound)
{
    ExportReadinessMeasurements m = withTimeline(29.97);
    // Overrides the equal rates set by the helper, since a project and timeline that disagree are
    // what the frame rate rule reports first.
    m.projectFrameRate = 25;
    m.delivery.projectWidth = 1920;
    m.delivery.projectHeight = 1080;
    // Frames are turned into time at the timeline's 29.97 fps, not the project's 25: 60 / 29.97 is
    // 2.002 s and 150 / 29.97 is 5.005 s, shown as 0:02 to 0:05, and the 90 frames between make
    // 3.0 s. At 25 fps it would read 0:02 to 0:06.
    m.blackStretches = QList<BlackStretch>{{60, 150}};
    m.mismatchedClipIDs = {QStringLiteral("tall")};
    m.mismatchedShape = QStringLiteral("9:16");
    m.offlineFiles = {QStringLiteral("gone.mov")};
    // Four files, one more than the text lists by name: three are named and the rest becomes "and
    // 1 more", which keeps the line short for a long list.
    m.proxyOnlyFiles = {QStringLiteral("a.mov"), QStringLiteral("b.mov"), QStringLiteral("c.mov"),
                        QStringLiteral("d.mov")};
    // These are names as a media file carries them. The text shows them as Rec.709 and Rec.2020,
    // the form in which the project's own color space is written further down.
    m.delivery.assetColorSpaces = {QStringLiteral("bt709"), QStringLiteral("bt2020nc")};
    m.delivery.captionEntries = 3;
    m.captionsPastEnd = 1;
    m.overlappingCaptions = 2;
    m.clipsWithSound = 2;
    m.clipsWithoutRole = {QStringLiteral("VO take")};
    auto checks = ExportReadinessRules::build(m);
    const struct {
        const char* title;
        const char* detail;
        bool fixable;
    } failed[] = {
        {"No black frames", "1 black stretch: 0:02\u20130:05 (3.0 s)", false},
        {"Frame rate consistent", "Timeline 29.97 fps, project 25 fps", false},
        {"No aspect ratio mismatches", "1 clip is 9:16 in a 16:9 sequence", true},
        {"No offline media", "1 file missing: gone.mov", false},
        {"No proxy-only clips", "4 files play from their proxies only: a.mov, b.mov, c.mov and 1 more", false},
        {"Color space consistent", "Clips in Rec.709, Rec.2020", false},
        {"Captions checked for sync", "1 caption runs past the end \u00B7 2 captions overlap another on its lane",
         false},
        {"All audio tracks have roles", "1 clip without a role: VO take", true},
        {"Creator credits filled", "Director, Editor fields empty", false},
        {"Project title set", "No title in the project info", false},
    };
    for (const auto& f : failed) {
        const ReadinessCheck& c = find(checks, f.title);
        // failed() is stricter than a missing pass: a check that was not measured has not passed
        // either, but does not count as failed.
        EXPECT_TRUE(c.failed()) << f.title;
        EXPECT_EQ(c.detail, QString::fromUtf8(f.detail)) << f.title;
        EXPECT_EQ(c.autoFixable, f.fixable) << f.title;
    }

    // The same timeline at one rate, with files at another.
    m.projectFrameRate = 29.97;
    // With the timeline and project now in agreement, the rule moves on to the files. It names the
    // first one and gives the total of two, so the second file shows only in the count.
    m.filesAtOtherRates = {{QStringLiteral("b-roll.mp4"), 25.0}, {QStringLiteral("drone.mp4"), 50.0}};
    m.metadata->title = QStringLiteral("Spring Launch");
    m.metadata->director = QStringLiteral("Ada");
    m.metadata->editor = QStringLiteral("Grace");
    // One color space among the clips is not enough for a pass. It must also match the project,
    // which is why the same clips are tried against Rec.709 here and against Rec.2020 below.
    m.delivery.assetColorSpaces = {QStringLiteral("bt709")};
    m.delivery.projectColorSpace = QStringLiteral("Rec.709");
    checks = ExportReadinessRules::build(m);
    EXPECT_EQ(find(checks, "Frame rate consistent").detail,
              QStringLiteral("b-roll.mp4 is 25 fps in a 29.97 fps timeline (2 files in all)"));
    EXPECT_EQ(find(checks, "Project title set").detail, QStringLiteral("Title: Spring Launch"));
    EXPECT_TRUE(find(checks, "Creator credits filled").passed);
    EXPECT_EQ(find(checks, "Color space consistent").detail, QStringLiteral("All clips: Rec.709"));
    m.delivery.projectColorSpace = QStringLiteral("Rec.2020");
    EXPECT_EQ(find(ExportReadinessRules::build(m), "Color space consistent").detail,
              QStringLiteral("Project Rec.2020, clips in Rec.709"));
}

// Both checks read the destination from the free text of the metadata: the codec is picked out of
// the delivery format and the limit is chosen by the target platform.
TEST(ExportReadinessChecks, CodecAndDurationFollowTheDestination)
{
    struct Case {
        const char* format;
        const char* platform;
        qint64 frames; // at 25 fps
        bool codecPasses;
        const char* codec;
        std::optional<bool> durationPasses; // none: not checked
        const char* duration;
    };
    // Frames are written as 25 times seconds, so 25 * 222 is 222 s or 3:42, and 25 * 601 is 10:01,
    // one second over ten minutes. The 12 hour case is five seconds over and moves the text to the
    // form with hours.
    const Case cases[] = {
        {"H.264 1080p", "YouTube", 25 * 222, true, "H.264 \u2014 broadly compatible", true,
         "Duration: 3:42 \u2014 under YouTube 12h limit"},
        {"H.264 1080p", "YouTube", 25 * (12 * 3600 + 5), true, "H.264 \u2014 broadly compatible", false,
         "Duration: 12:00:05 \u2014 0:05 over the YouTube 12h limit"},
        {"ProRes 422 HQ", "TikTok", 25 * 601, false, "ProRes HQ is not accepted by TikTok", false,
         "Duration: 10:01 \u2014 0:01 over the TikTok 10 min limit"},
        {"VP9 4K", "YouTube", 25, true, "VP9 \u2014 accepted by YouTube", true,
         "Duration: 0:01 \u2014 under YouTube 12h limit"},
        {"Animated GIF", "Client", 25, false, "Not checked: no codec named in \u201cAnimated GIF\u201d", std::nullopt,
         "Duration: 0:01 \u2014 no length limit known for \u201cClient\u201d"},
    };
    for (const Case& c : cases) {
        ExportReadinessMeasurements m = withTimeline(25);
        m.metadata->deliveryFormat = QString::fromUtf8(c.format);
        m.metadata->targetPlatform = QString::fromUtf8(c.platform);
        m.programmeFrames = c.frames;
        const auto checks = ExportReadinessRules::build(m);
        const ReadinessCheck& codec = find(checks, "Codec compatible with target");
        EXPECT_EQ(codec.passed, c.codecPasses) << c.format;
        EXPECT_EQ(codec.detail, QString::fromUtf8(c.codec));
        const ReadinessCheck& duration = find(checks, "Duration under platform limit");
        EXPECT_EQ(duration.checked, c.durationPasses.has_value()) << c.frames;
        // A platform without a known limit is expected as not checked and also not passed, so
        // value_or(false) covers both. The text still gives the duration.
        EXPECT_EQ(duration.passed, c.durationPasses.value_or(false)) << c.frames;
        EXPECT_EQ(duration.detail, QString::fromUtf8(c.duration));
    }
}

// Values that could come from a damaged file or project must not crash a rule, slip through as a
// pass or blow up the text. NaN is the tricky one, because comparisons with it are false and a
// test written the wrong way round would let it through.
TEST(ExportReadinessChecks, HostileNumbersGiveBoundedTextsAndNeverAPass)
{
    ExportReadinessMeasurements m = withTimeline(std::nan(""));
    m.projectFrameRate = std::numeric_limits<double>::infinity();
    m.programmeFrames = std::numeric_limits<qint64>::max();
    // A negative width and a zero height cannot be reduced to a ratio, and dividing by them must
    // be avoided. The text expected for such a size is 1:1.
    m.delivery.projectWidth = -4;
    m.delivery.projectHeight = 0;
    m.mismatchedClipIDs = {QStringLiteral("a")};
    m.mismatchedShape = QStringLiteral("9:16");
    m.delivery.mixLoudness = LoudnessMeasurement{.integratedLUFS = std::nan(""), .truePeakDBFS = std::nan("")};
    m.blackStretches = QList<BlackStretch>{{0, std::numeric_limits<qint64>::max()}};
    auto checks = ExportReadinessRules::build(m);
    // Frames cannot be turned into seconds without a usable rate, so the duration is not checked,
    // although a frame count is present.
    EXPECT_FALSE(find(checks, "Frame rate consistent").checked);
    EXPECT_FALSE(find(checks, "Duration under platform limit").checked);
    EXPECT_FALSE(find(checks, "Loudness within -14 LUFS").passed);
    EXPECT_EQ(find(checks, "No aspect ratio mismatches").detail, QStringLiteral("1 clip is 9:16 in a 1:1 sequence"));
    EXPECT_TRUE(find(checks, "No black frames").failed());
    for (const ReadinessCheck& c : checks)
        EXPECT_LT(c.detail.size(), 200) << c.title.toStdString();

    // The same frame count with a usable rate is a real, absurdly long duration: about 9.2e18 / 25
    // = 3.7e17 seconds. It must fail as too long and not overflow into a small or negative time
    // that passes.
    m = withTimeline(25);
    m.programmeFrames = std::numeric_limits<qint64>::max();
    const auto longChecks = ExportReadinessRules::build(m);
    const ReadinessCheck& duration = find(longChecks, "Duration under platform limit");
    EXPECT_TRUE(duration.failed());
    // No platform is set in this test, so the text also shows that empty metadata is judged by the
    // YouTube limit.
    EXPECT_TRUE(duration.detail.contains(QStringLiteral("over the YouTube 12h limit")))
        << duration.detail.toStdString();
    EXPECT_EQ(ExportReadinessRules::durationText(std::nan("")), QStringLiteral("\u2014"));
    EXPECT_EQ(ExportReadinessRules::durationText(-1), QStringLiteral("\u2014"));
    // 3723.9 s is 1 h, 2 min and 3.9 s. The fraction is cut off, not rounded, so the result ends
    // in 03 and not 04.
    EXPECT_EQ(ExportReadinessRules::durationText(3723.9), QStringLiteral("1:02:03"));
}

TEST(ExportReadinessChecks, APictureIsBlackByTheShareOfItsDarkPixels)
{
    QImage dark(100, 10, QImage::Format_RGB32);
    dark.fill(QColor(20, 20, 20));
    EXPECT_DOUBLE_EQ(BlackStretchDetector::blackShare(VideoPicture(dark)), 1.0);
    // Three of the 100 columns turn bright, 30 of 1000 pixels, which leaves a share of 0.97. That
    // is just under the 0.98 used for blackdetect above, so a small bright area is enough to keep
    // a picture from being black.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 10; ++y)
            dark.setPixel(x, y, qRgb(200, 200, 200));
    EXPECT_NEAR(BlackStretchDetector::blackShare(VideoPicture(dark)), 0.97, 1e-9);
    // No picture at all counts as 0, not as fully dark, so a frame that is absent does not show up
    // as black.
    EXPECT_DOUBLE_EQ(BlackStretchDetector::blackShare(VideoPicture()), 0.0);
}

// Runs the store on real timelines. The tests share one pattern: build a project, make a store
// from it, run the checks to their end, then compare the texts with the measurements behind them.
class ExportReadinessRun : public StoreTest {
protected:
    // A member of the fixture, so it outlives the readiness stores that tests create as locals and
    // hand its address to.
    JobRegistry jobs;

    void waitFor(ExportReadinessStore& readiness)
    {
        // The spy is set up before the first look at isRunning(), so a signal sent from then on is
        // counted. Waiting spins the event loop, which lets the worker's result reach this thread.
        QSignalSpy changed(&readiness, &ExportReadinessStore::changed);
        // `changed` can also be sent while a run is still going, so one signal does not mean the
        // end and the state is asked again. A run that has already ended skips the wait. The limit
        // of ten minutes applies to each signal, not to the whole run.
        while (readiness.isRunning())
            ASSERT_TRUE(changed.wait(600'000));
    }

    /// Runs the checks on `store` and returns them.
    QList<ReadinessCheck> run(ExportReadinessStore& readiness)
    {
        readiness.runChecks();
        // The run has to count as started as soon as runChecks returns. Otherwise waitFor would
        // return at once and the caller would read the results of the run before.
        EXPECT_TRUE(readiness.isRunning());
        waitFor(readiness);
        EXPECT_TRUE(readiness.runComplete());
        return readiness.checks();
    }

    /// Fixes the check and waits for the new run; the fix is the newest undo step.
    void fix(ExportReadinessStore& readiness, EditorStore& store, const QString& title, const QString& stepName)
    {
        // Taken before the fix so that exactly one new step can be shown. A fix made of several
        // edits that recorded each of them would need several undos to take back.
        const qsizetype steps = store.undoStack().size();
        // The id is looked up by title at the last moment, because ids change with each run and
        // one kept from an earlier run would no longer match.
        ASSERT_TRUE(readiness.autoFix(find(readiness.checks(), title).id)) << readiness.notice().toStdString();
        EXPECT_EQ(store.undoStack().size(), steps + 1);
        EXPECT_EQ(store.undoStack().last()->name(), stepName);
        // There is no runChecks here: the fix itself sets off the new run, and returning before it
        // ends would leave callers with the old checks.
        waitFor(readiness);
    }

    static MediaAsset asset(const QString& id, const QString& path, NLEMediaAssetType type = NLEMediaAssetType::video)
    {
        // The name is the last part of the path, which is what the messages show, as in
        // "gone.mov". The file need not exist, so tests use this for missing media too.
        return MediaAsset{.id = id, .filePath = path, .name = QFileInfo(path).fileName(), .type = type};
    }
};

TEST_F(ExportReadinessRun, ALoudMixIsMeasuredLikeEbur128AndNormalizeBringsItToTarget)
{
    // An amplitude of 0.3162 is 10^(-10/20). Each sine channel has a mean square of 0.05, the two
    // add up to 0.1 or -10 dB, and at 1 kHz the loudness weighting and its offset nearly cancel.
    // The file therefore reads about -10 LUFS, 4 LU over the target, with peaks far from clipping.
    const QString tone = fixtures().expressionWav(QStringLiteral("readiness_minus10"),
                                                  QStringLiteral("0.3162*sin(2*PI*1000*t)|0.3162*sin(2*PI*1000*t)"), 5);
    ASSERT_FALSE(tone.isEmpty());
    // 125 frames at 25 fps are the full five seconds of the tone, so the mix and the file cover
    // the same sound and their loudness can be compared directly.
    Clip sound = clip(QStringLiteral("tone"), 0, 125, NLEClipType::audio);
    sound.assetId = QStringLiteral("toneAsset");
    sound.name = QStringLiteral("Music bed");
    sound.editDetails().audio.role = QString(); // no role
    Timeline t = timeline(QStringLiteral("T"), {sound});
    t.frameRate = 25;
    Project p = project({t});
    p.frameRate = 25;
    p.mediaAssets = {asset(QStringLiteral("toneAsset"), tone, NLEMediaAssetType::audio)};
    auto store = makeStore(p);
    ExportReadinessStore readiness(*store, &jobs);

    QList<ReadinessCheck> checks = run(readiness);
    ASSERT_EQ(checks.size(), 15);
    // Asserted because the next line reads through the optional; a mix that could not be measured
    // should end the test here with a clear message.
    ASSERT_TRUE(readiness.measurements()->delivery.mixLoudness);
    const double lufs = readiness.measurements()->delivery.mixLoudness->integratedLUFS;
    EXPECT_NEAR(lufs, ebur128(tone), 0.3);
    EXPECT_TRUE(find(checks, "Loudness within -14 LUFS").failed());
    EXPECT_TRUE(find(checks, "No audio clipping").passed);
    EXPECT_EQ(find(checks, "All audio tracks have roles").detail, QStringLiteral("1 clip without a role: Music bed"));
    EXPECT_TRUE(find(checks, "No offline media").passed);

    fix(readiness, *store, QStringLiteral("Loudness within -14 LUFS"), QStringLiteral("Normalize Loudness"));
    const ReadinessCheck& loud = find(readiness.checks(), "Loudness within -14 LUFS");
    EXPECT_TRUE(loud.passed) << loud.detail.toStdString();
    // Measured afresh on the changed mix, not worked out from the gain that was applied, so it
    // shows that the fix reaches the sound itself.
    EXPECT_NEAR(readiness.measurements()->delivery.mixLoudness->integratedLUFS, -14.0, 0.3);

    fix(readiness, *store, QStringLiteral("All audio tracks have roles"), QStringLiteral("Auto-Assign Roles"));
    EXPECT_TRUE(find(readiness.checks(), "All audio tracks have roles").passed);
    EXPECT_EQ(store->currentTimeline()->primaryStoryline.first().details().audio.role, QStringLiteral("music"));

    // Undo takes the fix back, and the next run finds the fault again.
    store->undo();
    // Only the newest step, the role, was undone; the normalized loudness stays. A new run is
    // needed because the checks in hand describe the timeline before the undo.
    EXPECT_TRUE(find(run(readiness), "All audio tracks have roles").failed());
    // A fix that has nothing to do says so and records nothing.
    const qsizetype steps = store->undoStack().size();
    EXPECT_FALSE(readiness.autoFix(find(readiness.checks(), "No audio clipping").id));
    EXPECT_FALSE(readiness.autoFix(QStringLiteral("no such id")));
    EXPECT_EQ(store->undoStack().size(), steps);
}

TEST_F(ExportReadinessRun, AClippingMixFails)
{
    // An amplitude of 1.4 is 20 * log10(1.4), about 2.9 dB over full scale, well past the 0 dBTP
    // at which the check fails.
    const QString loud = fixtures().expressionWav(QStringLiteral("readiness_clipping"),
                                                  QStringLiteral("1.4*sin(2*PI*440*t)|1.4*sin(2*PI*440*t)"), 3);
    ASSERT_FALSE(loud.isEmpty());
    Clip sound = clip(QStringLiteral("hot"), 0, 75, NLEClipType::audio);
    sound.assetId = QStringLiteral("hotAsset");
    Timeline t = timeline(QStringLiteral("T"), {sound});
    t.frameRate = 25;
    Project p = project({t});
    p.frameRate = 25;
    p.mediaAssets = {asset(QStringLiteral("hotAsset"), loud, NLEMediaAssetType::audio)};
    auto store = makeStore(p);
    // With the master limiter on, the peaks could be held down before they are measured and the
    // mix would not clip.
    ASSERT_TRUE(AudioMixEdits::setMasterLimiter(*store, false, -1.0));
    ExportReadinessStore readiness(*store, &jobs);
    const ReadinessCheck& peak = find(run(readiness), "No audio clipping");
    EXPECT_TRUE(peak.failed()) << peak.detail.toStdString();
    // Just the ending is compared, since the exact peak in the text depends on the measurement.
    EXPECT_TRUE(peak.detail.endsWith(QStringLiteral("clipping"))) << peak.detail.toStdString();
    EXPECT_GE(readiness.errorCount(), 1);
}

TEST_F(ExportReadinessRun, BlackStretchesMatchBlackdetect)
{
    // 2 s of picture, 3 s of black, 1 s of picture, 1 s of black (too short to
    // count), 1 s of picture.
    const QString film = fixtures().make(QStringLiteral("readiness_black_3s_v2.mp4"), [](const QString& out) {
        QStringList arguments;
        // Each part becomes an input of its own from ffmpeg's lavfi source, in playing order; the
        // concat filter below refers to them by that order as 0 to 4.
        for (const char* part :
             {"testsrc=size=320x180:rate=25:duration=2", "color=black:size=320x180:rate=25:duration=3",
              "testsrc=size=320x180:rate=25:duration=1", "color=black:size=320x180:rate=25:duration=1",
              "testsrc=size=320x180:rate=25:duration=1"})
            arguments << "-f"
                      << "lavfi"
                      << "-i" << part;
        arguments << "-filter_complex"
                  << "[0:v][1:v][2:v][3:v][4:v]concat=n=5:v=1:a=0"
                  << "-pix_fmt"
                  << "yuv420p"
                  << "-c:v"
                  << "libx264" << out;
        return MediaFixtures::ffmpeg(arguments);
    });
    ASSERT_FALSE(film.isEmpty());
    // The parts add up to 2 + 3 + 1 + 1 + 1 = 8 s, which is 200 frames at 25 fps, so the clip
    // shows the whole film and frame numbers on the timeline equal those in the file.
    Clip picture = clip(QStringLiteral("film"), 0, 200);
    picture.assetId = QStringLiteral("filmAsset");
    Timeline t = timeline(QStringLiteral("T"), {picture});
    t.frameRate = 25;
    Project p = project({t});
    p.frameRate = 25;
    p.width = 320;
    p.height = 180;
    p.mediaAssets = {asset(QStringLiteral("filmAsset"), film)};
    auto store = makeStore(p);
    ExportReadinessStore readiness(*store, &jobs);
    const ReadinessCheck& black = find(run(readiness), "No black frames");
    EXPECT_TRUE(black.failed()) << black.detail.toStdString();
    const auto expected = blackdetect(film);
    // One stretch, not two: the single second of black is shorter than the two second minimum.
    // Both sizes are asserted before the first elements are read.
    ASSERT_EQ(expected.size(), 1);
    ASSERT_TRUE(readiness.measurements()->blackStretches);
    const QList<BlackStretch>& found = *readiness.measurements()->blackStretches;
    ASSERT_EQ(found.size(), 1);
    // Seconds times 25 give frames, so the black from 2 s to 5 s lies at 50 to 125. One frame of
    // play absorbs the rounding in ffmpeg's log. The end is the first frame after the black, which
    // makes the length (125 - 50) / 25 = 3.0 s.
    EXPECT_NEAR(double(found[0].startFrame), expected[0].first * 25, 1.0);
    EXPECT_NEAR(double(found[0].endFrame), expected[0].second * 25, 1.0);
    EXPECT_EQ(black.detail, QStringLiteral("1 black stretch: 0:02\u20130:05 (3.0 s)"));

    // Measured in parts side by side, whose edges fall inside the stretch and the
    // short one, the programme has the same stretches.
    const ExportReadinessPlan plan = ExportReadinessPlan::of(*store, std::nullopt);
    const auto graph = plan.pictures();
    const std::atomic<bool> cancel = false;
    // Split evenly, two parts meet at frame 100, in the middle of the long stretch. Forty parts
    // hold five frames each, or 0.2 s, so no part could find two seconds of black alone. The
    // stretches have to be joined across the edges before the minimum length is applied.
    for (const int parts : {2, 3, 7, 40}) {
        const auto split = BlackStretchDetector::detect(graph, plan.blackDetectionSize, {}, cancel, parts);
        ASSERT_TRUE(split) << split.error().toStdString();
        // Exact equality, with no frame of play: the number of parts may change the speed but not
        // the result.
        EXPECT_EQ(*split, found) << parts << " parts";
    }
    // A part that cannot be decoded fails the whole measurement, with its reason.
    Clip lost = clip(QStringLiteral("lost"), 200, 100);
    // The lost clip follows the film at frames 200 to 300, so the first 200 frames can still be
    // decoded. The stretch found there must not be returned as if the whole programme had been
    // measured.
    lost.assetId = QStringLiteral("lostAsset");
    Timeline longer = timeline(QStringLiteral("T"), {picture, lost});
    longer.frameRate = 25;
    p.timelines = {longer};
    p.mediaAssets.append(asset(QStringLiteral("lostAsset"), fixtures().folder() + QStringLiteral("/gone.mp4")));
    auto broken = makeStore(p);
    const ExportReadinessPlan brokenPlan = ExportReadinessPlan::of(*broken, std::nullopt);
    const auto failed =
        BlackStretchDetector::detect(brokenPlan.pictures(), brokenPlan.blackDetectionSize, {}, cancel, 3);
    // The error is read only once the failure is certain, and it has to name the file so that the
    // user can find it.
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().contains(QStringLiteral("gone.mp4"))) << failed.error().toStdString();
}

TEST_F(ExportReadinessRun, ShapesFilesRatesAndCaptionsOfTheTimeline)
{
    const QString tall = fixtures().make(QStringLiteral("readiness_tall_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=180x320:rate=25:duration=1", "-pix_fmt",
                                      "yuv420p", "-c:v", "libx264", out});
    });
    const QString ntsc = fixtures().indexedNtscMp4();
    ASSERT_FALSE(tall.isEmpty());
    ASSERT_FALSE(ntsc.isEmpty());
    const QString proxy = m_dir->filePath(QStringLiteral("proxy.mp4"));
    // Only the proxy exists on disk. Its original, camera.mov, is named below but not created, and
    // that is what makes the clip proxy-only.
    ASSERT_TRUE(QFile::copy(tall, proxy));
    // The four clips lie end to end at frames 0, 25, 55 and 80 and finish at 105, which is 4.2 s.
    // Each carries a different fault, so each check should name one clip or file.
    Clip portrait = clip(QStringLiteral("portrait"), 0, 25);
    portrait.assetId = QStringLiteral("tallAsset");
    Clip wide = clip(QStringLiteral("wide"), 25, 30);
    wide.assetId = QStringLiteral("ntscAsset");
    Clip lost = clip(QStringLiteral("lost"), 55, 25);
    lost.assetId = QStringLiteral("lostAsset");
    Clip proxied = clip(QStringLiteral("proxied"), 80, 25);
    proxied.assetId = QStringLiteral("proxyAsset");
    Timeline t = timeline(QStringLiteral("T"), {portrait, wide, lost, proxied});
    t.frameRate = 25;
    t = *CaptionLaneEdits::addEntry(t, 3);
    t = *CaptionLaneEdits::addEntry(t, 3); // starts 3.5 s in and runs past the programme's 4.2 s
    Project p = project({t});
    p.frameRate = 25;
    p.width = 320;
    p.height = 180;
    MediaAsset gone = asset(QStringLiteral("lostAsset"), m_dir->filePath(QStringLiteral("gone.mov")));
    MediaAsset proxyOnly = asset(QStringLiteral("proxyAsset"), m_dir->filePath(QStringLiteral("camera.mov")));
    // The path and the flag are both set: the asset has a proxy and is also told to play from it.
    proxyOnly.proxyFilePath = proxy;
    proxyOnly.useProxy = true;
    p.mediaAssets = {asset(QStringLiteral("tallAsset"), tall), asset(QStringLiteral("ntscAsset"), ntsc), gone,
                     proxyOnly};
    auto store = makeStore(p);
    ExportReadinessStore readiness(*store, &jobs);
    QList<ReadinessCheck> checks = run(readiness);

    // The proxied clip plays a copy of the same portrait file, yet the expected count is one clip.
    EXPECT_EQ(find(checks, "No aspect ratio mismatches").detail, QStringLiteral("1 clip is 9:16 in a 16:9 sequence"));
    // camera.mov is missing as well but is not counted here, because its clip can still play. The
    // same file is thus not reported by two checks.
    EXPECT_EQ(find(checks, "No offline media").detail, QStringLiteral("1 file missing: gone.mov"));
    EXPECT_EQ(find(checks, "No proxy-only clips").detail,
              QStringLiteral("1 file plays from its proxy only: camera.mov"));
    // The portrait file runs at the timeline's 25 fps, so the one file named is the other one. Its
    // name is taken from the path, as the fixture decides what it is called.
    EXPECT_EQ(find(checks, "Frame rate consistent").detail,
              QFileInfo(ntsc).fileName() + QStringLiteral(" is 29.97 fps in a 25 fps timeline"));
    EXPECT_EQ(find(checks, "Captions checked for sync").detail, QStringLiteral("1 caption runs past the end"));
    // Offline media and the frame rate are both errors. The test asks for at least two, so an
    // error from another check does not break it.
    EXPECT_GE(readiness.errorCount(), 2);

    fix(readiness, *store, QStringLiteral("No aspect ratio mismatches"), QStringLiteral("Letterbox All"));
    EXPECT_TRUE(find(readiness.checks(), "No aspect ratio mismatches").passed);
    // Only the mismatched clip was changed.
    const Timeline after = *store->currentTimeline();
    EXPECT_EQ(after.primaryStoryline[0].details().effects.size(), 1);
    EXPECT_TRUE(after.primaryStoryline[1].details().effects.isEmpty());
}

TEST_F(ExportReadinessRun, ATimelineAtAnotherRateThanItsProjectFails)
{
    // A gap needs no media, so the run depends on no file, and the differing rates come from the
    // timeline and project alone.
    Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("gap"), 0, 30, NLEClipType::gap)});
    t.frameRate = 29.97;
    Project p = project({t});
    p.frameRate = 25;
    auto store = makeStore(p);
    ExportReadinessStore readiness(*store, &jobs);
    const QList<ReadinessCheck> checks = run(readiness);
    EXPECT_EQ(find(checks, "Frame rate consistent").detail, QStringLiteral("Timeline 29.97 fps, project 25 fps"));
    EXPECT_GE(readiness.errorCount(), 1);

    // Filters show one category; the counts keep covering all fifteen.
    const qsizetype passed = readiness.passedCount();
    readiness.setCategoryFilter(Cat::video);
    QStringList titles;
    for (const ReadinessCheck& c : readiness.filteredChecks())
        titles.append(c.title);
    // The filter keeps the order of the full list, and the render files check stays in it although
    // it was not measured.
    EXPECT_EQ(titles,
              (QStringList{"No black frames", "Frame rate consistent", "No aspect ratio mismatches",
                           "Render files current"}));
    readiness.setCategoryFilter(Cat::captions);
    ASSERT_EQ(readiness.filteredChecks().size(), 1);
    EXPECT_EQ(readiness.passedCount(), passed);
    // Failed checks of the info level have no counter among these four, so they are counted from
    // the list and added. The sum is 15 only if each check falls into exactly one group; one
    // counted as both failed and not checked would push it over.
    EXPECT_EQ(readiness.passedCount() + readiness.errorCount() + readiness.warningCount() + readiness.notCheckedCount()
                  + std::count_if(checks.begin(), checks.end(),
                                  [](const ReadinessCheck& c) { return c.failed() && c.severity == Sev::info; }),
              15);
}

TEST_F(ExportReadinessRun, ANewRunReplacesARunningOneAndCancelStopsIt)
{
    auto store = makeStore(project({timeline(QStringLiteral("T"), {})}));
    ExportReadinessStore readiness(*store, &jobs);
    // Before the first run there are no checks at all, not fifteen unmeasured ones, so both the
    // counts and the filtered list are empty.
    EXPECT_EQ(readiness.passedCount() + readiness.errorCount() + readiness.warningCount(), 0);
    EXPECT_TRUE(readiness.filteredChecks().isEmpty());
    readiness.runChecks();
    readiness.cancelChecks();
    // Cancelling takes effect at once, without waiting for the worker, and a cancelled run does
    // not count as complete.
    EXPECT_FALSE(readiness.isRunning());
    EXPECT_FALSE(readiness.runComplete());
    readiness.runChecks();
    // The next run must work normally after a cancelled one. Its first id is kept as a string,
    // since the list it comes from is replaced by the following run.
    const QString firstID = [&] {
        waitFor(readiness);
        return readiness.checks().first().id;
    }();
    run(readiness);
    // Each run gives its checks new ids, so an id held from an earlier run does not point to a
    // check of the current one.
    EXPECT_NE(readiness.checks().first().id, firstID);
}

} // namespace
} // namespace oryn
