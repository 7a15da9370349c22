// The colour analysis panels on real pictures: each measures generated media on a
// worker, shows the result, and hands it to the editor as one named undo step.
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Store/StoreFixtures.h"

#include "Actions/Apply/PanelApplyContext.h"
#include "Core/Engine/Analysis/ClipPictureSampler.h"
#include "Core/Models/CodableValue.h"
#include "Core/Store/Color/BroadcastSafeStore.h"
#include "Core/Store/Color/ColorFingerprintStore.h"
#include "Core/Store/Color/ColorMatchStore.h"
#include "Core/Store/Color/ColorPaletteStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/Video/VideoCompressionStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Color/BroadcastSafe/ORYNBroadcastSafePanel.h"
#include "Views/Panels/Color/ColorFingerprint/ORYNColorFingerprint.h"
#include "Views/Panels/Color/ColorMatch/ORYNColorMatchPanel.h"
#include "Views/Panels/Color/ColorPaletteExtractor/ORYNColorPaletteExtractor.h"
#include "Views/Panels/Video/CompressionAnalyzer/ORYNVideoCompressionAnalyzer.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using test::MediaFixtures;

class ColorAnalysisPanels : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        OrynSymbols::installTheme();
        out = test::buildDir() + u"/ui-gallery"_s;
        QDir().mkpath(out);
        store = makeStore(test::project({test::timeline(u"T1"_s, {test::clip(u"c1"_s, 0, 90)})}));
        store->setSelectedClipIDs({u"c1"_s});
    }
    void TearDown() override
    {
        jobs.shutdown();
        QLocale::setDefault(QLocale::c());
        StoreTest::TearDown();
    }

    PanelApplyContext context()
    {
        return PanelApplyContext{*store, u"c1"_s, [this](const QString& m, WorkspaceActionTone) { statuses.append(m); },
                                 [this](const QString& flag) { closed.append(flag); }};
    }

    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-1x.png"_s.arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u"/%1-2x.png"_s.arg(name), 2.0, Qt::black));
    }
    template <class Store>
    void waitWhile(Store& s, const std::function<bool()>& busy)
    {
        QSignalSpy changed(&s, &Store::changed);
        while (busy())
            ASSERT_TRUE(changed.wait(600'000));
    }
    QString text(QWidget& panel, const QString& name) { return panel.findChild<QLabel*>(name)->text(); }

    MediaFixtures fixtures{test::fixtureCacheDir()};
    std::unique_ptr<EditorStore> store;
    JobRegistry jobs;
    QString out;
    QStringList statuses;
    QStringList closed;
};

TEST_F(ColorAnalysisPanels, BroadcastSafeChecksTheClipsCodeValuesAndRecordsTheLimiter)
{
    ClipAnalysisSource hot;
    hot.filePath = fixtures.lavfiH264(u"bs_hot2"_s,
                                      u"testsrc2=s=320x180:r=30:d=3,boxblur=2:1,format=yuv420p,lutyuv=y='clip(val*1.3-"
                                      u"30,0,255)':u='clip((val-128)*1.6+128,0,255)'"_s);
    hot.startSeconds = 0;
    hot.durationSeconds = 3;
    ORYNBroadcastSafePanel panel(jobs, hot, [this](BroadcastStandard standard, double strength) {
        ORYNBroadcastSafePanel::recordLimiter(context(), standard, strength);
    });
    panel.syncNow();
    EXPECT_TRUE(panel.findChild<QLabel*>(u"emptyState"_s)->isVisibleTo(&panel));
    EXPECT_EQ(text(panel, u"rangeLabel"_s), u"Luma: 0–100%"_s);
    EXPECT_EQ(text(panel, u"strengthText"_s), u"Hard Limit"_s);
    render(&panel, u"broadcast-safe-empty"_s);

    // The range label follows the standard at once.
    const struct {
        BroadcastStandard standard;
        const char* range;
    } ranges[] = {{BroadcastStandard::ntsc, "Luma: 7.5–100%"},
                  {BroadcastStandard::pal, "Luma: 7.5–100%"},
                  {BroadcastStandard::hdr10, "Luma: 0–1,000nits"},
                  {BroadcastStandard::hlg, "Luma: 0–1,000%"},
                  {BroadcastStandard::rec709, "Luma: 0–100%"}};
    for (const auto& r : ranges) {
        panel.safeStore().setStandard(r.standard);
        panel.syncNow();
        EXPECT_EQ(text(panel, u"rangeLabel"_s), QString::fromUtf8(r.range));
    }
    // Strength: exactly 0.7 is gentle; off hides the row and disables the apply button.
    panel.safeStore().setLimiterStrength(0.7);
    panel.syncNow();
    EXPECT_EQ(text(panel, u"strengthText"_s), u"Gentle"_s);
    panel.safeStore().setLimiterEnabled(false);
    panel.syncNow();
    EXPECT_FALSE(panel.findChild<QWidget*>(u"strengthSlider"_s)->isVisibleTo(&panel));
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"applyButton"_s)->isEnabled());
    panel.safeStore().setLimiterEnabled(true);
    panel.safeStore().setLimiterStrength(0.85);

    panel.findChild<QPushButton*>(u"checkButton"_s)->click();
    panel.syncNow();
    EXPECT_TRUE(text(panel, u"progressText"_s).startsWith(u"Analyzing signal levels… "_s));
    waitWhile(panel.safeStore(), [&] { return panel.safeStore().isChecking(); });
    panel.syncNow();
    const auto& issues = panel.safeStore().issues();
    ASSERT_EQ(issues.size(), 3);
    EXPECT_EQ(text(panel, u"summary"_s), u"3 issues found"_s);
    const auto rows = panel.findChildren<QWidget*>(u"issueRow"_s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0]->findChild<QLabel*>(u"issueCount"_s)->text(),
              u"%1 px · 3 f"_s.arg(QLocale().toString(issues[0].pixelsAffected)));
    render(&panel, u"broadcast-safe-issues"_s);

    // Apply: one step on the selected clip with the standard and the strength.
    panel.findChild<QPushButton*>(u"applyButton"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Broadcast Safe: Rec. 709 (HD)"_s);
    const Timeline timeline = *store->currentTimeline();
    const auto& effects = timeline.primaryStoryline[0].details().effects;
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects[0].type, EffectTypeName::broadcastSafe);
    EXPECT_EQ(effects[0].parameters.value(u"standard"_s), CodableValue(u"Rec. 709 (HD)"_s));
    EXPECT_EQ(effects[0].parameters.value(u"strength"_s), CodableValue(0.85));
    EXPECT_EQ(closed, QStringList{u"showBroadcastSafePanel"_s});

    // No clip, or pictures that cannot be read: a message, never "Broadcast Legal".
    ORYNBroadcastSafePanel none(jobs, std::nullopt, {});
    none.checkLevels();
    none.syncNow();
    EXPECT_EQ(text(none, u"summary"_s), BroadcastSafeStore::noClipMessage());
    EXPECT_FALSE(none.safeStore().isClean());
    ClipAnalysisSource gone = hot;
    gone.filePath = fixtures.zeroByteFile(u"mp4"_s);
    ORYNBroadcastSafePanel failing(jobs, gone, {});
    failing.checkLevels();
    waitWhile(failing.safeStore(), [&] { return failing.safeStore().isChecking(); });
    failing.syncNow();
    EXPECT_EQ(text(failing, u"summary"_s), ClipPictureSampler::unreadableMessage());
    EXPECT_FALSE(failing.safeStore().isClean());
    render(&failing, u"broadcast-safe-unreadable"_s);

    // A legal clip is "Broadcast Legal".
    ClipAnalysisSource legal = hot;
    legal.filePath = fixtures.lavfiH264(u"bs_legal2"_s,
                                        u"testsrc2=s=320x180:r=30:d=3,boxblur=2:1,format=yuv420p,lutyuv=y='clip(val,"
                                        u"16,235)':u='128+(val-128)*0.6':v='128+(val-128)*0.6'"_s);
    ORYNBroadcastSafePanel clean(jobs, legal, {});
    clean.checkLevels();
    waitWhile(clean.safeStore(), [&] { return clean.safeStore().isChecking(); });
    clean.syncNow();
    EXPECT_TRUE(clean.safeStore().isClean()) << clean.safeStore().issues().size();
    EXPECT_EQ(text(clean, u"summary"_s), u"Broadcast Legal"_s);
    render(&clean, u"broadcast-safe-legal"_s);
}

TEST_F(ColorAnalysisPanels, CompressionAnalyzerShowsTheMeasuredHistoryAndZones)
{
    ORYNVideoCompressionAnalyzer panel(jobs, std::nullopt);
    panel.syncNow();
    EXPECT_EQ(text(panel, u"emptyText"_s), u"Select a clip and tap Analyze to inspect compression quality."_s);
    EXPECT_TRUE(panel.findChild<QPushButton*>(u"analyzeButton"_s)->isEnabled());
    render(&panel, u"compression-empty"_s);
    // Nothing selected: the placeholder report.
    panel.analyze();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"tileValue0"_s), u"?"_s);
    EXPECT_EQ(text(panel, u"tileValue1"_s), u"—"_s);
    EXPECT_EQ(text(panel, u"tileValue2"_s), u"0 Kbps"_s);
    EXPECT_EQ(text(panel, u"tileValue3"_s), u"0%"_s);
    EXPECT_EQ(text(panel, u"zoneTitle"_s), u"Artifact Zones (0)"_s);
    EXPECT_EQ(text(panel, u"noZones"_s), u"No artifacts detected for selected filter."_s);

    // A coarsely coded clip: its measured history and its blocks.
    ClipAnalysisSource blocky;
    blocky.filePath = fixtures.make(u"ca_blocky_panel_v1.mp4"_s, [](const QString& file) {
        return MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=320x180:r=30:d=4,noise=alls=60:allf=t", "-c:v",
                                      "libx264", "-preset", "veryfast", "-g", "30", "-qp", "51", "-pix_fmt", "yuv420p",
                                      file});
    });
    blocky.durationSeconds = 4;
    ORYNVideoCompressionAnalyzer measured(jobs, blocky);
    measured.analyze();
    measured.syncNow();
    EXPECT_FALSE(measured.findChild<QPushButton*>(u"analyzeButton"_s)->isEnabled());
    EXPECT_TRUE(text(measured, u"progressText"_s).startsWith(u"Analyzing compression data… "_s));
    waitWhile(measured.compressionStore(), [&] { return measured.compressionStore().isAnalyzing(); });
    measured.syncNow();
    ASSERT_TRUE(measured.compressionStore().report());
    const CompressionReport& r = *measured.compressionStore().report();
    EXPECT_EQ(text(measured, u"tileValue1"_s), u"H.264"_s);
    EXPECT_EQ(r.bitrateHistory.size(), 4);
    EXPECT_TRUE(r.bitrateHistory[0].isKeyframe);
    EXPECT_EQ(text(measured, u"tileValue0"_s), u"F"_s);
    ASSERT_FALSE(r.artifactZones.isEmpty());
    EXPECT_EQ(text(measured, u"zoneTitle"_s), u"Artifact Zones (%1)"_s.arg(r.artifactZones.size()));
    EXPECT_EQ(measured.findChildren<QWidget*>(u"zoneRow"_s).size(), r.artifactZones.size());
    render(&measured, u"compression-report"_s);

    // Filters: a measured kind with no zones, and the kinds not measured.
    auto* filter = measured.findChild<QComboBox*>(u"artifactFilter"_s);
    ASSERT_EQ(filter->count(), 6);
    filter->setCurrentText(u"Banding"_s);
    measured.syncNow();
    EXPECT_EQ(text(measured, u"zoneTitle"_s), u"Artifact Zones (%1)"_s.arg(r.artifactZones.size()));
    filter->setCurrentText(u"Aliasing"_s);
    measured.syncNow();
    EXPECT_TRUE(measured.findChildren<QWidget*>(u"zoneRow"_s).isEmpty());
    EXPECT_EQ(text(measured, u"noZones"_s), u"Aliasing not measured."_s);

    // A file without readable video: a message, no grade.
    ClipAnalysisSource audio = blocky;
    audio.filePath = fixtures.sineWav(48000);
    ORYNVideoCompressionAnalyzer failing(jobs, audio);
    failing.analyze();
    waitWhile(failing.compressionStore(), [&] { return failing.compressionStore().isAnalyzing(); });
    failing.syncNow();
    EXPECT_FALSE(failing.compressionStore().report());
    EXPECT_EQ(text(failing, u"emptyText"_s), ClipPictureSampler::unreadableMessage());
}

TEST_F(ColorAnalysisPanels, ColorFingerprintGroupsTheProjectsAssetsAndMatchesAGroup)
{
    // Two reddish shots of different brightness and a blue one, each a clip of the timeline.
    const struct {
        const char* name;
        const char* colour;
    } shots[] = {{"Red A", "0xC01010"}, {"Red B", "0x601018"}, {"Blue", "0x1030C0"}};
    Project p = test::project({test::timeline(
        u"T1"_s, {test::clip(u"Red A"_s, 0, 60), test::clip(u"Red B"_s, 60, 60), test::clip(u"Blue"_s, 120, 60)})});
    for (const auto& shot : shots) {
        MediaAsset a;
        a.id = QString::fromLatin1(shot.name);
        a.name = a.id;
        a.filePath = fixtures.lavfiH264(u"fp_%1"_s.arg(QString::fromLatin1(shot.colour)),
                                        u"color=c=%1:s=160x90:r=30:d=3"_s.arg(QString::fromLatin1(shot.colour)));
        p.mediaAssets.append(a);
    }
    store = makeStore(p);
    ORYNColorFingerprint panel(
        jobs, [this] { return store->mediaAssets(); },
        [this](const QList<ColorFingerprint>& group) { ORYNColorFingerprint::recordMatch(context(), group); });
    panel.syncNow();
    EXPECT_TRUE(panel.findChild<QWidget*>(u"emptyState"_s)->isVisibleTo(&panel));
    EXPECT_TRUE(panel.findChild<QPushButton*>(u"analyzeButton"_s)->isEnabled());
    render(&panel, u"color-fingerprint-empty"_s);

    panel.analyze();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"progressText"_s), u"Measuring color fingerprints for 3 clips…"_s);
    waitWhile(panel.fingerprintStore(), [&] { return panel.fingerprintStore().isAnalyzing(); });
    panel.syncNow();
    const auto& groups = panel.fingerprintStore().groups();
    ASSERT_EQ(groups.size(), 2);
    EXPECT_EQ(text(panel, u"tileValue0"_s), u"3"_s);
    EXPECT_EQ(text(panel, u"tileValue1"_s), u"2"_s);
    // The red pair differs in brightness: listed first, and it needs a match.
    EXPECT_EQ(groups[0].clips.size(), 2);
    const auto rows = panel.findChildren<QWidget*>(u"colorGroupRow"_s);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]->findChild<QLabel*>(u"groupStatus"_s)->text(),
              groups[0].avgDeviation >= 0.1 ? u"Needs Match"_s : u"Minor Diff"_s);
    render(&panel, u"color-fingerprint-groups"_s);

    // Match: both red clips get the group's means as targets, in one step.
    rows[0]->findChild<QPushButton*>(u"matchButton"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Match Group"_s);
    const double meanLuminance = (groups[0].clips[0].avgLuminance + groups[0].clips[1].avgLuminance) / 2;
    for (const int i : {0, 1}) {
        const Timeline timeline = *store->currentTimeline();
        const auto& effects = timeline.primaryStoryline[i].details().effects;
        ASSERT_EQ(effects.size(), 1);
        EXPECT_EQ(effects[0].type, EffectTypeName::fingerprintMatch);
        EXPECT_NEAR(*effects[0].parameters.value(u"targetLuminance"_s).asDouble(), meanLuminance, 1e-9);
    }
    EXPECT_TRUE(store->currentTimeline()->primaryStoryline[2].details().effects.isEmpty());

    // Without media the button is off.
    ORYNColorFingerprint none(jobs, [] { return QList<MediaAsset>(); }, {});
    none.syncNow();
    EXPECT_FALSE(none.findChild<QPushButton*>(u"analyzeButton"_s)->isEnabled());
}

TEST_F(ColorAnalysisPanels, ColorPaletteExtractsTheClipsColoursExportsAndRecordsThem)
{
    ClipAnalysisSource bars;
    bars.filePath = fixtures.lavfiH264(u"pal_bars"_s, u"smptebars=s=320x180:r=30:d=3"_s);
    bars.durationSeconds = 3;
    QList<QList<ColorSwatch>> handed;
    ORYNColorPaletteExtractor panel(jobs, bars, u"Bars"_s, std::nullopt, [&](const QList<ColorSwatch>& palette) {
        handed.append(palette);
        ORYNColorPaletteExtractor::recordReference(context(), palette);
    });
    panel.syncNow();
    EXPECT_EQ(text(panel, u"clipName"_s), u"Bars"_s);
    EXPECT_EQ(text(panel, u"emptyText"_s), u"Extract dominant colors from your clip or sequence."_s);
    auto* count = panel.findChild<QSpinBox*>(u"swatchCount"_s);
    EXPECT_EQ(count->value(), 6);
    EXPECT_EQ(count->minimum(), 3);
    EXPECT_EQ(count->maximum(), 12);
    render(&panel, u"color-palette-empty"_s);

    count->setValue(8);
    panel.extract();
    waitWhile(panel.paletteStore(), [&] { return panel.paletteStore().isExtracting(); });
    panel.syncNow();
    const auto& palette = panel.paletteStore().palette();
    ASSERT_GE(palette.size(), 6);
    double total = 0;
    for (const ColorSwatch& s : palette) {
        EXPECT_GT(s.weight, 0) << "no empty clusters";
        total += s.weight;
    }
    EXPECT_NEAR(total, 1.0, 1e-9);
    EXPECT_EQ(panel.findChildren<QWidget*>(u"swatchCard"_s).size(), palette.size());
    panel.findChildren<QPushButton*>(u"stripCell"_s).at(1)->click();
    panel.syncNow();
    EXPECT_EQ(panel.paletteStore().selectedSwatchID(), palette[1].id);
    render(&panel, u"color-palette-cards"_s);

    // Export: the chosen format's text, copied as shown.
    panel.showExport(true);
    panel.findChild<QComboBox*>(u"exportFormat"_s)->setCurrentIndex(1);
    panel.syncNow();
    EXPECT_EQ(panel.findChild<QPlainTextEdit*>(u"exportText"_s)->toPlainText(), panel.paletteStore().exportCSS());
    render(&panel, u"color-palette-export"_s);
    panel.findChild<QPushButton*>(u"copyButton"_s)->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), panel.paletteStore().exportCSS());
    panel.findChild<QPushButton*>(u"doneButton"_s)->click();
    EXPECT_FALSE(panel.findChild<QWidget*>(u"exportSheet"_s)->isVisible());

    // Reference: every swatch's hex on the clip, as one step.
    panel.findChild<QPushButton*>(u"referenceButton"_s)->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0], palette);
    ASSERT_EQ(store->undoStack().size(), 1);
    const Timeline timeline = *store->currentTimeline();
    const auto& effects = timeline.primaryStoryline[0].details().effects;
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects[0].type, EffectTypeName::colorPaletteReference);
    EXPECT_EQ(*effects[0].parameters.value(u"paletteHex"_s).asString(),
              panel.paletteStore().exportHex().replace(QLatin1Char('\n'), QLatin1Char(',')));

    // Nothing to read from: no extraction.
    ORYNColorPaletteExtractor none(jobs, std::nullopt, {}, std::nullopt, {});
    none.syncNow();
    EXPECT_FALSE(none.findChild<QPushButton*>(u"extractButton"_s)->isEnabled());
    EXPECT_FALSE(none.findChild<QLabel*>(u"clipName"_s));
}

TEST_F(ColorAnalysisPanels, ColorMatchMeasuresAgainstAReferenceAndRecordsTheAdjustments)
{
    ClipAnalysisSource dark;
    dark.filePath = fixtures.lavfiH264(u"cm_source"_s, u"testsrc2=s=320x180:r=30:d=2,eq=brightness=-0.15"_s);
    dark.durationSeconds = 2;
    MediaAsset bright;
    bright.id = u"bright"_s;
    bright.name = u"bright shot"_s;
    bright.filePath = fixtures.lavfiH264(u"cm_reference"_s, u"testsrc2=s=320x180:r=30:d=2,eq=brightness=0.1"_s);
    MediaAsset other;
    other.id = u"other"_s;
    other.name = u"Interview"_s;
    other.filePath = dark.filePath;
    QString chosenFile;
    ORYNColorMatchPanel panel(
        jobs, dark,
        [&] {
            return QList<MediaAsset>{other, bright};
        },
        [&] { return chosenFile; },
        [this](const ColorMatchAnalysis& a) { ORYNColorMatchPanel::recordMatch(context(), a); });
    panel.syncNow();
    EXPECT_EQ(text(panel, u"referenceLabel"_s), u"No reference selected"_s);
    EXPECT_EQ(text(panel, u"referencePreview"_s), u"+"_s);
    EXPECT_FALSE(panel.findChild<QPushButton*>(u"analyzeButton"_s)->isVisibleTo(&panel));
    EXPECT_TRUE(panel.findChild<QLabel*>(u"hint"_s)->isVisibleTo(&panel));
    render(&panel, u"color-match-empty"_s);

    // The picker finds names whatever their case; a row sets the reference.
    panel.showAssetPicker(true);
    panel.findChild<QLineEdit*>(u"pickerSearch"_s)->setText(u"BRIGHT"_s);
    auto rows = panel.findChildren<QPushButton*>(u"pickerRow"_s);
    ASSERT_EQ(rows.size(), 1);
    render(&panel, u"color-match-picker"_s);
    rows[0]->click();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"referenceLabel"_s), u"bright shot"_s);
    EXPECT_FALSE(panel.findChild<QWidget*>(u"assetPicker"_s)->isVisible());

    panel.analyze();
    waitWhile(panel.matchStore(), [&] { return panel.matchStore().isAnalyzing(); });
    panel.syncNow();
    ASSERT_TRUE(panel.matchStore().analysis());
    const ColorMatchAnalysis a = *panel.matchStore().analysis();
    EXPECT_GT(a.refMeanLuma, a.sourceMeanLuma);
    EXPECT_EQ(text(panel, u"badgeLift"_s), QString::asprintf("%+.2f", a.liftAdjust));
    EXPECT_EQ(text(panel, u"badgeWarmth"_s), QString::asprintf("%+.2f", a.warmthAdjust));
    panel.matchStore().setStrength(0.333);
    panel.syncNow();
    EXPECT_EQ(text(panel, u"strengthText"_s), u"33%"_s);
    render(&panel, u"color-match-results"_s);
    panel.matchStore().setStrength(0.5);
    panel.findChild<QPushButton*>(u"applyButton"_s)->click();
    ASSERT_EQ(store->undoStack().size(), 1);
    EXPECT_EQ(store->undoStack().last()->name(), u"Color Match"_s);
    const Timeline timeline = *store->currentTimeline();
    const auto& effects = timeline.primaryStoryline[0].details().effects;
    ASSERT_EQ(effects.size(), 1);
    EXPECT_EQ(effects[0].type, EffectTypeName::colorMatch);
    EXPECT_DOUBLE_EQ(*effects[0].parameters.value(u"liftAdjust"_s).asDouble(), a.liftAdjust * 0.5);
    EXPECT_DOUBLE_EQ(*effects[0].parameters.value(u"sourceMeanLuma"_s).asDouble(), a.sourceMeanLuma);

    // A still from disk; a source that cannot be read names its side.
    chosenFile = fixtures.stillJpeg();
    panel.importFrame();
    panel.syncNow();
    EXPECT_EQ(text(panel, u"referenceLabel"_s), QFileInfo(chosenFile).fileName());
    ORYNColorMatchPanel orphan(jobs, std::nullopt, {}, [&] { return chosenFile; }, {});
    orphan.importFrame();
    orphan.analyze();
    waitWhile(orphan.matchStore(), [&] { return orphan.matchStore().isAnalyzing(); });
    orphan.syncNow();
    EXPECT_EQ(text(orphan, u"errorText"_s),
              u"Could not read a frame from the source clip — check that the file is online and accessible."_s);
    render(&orphan, u"color-match-error"_s);
}

} // namespace
} // namespace oryn
