// The lists that show keys (the remap sheet's table, the keyboard help sheet, the
// keyboard customizer) against the window's one shortcut router: every row of a
// command shows the key that runs that command, or no key when none runs it.

#include "App/UI/EditorWindowFixture.h"
#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/KeyListing.h"
#include "Core/Input/KeyboardRemapModel.h"
#include "Core/Input/ShortcutBinder.h"
#include "Core/Input/ShortcutEntry.h"
#include "Views/Sheets/KeyboardRemap/ORYNKeyboardRemapPanel.h"
#include "support/PanelShots.h"

#include <QHash>
#include <QKeySequence>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace oryn::app {
namespace {

class KeyListsRunTheirCommands : public test::EditorWindowTest {
protected:
    /// Whether pressing `combo` runs `command` whenever the command is enabled: the
    /// router's bindings of the combination in precedence order, a disabled one
    /// passing the key on (a trim-mode key outside trim mode), an enabled one of
    /// another command taking it. A press the router answers now must run it too.
    QString runs(const KeyCombo& combo, const QString& command) const
    {
        const auto named = [](const ShortcutRouter::Binding& b) {
            return b.command.isEmpty() ? b.actionId : b.command;
        };
        if (const ShortcutRouter::Binding* now = router().resolve(combo))
            return named(*now);
        QList<ShortcutRouter::Binding> bound = router().bindings(combo);
        // The Delete key runs what Backspace runs where nothing binds Delete itself.
        if (bound.isEmpty() && combo.key == Qt::Key_Delete)
            bound = router().bindings(KeyCombo{combo.modifiers, Qt::Key_Backspace});
        for (const ShortcutRouter::Binding& b : bound) {
            if (b.command == command)
                return command;
            if (!b.isEnabled || b.isEnabled())
                return named(b);
        }
        return {};
    }

    /// The rows of a list that show something other than what runs their command,
    /// as "id: shown key runs what".
    template <typename Rows, typename ComboOf>
    QStringList wrongRows(const Rows& rows, const ComboOf& comboOf)
    {
        QStringList wrong;
        for (const auto& [id, shown] : rows) {
            if (shown.isEmpty() || shown == u"—") {
                if (router().hasBindingFor(id))
                    wrong << id + u": no key shown, but "_s
                            + window->shortcutBinder().liveKey(id).value_or(KeyCombo{}).portableText() + u" runs it"_s;
                continue;
            }
            const std::optional<KeyCombo> combo = comboOf(shown);
            if (!combo) {
                wrong << id + u": "_s + shown + u" is no key"_s;
                continue;
            }
            if (const QString ran = runs(*combo, id); ran != id)
                wrong << id + u": "_s + shown + u" runs "_s + (ran.isEmpty() ? u"nothing"_s : ran);
        }
        return wrong;
    }

    /// The command rows of a declared list, with the key text each shows.
    static QList<std::pair<QString, QString>> commandRows(KeyList list)
    {
        QList<std::pair<QString, QString>> rows;
        for (const ListedKey& row : listedKeys(list)) {
            if (!row.isCommand)
                continue;
            QString shown = row.key;
            if (list == KeyList::keyboardCustomizer && !shown.isEmpty()) {
                // "j" with "cmd,opt" as a key string: ⌥⌘J.
                const QStringList held = row.modifiers.split(u',', Qt::SkipEmptyParts);
                QString glyphs;
                for (const auto& [name, glyph] : {std::pair{"ctrl", u"⌃"}, std::pair{"opt", u"⌥"},
                                                  std::pair{"shift", u"⇧"}, std::pair{"cmd", u"⌘"}})
                    if (held.contains(QLatin1String(name)))
                        glyphs += QString::fromUtf16(glyph);
                // The customizer names the keys the glyphs draw.
                static const QHash<QString, QString> named{
                    {u"Left"_s, u"←"_s},     {u"Right"_s, u"→"_s}, {u"Up"_s, u"↑"_s},     {u"Down"_s, u"↓"_s},
                    {u"Home"_s, u"↖"_s},     {u"End"_s, u"↘"_s},   {u"Delete"_s, u"⌫"_s}, {u"Forward Delete"_s, u"⌦"_s},
                    {u"Return"_s, u"↩"_s},   {u"Enter"_s, u"↵"_s}, {u"Tab"_s, u"⇥"_s},    {u"Page Up"_s, u"⇞"_s},
                    {u"Page Down"_s, u"⇟"_s}};
                shown = glyphs + named.value(shown, shown);
            }
            rows.append({row.id, shown});
        }
        return rows;
    }
};

std::optional<KeyCombo> portable(const QString& text)
{
    const QKeySequence sequence = QKeySequence::fromString(text, QKeySequence::PortableText);
    if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown)
        return std::nullopt;
    return KeyCombo{sequence[0].keyboardModifiers(), sequence[0].key()};
}

TEST_F(KeyListsRunTheirCommands, EveryCommandRowShowsTheKeyThatRunsItsCommand)
{
    openEditor([this] { writeStoryline({90, 60}); });
    store().setSelectedClipIDs({u"clip0"_s});

    // The remap sheet's table as its model shows it, over the window's binder.
    const KeyboardRemapModel remap(window->shortcutStore(), &window->shortcutBinder());
    QList<std::pair<QString, QString>> table;
    for (const ShortcutEntry& entry : ShortcutEntry::catalog())
        if (remap.isBindable(entry.id))
            table.append({entry.id, remap.shownKey(entry.id)});
    ASSERT_GT(table.size(), 100);
    EXPECT_EQ(wrongRows(table, portable), QStringList()) << "the remap table";
    // The sheet itself, for review.
    ORYNKeyboardRemapPanel sheet(window->shortcutStore(), &window->shortcutBinder(), [] {});
    sheet.show();
    sheet.syncNow();
    test::savePanelShots(&sheet, u"keyboard-remap-window"_s);
    if (auto* search = sheet.findChild<QLineEdit*>()) {
        QTest::keyClicks(search, u"Go to"_s);
        sheet.syncNow();
        test::savePanelShots(&sheet, u"keyboard-remap-window-go-to"_s);
    }

    // The declared lists, as the help sheet and the customizer show them; the
    // table's defaults too, which its reset buttons name.
    const auto glyphs = [](const QString& text) { return KeyGlyphs::toCombo(text); };
    EXPECT_EQ(wrongRows(commandRows(KeyList::shortcutTable), glyphs), QStringList()) << "the table's defaults";
    EXPECT_EQ(wrongRows(commandRows(KeyList::keyboardHelp), portable), QStringList()) << "the keyboard help";
    EXPECT_EQ(wrongRows(commandRows(KeyList::keyboardCustomizer), glyphs), QStringList()) << "the customizer";

    // The table's rows of keys no command holds (the window's hidden buttons): each
    // names a key the window answers.
    QStringList unbound;
    for (const ListedKey& row : listedKeys(KeyList::shortcutTable)) {
        if (row.isCommand || row.key.isEmpty())
            continue;
        const std::optional<KeyCombo> combo = KeyGlyphs::toCombo(row.key);
        if (!combo || router().bindings(*combo).isEmpty())
            unbound << row.id + u": "_s + row.key;
    }
    EXPECT_EQ(unbound, QStringList()) << "keys nothing in the window answers";
}

} // namespace
} // namespace oryn::app
