#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/SettingsSheets.h"
#include "App/UI/EditorWindowFixture.h"
#include "Core/Store/Settings/ShortcutReference.h"
#include "Views/Settings/SettingsView.h"

#include <QKeySequence>
#include <QLabel>

#include <algorithm>

namespace oryn::app {
namespace {

class ShortcutsReference : public test::EditorWindowTest { };

// "Ctrl+Shift+Z" as the router keys it; none for text that is no single key.
std::optional<KeyCombo> comboOf(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return KeyCombo{sequence[0].keyboardModifiers(), sequence[0].key()};
}

// The card as the settings window shows it, against the window's one router: a row
// that says it works shows keys that run its commands; a row that says it does not
// has commands no key runs, and shows the card's own keys.
TEST_F(ShortcutsReference, EveryRowShowsTheKeysTheRouterRunsItsCommandsWithOrIsOff)
{
    openEditor([this] { writeStoryline({90}); });
    auto* layout = find<ORYNEditorLayout>();
    ASSERT_NE(layout, nullptr);
    oryn::SettingsSheets::openAt(*layout, SettingsCategory::shortcuts);
    QCoreApplication::processEvents();
    layout->syncNow();
    auto* view = qobject_cast<SettingsView*>(layout->presentedSheet(QStringLiteral("showSettingsPanel")));
    ASSERT_NE(view, nullptr);
    const QList<QWidget*> shownRows = view->section()->findChildren<QWidget*>(QStringLiteral("shortcutRow"));

    const auto runs = [this](const QString& command) {
        for (const KeyCombo& combo : router().combos())
            for (const ShortcutRouter::Binding& b : router().bindings(combo))
                if (b.command == command || b.actionId == command)
                    return true;
        return false;
    };
    QStringList off;
    qsizetype at = 0;
    for (const ShortcutReference::Group& group : ShortcutReference::groups()) {
        for (const ShortcutReference::Row& row : group.rows) {
            SCOPED_TRACE(group.title.toStdString() + " › " + row.action.toStdString());
            ASSERT_LT(at, shownRows.size());
            QWidget* line = shownRows[at++];
            auto* cap = line->findChild<QLabel*>(QStringLiteral("keyCap"));
            ASSERT_NE(cap, nullptr);
            const bool available = line->property("available").toBool();
            EXPECT_EQ(line->isEnabled(), available);
            if (!available) {
                off.append(row.action);
                EXPECT_EQ(cap->text(), row.keys);
                EXPECT_FALSE(std::all_of(row.commands.cbegin(), row.commands.cend(), runs));
                continue;
            }
            const QStringList keys = cap->text().split(QStringLiteral(" / "));
            ASSERT_EQ(keys.size(), row.commands.size()) << cap->text().toStdString();
            for (qsizetype k = 0; k < keys.size(); ++k) {
                const std::optional<KeyCombo> combo = comboOf(keys[k]);
                ASSERT_TRUE(combo) << keys[k].toStdString() << " is not a key";
                // What the key runs when pressed: a key bound to two commands runs
                // only one of them (the Delete key runs what Backspace runs unless
                // something binds it itself); a command that is off here (Open
                // Project inside a project) is the one its key would run.
                const ShortcutRouter::Binding* pressed = router().resolve(*combo);
                const QList<ShortcutRouter::Binding> bound = router().bindings(*combo);
                if (!pressed && !bound.isEmpty())
                    pressed = &*std::max_element(bound.cbegin(), bound.cend(), [](const auto& a, const auto& b) {
                        return a.precedence < b.precedence;
                    });
                ASSERT_NE(pressed, nullptr) << keys[k].toStdString() << " runs nothing";
                EXPECT_TRUE(pressed->command == row.commands[k] || pressed->actionId == row.commands[k])
                    << keys[k].toStdString() << " runs " << pressed->actionId.toStdString() << ", not "
                    << row.commands[k].toStdString();
            }
        }
    }
    EXPECT_EQ(at, shownRows.size());
    // The card's rows this build has no key for.
    EXPECT_EQ(
        off,
        (QStringList{QStringLiteral("Project Hub"), QStringLiteral("Trim Start / End"), QStringLiteral("Sign Out")}));
}

// The card's note says how keys are changed, and the key it names opens the place
// where they are changed.
TEST_F(ShortcutsReference, TheNoteNamesTheKeyThatOpensTheKeyRemapper)
{
    openEditor([this] { writeStoryline({90}); });
    auto* layout = find<ORYNEditorLayout>();
    ASSERT_NE(layout, nullptr);
    oryn::SettingsSheets::openAt(*layout, SettingsCategory::shortcuts);
    QCoreApplication::processEvents();
    layout->syncNow();
    auto* view = qobject_cast<SettingsView*>(layout->presentedSheet(QStringLiteral("showSettingsPanel")));
    ASSERT_NE(view, nullptr);
    QString note;
    for (QLabel* label : view->section()->findChildren<QLabel*>())
        if (label->text().contains(QStringLiteral("Customize Keyboard Shortcuts")))
            note = label->text();
    ASSERT_FALSE(note.isEmpty());
    EXPECT_FALSE(note.contains(QStringLiteral("future"))) << note.toStdString();
    const qsizetype at = note.indexOf(QStringLiteral("Ctrl+"));
    ASSERT_GE(at, 0) << note.toStdString();
    const QString key = note.mid(at).section(u' ', 0, 0);
    const std::optional<KeyCombo> combo = comboOf(key);
    ASSERT_TRUE(combo) << key.toStdString();
    const ShortcutRouter::Binding* runs = router().resolve(*combo);
    ASSERT_NE(runs, nullptr) << key.toStdString() << " runs nothing";
    EXPECT_EQ(runs->command, QStringLiteral("showKeyboardRemapper")) << runs->actionId.toStdString();
}

} // namespace
} // namespace oryn::app
