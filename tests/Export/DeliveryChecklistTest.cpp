// The delivery checklist: each target's rule table over measured values (frame,
// rate, the mix's loudness, rate and channels, colour spaces, captions, the file
// name), a check that measures a real timeline's mix against ffmpeg's ebur128,
// and quick fixes that name their tool and never mark a result passed.

#include "Core/Store/Captions/CaptionLaneEdits.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/DeliveryChecklistRules.h"
#include "Export/DeliveryChecklistStore.h"
#include "Export/DeliveryMeasurementPlan.h"
#include "Platform/Foundation/JobRegistry.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>

#include <cmath>

namespace oryn {
namespace {

using namespace test;
using St = DeliveryRequirement::DeliveryStatus;
using Cat = DeliveryRequirement::DeliveryCategory;

MediaFixtures& fixtures()
{
    static MediaFixtures f(fixtureCacheDir());
    return f;
}

const DeliveryRequirement& find(const QList<DeliveryRequirement>& rows, const QString& label)
{
    for (const DeliveryRequirement& r : rows)
        if (r.label == label)
            return r;
    static const DeliveryRequirement none;
    ADD_FAILURE() << "no row " << label.toStdString();
    return none;
}

DeliveryMeasurements named(const QString& name, double rate = 25)
{
    DeliveryMeasurements m;
    m.hasTimeline = true;
    m.timelineName = name;
    m.frameRate = rate;
    return m;
}

/// ffmpeg's ebur128 integrated loudness of `path`.
double ebur128(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("ffmpeg"), {"-nostdin", "-hide_banner", "-i", path, "-af", "ebur128", "-f", "null", "-"});
    p.waitForFinished(-1);
    const QString log = QString::fromUtf8(p.readAllStandardError());
    const auto m = QRegularExpression(QStringLiteral("I:\\s*(-?[0-9.]+) LUFS"))
                       .match(log.mid(log.lastIndexOf(QStringLiteral("Summary:"))));
    return m.hasMatch() ? m.captured(1).toDouble() : std::nan("");
}

TEST(DeliveryChecklist, NothingMeasuredIsNeverAPass)
{
    // No project (the panel's 1920 × 1080) and no timeline: only the frame passes.
    const QList<DeliveryRequirement> rows = DeliveryChecklistRules::build(DeliveryPlatform::youtube, {});
    ASSERT_EQ(rows.size(), 8);
    const QStringList labels{"Resolution",  "Frame Rate",  "Codec",     "Loudness",
                             "Sample Rate", "Color Space", "Title Tag", "File Name"};
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].label, labels[i]);
    EXPECT_EQ(rows[0].current, QStringLiteral("1920\u00D71080"));
    EXPECT_EQ(rows[0].status, St::pass);
    for (int i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].status, St::warning) << rows[i].label.toStdString();
    EXPECT_EQ(find(rows, "Frame Rate").current, QStringLiteral("not checked"));
    EXPECT_EQ(find(rows, "Loudness").current, QStringLiteral("not checked"));
    EXPECT_EQ(find(rows, "Title Tag").current, QStringLiteral("Missing"));
    EXPECT_EQ(find(rows, "File Name").current, QStringLiteral("\u2014"));
    // Every result of every run has its own id.
    const QList<DeliveryRequirement> again = DeliveryChecklistRules::build(DeliveryPlatform::youtube, {});
    QSet<QString> ids;
    for (const auto& r : rows + again)
        ids.insert(r.id);
    EXPECT_EQ(ids.size(), 16);
}

TEST(DeliveryChecklist, FrameSizeAndRateRulesFollowTheTimeline)
{
    struct Case {
        DeliveryPlatform platform;
        qint64 width, height;
        double rate;
        St size;
        St rateStatus;
        const char* rateText;
    };
    const Case cases[] = {
        {DeliveryPlatform::youtube, 1920, 1080, 23.976, St::pass, St::pass, "23.98"},
        {DeliveryPlatform::youtube, 1920, 1079, 59.94, St::warning, St::pass, "59.94"},
        {DeliveryPlatform::youtube, 1919, 1080, 29, St::warning, St::warning, "29"},
        {DeliveryPlatform::youtube, 3840, 2160, 15, St::pass, St::warning, "15"},
        {DeliveryPlatform::youtube, 0, -5, 30, St::warning, St::pass, "30"},
        {DeliveryPlatform::broadcast, 1920, 1080, 25, St::pass, St::pass, "25"},
        {DeliveryPlatform::broadcast, 1920, 1080, 30, St::pass, St::pass, "30"},
        {DeliveryPlatform::broadcast, 1920, 1080, 29.97, St::pass, St::pass, "29.97"},
        {DeliveryPlatform::broadcast, 1920, 1080, 24, St::pass, St::warning, "24"},
        {DeliveryPlatform::tiktok, 1080, 1920, 12, St::warning, St::pass, "12"},
    };
    for (const Case& c : cases) {
        DeliveryMeasurements m = named(QStringLiteral("Promo"), c.rate);
        m.projectWidth = c.width;
        m.projectHeight = c.height;
        const auto rows = DeliveryChecklistRules::build(c.platform, m);
        EXPECT_EQ(find(rows, "Resolution").status, c.size) << c.width << "x" << c.height;
        EXPECT_EQ(find(rows, "Frame Rate").status, c.rateStatus) << c.rate;
        EXPECT_EQ(find(rows, "Frame Rate").current, QString::fromLatin1(c.rateText));
    }
    DeliveryMeasurements zero = named(QStringLiteral("Promo"));
    zero.projectWidth = 0;
    zero.projectHeight = -5;
    EXPECT_EQ(find(DeliveryChecklistRules::build(DeliveryPlatform::youtube, zero), "Resolution").current,
              QStringLiteral("1\u00D71"));
    EXPECT_EQ(DeliveryChecklistRules::frameRateText(std::nan("")), QStringLiteral("\u2014"));
}

TEST(DeliveryChecklist, LoudnessIsJudgedAgainstEachTargetsRange)
{
    struct Case {
        DeliveryPlatform platform;
        double lufs;
        St status;
        const char* text;
    };
    const Case cases[] = {
        {DeliveryPlatform::youtube, -16, St::pass, "-16.0 LUFS"},
        {DeliveryPlatform::youtube, -10, St::fail, "-10.0 LUFS"},
        {DeliveryPlatform::youtube, -18.04, St::pass, "-18.0 LUFS"},
        {DeliveryPlatform::broadcast, -23.2, St::pass, "-23.2 LUFS"},
        {DeliveryPlatform::broadcast, -16, St::fail, "-16.0 LUFS"},
        {DeliveryPlatform::social, -15, St::pass, "-15.0 LUFS"},
        {DeliveryPlatform::client, -20, St::warning, "-20.0 LUFS"},
        {DeliveryPlatform::youtube, -70, St::warning, "silent"},
    };
    for (const Case& c : cases) {
        DeliveryMeasurements m = named(QStringLiteral("Promo"));
        m.mixLoudness = LoudnessMeasurement{.integratedLUFS = c.lufs};
        const auto rows = DeliveryChecklistRules::build(c.platform, m);
        const DeliveryRequirement& row = find(rows, "Loudness");
        EXPECT_EQ(row.status, c.status) << c.lufs;
        EXPECT_EQ(row.current, QString::fromLatin1(c.text));
        EXPECT_EQ(row.fixAction, QStringLiteral("Normalize"));
    }
}

TEST(DeliveryChecklist, FileNamesRefusedByCommonFileSystemsFail)
{
    struct Case {
        QString name;
        St status;
    };
    const Case cases[] = {
        {QStringLiteral("Promo"), St::pass},      {QStringLiteral("Spring Launch \u2013 v2"), St::pass},
        {QStringLiteral("Cut: final"), St::fail}, {QStringLiteral("a/b"), St::fail},
        {QStringLiteral("..\\up"), St::fail},     {QStringLiteral("tab\there"), St::fail},
        {QStringLiteral("CON"), St::fail},        {QStringLiteral("what?"), St::fail},
        {QString(300, u'x'), St::fail},           {QString(251, u'x'), St::pass},
    };
    for (const Case& c : cases) {
        const auto rows = DeliveryChecklistRules::build(DeliveryPlatform::youtube, named(c.name));
        const DeliveryRequirement& row = find(rows, "File Name");
        EXPECT_EQ(row.status, c.status) << c.name.toStdString();
        EXPECT_TRUE(row.current->startsWith(c.name + QStringLiteral(".mp4")));
        EXPECT_EQ(find(DeliveryChecklistRules::build(DeliveryPlatform::cinema, named(c.name)), "File Naming").status,
                  c.status);
    }
    EXPECT_EQ(DeliveryMeasurements::fileNameProblem(QStringLiteral("name.")), QStringLiteral("ends in a dot or space"));
    EXPECT_EQ(DeliveryMeasurements::fileNameProblem(QStringLiteral("nul.mp4")), QStringLiteral("reserved name"));
}

TEST(DeliveryChecklist, BroadcastReadsCaptionsTracksAndColour)
{
    DeliveryMeasurements m = named(QStringLiteral("News"));
    m.mixSampleRate = 48000;
    m.mixLayout = MixOutputLayout::stereo;
    auto rows = DeliveryChecklistRules::build(DeliveryPlatform::broadcast, m);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_EQ(find(rows, "Closed Captions").current, QStringLiteral("Missing"));
    EXPECT_EQ(find(rows, "Closed Captions").status, St::fail);
    EXPECT_EQ(find(rows, "Tracks").current, QStringLiteral("Stereo only"));
    EXPECT_EQ(find(rows, "Color Space").current, QStringLiteral("not checked"));

    m.captionEntries = 4;
    m.captionFormats = {CaptionFormat::srt};
    m.projectColorSpace = QStringLiteral("Rec.709");
    m.assetColorSpaces = {QStringLiteral("bt709"), QStringLiteral("bt2020nc")};
    m.mixLayout = MixOutputLayout::surround51;
    rows = DeliveryChecklistRules::build(DeliveryPlatform::broadcast, m);
    EXPECT_EQ(find(rows, "Closed Captions").current, QStringLiteral("SRT (4 captions)"));
    EXPECT_EQ(find(rows, "Closed Captions").status, St::fail);
    EXPECT_EQ(find(rows, "Tracks").current, QStringLiteral("5.1 only"));
    EXPECT_EQ(find(rows, "Color Space").current, QStringLiteral("Rec.709 · media in Rec.2020"));
    EXPECT_EQ(find(rows, "Color Space").status, St::warning);

    m.captionFormats = {CaptionFormat::srt, CaptionFormat::ceaTEA};
    m.assetColorSpaces = {QStringLiteral("bt709")};
    rows = DeliveryChecklistRules::build(DeliveryPlatform::broadcast, m);
    EXPECT_EQ(find(rows, "Closed Captions").status, St::pass);
    EXPECT_EQ(find(rows, "Color Space").status, St::pass);
    EXPECT_EQ(find(DeliveryChecklistRules::build(DeliveryPlatform::youtube, m), "Sample Rate").current,
              QStringLiteral("48 kHz"));
    m.mixSampleRate = 44100;
    EXPECT_EQ(find(DeliveryChecklistRules::build(DeliveryPlatform::youtube, m), "Sample Rate").current,
              QStringLiteral("44.1 kHz"));
}

TEST(DeliveryChecklist, TheCodecIsTheDeliveryFormatsAgainstEachTarget)
{
    struct Case {
        DeliveryPlatform platform;
        const char* format;
        St status;
        const char* text;
    };
    const Case cases[] = {
        {DeliveryPlatform::youtube, "H.264 1080p", St::pass, "H.264"},
        {DeliveryPlatform::youtube, "HEVC 4K", St::pass, "H.265"},
        {DeliveryPlatform::youtube, "ProRes 422", St::warning, "ProRes 422"},
        {DeliveryPlatform::youtube, "Animated GIF", St::warning, "Animated GIF (no codec named)"},
        {DeliveryPlatform::youtube, "", St::warning, "not checked"},
        {DeliveryPlatform::broadcast, "ProRes 422 HQ", St::pass, "ProRes HQ"},
        {DeliveryPlatform::broadcast, "H.264 1080p", St::fail, "H.264"},
    };
    for (const Case& c : cases) {
        DeliveryMeasurements m = named(QStringLiteral("Promo"));
        m.deliveryFormat = QString::fromUtf8(c.format);
        const auto rows = DeliveryChecklistRules::build(c.platform, m);
        const DeliveryRequirement& row = find(rows, "Codec");
        EXPECT_EQ(row.status, c.status) << c.format;
        EXPECT_EQ(row.current, QString::fromUtf8(c.text)) << c.format;
    }
}

TEST(DeliveryChecklist, ResultsGroupBySectionInCategoryOrder)
{
    struct Case {
        DeliveryPlatform platform;
        QList<QPair<Cat, int>> sections;
    };
    const Case cases[] = {
        {DeliveryPlatform::youtube,
         {{Cat::video, 3}, {Cat::audio, 2}, {Cat::color, 1}, {Cat::metadata, 1}, {Cat::naming, 1}}},
        {DeliveryPlatform::broadcast,
         {{Cat::video, 3}, {Cat::audio, 2}, {Cat::color, 1}, {Cat::metadata, 1}, {Cat::delivery, 1}}},
        {DeliveryPlatform::streaming, {{Cat::video, 2}, {Cat::audio, 1}, {Cat::color, 1}, {Cat::naming, 1}}},
    };
    for (const Case& c : cases) {
        const auto groups = DeliveryChecklistRules::grouped(DeliveryChecklistRules::build(c.platform, {}));
        ASSERT_EQ(groups.size(), c.sections.size());
        for (int i = 0; i < groups.size(); ++i) {
            EXPECT_EQ(groups[i].first, c.sections[i].first);
            EXPECT_EQ(groups[i].second.size(), c.sections[i].second);
        }
    }
}

class DeliveryChecklistRun : public StoreTest {
protected:
    JobRegistry jobs;

    void waitFor(DeliveryChecklistStore& checks)
    {
        QSignalSpy changed(&checks, &DeliveryChecklistStore::changed);
        while (checks.isChecking())
            ASSERT_TRUE(changed.wait(600'000));
    }
};

TEST_F(DeliveryChecklistRun, MeasuresTheMixColoursAndCaptionsOfTheTimeline)
{
    // A stereo 1 kHz tone at -10 LUFS on the dialogue bus (at unity), over a clip
    // whose file says it is Rec.601.
    const QString tone = fixtures().expressionWav(QStringLiteral("delivery_minus10"),
                                                  QStringLiteral("0.3162*sin(2*PI*1000*t)|0.3162*sin(2*PI*1000*t)"), 5);
    const QString picture = fixtures().make(QStringLiteral("delivery_bt601_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x180:rate=25:duration=1", "-pix_fmt",
                                      "yuv420p", "-colorspace", "bt470bg", "-c:v", "libx264", out});
    });
    ASSERT_FALSE(tone.isEmpty());
    ASSERT_FALSE(picture.isEmpty());
    Clip sound = clip(QStringLiteral("tone"), 0, 125, NLEClipType::audio);
    sound.assetId = QStringLiteral("toneAsset");
    sound.editDetails().audio.role = QStringLiteral("dialogue");
    Clip video = clip(QStringLiteral("pic"), 125, 25);
    video.assetId = QStringLiteral("picAsset");
    Timeline t = timeline(QStringLiteral("T"), {sound, video});
    t.name = QStringLiteral("Launch");
    t.frameRate = 25;
    t = *CaptionLaneEdits::addEntry(t, 3);
    Project p = project({t});
    p.width = 1920;
    p.height = 1080;
    p.colorSpace = QStringLiteral("Rec.709");
    p.mediaAssets = {MediaAsset{.id = QStringLiteral("toneAsset"),
                                .filePath = tone,
                                .name = QStringLiteral("tone"),
                                .type = NLEMediaAssetType::audio},
                     MediaAsset{.id = QStringLiteral("picAsset"), .filePath = picture, .name = QStringLiteral("pic")}};
    auto store = makeStore(p);

    DeliveryChecklistStore checks(&jobs);
    checks.setPlatform(DeliveryPlatform::broadcast);
    checks.runChecks(*store);
    EXPECT_TRUE(checks.isChecking());
    waitFor(checks);
    ASSERT_TRUE(checks.measurements());
    const DeliveryMeasurements& m = *checks.measurements();
    ASSERT_TRUE(m.mixLoudness);
    EXPECT_NEAR(m.mixLoudness->integratedLUFS, ebur128(tone), 0.3);
    EXPECT_EQ(m.assetColorSpaces, QStringList{QStringLiteral("bt470bg")});
    EXPECT_EQ(m.captionEntries, 1);

    const auto& rows = checks.requirements();
    EXPECT_EQ(find(rows, "Loudness").current, QString::asprintf("%.1f LUFS", m.mixLoudness->integratedLUFS));
    EXPECT_EQ(find(rows, "Loudness").status, St::fail);
    EXPECT_EQ(find(rows, "Color Space").current, QStringLiteral("Rec.709 · media in Rec.601"));
    EXPECT_EQ(find(rows, "Closed Captions").status, St::fail); // an SRT lane is no closed caption
    EXPECT_EQ(find(rows, "Frame Rate").status, St::pass);
    EXPECT_EQ(checks.passCount() + checks.failCount() + checks.warningCount(), 8);

    // A quick fix names its tool and changes no verdict; only a new check can.
    const QString loudnessID = find(rows, "Loudness").id;
    EXPECT_EQ(checks.fixTool(loudnessID), QStringLiteral("showAudioNormalizerPanel"));
    EXPECT_EQ(checks.fixTool(find(rows, "Closed Captions").id), QStringLiteral("showCaptionLanesPanel"));
    EXPECT_EQ(checks.fixTool(find(rows, "Color Space").id), std::nullopt);
    EXPECT_EQ(checks.fixTool(QStringLiteral("no such id")), std::nullopt);
    EXPECT_EQ(find(checks.requirements(), "Loudness").status, St::fail);

    // Another target keeps the shown results until the next check.
    const qint64 failed = checks.failCount();
    checks.setPlatform(DeliveryPlatform::youtube);
    EXPECT_EQ(checks.requirements().size(), 8);
    EXPECT_EQ(checks.failCount(), failed);
    EXPECT_EQ(find(checks.requirements(), "Tracks").label, QStringLiteral("Tracks"));
    checks.runChecks(*store);
    waitFor(checks);
    EXPECT_EQ(find(checks.requirements(), "Sample Rate").current, QStringLiteral("48 kHz"));
    EXPECT_EQ(find(checks.requirements(), "File Name").current, QStringLiteral("Launch.mp4"));
    EXPECT_NE(find(checks.requirements(), "Loudness").id, loudnessID);
}

TEST_F(DeliveryChecklistRun, NormalizeIsOneUndoStepAndTheNextCheckMeasuresTheTarget)
{
    const QString tone = fixtures().expressionWav(QStringLiteral("delivery_minus10"),
                                                  QStringLiteral("0.3162*sin(2*PI*1000*t)|0.3162*sin(2*PI*1000*t)"), 5);
    ASSERT_FALSE(tone.isEmpty());
    Clip sound = clip(QStringLiteral("tone"), 0, 125, NLEClipType::audio);
    sound.assetId = QStringLiteral("toneAsset");
    Timeline t = timeline(QStringLiteral("T"), {sound});
    t.frameRate = 25;
    Project p = project({t});
    p.mediaAssets = {MediaAsset{.id = QStringLiteral("toneAsset"),
                                .filePath = tone,
                                .name = QStringLiteral("tone"),
                                .type = NLEMediaAssetType::audio}};
    auto store = makeStore(p);
    DeliveryChecklistStore checks(&jobs);
    checks.setPlatform(DeliveryPlatform::broadcast);
    EXPECT_FALSE(checks.act(QStringLiteral("none"), *store).has_value());
    checks.runChecks(*store);
    waitFor(checks);
    const DeliveryRequirement& loudness = find(checks.requirements(), "Loudness");
    EXPECT_EQ(loudness.status, St::fail);
    EXPECT_TRUE(checks.acts(loudness.id));
    EXPECT_FALSE(checks.acts(find(checks.requirements(), "Closed Captions").id));
    EXPECT_FALSE(checks.act(find(checks.requirements(), "Closed Captions").id, *store).has_value());

    const qsizetype steps = store->undoStack().size();
    const auto done = checks.act(loudness.id, *store);
    ASSERT_TRUE(done && *done) << (done ? done->error().toStdString() : std::string());
    EXPECT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), QStringLiteral("Normalize Loudness"));
    EXPECT_TRUE(checks.isChecking());
    waitFor(checks);
    EXPECT_EQ(find(checks.requirements(), "Loudness").status, St::pass);
    EXPECT_NEAR(checks.measurements()->mixLoudness->integratedLUFS, -23.0, 0.3);
}

TEST_F(DeliveryChecklistRun, TranscodeMakesProResTheDeliveryFormat)
{
    Timeline t = timeline(QStringLiteral("T"), {clip(QStringLiteral("gap"), 0, 25, NLEClipType::gap)});
    t.name = QStringLiteral("News at Ten");
    auto store = makeStore(project({t}));
    std::optional<ProjectMetadata> stored = ProjectMetadata{};
    stored->title.clear();
    DeliveryChecklistStore checks(&jobs);
    checks.setPlatform(DeliveryPlatform::broadcast);
    checks.setMetadataSource([&] { return stored; });
    checks.runChecks(*store);
    waitFor(checks);
    const DeliveryRequirement& codec = find(checks.requirements(), "Codec");
    EXPECT_EQ(codec.current, QStringLiteral("H.264"));
    EXPECT_EQ(codec.status, St::fail);
    // Without a way to store the metadata, Transcode opens the advanced export.
    EXPECT_FALSE(checks.acts(codec.id));
    EXPECT_EQ(checks.fixTool(codec.id), QStringLiteral("showAdvancedExportPanel"));

    int writes = 0;
    checks.setMetadataSink([&](const ProjectMetadata& metadata) -> std::expected<void, QString> {
        ++writes;
        stored = metadata;
        return {};
    });
    ASSERT_TRUE(checks.acts(codec.id));
    const auto done = checks.act(codec.id, *store);
    ASSERT_TRUE(done && *done);
    EXPECT_EQ(**done, QStringLiteral("Delivery format set to ProRes 422 HQ."));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(stored->deliveryFormat, QStringLiteral("ProRes 422 HQ"));
    EXPECT_EQ(stored->title, QStringLiteral("News at Ten"));
    waitFor(checks);
    EXPECT_EQ(find(checks.requirements(), "Codec").status, St::pass);

    // A write that fails says why and checks nothing again.
    checks.setMetadataSink([](const ProjectMetadata&) -> std::expected<void, QString> {
        return std::unexpected(QStringLiteral("The disk is full."));
    });
    const auto refused = checks.act(find(checks.requirements(), "Codec").id, *store);
    ASSERT_TRUE(refused && !*refused);
    EXPECT_EQ(refused->error(), QStringLiteral("The disk is full."));
    EXPECT_FALSE(checks.isChecking());
}

TEST_F(DeliveryChecklistRun, AMissingFileLeavesLoudnessNotChecked)
{
    Clip sound = clip(QStringLiteral("tone"), 0, 50, NLEClipType::audio);
    sound.assetId = QStringLiteral("gone");
    Project p = project({timeline(QStringLiteral("T"), {sound})});
    p.mediaAssets = {MediaAsset{.id = QStringLiteral("gone"),
                                .filePath = m_dir->filePath(QStringLiteral("gone.wav")),
                                .name = QStringLiteral("gone"),
                                .type = NLEMediaAssetType::audio}};
    auto store = makeStore(p);
    DeliveryChecklistStore checks(&jobs);
    checks.runChecks(*store);
    waitFor(checks);
    const DeliveryRequirement& loudness = find(checks.requirements(), "Loudness");
    EXPECT_EQ(loudness.status, St::warning);
    EXPECT_TRUE(loudness.current == QStringLiteral("not checked") || loudness.current == QStringLiteral("silent"))
        << loudness.current->toStdString();
}

} // namespace
} // namespace oryn
