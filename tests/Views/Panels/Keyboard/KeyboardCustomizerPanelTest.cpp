// The keyboard customizer panel: recording a binding, conflict marks, export.

#include "Core/Input/KeyboardCustomizerStore.h"
#include "Core/Input/ShortcutStore.h"
#include "Views/Components/KeyRecorder.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Keyboard/KeyboardCustomizer/ORYNKeyboardCustomizer.h"
#include "support/TempDefaults.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Member order matters here: the shortcut store is built on the defaults, and the panel, declared
// last, is destroyed first.
class KeyboardCustomizerPanel : public ::testing::Test {
protected:
    test::TempDefaults defaults;
    ShortcutStore shortcuts{*defaults};
    // The panel's path callback reads this at the moment of an export, so a test can change it
    // after open(). An empty string stands for a cancelled dialog.
    QString exportPath;
    std::unique_ptr<ORYNKeyboardCustomizer> panel;

    // Can be called again within a test: the new panel reads the same defaults and shortcut store,
    // so what the earlier one saved is still there. The new panel is built before the old one is
    // destroyed.
    void open()
    {
        panel = std::make_unique<ORYNKeyboardCustomizer>(
            std::make_unique<KeyboardCustomizerStore>(*defaults, &shortcuts), [this](QWidget*) { return exportPath; });
        panel->show();
        QApplication::setActiveWindow(panel.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        panel->syncNow();
    }
    // Tests name bindings by action, but the panel's accessors take ids. An unknown action gives a
    // null string, which record() then reports as a missing key cap.
    QString idOf(const char* action) const
    {
        for (const KeyboardShortcut2& e : panel->store().shortcuts())
            if (e.action == QLatin1String(action))
                return e.id;
        return {};
    }
    // Goes the way a user does: click the key cap, let the panel sync so that the recorder can be
    // found among its children, then send the key to it. The last sync brings the labels up to
    // date.
    void record(const char* action, Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        QPushButton* cap = panel->keyCap(idOf(action));
        ASSERT_NE(cap, nullptr) << action;
        cap->click();
        panel->syncNow();
        KeyRecorder* recorder = panel->findChild<KeyRecorder*>();
        ASSERT_NE(recorder, nullptr);
        QTest::keyClick(recorder, key, modifiers);
        panel->syncNow();
    }
};

TEST_F(KeyboardCustomizerPanel, ARecordedBindingMarksItsClashAndSetsTheCommandsKey)
{
    open();
    EXPECT_EQ(panel->size(), QSize(540, 600));
    EXPECT_EQ(panel->shownIDs().size(), 34);
    EXPECT_FALSE(panel->conflictLabel()->isVisible());
    EXPECT_EQ(panel->customisedLabel()->text(), u"0 customized");
    record("insertGap", Qt::Key_F, Qt::ShiftModifier);
    // Shift+F already belongs to playFullscreen, so one clash marks two bindings and both are
    // counted.
    EXPECT_EQ(panel->conflictLabel()->text(), QStringLiteral("⚠ 2 conflicts"));
    EXPECT_EQ(panel->customisedLabel()->text(), u"1 customized");
    EXPECT_NE(panel->resetButton(idOf("insertGap")), nullptr);
    // Insert Gap is an editor command too: its key is now Shift+F.
    EXPECT_EQ(shortcuts.currentKey(QStringLiteral("insertGap")), QStringLiteral("⇧F"));
    // Moves Zoom In off its default Ctrl+=, which leaves a second customisation in place when
    // Insert Gap is reset below.
    record("zoomIn", Qt::Key_Equal, Qt::AltModifier);
    test::renderToGallery(panel.get(), QStringLiteral("keyboard-customizer-conflict"));

    panel->resetButton(idOf("insertGap"))->click();
    panel->syncNow();
    EXPECT_FALSE(panel->conflictLabel()->isVisible());
    // Reset removes the override itself instead of storing the default key as a new one.
    EXPECT_FALSE(shortcuts.hasOverride(QStringLiteral("insertGap")));

    // Shown again, the panel keeps what was customised.
    open();
    // The one left is Zoom In, since Insert Gap was reset before the panel was opened again.
    EXPECT_EQ(panel->customisedLabel()->text(), u"1 customized");
    // The glyph as a keyboard layout that has it types it.
    QKeyEvent glyph(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("⌘"));
    // QTest's key helpers start from a key code, but this glyph has none, so a key event carrying
    // just the text is sent straight to the field.
    QApplication::sendEvent(panel->searchField(), &glyph);
    panel->syncNow();
    // Fourteen bindings hold ⌘ by default; Zoom In is ⌥= now.
    EXPECT_EQ(panel->shownIDs().size(), 13);
    panel->categoryPicker()->setCurrentText(QStringLiteral("View"));
    panel->syncNow();
    // The search text is still in the field, so the four are the View bindings among those that
    // hold ⌘.
    EXPECT_EQ(panel->shownIDs().size(), 4);
}

// The shortcut store keeps glyphs such as "⇧F", while the caps spell the same key out as
// "Shift+F".
TEST_F(KeyboardCustomizerPanel, KeyCapsNameTheKeysAsThisDesktopWritesThem)
{
    open();
    const struct {
        const char* action;
        const char* cap;
    } cases[] = {
        {"playPause", "Space"},       {"redo", "Ctrl+Shift+Z"},      {"nudgeLeft", "Alt+Left"},
        {"rippleDelete", "Ctrl+Del"}, {"zoomIn", "Ctrl+="},          {"aiRemoveSilence", "Ctrl+Alt+1"},
        {"goToEnd", "End"},           {"playFullscreen", "Shift+F"},
    };
    for (const auto& c : cases) {
        QPushButton* cap = panel->keyCap(idOf(c.action));
        ASSERT_NE(cap, nullptr) << c.action;
        EXPECT_EQ(cap->text(), QString::fromLatin1(c.cap)) << c.action;
    }
    // A recorded key is shown the same way.
    record("insertGap", Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(panel->keyCap(idOf("insertGap"))->text(), u"Ctrl+Shift+G");
    test::renderToGallery(panel.get(), QStringLiteral("keyboard-customizer-caps"));
}

TEST_F(KeyboardCustomizerPanel, ExportWritesTheChosenFileOrSaysWhy)
{
    open();
    // Changes one binding first, so the exported text holds a customisation and not just defaults.
    record("aiBRoll", Qt::Key_3, Qt::AltModifier | Qt::ShiftModifier);
    exportPath = defaults.dir->path() + QStringLiteral("/bindings.json");
    panel->exportButton()->click();
    QFile file(exportPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), panel->store().exportJSON());
    EXPECT_EQ(panel->exportStatus()->text(), u"Exported to bindings.json");

    exportPath = defaults.dir->path() + QStringLiteral("/no/such/folder/bindings.json");
    panel->exportButton()->click();
    EXPECT_TRUE(panel->exportStatus()->text().startsWith(QStringLiteral("Export failed: ")));
    // A failed export must not create the missing folders on its way.
    EXPECT_FALSE(QDir(defaults.dir->path() + QStringLiteral("/no")).exists());
    // Cancelling the dialog writes nothing.
    exportPath.clear();
    panel->exportButton()->click();
    // The message of the failed export before it is still shown, so a cancel changes neither the
    // disk nor the status.
    EXPECT_TRUE(panel->exportStatus()->text().startsWith(QStringLiteral("Export failed: ")));
}

} // namespace
} // namespace oryn
