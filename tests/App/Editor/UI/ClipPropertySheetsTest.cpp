// The clip property, project properties and voice-over sheets in the editor
// window: opened from their slots and flags, typed into, submitted with Return,
// cancelled with Escape, and rendered for review.

#include "App/Editor/ClipPropertySheetHandlers.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/ProjectSheetHandlers.h"
#include "App/Editor/UI/Sheets/ORYNChangeDurationSheet.h"
#include "App/Editor/UI/Sheets/ORYNCustomSpeedSheet.h"
#include "App/Editor/UI/Sheets/ORYNProjectPropertiesSheet.h"
#include "App/Editor/UI/Sheets/ORYNRenameClipSheet.h"
#include "App/Editor/UI/Sheets/ORYNRetimeEditorSheet.h"
#include "App/Editor/UI/Sheets/ORYNVoiceoverSheet.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/RecordedCommand.h"
#include "EditorLayoutTestFixture.h"
#include "Platform/Audio/AudioInput.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Sheets/ORYNKeyboardHelpPanel.h"
#include "support/MediaFixtures.h"
#include "support/PushedVoiceoverInput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace oryn {
namespace {

using K = ClipContextAction::Kind;

class ClipPropertySheetsTest : public test::EditorLayoutTest {
protected:
    EditorCommandCenter commands;

    void openEditor()
    {
        Project project = mediaProject(3);
        project.width = 1920;
        project.height = 1080;
        project.frameRate = 30;
        project.colorSpace = QStringLiteral("Rec. 709");
        openWindow(project, QSize(1200, 760));
        ASSERT_TRUE(waitForOpen());
        QApplication::setActiveWindow(window.get());
        actions->clipSheets().bindSlots(commands);
        session->updateWindowState([](EditorWindowState& w) { w.emptyStateOverlayDismissed = true; });
    }

    template <class Sheet>
    Sheet* presented(const char* flag)
    {
        window->syncNow();
        return qobject_cast<Sheet*>(window->presentedSheet(QString::fromLatin1(flag)));
    }

    void render(const QString& name)
    {
        window->syncNow();
        const QString out = test::fixtureCacheDir() + QStringLiteral("/renders");
        QDir().mkpath(out);
        for (const qreal dpr : {1.0, 2.0}) {
            const QString path = out + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
            EXPECT_TRUE(WidgetSnapshot::savePng(window.get(), path, dpr)) << path.toStdString();
        }
    }

    Clip clipNamed(const char* id) { return *findClip(*store().currentTimeline(), QString::fromLatin1(id)); }
    EditorStore& store() { return session->store(); }
    QString lastStep() { return store().undoStack().isEmpty() ? QString() : store().undoStack().last()->name(); }
    static void retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }
};

TEST_F(ClipPropertySheetsTest, ChangeDurationIsTypedAndSubmittedWithReturn)
{
    openEditor();
    store().setSelectedClipIDs({QStringLiteral("clip1")});
    commands.call(QStringLiteral("changeDuration"));
    auto* sheet = presented<ORYNChangeDurationSheet>("showChangeDurationSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->field()->hasFocus());
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("0:02:15"));
    render(QStringLiteral("sheet-change-duration"));

    // Escape closes it; what was typed stays in the draft until the next opening.
    retype(sheet->field(), QStringLiteral("5"));
    QTest::keyClick(sheet->field(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showChangeDurationSheet);
    EXPECT_EQ(session->windowState().changeDurationDraft, QStringLiteral("5"));
    EXPECT_EQ(clipNamed("clip1").durationFrames, 75);
    EXPECT_EQ(presented<ORYNChangeDurationSheet>("showChangeDurationSheet"), nullptr);

    commands.call(QStringLiteral("changeDuration"));
    sheet = presented<ORYNChangeDurationSheet>("showChangeDurationSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("0:02:15"));
    retype(sheet->field(), QStringLiteral("0:01:00"));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    window->syncNow();
    EXPECT_FALSE(session->windowState().showChangeDurationSheet);
    EXPECT_EQ(clipNamed("clip1").durationFrames, 30);
    EXPECT_EQ(lastStep(), QStringLiteral("Change Duration"));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Duration set to 1.00s."));

    // "Apply" with an empty field submits too, and changes nothing.
    commands.call(QStringLiteral("changeDuration"));
    sheet = presented<ORYNChangeDurationSheet>("showChangeDurationSheet");
    ASSERT_NE(sheet, nullptr);
    sheet->field()->clear();
    EXPECT_TRUE(sheet->applyButton()->isEnabled());
    const qsizetype steps = store().undoStack().size();
    sheet->applyButton()->click();
    window->syncNow();
    EXPECT_FALSE(session->windowState().showChangeDurationSheet);
    EXPECT_EQ(store().undoStack().size(), steps);
}

TEST_F(ClipPropertySheetsTest, CustomSpeedReadsTheTextAndAppliesOnReturn)
{
    openEditor();
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    commands.call(QStringLiteral("setSpeedCustom"));
    auto* sheet = presented<ORYNCustomSpeedSheet>("showCustomSpeedSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->field()->hasFocus());
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("100"));
    EXPECT_EQ(sheet->badge()->text(), QStringLiteral("100%"));
    EXPECT_EQ(sheet->currentReading()->text(),
              QStringLiteral("Current: 100%  \u2022  Negative values reverse the clip"));
    retype(sheet->field(), QStringLiteral("-50"));
    EXPECT_EQ(sheet->badge()->text(), QStringLiteral("Reverse 50%"));
    render(QStringLiteral("sheet-custom-speed"));

    // Letters: no badge, Apply disabled, Return still closes with no change.
    retype(sheet->field(), QStringLiteral("fast"));
    EXPECT_FALSE(sheet->applyButton()->isEnabled());
    EXPECT_TRUE(sheet->badge()->isHidden());
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    window->syncNow();
    EXPECT_FALSE(session->windowState().showCustomSpeedSheet);
    EXPECT_TRUE(store().undoStack().isEmpty());

    // A preset fills the text; Return applies it through the speed command.
    commands.call(QStringLiteral("setSpeedCustom"));
    sheet = presented<ORYNCustomSpeedSheet>("showCustomSpeedSheet");
    ASSERT_NE(sheet, nullptr);
    const QStringList presets = ORYNCustomSpeedSheet::presets();
    sheet->presetButtons()[presets.indexOf(QStringLiteral("200"))]->click();
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("200"));
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    window->syncNow();
    EXPECT_EQ(clipNamed("clip0").details().speed, 2.0);
    EXPECT_EQ(clipNamed("clip0").durationFrames, 30);
    EXPECT_EQ(lastStep(), QStringLiteral("200%"));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("200% speed applied."));

    // Escape after typing changes nothing.
    commands.call(QStringLiteral("setSpeedCustom"));
    sheet = presented<ORYNCustomSpeedSheet>("showCustomSpeedSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("200"));
    retype(sheet->field(), QStringLiteral("25"));
    QTest::keyClick(sheet->field(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showCustomSpeedSheet);
    EXPECT_EQ(clipNamed("clip0").details().speed, 2.0);
}

TEST_F(ClipPropertySheetsTest, RenameOpensFromTheClipMenuWithTheName)
{
    openEditor();
    actions->timelineEdits().handleClipContextAction(QStringLiteral("clip1"), ClipContextAction::plain(K::renameClip));
    auto* sheet = presented<ORYNRenameClipSheet>("showRenameClipSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->field()->hasFocus());
    EXPECT_EQ(sheet->field()->text(), QStringLiteral("Blue Hour"));
    render(QStringLiteral("sheet-rename-clip"));
    retype(sheet->field(), QStringLiteral("   "));
    EXPECT_FALSE(sheet->renameButton()->isEnabled());
    QTest::keyClick(sheet->field(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showRenameClipSheet);
    EXPECT_EQ(clipNamed("clip1").name, QStringLiteral("Blue Hour"));

    actions->timelineEdits().handleClipContextAction(QStringLiteral("clip1"), ClipContextAction::plain(K::renameClip));
    sheet = presented<ORYNRenameClipSheet>("showRenameClipSheet");
    ASSERT_NE(sheet, nullptr);
    retype(sheet->field(), QStringLiteral(" Harbour  wide "));
    EXPECT_TRUE(sheet->renameButton()->isEnabled());
    QTest::keyClick(sheet->field(), Qt::Key_Return);
    window->syncNow();
    EXPECT_FALSE(session->windowState().showRenameClipSheet);
    EXPECT_EQ(clipNamed("clip1").name, QStringLiteral("Harbour  wide"));
    EXPECT_EQ(lastStep(), QStringLiteral("Rename Clip"));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Clip renamed to \"Harbour  wide\"."));
    store().undo();
    EXPECT_EQ(clipNamed("clip1").name, QStringLiteral("Blue Hour"));
}

TEST_F(ClipPropertySheetsTest, RetimeEditorAppliesToTheSelectionAndNeedsAClip)
{
    openEditor();
    store().commitProjectChange([](Project& p) {
        p.timelines[0].primaryStoryline[2].editDetails().speed = 0.5;
        p.timelines[0].primaryStoryline[2].editDetails().retimeQuality = QStringLiteral("optical_flow");
    });
    store().setSelectedClipIDs({QStringLiteral("clip0"), QStringLiteral("clip2")});
    session->updateWindowState([](EditorWindowState& w) {
        w.retimeTargetClipID = QStringLiteral("clip2");
        w.showRetimeEditor = true;
    });
    auto* sheet = presented<ORYNRetimeEditorSheet>("showRetimeEditor");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->speedPercent(), 50.0);
    EXPECT_EQ(sheet->retimeQuality(), QStringLiteral("optical_flow"));
    EXPECT_EQ(sheet->currentPreset(), 2);
    EXPECT_TRUE(sheet->speedField()->hasFocus());
    render(QStringLiteral("sheet-retime-editor"));

    // Typed speeds are not bounded by the slider; the options change nothing.
    retype(sheet->speedField(), QStringLiteral("800"));
    EXPECT_EQ(sheet->speedPercent(), 800.0);
    EXPECT_EQ(sheet->currentPreset(), -1);
    sheet->rippleOption()->click();
    sheet->qualityButtons()[1]->click();
    EXPECT_EQ(sheet->retimeQuality(), QStringLiteral("frame_blend"));
    QTest::keyClick(sheet->speedField(), Qt::Key_Return);
    window->syncNow();
    EXPECT_FALSE(session->windowState().showRetimeEditor);
    EXPECT_EQ(clipNamed("clip0").details().speed, 8.0);
    EXPECT_EQ(clipNamed("clip2").details().speed, 8.0);
    EXPECT_EQ(clipNamed("clip2").details().retimeQuality, std::nullopt);
    EXPECT_EQ(lastStep(), QStringLiteral("800% Speed"));

    // "Reverse" then Apply: any reverse is stored as -1; Escape closes without applying.
    session->updateWindowState([](EditorWindowState& w) { w.showRetimeEditor = true; });
    sheet = presented<ORYNRetimeEditorSheet>("showRetimeEditor");
    ASSERT_NE(sheet, nullptr);
    sheet->presetButtons().last()->click();
    EXPECT_EQ(sheet->speedPercent(), -100.0);
    sheet->applyButton()->click();
    window->syncNow();
    EXPECT_EQ(clipNamed("clip0").details().speed, -1.0);
    EXPECT_EQ(lastStep(), QStringLiteral("Reverse"));
    // Keyboard only: Space on a quality row picks it, Return applies.
    session->updateWindowState([](EditorWindowState& w) { w.showRetimeEditor = true; });
    sheet = presented<ORYNRetimeEditorSheet>("showRetimeEditor");
    ASSERT_NE(sheet, nullptr);
    QAbstractButton* flow = sheet->qualityButtons()[2];
    flow->setFocus();
    QTest::keyClick(flow, Qt::Key_Space);
    EXPECT_EQ(sheet->retimeQuality(), QStringLiteral("optical_flow"));
    QTest::keyClick(flow, Qt::Key_Return);
    window->syncNow();
    EXPECT_FALSE(session->windowState().showRetimeEditor);
    EXPECT_EQ(clipNamed("clip0").details().retimeQuality, QStringLiteral("optical_flow"));

    const qsizetype steps = store().undoStack().size();
    session->updateWindowState([](EditorWindowState& w) { w.showRetimeEditor = true; });
    sheet = presented<ORYNRetimeEditorSheet>("showRetimeEditor");
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet->speedField(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showRetimeEditor);
    EXPECT_EQ(store().undoStack().size(), steps);

    // A target that names no clip: the sheet is presented with no content.
    session->updateWindowState([](EditorWindowState& w) {
        w.retimeTargetClipID = QStringLiteral("gone");
        w.showRetimeEditor = true;
    });
    window->syncNow();
    EXPECT_NE(window->presentedSheet(QStringLiteral("showRetimeEditor")), nullptr);
    EXPECT_EQ(presented<ORYNRetimeEditorSheet>("showRetimeEditor"), nullptr);
}

TEST_F(ClipPropertySheetsTest, ProjectPropertiesApplyRateAndTempoFromTheKeyboard)
{
    openEditor();
    commands.call(QStringLiteral("showProjectProperties"));
    auto* sheet = presented<ORYNProjectPropertiesSheet>("showProjectProperties");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->ratePicker()->currentText(), QStringLiteral("30 fps"));
    EXPECT_EQ(sheet->sizePicker()->currentText(), QString::fromUtf8("1080p HD (1920×1080)"));
    EXPECT_EQ(sheet->colorSpacePicker()->currentText(), QStringLiteral("Rec. 709"));
    EXPECT_TRUE(sheet->clearBpmButton()->isHidden());
    EXPECT_TRUE(sheet->ratePicker()->hasFocus());
    // The arrow key picks the rate above: 29.97.
    QTest::keyClick(sheet->ratePicker(), Qt::Key_Up);
    EXPECT_EQ(sheet->ratePicker()->currentText(), QStringLiteral("29.97 fps"));
    sheet->bpmField()->setFocus();
    QTest::keyClicks(sheet->bpmField(), QStringLiteral("12a0"));
    EXPECT_EQ(sheet->bpmField()->text(), QStringLiteral("120"));
    EXPECT_FALSE(sheet->clearBpmButton()->isHidden());
    render(QStringLiteral("sheet-project-properties"));
    QTest::keyClick(sheet->bpmField(), Qt::Key_Return);
    window->syncNow();
    EXPECT_FALSE(session->windowState().showProjectProperties);
    EXPECT_EQ(store().project()->frameRate, 29.97);
    EXPECT_EQ(store().currentTimeline()->frameRate, 29.97);
    EXPECT_EQ(store().currentTimeline()->bpm, 120.0);
    EXPECT_EQ(lastStep(), QStringLiteral("Set BPM"));
    EXPECT_EQ(session->workspaceStatus()->message, QString::fromUtf8("Project updated: 29fps, 1920×1080."));

    // Escape closes it without touching the project.
    commands.call(QStringLiteral("showProjectProperties"));
    sheet = presented<ORYNProjectPropertiesSheet>("showProjectProperties");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->bpmField()->text(), QStringLiteral("120.0"));
    const qsizetype steps = store().undoStack().size();
    QTest::keyClick(sheet->ratePicker(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showProjectProperties);
    EXPECT_EQ(store().undoStack().size(), steps);
}

TEST_F(ClipPropertySheetsTest, ProjectPropertiesPassOnValuesNoChoiceNames)
{
    // A size, rate and colour space outside the lists show "Custom" or no
    // choice, and Apply hands them on unchanged.
    ProjectPropertiesSheetValues values;
    values.timelineName = QStringLiteral("Main Cut");
    values.frameRate = 24000.0 / 1001.0;
    values.width = 1000;
    values.height = 1000;
    values.colorSpace = QStringLiteral("Log C");
    struct Applied {
        double fps = 0;
        qint64 width = 0, height = 0;
        QString colorSpace;
        std::optional<double> bpm = 1.0;
    } applied;
    int dismissed = 0;
    ORYNProjectPropertiesSheet sheet(
        values,
        [&](double fps, qint64 width, qint64 height, const QString& space, std::optional<double> bpm) {
            applied = {fps, width, height, space, bpm};
        },
        [&] { ++dismissed; });
    EXPECT_EQ(sheet.ratePicker()->currentIndex(), -1);
    // A space no choice names still shows as itself, never as a blank.
    EXPECT_EQ(sheet.colorSpacePicker()->currentText(), QStringLiteral("Log C"));
    EXPECT_EQ(sheet.sizePicker()->currentText(), QStringLiteral("Custom"));
    const int custom = sheet.sizePicker()->count() - 1;
    sheet.sizePicker()->setCurrentIndex(custom);
    Q_EMIT sheet.sizePicker()->activated(custom);
    EXPECT_EQ(sheet.sizePicker()->currentText(), QStringLiteral("Custom"));
    sheet.bpmField()->setText(QStringLiteral("1.2.3"));
    sheet.applyButton()->click();
    EXPECT_EQ(applied.fps, 24000.0 / 1001.0);
    EXPECT_EQ(applied.width, 1000);
    EXPECT_EQ(applied.height, 1000);
    EXPECT_EQ(applied.colorSpace, QStringLiteral("Log C"));
    EXPECT_EQ(applied.bpm, std::nullopt);
    // Choosing a listed size takes its numbers; the close button dismisses.
    sheet.sizePicker()->setCurrentIndex(3);
    Q_EMIT sheet.sizePicker()->activated(3);
    sheet.bpmField()->setText(QStringLiteral(".5"));
    sheet.applyButton()->click();
    EXPECT_EQ(applied.width, 3840);
    EXPECT_EQ(applied.height, 2160);
    EXPECT_EQ(applied.bpm, 0.5);
    sheet.closeButton()->click();
    EXPECT_EQ(dismissed, 1);
}

TEST_F(ClipPropertySheetsTest, TheTempoFilterKeepsNumbersAndFullStops)
{
    struct Case {
        const char* typed;
        const char* kept;
    };
    for (const Case c : {Case{"12a0", "120"}, Case{"1.2.3", "1.2.3"}, Case{" 98,5 bpm", "985"},
                         Case{"\xC2\xBD", "\xC2\xBD"}, Case{"\xD9\xA1\xD9\xA2", "\xD9\xA1\xD9\xA2"}})
        EXPECT_EQ(ORYNProjectPropertiesSheet::filteredTempo(QString::fromUtf8(c.typed)), QString::fromUtf8(c.kept))
            << c.typed;
}

TEST_F(ClipPropertySheetsTest, VoiceoverRecordsThroughTheMicrophoneOrSaysThereIsNone)
{
    openEditor();
    commands.call(QStringLiteral("startVoiceoverRecord"));
    auto* sheet = presented<ORYNVoiceoverSheet>("showVoiceoverSheet");
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->durationField()->hasFocus());
    EXPECT_EQ(sheet->durationField()->text(), QStringLiteral("10.0"));
    render(QStringLiteral("sheet-voiceover"));
    retype(sheet->durationField(), QStringLiteral(" 10"));
    EXPECT_FALSE(sheet->startButton()->isEnabled());
    retype(sheet->durationField(), QStringLiteral("2"));
    EXPECT_TRUE(sheet->startButton()->isEnabled());
    const qsizetype clips = store().currentTimeline()->connectedClips.size();
    sheet->startButton()->click();
    if (!AudioInput::isAvailable()) {
        EXPECT_EQ(sheet->phase(), ORYNVoiceoverSheet::Phase::idle);
        EXPECT_FALSE(sheet->problemLabel()->isHidden());
        EXPECT_EQ(sheet->problemLabel()->text(), ProjectSheetHandlers::noMicrophoneMessage());
        EXPECT_EQ(session->workspaceStatus()->message, ProjectSheetHandlers::noMicrophoneMessage());
        render(QStringLiteral("sheet-voiceover-no-microphone"));
    } else {
        // Three one-second steps, then the take runs until stopped.
        EXPECT_EQ(sheet->phase(), ORYNVoiceoverSheet::Phase::countdown);
        EXPECT_EQ(sheet->countdownValue(), 3);
        clock.advance(2000);
        EXPECT_EQ(sheet->countdownValue(), 1);
        clock.advance(1000);
        EXPECT_EQ(sheet->phase(), ORYNVoiceoverSheet::Phase::recording);
        render(QStringLiteral("sheet-voiceover-recording"));
        // Stopped before a tenth of a second arrived: dropped, back to idle.
        sheet->stopButton()->click();
        EXPECT_EQ(sheet->phase(), ORYNVoiceoverSheet::Phase::idle);
        EXPECT_EQ(store().currentTimeline()->connectedClips.size(), clips);

        // A real take: the recorder writes it and places its clip at the playhead.
        ProjectSheetHandlers& recorder = actions->projectSheets();
        sheet->startButton()->click();
        clock.advance(3000);
        ASSERT_EQ(sheet->phase(), ORYNVoiceoverSheet::Phase::recording);
        QDeadlineTimer deadline(600'000);
        while (recorder.recordedSeconds() < 0.3 && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ASSERT_GE(recorder.recordedSeconds(), 0.3);
        QSignalSpy saved(&recorder, &ProjectSheetHandlers::voiceoverSaved);
        sheet->stopButton()->click();
        EXPECT_FALSE(session->windowState().showVoiceoverSheet);
        ASSERT_TRUE(saved.count() > 0 || saved.wait(kWaitMs));
        const Timeline after = *store().currentTimeline();
        ASSERT_EQ(after.connectedClips.size(), clips + 1);
        const Clip& take = after.connectedClips.last();
        EXPECT_EQ(take.name, QStringLiteral("Voiceover"));
        ASSERT_TRUE(take.assetId.has_value());
        EXPECT_EQ(lastStep(), QStringLiteral("Insert Voiceover"));
        return;
    }
    EXPECT_EQ(store().currentTimeline()->connectedClips.size(), clips);
    QTest::keyClick(sheet->durationField(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showVoiceoverSheet);
    EXPECT_EQ(presented<ORYNVoiceoverSheet>("showVoiceoverSheet"), nullptr);
}

// The sheet records on the voice-over recording engine: its meter and seconds come
// from the sound that arrives, the take ends at the maximum, and its clip plays the
// WAV kept in the package's media folder.
TEST_F(ClipPropertySheetsTest, TheVoiceoverSheetRecordsThroughTheRecordingEngineUntilTheMaximum)
{
    openEditor();
    ProjectSheetHandlers& recorder = actions->projectSheets();
    test::PushedVoiceoverInput* input = nullptr;
    recorder.useVoiceoverInputs({{"mic-1", "Test Microphone"}}, test::PushedVoiceoverInput::opener(&input));
    store().seek(12);
    commands.call(QStringLiteral("startVoiceoverRecord"));
    auto* sheet = presented<ORYNVoiceoverSheet>("showVoiceoverSheet");
    ASSERT_NE(sheet, nullptr);
    retype(sheet->durationField(), QStringLiteral("1.5"));
    const qsizetype clips = store().currentTimeline()->connectedClips.size();
    sheet->startButton()->click();
    ASSERT_EQ(sheet->phase(), ORYNVoiceoverSheet::Phase::countdown);
    EXPECT_EQ(input, nullptr) << "nothing is taken during the countdown";
    clock.advance(3000);
    ASSERT_EQ(sheet->phase(), ORYNVoiceoverSheet::Phase::recording);
    ASSERT_NE(input, nullptr);
    input->push(1.0);
    EXPECT_NEAR(recorder.inputLevel(), 40.0 / 60.0, 0.002) << "a -20 dBFS tone";
    clock.advance(100);
    EXPECT_TRUE(session->windowState().showVoiceoverSheet);
    render(QStringLiteral("sheet-voiceover-engine-recording"));
    QSignalSpy saved(&recorder, &ProjectSheetHandlers::voiceoverSaved);
    input->push(0.5);
    clock.advance(100); // the next tick finds the maximum reached
    EXPECT_FALSE(session->windowState().showVoiceoverSheet);
    ASSERT_TRUE(saved.count() > 0 || saved.wait(kWaitMs));
    const Timeline after = *store().currentTimeline();
    ASSERT_EQ(after.connectedClips.size(), clips + 1);
    const Clip& take = after.connectedClips.last();
    EXPECT_EQ(take.timelineStartFrame, 12);
    EXPECT_EQ(take.durationFrames, 45);
    ASSERT_TRUE(take.assetId.has_value());
    const QString path = store().mediaAssetDict()[*take.assetId].filePath;
    EXPECT_EQ(QFileInfo(path).absolutePath(),
              QFileInfo(session->projectFilePath() + QStringLiteral("/media")).absoluteFilePath());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("Voiceover "))) << path.toStdString();
    EXPECT_NEAR(test::MediaFixtures::ffprobe(path, QStringLiteral("format=duration")).toDouble(), 1.5, 0.001);
    EXPECT_EQ(lastStep(), QStringLiteral("Insert Voiceover"));
}

TEST_F(ClipPropertySheetsTest, KeyboardHelpListsEveryGroupAndClosesWithDone)
{
    const auto groups = ORYNKeyboardHelpPanel::groups();
    QStringList titles;
    qsizetype rows = 0;
    for (const auto& group : groups) {
        titles.append(group.title);
        rows += group.shortcuts.size();
        QSet<QString> keys;
        for (const auto& row : group.shortcuts)
            keys.insert(row.first);
        EXPECT_EQ(keys.size(), group.shortcuts.size()) << group.title.toStdString();
    }
    EXPECT_EQ(titles,
              (QStringList{"PLAYBACK", "TOOLS", "EDITING", "THREE-POINT EDIT", "TRIM TOOLS", "COLOR", "TIMELINE VIEW",
                           "AI", "PANELS AND VIEWERS", "MARKERS"}));
    EXPECT_EQ(rows, 140);

    openEditor();
    session->updateWindowState([](EditorWindowState& w) { w.showKeyboardHelp = true; });
    auto* panel = presented<ORYNKeyboardHelpPanel>("showKeyboardHelp");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->size(), QSize(640, 560));
    // "Customize…" leads to the remap sheet (checked at the end).
    EXPECT_TRUE(panel->customizeButton()->isEnabled());
    // Every key cap is at least 72 wide; a long key text widens its cap.
    const auto placements = panel->rowPlacements();
    ASSERT_EQ(placements.size(), rows);
    for (const auto& row : placements) {
        EXPECT_GE(row.cap.width(), 72) << row.key.toStdString();
        if (row.key == QStringLiteral("Double-click marker")) {
            EXPECT_GT(row.cap.width(), 72);
        }
    }
    render(QStringLiteral("sheet-keyboard-help"));
    QTest::keyClick(panel->doneButton(), Qt::Key_Escape);
    EXPECT_FALSE(session->windowState().showKeyboardHelp);
    session->updateWindowState([](EditorWindowState& w) { w.showKeyboardHelp = true; });
    panel = presented<ORYNKeyboardHelpPanel>("showKeyboardHelp");
    ASSERT_NE(panel, nullptr);
    panel->doneButton()->click();
    EXPECT_FALSE(session->windowState().showKeyboardHelp);

    // "Customize…" closes the reference and opens the remap sheet.
    session->updateWindowState([](EditorWindowState& w) { w.showKeyboardHelp = true; });
    panel = presented<ORYNKeyboardHelpPanel>("showKeyboardHelp");
    ASSERT_NE(panel, nullptr);
    panel->customizeButton()->click();
    EXPECT_FALSE(session->windowState().showKeyboardHelp);
    EXPECT_TRUE(session->windowState().showKeyboardRemapper);
    window->syncNow();
    EXPECT_NE(window->presentedSheet(QStringLiteral("showKeyboardRemapper")), nullptr);
}

TEST(VoiceoverDurationTest, OnlyAWholePositiveNumberIsALength)
{
    struct Case {
        const char* text;
        std::optional<double> seconds;
    };
    for (const Case c : {Case{"10.0", 10.0}, Case{"5", 5.0}, Case{"1e1", 10.0}, Case{"0", std::nullopt},
                         Case{"-3", std::nullopt}, Case{"", std::nullopt}, Case{"abc", std::nullopt},
                         Case{" 10", std::nullopt}, Case{"10 ", std::nullopt}, Case{"nan", std::nullopt}})
        EXPECT_EQ(ORYNVoiceoverSheet::parsedDuration(QString::fromUtf8(c.text)), c.seconds) << c.text;
    EXPECT_TRUE(std::isinf(*ORYNVoiceoverSheet::parsedDuration(QStringLiteral("inf"))));
}

} // namespace
} // namespace oryn
