// The window's whole key table as a desktop keyboard meets it: Command → Ctrl,
// Option → Alt, Control (alone or with Command) → Ctrl+Alt, and Shift added where
// the desktop keeps Ctrl+Alt with that key or another command already has it.

#include "App/Editor/EditorWindowState.h"
#include "App/Menus/MenuActions.h"
#include "App/Menus/MenuModel.h"
#include "App/UI/EditorWindowFixture.h"
#include "Views/Sheets/ORYNKeyboardHelpPanel.h"

#include <QSet>

namespace oryn::app {
namespace {

constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kCtrlAltShift = kCtrlAlt | Qt::ShiftModifier;

/// Ctrl+Alt with these opens a terminal, locks the screen, shows the desktop,
/// logs out, switches workspaces or virtual consoles.
bool desktopKeepsCtrlAltWith(Qt::Key key)
{
    static const QSet<Qt::Key> kept{Qt::Key_T,    Qt::Key_L,     Qt::Key_D,  Qt::Key_Delete,
                                    Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
    return kept.contains(key) || (key >= Qt::Key_F1 && key <= Qt::Key_F12);
}

QString runs(const ShortcutRouter::Binding& b)
{
    return b.command.isEmpty() ? b.actionId : b.command;
}

/// Every key text the keyboard help lists ("A / B" rows count each key).
QSet<QString> helpKeys()
{
    QSet<QString> keys;
    for (const ORYNKeyboardHelpPanel::ShortcutGroup& group : ORYNKeyboardHelpPanel::groups())
        for (const auto& [text, description] : group.shortcuts)
            for (const QString& part : text.split(QStringLiteral(" / ")))
                keys.insert(part);
    return keys;
}

class LinuxKeys : public test::EditorWindowTest {
public:
    void SetUp() override
    {
        EditorWindowTest::SetUp();
        openEditor([this] { writeStoryline({90, 90}); });
        store().setSelectedClipIDs({QStringLiteral("clip0")});
        QCoreApplication::processEvents();
    }
};

TEST_F(LinuxKeys, NoKeyIsOneTheDesktopKeepsAndNoneRunsTwoCommands)
{
    QSet<QString> browserOnly;
    const std::function<void(const QString&, const QList<MenuEntry>&)> collect = [&](const QString& path,
                                                                                     const QList<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::submenu)
                collect(path + u'/' + e.submenuTitle, e.children);
            if (e.kind == MenuEntry::Kind::item
                && (e.item.enabled == MenuEnabledRule::projectBrowser
                    || e.item.enabled == MenuEnabledRule::projectBrowserWithSelection))
                browserOnly.insert(menuItemId(path, e.item));
        }
    };
    for (const Menu& menu : menuBarModel())
        collect(menu.title, menu.entries);

    int ctrlAltKeys = 0;
    for (const KeyCombo& combo : router().combos()) {
        const std::string key = combo.portableText().toStdString();
        EXPECT_FALSE(combo.modifiers == kCtrlAlt && desktopKeepsCtrlAltWith(combo.key))
            << key << " is the desktop's, yet runs " << runs(router().bindings(combo).first()).toStdString();
        EXPECT_FALSE(combo.modifiers.testFlag(Qt::MetaModifier)) << key << " uses the Super key";
        ctrlAltKeys += combo.modifiers.testFlag(Qt::ControlModifier) && combo.modifiers.testFlag(Qt::AltModifier);
        QSet<QString> commands;
        for (const ShortcutRouter::Binding& b : router().bindings(combo)) {
            // The trim tool's edge trims take the nudge keys while it is active.
            if (!browserOnly.contains(b.actionId) && !b.actionId.startsWith(QStringLiteral("Hidden/trimNudge/")))
                commands.insert(runs(b));
        }
        EXPECT_LE(commands.size(), 1) << key << " runs "
                                      << QStringList(commands.cbegin(), commands.cend()).join(u" and ").toStdString();
    }
    EXPECT_GT(ctrlAltKeys, 40) << "the key table was not installed";

    for (const QString& text : helpKeys()) {
        const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
        if (sequence.count() != 1)
            continue;
        EXPECT_FALSE(sequence[0].keyboardModifiers() == kCtrlAlt && desktopKeepsCtrlAltWith(sequence[0].key()))
            << "the keyboard help offers " << text.toStdString();
    }
}

// The commands whose keys carry Control (or a Ctrl+Alt the desktop keeps) have the
// rule's key, run from it, and the keyboard help lists it.
TEST_F(LinuxKeys, CommandsThatCarryControlHaveTheRulesKeyAndTheHelpListsIt)
{
    struct Case {
        const char* runs; ///< the command slot, or the hidden key's id
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        const char* opens; ///< the window flag the key turns on, if checked here
    };
    const Case cases[] = {
        {"Hidden/viewer/Comparison Viewer", kCtrlAltShift, Qt::Key_6, "showComparisonViewer"},
        {"openAngleEditor", kCtrlAltShift, Qt::Key_M, nullptr},
        {"showLUTBrowser", kCtrlAltShift, Qt::Key_L, "showLUTBrowserPanel"},
        {"showFreezeFramePanel", kCtrlAltShift, Qt::Key_F, "showFreezeFramePanel"},
        {"showGotoTimecode", kCtrlAltShift, Qt::Key_Slash, "showGotoTimecodeHUD"},
        {"showKeywordEditor", kCtrlAltShift, Qt::Key_K, "showKeywordEditorPanel"},
        {"showPasteAttributesSheet", kCtrlAltShift, Qt::Key_V, nullptr},
        {"showColorBoard", kCtrlAltShift, Qt::Key_1, nullptr},
        {"showVideoScopes", kCtrlAltShift, Qt::Key_7, nullptr},
        {"showAudioNormalizerPanel", kCtrlAltShift, Qt::Key_9, nullptr},
        {"generateChapterMarkers", kCtrlAltShift, Qt::Key_T, nullptr},
        {"duckMusicUnderDialogue", kCtrlAltShift, Qt::Key_D, nullptr},
        {"Hidden/clipLayerNudge/Nudge Clip Layer Up", kCtrlAltShift, Qt::Key_Up, nullptr},
        {"pasteGrade", kCtrlAlt, Qt::Key_V, nullptr},
    };
    const QSet<QString> listed = helpKeys();
    for (const Case& c : cases) {
        const KeyCombo combo{c.modifiers, c.key};
        const QString text = combo.portableText();
        SCOPED_TRACE(std::string(c.runs) + " on " + text.toStdString());
        const QList<ShortcutRouter::Binding> bound = router().bindings(combo);
        EXPECT_TRUE(std::any_of(bound.cbegin(), bound.cend(),
                                [&](const ShortcutRouter::Binding& b) {
                                    return b.command == QLatin1String(c.runs) || b.actionId == QLatin1String(c.runs);
                                }))
            << "bound to " << (bound.isEmpty() ? std::string("nothing") : runs(bound.first()).toStdString());
        EXPECT_TRUE(listed.contains(text)) << "the keyboard help does not list it";
        if (!c.opens)
            continue;
        const QString flag = QString::fromLatin1(c.opens);
        ASSERT_FALSE(session()->windowState().isFlagSet(flag));
        press(c.key, c.modifiers);
        EXPECT_TRUE(session()->windowState().isFlagSet(flag)) << "the key did not open it";
        session()->updateWindowState([&](EditorWindowState& w) { w.setFlag(flag, false); });
        QCoreApplication::processEvents();
    }
}

} // namespace
} // namespace oryn::app
