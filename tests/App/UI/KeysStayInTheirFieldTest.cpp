// Keys typed into a text field of the application's window stay in that field: the
// window's shortcuts (Select All, Undo, the single-letter tools) act on the timeline
// only while no text field has the focus, and Tab goes round a modal sheet's own
// controls.

#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/UI/ORYNSaveVersionSheet.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineViewState.h"
#include "Views/Editor/Inspector/ORYNInfoInspector.h"
#include "Views/Editor/Inspector/ORYNInspectorPanel.h"
#include "Views/Panels/Organization/BatchRename/ORYNBatchRenameSheet.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTextEdit>

namespace oryn::app {
namespace {

/// What the timeline looks like to a user: any key that reached it changes one of these.
struct TimelineFace {
    QSet<QString> selection;
    qsizetype clips = 0;
    qsizetype undoSteps = 0;
    qsizetype redoSteps = 0;
    EditorTool tool{};
    qint64 playhead = 0;
    bool operator==(const TimelineFace&) const = default;
};

struct Press {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Keys a text field edits with; each is also a window shortcut or a single-key command.
const Press kFieldKeys[] = {
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier},
    {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
    {"Ctrl+Shift+Z", Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier},
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},
    {"b", Qt::Key_B},
    {"a", Qt::Key_A},
    {"z", Qt::Key_Z},
    {"m", Qt::Key_M},
    {"i", Qt::Key_I},
    {"l", Qt::Key_L},
    {"Delete", Qt::Key_Delete},
    {"Backspace", Qt::Key_Backspace},
    {"Left", Qt::Key_Left},
    {"Right", Qt::Key_Right},
    {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier},
    {"Ctrl+Left", Qt::Key_Left, Qt::ControlModifier},
    {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier},
};

class KeysStayInTheirField : public test::EditorWindowTest {
protected:
    /// Two clips, the second a title; one duplicate to undo and one to redo.
    void openWithHistory()
    {
        openEditor([this] {
            writeStoryline({60, 60});
            auto stored = ProjectPackageStore::readProject(project.filePath);
            ASSERT_TRUE(stored);
            Project p = *stored;
            Clip& title = p.timelines.first().primaryStoryline[1];
            title.type = NLEClipType::title;
            title.assetId.reset();
            title.name = QStringLiteral("Opening Title");
            title.editDetails().titleText = QStringLiteral("Harbour");
            ASSERT_TRUE(ProjectPackageStore::write(
                p, project.filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
        });
        ASSERT_FALSE(HasFatalFailure());
        store().setSelectedClipIDs({QStringLiteral("clip0")});
        store().seek(10);
        QCoreApplication::processEvents();
        // One step to undo and one to redo: a key that reached the history shows.
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(router().trigger({Qt::ControlModifier, Qt::Key_D})) << "Ctrl+D duplicates";
            QCoreApplication::processEvents();
        }
        store().undo();
        ASSERT_EQ(store().undoStack().size(), 1);
        ASSERT_EQ(store().redoStack().size(), 1);
        store().setSelectedClipIDs({QStringLiteral("clip0")});
        QCoreApplication::processEvents();
    }

    TimelineFace face() const
    {
        return {store().selectedClipIDs(),        store().currentTimeline()->primaryStoryline.size(),
                store().undoStack().size(),       store().redoStack().size(),
                store().viewState().activeTool(), store().playheadFrame()};
    }

    /// Gives `field` the focus inside the active window.
    static void focus(QWidget* field)
    {
        QApplication::setActiveWindow(field->window());
        field->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
    }

    /// Presses every key of the table in `field`; none may reach the timeline. A field
    /// whose text is part of the document (a title's) makes history steps of its own
    /// as it is typed in: then the clips, selection, tool and playhead tell.
    void expectEveryKeyStays(QWidget* field, const char* what, bool typingEditsTheDocument = false)
    {
        SCOPED_TRACE(what);
        for (const Press& p : kFieldKeys) {
            focus(field);
            ASSERT_TRUE(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget())) << p.name;
            const TimelineFace before = face();
            QTest::keyClick(QApplication::focusWidget(), p.key, p.modifiers);
            QCoreApplication::processEvents();
            TimelineFace after = face();
            if (typingEditsTheDocument) {
                after.undoSteps = before.undoSteps;
                after.redoSteps = before.redoSteps;
            }
            EXPECT_TRUE(after == before) << p.name << " in the " << what << " reached the timeline";
        }
    }

    ORYNEditorLayout* layout() const { return find<ORYNEditorLayout>(); }
};

// Ctrl+A in the title text box selects its text, not every clip; the letters typed
// after it replace the text and run no tool or command; Ctrl+Z undoes the typing.
TEST_F(KeysStayInTheirField, TheTitleTextBoxKeepsSelectAllLettersAndUndo)
{
    openWithHistory();
    store().setSelectedClipIDs({QStringLiteral("clip1")});
    session()->updateWindowState([](EditorWindowState& w) { w.inspectorTab = ORYNInspectorTab::info; });
    layout()->syncNow();
    auto* inspector = find<ORYNInspectorPanel>();
    ASSERT_NE(inspector, nullptr);
    QPlainTextEdit* box = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            inspector->syncNow();
            if (auto* info = inspector->findChild<ORYNInfoInspector*>())
                info->syncNow();
            box = nullptr;
            for (auto* edit : inspector->findChildren<QPlainTextEdit*>())
                if (edit->isVisible() && edit->toPlainText() == u"Harbour")
                    box = edit;
            return box != nullptr;
        },
        kWaitMs))
        << "no title text box";
    focus(box);
    const TimelineFace before = face();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(box->textCursor().selectedText(), u"Harbour") << "Ctrl+A selects the box's text";
    EXPECT_EQ(store().selectedClipIDs(), QSet<QString>{QStringLiteral("clip1")}) << "and no clips";
    QTest::keyClicks(box, QStringLiteral("bamzil"));
    QCoreApplication::processEvents();
    EXPECT_EQ(box->toPlainText(), u"bamzil");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(box->toPlainText(), u"bamzil") << "Ctrl+Z undoes the typing in the box";
    // The box's own edits change the title's text through the store; nothing else moved.
    TimelineFace after = face();
    after.undoSteps = before.undoSteps;
    after.redoSteps = before.redoSteps;
    EXPECT_TRUE(after == before) << "a key typed in the title box reached the timeline";
    EXPECT_TRUE(findClip(*store().currentTimeline(), QStringLiteral("clip0")));
    EXPECT_EQ(store().viewState().activeTool(), before.tool) << "letters chose no tool";
    expectEveryKeyStays(box, "title text box", true);
}

// Every kind of text field keeps every key it edits with.
TEST_F(KeysStayInTheirField, EveryKindOfTextFieldKeepsItsEditingKeys)
{
    openWithHistory();
    ORYNEditorLayout* host = layout();
    auto* line = new QLineEdit(QStringLiteral("line"), host);
    auto* text = new QTextEdit(QStringLiteral("rich"), host);
    auto* plain = new QPlainTextEdit(QStringLiteral("plain"), host);
    auto* spin = new QSpinBox(host);
    spin->setRange(0, 1000);
    spin->setValue(120);
    auto* doubleSpin = new QDoubleSpinBox(host);
    doubleSpin->setValue(2.5);
    auto* combo = new QComboBox(host);
    combo->setEditable(true);
    combo->addItems({QStringLiteral("Harbour"), QStringLiteral("Pier")});
    const QList<std::pair<QWidget*, const char*>> fields{{line, "line edit"},
                                                         {text, "text edit"},
                                                         {plain, "plain text edit"},
                                                         {spin, "spin box"},
                                                         {doubleSpin, "double spin box"},
                                                         {combo, "editable combo box"}};
    int y = 200;
    for (const auto& [field, name] : fields) {
        field->setGeometry(300, y, 200, 28);
        field->show();
        field->raise();
        y += 32;
    }
    for (const auto& [field, name] : fields)
        expectEveryKeyStays(field, name);

    // Typed text in a line edit: select all, replace, undo, copy and paste, all its own.
    line->clear();
    focus(line);
    QTest::keyClicks(line, QStringLiteral("abc"));
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(line, QStringLiteral("x"));
    EXPECT_EQ(line->text(), u"x");
    QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(line->text(), u"abc");
    QTest::keyClick(line, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(line, Qt::Key_End);
    QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(line->text(), u"abcabc");
    for (const auto& [field, name] : fields)
        delete field;
}

// Keys aimed at the window itself still reach the timeline, and a key no field edits
// with (Ctrl+D) still runs its command while a field has the focus.
TEST_F(KeysStayInTheirField, OnlyUnfocusedKeysReachTheTimeline)
{
    openWithHistory();
    auto* field = new QLineEdit(QStringLiteral("name"), layout());
    field->setGeometry(300, 200, 200, 28);
    field->show();
    focus(field);
    QTest::keyClick(field, Qt::Key_D, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(store().undoStack().size(), 2) << "Ctrl+D is no field's key: it still duplicates";
    ASSERT_TRUE(store().redoStack().isEmpty());
    delete field;

    window->setFocus();
    QCoreApplication::processEvents();
    const qsizetype clips = store().currentTimeline()->primaryStoryline.size();
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(store().selectedClipIDs().size(), clips) << "Ctrl+A on the window selects every clip";
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(store().undoStack().size(), 1) << "Ctrl+Z on the window undoes the last edit";
    press(Qt::Key_B);
    EXPECT_EQ(store().viewState().activeTool(), EditorTool::blade) << "B on the window chooses the blade";
}

// Ctrl+Z in the Save a Version field undoes the typing, not the timeline's edit;
// Tab and Shift+Tab go round the sheet's controls and never to the window behind it.
TEST_F(KeysStayInTheirField, TheSaveAVersionSheetKeepsItsKeysAndItsTabRound)
{
    openWithHistory();
    session()->updateWindowState([](EditorWindowState& w) { w.showSaveVersionSheet = true; });
    layout()->syncNow();
    auto* sheet = qobject_cast<ORYNSaveVersionSheet*>(layout()->presentedSheet(QStringLiteral("showSaveVersionSheet")));
    ASSERT_NE(sheet, nullptr);
    QLineEdit* name = sheet->nameField();
    focus(name);
    name->clear();
    QTest::keyClicks(name, QStringLiteral("Before grade"));
    QTest::keyClick(name, Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(store().undoStack().size(), 1) << "Ctrl+Z in the field undid the timeline's edit";
    EXPECT_NE(name->text(), u"Before grade") << "Ctrl+Z undoes the typing";
    expectEveryKeyStays(name, "Save a Version field");

    QWidget* layer = sheet->parentWidget();
    ASSERT_NE(layer, nullptr);
    focus(name);
    QList<QWidget*> visited;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr);
        EXPECT_TRUE(layer->isAncestorOf(now))
            << "Tab left the sheet for " << now->metaObject()->className() << " " << now->objectName().toStdString();
        visited.append(now);
    }
    EXPECT_TRUE(visited.contains(name)) << "Tab comes round to the field again";
    EXPECT_GT(QSet<QWidget*>(visited.cbegin(), visited.cend()).size(), 1) << "and visits the sheet's buttons";
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCoreApplication::processEvents();
        EXPECT_TRUE(layer->isAncestorOf(QApplication::focusWidget())) << "Shift+Tab left the sheet";
    }
    EXPECT_EQ(store().undoStack().size(), 1);
}

// The name field of a file dialog over the window keeps Ctrl+A, and no key typed in
// the dialog acts on the timeline behind it.
TEST_F(KeysStayInTheirField, AFileDialogsNameFieldKeepsItsKeys)
{
    openWithHistory();
    QFileDialog dialog(window.get(), QStringLiteral("Export"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDirectory(QDir::tempPath());
    dialog.selectFile(QStringLiteral("Harbour.mp4"));
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QLineEdit* name = nullptr;
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->isVisible() && edit->text() == u"Harbour.mp4")
            name = edit;
    ASSERT_NE(name, nullptr) << "no file name field";
    focus(name);
    ASSERT_TRUE(name->hasFocus());
    const TimelineFace before = face();
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_EQ(name->selectedText(), u"Harbour.mp4") << "Ctrl+A selects the name";
    EXPECT_TRUE(face() == before) << "Ctrl+A in the dialog selected clips";
    expectEveryKeyStays(name, "file dialog's name field");
    // Keys no field takes (Ctrl+D) do not reach the window behind a modal dialog either.
    focus(name);
    QTest::keyClick(name, Qt::Key_D, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(face() == before) << "Ctrl+D in the dialog duplicated a clip behind it";
    dialog.reject();
}

// The Batch Rename sheet's pattern field, opened as a user opens it, keeps every key
// typed into it: the letters of a pattern run no single-key command, braces and digits
// land in the field, Ctrl+A selects the pattern and Ctrl+Z undoes the typing, and the
// timeline behind the sheet is as it was.
TEST_F(KeysStayInTheirField, TheBatchRenamePatternFieldKeepsWhatIsTyped)
{
    openWithHistory();
    ASSERT_FALSE(HasFatalFailure());
    // Opened from the Clip menu and the field clicked, as a user does.
    QAction* item = menuItem(QStringLiteral("Clip"), QStringLiteral("Batch Rename…"));
    ASSERT_NE(item, nullptr) << "no Clip › Batch Rename… item";
    item->trigger();
    QCoreApplication::processEvents();
    auto* sheet = find<ORYNBatchRenameSheet>();
    ASSERT_NE(sheet, nullptr) << "the Batch Rename sheet did not open";
    auto* pattern = sheet->findChild<QLineEdit*>(QStringLiteral("renamePattern"));
    ASSERT_NE(pattern, nullptr);
    ASSERT_TRUE(pattern->isVisible());
    QTest::mouseClick(pattern, Qt::LeftButton);
    QCoreApplication::processEvents();
    ASSERT_TRUE(pattern->hasFocus()) << "a click gives the pattern field the focus";
    const TimelineFace before = face();

    struct Typing {
        const char* what;
        QString text;
    };
    const Typing typed[] = {
        {"a numbered pattern", QStringLiteral("Pier {index}")},
        {"every lower-case letter", QStringLiteral("abcdefghijklmnopqrstuvwxyz")},
        {"every capital", QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ")},
        {"digits and signs", QStringLiteral("0123456789 -_.,+=[]()")},
        {"tokens", QStringLiteral("{name}_{date}-{index}")},
    };
    for (const Typing& t : typed) {
        SCOPED_TRACE(t.what);
        focus(pattern);
        ASSERT_TRUE(pattern->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_EQ(pattern->selectedText(), pattern->text()) << "Ctrl+A selects the whole pattern";
        QTest::keyClicks(QApplication::focusWidget(), t.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(pattern->text(), t.text);
        EXPECT_EQ(sheet->settings().pattern, t.text) << "the sheet follows the field";
        EXPECT_TRUE(face() == before) << "a key typed into the pattern reached the timeline";
    }

    // Shifted keys as a keyboard sends them: the capital and the brace carry Shift.
    focus(pattern);
    pattern->clear();
    const std::pair<char, Qt::KeyboardModifiers> shifted[] = {
        {'P', Qt::ShiftModifier}, {'i', Qt::NoModifier}, {'{', Qt::ShiftModifier}, {'x', Qt::NoModifier},
        {'}', Qt::ShiftModifier}, {' ', Qt::NoModifier}, {'7', Qt::NoModifier}};
    for (const auto& [ascii, modifiers] : shifted)
        QTest::keyClick(QApplication::focusWidget(), ascii, modifiers);
    QCoreApplication::processEvents();
    EXPECT_EQ(pattern->text(), u"Pi{x} 7");
    EXPECT_TRUE(face() == before) << "a shifted key or space reached the timeline";

    // Ctrl+Z undoes the typing in the field, never the timeline's last edit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_NE(pattern->text(), u"Pi{x} 7") << "Ctrl+Z undoes the typing";
    EXPECT_EQ(store().undoStack().size(), before.undoSteps) << "Ctrl+Z in the pattern undid the timeline's edit";
    EXPECT_TRUE(face() == before);
    expectEveryKeyStays(pattern, "Batch Rename pattern field");

    // Every other text field of the sheet keeps its keys as well.
    for (QLineEdit* edit : sheet->findChildren<QLineEdit*>()) {
        if (!edit->isVisible() || edit == pattern || qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
            continue;
        focus(edit);
        edit->clear();
        QTest::keyClicks(edit, QStringLiteral("Pier {index} bamzil"));
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), u"Pier {index} bamzil") << edit->objectName().toStdString();
        EXPECT_TRUE(face() == before) << "a key typed into " << edit->objectName().toStdString()
                                      << " reached the timeline";
    }
}

} // namespace
} // namespace oryn::app
