// The user's own keys in the application's window: a recorded key runs its command
// through the window's router and the menu shows it; every row of the remap table
// shows the key that really runs its command.

#include "App/UI/EditorWindowFixture.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/ShortcutBinder.h"
#include "Core/Input/ShortcutEntry.h"
#include "Core/Input/ShortcutStore.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"

#include <QLineEdit>

namespace oryn::app {
namespace {

class ShortcutBindingWindow : public test::EditorWindowTest {
protected:
    qsizetype clipCount() const { return store().currentTimeline()->primaryStoryline.size(); }
    void prepareBlade()
    {
        store().setSelectedClipIDs({QStringLiteral("clip0")});
        store().seek(40);
        QCoreApplication::processEvents();
    }
};

TEST_F(ShortcutBindingWindow, ARemappedKeyRunsTheBladeAndTheOldOneDoesNot)
{
    openEditor([this] { writeStoryline({90, 90}); });
    ShortcutStore& keys = window->shortcutStore();
    keys.set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
    prepareBlade();
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(clipCount(), 2) << "Ctrl+B no longer blades";
    press(Qt::Key_B, Qt::AltModifier);
    EXPECT_EQ(clipCount(), 3) << "Alt+B does";
    QAction* item = menuItem(QStringLiteral("Clip"), QStringLiteral("Blade at Playhead"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text().section(u'\t', 1), u"Alt+B") << "the menu shows the live key";

    keys.reset(QStringLiteral("bladeAtPlayhead"));
    store().setSelectedClipIDs({QStringLiteral("clip1")});
    store().seek(120);
    QCoreApplication::processEvents();
    press(Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(clipCount(), 4) << "reset: Ctrl+B blades again";
    EXPECT_EQ(item->text().section(u'\t', 1), u"Ctrl+B");
}

// The table's default of every command is the key the menus or hidden buttons
// install for it: no row's reset names a key other than the one that runs it.
TEST_F(ShortcutBindingWindow, NoRowsLiveKeyDiffersFromTheTableDefault)
{
    openEditor([this] { writeStoryline({90}); });
    ShortcutBinder& binder = window->shortcutBinder();
    QStringList differing;
    QSet<QString> seen;
    for (const ShortcutEntry& entry : ShortcutEntry::catalog()) {
        if (seen.contains(entry.id))
            continue;
        seen.insert(entry.id);
        const auto live = binder.liveKey(entry.id);
        const auto table = KeyGlyphs::toCombo(entry.defaultKey);
        if (live && live != table)
            differing.append(entry.id + QLatin1Char(' ') + live->portableText());
    }
    // One row a line, so a failure shows every row.
    EXPECT_EQ(differing.join(u'\n').toStdString(), "");
}

// A Linux keyboard's Delete key removes a selected clip as Backspace does, each one
// undo step; with Alt it does what Alt+Backspace does (a gap is left).
TEST_F(ShortcutBindingWindow, DeleteAndBackspaceEachDeleteTheSelectedClipAsOneStep)
{
    openEditor([this] { writeStoryline({60, 60, 60, 60}); });
    struct Case {
        const char* clip;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool leavesGap;
    };
    const Case cases[] = {
        {"clip0", Qt::Key_Delete, Qt::NoModifier, false},
        {"clip1", Qt::Key_Backspace, Qt::NoModifier, false},
        {"clip2", Qt::Key_Delete, Qt::AltModifier, true},
    };
    for (const Case& c : cases) {
        const QString id = QString::fromLatin1(c.clip);
        store().setSelectedClipIDs({id});
        QCoreApplication::processEvents();
        const qsizetype steps = store().undoStack().size();
        const Timeline before = *store().currentTimeline();
        press(c.key, c.modifiers);
        const Timeline after = *store().currentTimeline();
        EXPECT_EQ(store().undoStack().size(), steps + 1) << c.clip;
        EXPECT_FALSE(findClip(after, id)) << c.clip;
        qsizetype gaps = 0;
        for (const Clip& clip : after.primaryStoryline)
            gaps += clip.type == NLEClipType::gap ? 1 : 0;
        qsizetype gapsBefore = 0;
        for (const Clip& clip : before.primaryStoryline)
            gapsBefore += clip.type == NLEClipType::gap ? 1 : 0;
        EXPECT_EQ(gaps - gapsBefore, c.leavesGap ? 1 : 0) << c.clip;
    }
}

// A key the user gives a command as "Forward Delete" takes the Delete key from the
// "Delete" commands; Backspace still deletes.
TEST_F(ShortcutBindingWindow, AUsersForwardDeleteKeyStillWinsTheDeleteKey)
{
    openEditor([this] { writeStoryline({90, 90}); });
    window->shortcutStore().set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌦"));
    prepareBlade();
    press(Qt::Key_Delete);
    EXPECT_EQ(clipCount(), 3) << "Delete bladed";
    qint64 frames = 0;
    const Timeline bladed = *store().currentTimeline();
    for (const Clip& clip : bladed.primaryStoryline)
        frames += clip.type == NLEClipType::gap ? 0 : clip.durationFrames;
    EXPECT_EQ(frames, 180) << "and deleted nothing";
    store().setSelectedClipIDs({QStringLiteral("clip1")});
    QCoreApplication::processEvents();
    press(Qt::Key_Backspace);
    EXPECT_FALSE(findClip(*store().currentTimeline(), QStringLiteral("clip1")));
}

// In a text field the Delete key deletes text, not the selected clip.
TEST_F(ShortcutBindingWindow, TextFieldsKeepTheirOwnDeleteKey)
{
    openEditor([this] { writeStoryline({60, 60}); });
    auto* field = new QLineEdit(QStringLiteral("abc"), window.get());
    field->show();
    QApplication::setActiveWindow(window.get());
    field->setFocus();
    field->setCursorPosition(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->hasFocus());
    store().setSelectedClipIDs({QStringLiteral("clip0")});
    QCoreApplication::processEvents();
    const qsizetype steps = store().undoStack().size();
    QTest::keyClick(field, Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), QStringLiteral("bc"));
    EXPECT_EQ(store().undoStack().size(), steps);
    EXPECT_TRUE(findClip(*store().currentTimeline(), QStringLiteral("clip0")));
    delete field;
}

} // namespace
} // namespace oryn::app
