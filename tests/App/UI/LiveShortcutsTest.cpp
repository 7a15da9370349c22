// The user's own keys in the application's window: a recorded key runs its command
// through the window's router and the menu shows it; every row of the remap table
// shows the key that really runs its command.

#include "App/UI/EditorWindowFixture.h"
#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/ShortcutBinder.h"
#include "Core/Input/ShortcutEntry.h"
#include "Core/Input/ShortcutStore.h"
#include "Core/Models/Timeline.h"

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

// Where the menus or hidden buttons install another key than the table's default,
// the row shows that key: these rows, with the key each shows.
TEST_F(ShortcutBindingWindow, RowsWhoseLiveKeyDiffersFromTheTableDefault)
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
    struct Row {
        const char* id;
        const char* key;
    };
    // clang-format off
    static constexpr Row kExpected[] = {
        {"selectAllClipsInLane", "Shift+["},
        {"copyClipAttributes", "Ctrl+Alt+Shift+C"},
        {"goToEnd", "End"},
        {"toggleLoop", "Ctrl+L"},
        {"nextMarker", "Ctrl+Alt+."},
        {"zoomToSelection", "Alt+Z"},
        {"jumpToPreviousEdit", "Up"},
        {"jumpToNextEdit", "Down"},
        {"clearInPoint", "Alt+Shift+I"},
        {"clearOutPoint", "Alt+Shift+O"},
        {"liftIORange", "Alt+Shift+Backspace"},
        {"trimToSelection", "Ctrl+Alt+X"},
        {"changeDuration", "Ctrl+Shift+D"},
        {"nudgeLeft1", ","},
        {"nudgeRight1", "."},
        {"nudgeLeft10", "Shift+,"},
        {"nudgeRight10", "Shift+."},
        {"toggleVideoAnimation", "Alt+Shift+V"},
        {"toggleGradesBypass", "Ctrl+Shift+G"},
        {"toggleClipMute", "Alt+Shift+M"},
        {"duckMusicUnderDialogue", "Ctrl+Alt+D"},
        {"toggleAudioRoleMixer", "Ctrl+6"},
        {"generateAIDraft", "Ctrl+Alt+Z"},
        {"applyAIDraft", "Ctrl+Alt+Shift+Z"},
        {"openReferenceWindow", "Ctrl+Alt+N"},
        {"showRetimeEditor", "Ctrl+Alt+R"},
        {"resetSpeed", "Alt+R"},
        {"setSpeedCustom", "Ctrl+Alt+J"},
        {"holdFrame", "Alt+Shift+H"},
        {"enterCompoundClip", "Ctrl+Alt+E"},
        {"exitCompoundClip", "Ctrl+Alt+Shift+E"},
        {"breakApartCompoundClip", "Ctrl+Alt+Shift+G"},
        {"promoteToStoryline", "Alt+Q"},
        {"liftFromStoryline", "Ctrl+Alt+Backspace"},
        {"overwriteWithGap", "Alt+Backspace"},
        {"previousMarker", "Ctrl+Alt+,"},
        {"addToAudition", "Ctrl+Alt+Y"},
        {"pickNextAuditionTake", "Y"},
        {"pickPrevAuditionTake", "Alt+Shift+Y"},
        {"finalizeAudition", "Alt+Y"},
        {"showStemsExporter", "Ctrl+Alt+8"},
        {"showGenerators", "Ctrl+Alt+U"},
        {"selectPreviousClip", "["},
        {"selectNextClip", "]"},
        {"showGotoTimecode", "Alt+Shift+G"},
        {"addAdjustmentLayer", "Ctrl+Alt+A"},
        {"showKeyboardRemapper", "Ctrl+Alt+/"},
    };
    // clang-format on
    QStringList expected;
    for (const Row& row : kExpected)
        expected.append(QString::fromLatin1(row.id) + QLatin1Char(' ') + QString::fromLatin1(row.key));
    EXPECT_EQ(differing, expected);
}

} // namespace
} // namespace oryn::app
