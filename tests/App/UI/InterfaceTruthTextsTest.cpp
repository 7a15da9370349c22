// What the real window says: status lines in units the user reads, reasons instead of
// wrong advice, keys written as the menus write them, and hints shown whole.

#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/Sheets/ORYNProjectPropertiesSheet.h"
#include "App/UI/AboutDialog.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Workspace/ORYNInspectorTab.h"
#include "Core/Style/ORYNType.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Sheets/ORYNKeyboardHelpPanel.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QProcess>

namespace oryn::app {
namespace {

// The tests share one pattern: open an editor window through the fixture, drive it with key
// presses or menu actions, then read back the status line, the widgets or the store. Clips are
// written in the callback handed to openEditor, and the store, router and window are used after
// that call.
class InterfaceTruthTexts : public test::EditorWindowTest {
public:
    QString renders() const
    {
        // The folder is created on demand; mkpath also succeeds when it already exists, so calling
        // this for every image is harmless.
        const QString dir = test::buildDir() + QStringLiteral("/renders/interface-truth");
        QDir().mkpath(dir);
        return dir;
    }
};

bool hasMacGlyph(const QString& text)
{
    // Command, Option, Shift and Control, in that order. One of them anywhere in the text is
    // enough.
    for (const QChar c : {QChar(0x2318), QChar(0x2325), QChar(0x21E7), QChar(0x2303)})
        if (text.contains(c))
            return true;
    return false;
}

TEST_F(InterfaceTruthTexts, MarksAreReportedAsTimecodes)
{
    openEditor([this] { writeStoryline({300}); });
    // At 30 frames a second, 163 is 5 × 30 + 13, so the status must read 05:13; below, 45 is 30 +
    // 15, which reads 01:15. Out is set first and In lands before it, so the two marks never
    // cross.
    store().seek(163);
    press(Qt::Key_O);
    EXPECT_EQ(status(), QStringLiteral("Out point set at 00:00:05:13."));
    store().seek(45);
    press(Qt::Key_I);
    EXPECT_EQ(status(), QStringLiteral("In point set at 00:00:01:15."));
}

TEST_F(InterfaceTruthTexts, ARefusedDissolveSaysWhy)
{
    // Two clips share a single edit point, the one between clip0 and clip1.
    openEditor([this] { writeStoryline({60, 60}); });
    struct Case {
        const char* selected;
        const char* reason;
    };
    // The order matters, because the cases run against one store: the third is refused because the
    // second has already put a transition on the same edit. A null reason marks the case that must
    // succeed.
    const Case cases[] = {
        // The last clip has no clip after it to dissolve into.
        {"clip1", "no storyline clip in the selection has another clip after it."},
        // The first edit gets its dissolve, then there is nothing left to add.
        {"clip0", nullptr},
        {"clip0", "every selected edit already has a transition."},
    };
    for (const Case& c : cases) {
        store().setSelectedClipIDs({QString::fromLatin1(c.selected)});
        press(Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
        if (c.reason) {
            EXPECT_EQ(status(), QStringLiteral("No eligible edit points: ") + QString::fromLatin1(c.reason));
        } else
            EXPECT_EQ(status(), QStringLiteral("Cross Dissolve added to 1 edit point."));
        // Checked on success as well as on refusal: a clip is selected in every case, so this
        // advice would be wrong each time.
        EXPECT_FALSE(status().contains(QStringLiteral("Select clips first")));
    }
}

TEST_F(InterfaceTruthTexts, ProjectPropertiesNamesTheColourSpaceOfANewProject)
{
    openEditor();
    QAction* properties = menuItem(QStringLiteral("Window"), QStringLiteral("Project Properties…"));
    ASSERT_NE(properties, nullptr);
    properties->trigger();
    auto* editor = find<ORYNEditorLayout>();
    ASSERT_NE(editor, nullptr);
    // Syncing by hand brings the layout up to date with the triggered action before the sheet is
    // looked up.
    editor->syncNow();
    auto* sheet = find<ORYNProjectPropertiesSheet>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->colorSpacePicker()->currentText(), QStringLiteral("Rec. 709"));
}

TEST_F(InterfaceTruthTexts, KeysReadAsTheMenusWriteThemAndTheSheetListsOnlyLiveKeys)
{
    openEditor([this] { writeStoryline({90}); });
    int keys = 0;
    for (const ORYNKeyboardHelpPanel::ShortcutGroup& group : ORYNKeyboardHelpPanel::groups()) {
        for (const auto& [text, description] : group.shortcuts) {
            EXPECT_FALSE(hasMacGlyph(text)) << text.toStdString();
            // One row can list alternatives, and each is checked by itself. The separator includes
            // its spaces, so a bare slash shown as a key is not split.
            for (const QString& part : text.split(QStringLiteral(" / "))) {
                // Text counts as a key when it parses to one chord and prints back unchanged. A
                // key spelt differently, such as "ctrl+i" for "Ctrl+I", is therefore skipped
                // rather than failed.
                const QKeySequence sequence = QKeySequence::fromString(part, QKeySequence::PortableText);
                // Mouse gestures ("Drag clip edge") are not keys.
                if (sequence.count() != 1 || sequence.toString(QKeySequence::PortableText) != part)
                    continue;
                ++keys;
                const QKeyCombination combination = sequence[0];
                const KeyCombo combo{combination.keyboardModifiers(), combination.key()};
                // This asks whether anything is bound to the key, not whether it would run now, so
                // a command that is disabled at the moment still counts.
                EXPECT_FALSE(router().bindings(combo).isEmpty())
                    << part.toStdString() << " (" << description.toStdString() << ") runs nothing";
            }
        }
    }
    // Guards against a hollow pass: if the key texts stopped parsing, the loop would skip them all
    // and check nothing.
    EXPECT_GT(keys, 100);

    // No hint, label or tooltip of the editor window writes a key with the other
    // platform's symbols.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        EXPECT_FALSE(hasMacGlyph(widget->toolTip())) << widget->toolTip().toStdString();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            EXPECT_FALSE(hasMacGlyph(label->text())) << label->text().toStdString();
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_FALSE(hasMacGlyph(button->text())) << button->text().toStdString();
        }
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        EXPECT_FALSE(hasMacGlyph(action->text())) << action->text().toStdString();
    }
}

TEST_F(InterfaceTruthTexts, TheEmptyTimelineSaysWhichKeyImports)
{
    openEditor();
    bool found = false;
    for (QLabel* label : window->findChildren<QLabel*>())
        found = found || label->text() == QStringLiteral("Drag files here, or press Ctrl+I to import");
    EXPECT_TRUE(found);
}

TEST_F(InterfaceTruthTexts, TheInspectorGivesASixSecondClipItsSixSeconds)
{
    openEditor();
    // Six seconds of 25 fps media: 150 frames of its own, 180 of the 30 fps timeline.
    const QString six = root() + QStringLiteral("/six-seconds-25fps.mp4");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-nostdin",  "-loglevel", "error",   "-y",
                  "-f",        "lavfi",     "-i",      "color=olive:s=320x180:r=25:d=6",
                  "-f",        "lavfi",     "-i",      "sine=frequency=440:sample_rate=48000:duration=6",
                  "-c:v",      "libx264",   "-preset", "veryfast",
                  "-pix_fmt",  "yuv420p",   "-c:a",    "aac",
                  "-shortest", six});
    // This is also false when ffmpeg could not be started, so the test needs the program on the
    // search path.
    ASSERT_TRUE(ffmpeg.waitForFinished(kWaitMs));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    // The answer has to be in place before the action is triggered, since the import asks for its
    // file through a dialog.
    dialogs.openAnswers = {{six}};
    QAction* import = menuItem(QStringLiteral("File"), QStringLiteral("Import Media…"));
    ASSERT_NE(import, nullptr);
    import->trigger();
    // The asset does not have to be there when trigger returns, so the test waits for it before
    // reading its id.
    ASSERT_TRUE(QTest::qWaitFor([&] { return store().project()->mediaAssets.size() == 1; }, kWaitMs));
    const QString assetID = store().project()->mediaAssets.first().id;
    // E takes its clip from the asset selected in the browser, so the selection must be set before
    // the key is pressed.
    session()->updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = assetID; });
    press(Qt::Key_E);
    const auto timeline = store().currentTimeline();
    ASSERT_TRUE(timeline);
    // Asserted rather than expected, because first() below needs a non-empty list.
    ASSERT_EQ(timeline->primaryStoryline.size(), 1);
    // The timeline keeps 30 fps despite the 25 fps media, so the clip must last 6 × 30 = 180
    // frames. A result of 150 would mean the media's own frame count was used, and the clip would
    // play for five seconds.
    EXPECT_EQ(timeline->frameRate, 30.0);
    EXPECT_EQ(timeline->primaryStoryline.first().durationFrames, 180);
}

// The menus, the keyboard sheet and the About box as a user sees them, at 1x and 2x,
// for review under renders/interface-truth; the sheet's key caps show their whole text.
TEST_F(InterfaceTruthTexts, RendersTheMenusTheKeyboardSheetAndTheAboutBox)
{
    openEditor([this] { writeStoryline({90}); });
    for (QAction* top : window->menuBar()->actions()) {
        QMenu* menu = top->menu();
        // The menu is never popped up here, so the signal is sent by hand to let anything that
        // prepares the menu on opening run before it is measured and drawn.
        Q_EMIT menu->aboutToShow();
        menu->adjustSize();
        const QString name = QString(top->text()).remove(u'&').toLower();
        for (const qreal scale : {1.0, 2.0}) {
            EXPECT_TRUE(WidgetSnapshot::savePng(
                menu, renders() + QStringLiteral("/menu-%1@%2x.png").arg(name).arg(int(scale)), scale));
        }
    }

    ORYNKeyboardHelpPanel sheet([] {});
    sheet.show();
    // Lets the pending show and layout events run before the sheet is drawn and its row positions
    // are read.
    QCoreApplication::processEvents();
    for (const qreal scale : {1.0, 2.0}) {
        EXPECT_TRUE(WidgetSnapshot::savePng(
            &sheet, renders() + QStringLiteral("/keyboard-sheet@%1x.png").arg(int(scale)), scale));
    }
    // Each key shows whole inside its cap, each description wraps beside its cap and
    // above the next row of its column, and the list holds every row.
    const QList<ORYNKeyboardHelpPanel::RowPlacement> rows = sheet.rowPlacements();
    EXPECT_GT(rows.size(), 100);
    const QRect list(QPoint(0, 0), sheet.listSize());
    // This must match the font the sheet draws its key caps with, or the width check below
    // measures the wrong text.
    const QFontMetrics capMetrics(ORYNType::monoFont(11, ORYNFontWeight::medium));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ORYNKeyboardHelpPanel::RowPlacement& row = rows[i];
        const std::string name = row.key.toStdString();
        EXPECT_GE(row.keyText.width(), capMetrics.horizontalAdvance(row.key)) << name << " is cut";
        EXPECT_TRUE(row.cap.contains(row.keyText)) << name << " is cut";
        EXPECT_GT(row.descriptionText.left(), row.cap.right()) << name;
        EXPECT_TRUE(list.contains(row.cap) && list.contains(row.descriptionText)) << name << " lies outside";
        // An equal left edge means the same column. The first row of a new column has nothing
        // above it to clear, and the last row has no successor.
        if (i + 1 < rows.size() && rows[i + 1].cap.left() == row.cap.left()) {
            // QRect's bottom is the last row of pixels inside it, so touching rows pass: a cap at
            // top 0 with height 20 has bottom 19, and the next may start at 20. The taller of cap
            // and wrapped description decides.
            EXPECT_GT(rows[i + 1].cap.top(), std::max(row.cap.bottom(), row.descriptionText.bottom())) << name;
        }
    }

    window->showAbout();
    QCoreApplication::processEvents();
    for (const qreal scale : {1.0, 2.0}) {
        EXPECT_TRUE(WidgetSnapshot::savePng(window->aboutDialog(),
                                            renders() + QStringLiteral("/about@%1x.png").arg(int(scale)), scale));
    }
}

} // namespace
} // namespace oryn::app
