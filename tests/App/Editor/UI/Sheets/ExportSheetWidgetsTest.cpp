#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationSheet.h"
#include "App/Editor/UI/Sheets/ORYNExportProgressPanel.h"
#include "App/Editor/UI/Sheets/ORYNExportReadinessSheet.h"
#include "Export/UserExportPresetStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace oryn {
namespace {

using Issue = ExportReadinessChecker::Issue;
using Severity = ExportReadinessChecker::Severity;

QString rendersDir()
{
    const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    return out;
}

void save(QWidget* widget, const QString& name)
{
    for (const qreal dpr : {1.0, 2.0}) {
        const QString path = rendersDir() + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, path, dpr, QColor(20, 20, 22))) << path.toStdString();
    }
}

Issue issue(Severity severity, const QString& title, std::optional<QString> fix = std::nullopt,
            const QString& detail = QStringLiteral("Detail"))
{
    Issue i;
    i.severity = severity;
    i.title = title;
    i.detail = detail;
    i.fixLabel = std::move(fix);
    return i;
}

class ExportSheetWidgetsTest : public ::testing::Test {
protected:
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("d.ini"))};
    ExportSheetWidgetsTest()
    {
        OrynDesktopLook::install();
        OrynSymbols::installTheme();
    }
};

TEST_F(ExportSheetWidgetsTest, ProgressShowsWholePercentsAndOffersCancelAfterTheFirstPercent)
{
    const struct {
        double progress;
        const char* percent;
        bool cancellable;
    } cases[] = {{0.0, "0%", false},   {0.004, "0%", false}, {0.01, "1%", true},
                 {0.999, "99%", true}, {1.5, "150%", true},  {std::nan(""), "0%", false}};
    ORYNExportProgressPanel panel(0, std::nullopt, std::nullopt, false, {}, {});
    for (const auto& c : cases) {
        panel.setInputs(c.progress, QStringLiteral("/tmp/a.mp4"), std::nullopt, false);
        EXPECT_EQ(panel.percentLabelText(), QString::fromLatin1(c.percent)) << c.progress;
        EXPECT_EQ(panel.dismissButton()->isEnabled(), c.cancellable) << c.progress;
        EXPECT_EQ(panel.dismissButton()->text(), QStringLiteral("Cancel"));
    }
    // While rendering, an error already known does not replace the bar.
    panel.setInputs(0.5, std::nullopt, QStringLiteral("late"), false);
    EXPECT_EQ(panel.statusText(), QStringLiteral("Encoding video\u2026"));
    EXPECT_EQ(panel.fileLineText(), QStringLiteral("export"));
    EXPECT_EQ(ORYNExportProgressPanel::activeStep(QStringLiteral("x"), false), -1);
    EXPECT_EQ(ORYNExportProgressPanel::activeStep(std::nullopt, true), 2);
    EXPECT_EQ(ORYNExportProgressPanel::activeStep(std::nullopt, false), 1);
}

TEST_F(ExportSheetWidgetsTest, ALongNameStaysOnOneLineAndALongErrorGrowsThePanel)
{
    const QString name = QStringLiteral("/tmp/") + QString(120, u'n') + QStringLiteral("_final.mp4");
    ORYNExportProgressPanel panel(0.3, name, std::nullopt, false, {}, {});
    EXPECT_EQ(panel.fileLineText(), QString(120, u'n') + QStringLiteral("_final.mp4"));
    const int shortHeight = panel.height();
    panel.setInputs(0.3, name, QString(30, u'x').append(u' ').repeated(12), true);
    EXPECT_GT(panel.height(), shortHeight);
    EXPECT_EQ(panel.width(), 380);
    save(&panel, QStringLiteral("export-progress-long-error"));
}

TEST_F(ExportSheetWidgetsTest, ReadinessSummaryColourAndButtonsFollowTheWorstFinding)
{
    const struct {
        QList<Issue> issues;
        const char* summary;
        const char* primary;
    } cases[] = {
        {{issue(Severity::ok, QStringLiteral("Ready to export"))},
         "All checks passed. Ready to export.",
         "Continue to Export"},
        {{}, "All checks passed. Ready to export.", "Continue to Export"},
        {{issue(Severity::error, QStringLiteral("E")), issue(Severity::warning, QStringLiteral("W1")),
          issue(Severity::warning, QStringLiteral("W2"))},
         "1 error must be resolved before export.",
         "Fix Issues"},
        {{issue(Severity::error, QStringLiteral("E1")), issue(Severity::error, QStringLiteral("E2"))},
         "2 errors must be resolved before export.",
         "Fix Issues"},
        {{issue(Severity::warning, QStringLiteral("W1")), issue(Severity::warning, QStringLiteral("W2"))},
         "2 warnings \u2014 you can continue or fix first.",
         "Continue to Export"},
    };
    for (const auto& c : cases) {
        int continued = 0, cancelled = 0;
        ORYNExportReadinessSheet sheet(
            c.issues, [&] { ++continued; }, [&] { ++cancelled; }, {});
        EXPECT_EQ(sheet.summaryText(), QString::fromUtf8(c.summary));
        ASSERT_EQ(sheet.primaryButton()->text(), QString::fromUtf8(c.primary));
        sheet.primaryButton()->click();
        // "Fix Issues" closes the sheet; it never goes on to the export.
        const bool goesOn = sheet.primaryButton()->text() == QStringLiteral("Continue to Export");
        EXPECT_EQ(continued, goesOn ? 1 : 0);
        EXPECT_EQ(cancelled, goesOn ? 0 : 1);
    }
}

TEST_F(ExportSheetWidgetsTest, AFixRunsItsLabelThenClosesTheSheet)
{
    QStringList calls;
    const QList<Issue> issues{
        issue(Severity::error, QStringLiteral("Missing media"), QStringLiteral("Relink Media"),
              QStringLiteral("2 clips point at files that are gone: harbour_b_roll_02.mov and "
                             "interview_take_3.mov. Relink them before exporting.")),
        issue(Severity::warning, QStringLiteral("Quiet audio"), QStringLiteral("Open Audio Mixer")),
        issue(Severity::warning, QStringLiteral("Gaps in the storyline"), QStringLiteral("Close Gaps")),
        issue(Severity::ok, QStringLiteral("Captions present"))};
    ORYNExportReadinessSheet sheet(
        issues, [&] { calls << QStringLiteral("continue"); }, [&] { calls << QStringLiteral("cancel"); },
        [&](const QString& label) { calls << label; });
    ASSERT_EQ(sheet.fixButtons().size(), 3);
    sheet.fixButtons()[1]->click();
    EXPECT_EQ(calls, (QStringList{"Open Audio Mixer", "cancel"}));
    save(&sheet, QStringLiteral("export-readiness-findings"));

    calls.clear();
    ORYNExportReadinessSheet withoutFix(issues, {}, [&] { calls << QStringLiteral("cancel"); }, {});
    withoutFix.fixButtons()[0]->click();
    EXPECT_EQ(calls, QStringList{QStringLiteral("cancel")});
}

TEST_F(ExportSheetWidgetsTest, DestinationSheetPreviewsTheNameAndConfirmsOnlyWithASelection)
{
    std::optional<ExportDestination> selected;
    QStringList confirmed;
    ORYNExportDestinationSheet sheet(
        Binding<std::optional<ExportDestination>>::to(selected), QStringLiteral("Demo"), defaults,
        [&](const ExportDestination& d, const QString& base) { confirmed << d.id + u':' + base; }, {});
    EXPECT_FALSE(sheet.nextButton()->isEnabled());
    EXPECT_TRUE(sheet.resolvedFilename().isEmpty());
    EXPECT_TRUE(sheet.picker()->parameterRows().isEmpty());
    EXPECT_FALSE(sheet.picker()->savePresetButton()->isVisibleTo(&sheet));
    sheet.nextButton()->click();
    EXPECT_TRUE(confirmed.isEmpty());

    sheet.picker()->cards().last()->click(); // "Podcast Audio"
    EXPECT_EQ(selected->id, QStringLiteral("podcast_audio"));
    EXPECT_EQ(sheet.resolvedFilename(), QStringLiteral("Demo_Audio.m4a"));
    EXPECT_TRUE(sheet.picker()->parameterRows().contains(QStringLiteral("Resolution\tAudio Only")));
    EXPECT_TRUE(sheet.picker()->parameterRows().contains(QStringLiteral("Frame Rate\t\u2014")));
    sheet.nextButton()->click();
    EXPECT_EQ(confirmed, QStringList{QStringLiteral("podcast_audio:Demo_Audio")});

    // The template is stored as typed, for every later sheet.
    sheet.templateField()->clear();
    QTest::keyClicks(sheet.templateField(), QStringLiteral("[Destination]-[FPS]"));
    sheet.picker()->cards()[4]->click(); // "ProRes 4444"
    EXPECT_EQ(sheet.resolvedFilename(), QStringLiteral("ProRes 4444-24fps.mov"));
    EXPECT_TRUE(sheet.picker()->parameterRows().contains(QStringLiteral("Resolution\t3840\u00D72160")));
    EXPECT_TRUE(sheet.picker()->parameterRows().contains(QStringLiteral("Audio\tPCM 2304 kbps")));
    EXPECT_EQ(defaults.stringValue(QString::fromLatin1(ORYNExportDestinationSheet::kTemplateKey)),
              QStringLiteral("[Destination]-[FPS]"));
    // An empty template leaves the dot and the extension.
    sheet.templateField()->clear();
    QTest::keyClicks(sheet.templateField(), QStringLiteral("x"));
    QTest::keyClick(sheet.templateField(), Qt::Key_Backspace);
    EXPECT_EQ(sheet.resolvedFilename(), QStringLiteral(".mov"));
}

// A card of another shape than the timeline says how the timeline is fitted in,
// under the parameters and before Next; a card of the same shape says nothing.
TEST_F(ExportSheetWidgetsTest, ACardOfAnotherShapeSaysHowTheTimelineIsFitted)
{
    std::optional<ExportDestination> selected;
    ORYNExportDestinationSheet sheet(Binding<std::optional<ExportDestination>>::to(selected), QStringLiteral("Demo"),
                                     defaults, {}, {});
    sheet.picker()->setProgrammeSize(QSize(1920, 1080));
    sheet.picker()->setProjectFrameRate(25);
    const struct {
        int card;
        const char* notice;
    } cases[] = {
        {1, "The 1920\u00D71080 timeline is fitted into the 1080\u00D71920 frame of Instagram Reels, with black bars "
            "above and below."},
        {5, ""}, // H.264 Web: the same shape
        {7, ""}, // Podcast Audio: no picture
    };
    for (const auto& c : cases) {
        sheet.picker()->cards()[c.card]->click();
        EXPECT_EQ(sheet.picker()->shapeNotice(), QString::fromUtf8(c.notice)) << c.card;
        EXPECT_EQ(sheet.findChild<QWidget*>(QStringLiteral("shapeNotice")) != nullptr, *c.notice != 0) << c.card;
        // Every card has its encoder here, so each can be started.
        EXPECT_TRUE(sheet.picker()->encoderNotice().isEmpty());
        EXPECT_TRUE(sheet.nextButton()->isEnabled());
    }
    sheet.picker()->cards()[1]->click();
    sheet.resize(420, 580);
    sheet.show();
    QCoreApplication::processEvents();
    save(&sheet, QStringLiteral("export-destination-fitted"));
}

TEST_F(ExportSheetWidgetsTest, PresetsAreSavedNamedDeletedAndLightUpWithTheirDestination)
{
    std::optional<ExportDestination> selected = ExportDestination::all()[6]; // TikTok
    ORYNExportDestinationSheet sheet(Binding<std::optional<ExportDestination>>::to(selected),
                                     QStringLiteral("Harbour Documentary"), defaults, {}, {});
    sheet.resize(sheet.size());
    sheet.picker()->savePresetButton()->click();
    auto* naming = sheet.presetNamingSheet();
    ASSERT_NE(naming, nullptr);
    auto* field = naming->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("TikTok"));
    field->clear();
    QTest::keyClick(field, Qt::Key_Return); // an empty name cannot be saved
    EXPECT_NE(sheet.presetNamingSheet(), nullptr);
    QTest::keyClicks(field, QStringLiteral("  "));
    save(&sheet, QStringLiteral("export-destination-naming"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(sheet.presetNamingSheet(), nullptr);
    ASSERT_EQ(UserExportPresetStore(defaults).presets().size(), 1);
    EXPECT_EQ(UserExportPresetStore(defaults).presets()[0].name, QStringLiteral("  "));

    // The preset card and the catalogue card of TikTok light up together.
    QList<QAbstractButton*> cards = sheet.picker()->cards();
    ASSERT_EQ(cards.size(), 9);
    selected = ExportDestination::all()[0];
    cards[0]->click();
    EXPECT_EQ(selected->id, QStringLiteral("tiktok"));
    save(&sheet, QStringLiteral("export-destination-presets"));
    ASSERT_EQ(sheet.picker()->presetDeleteButtons().size(), 1);
    sheet.picker()->presetDeleteButtons()[0]->click();
    EXPECT_EQ(sheet.picker()->cards().size(), 8);
    EXPECT_TRUE(UserExportPresetStore(defaults).presets().isEmpty());
    EXPECT_EQ(selected->id, QStringLiteral("tiktok")) << "deleting leaves the selection";
}

} // namespace
} // namespace oryn
