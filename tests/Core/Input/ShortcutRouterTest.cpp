/*
 * Checks how shortcut notation and key events turn into KeyCombo values, and how ShortcutRouter
 * picks the one binding that runs for a combo. Both routes into KeyCombo must agree, since a
 * pressed key finds its command by comparing combos. The router tests record the actions they run
 * in a list that the lambdas capture by reference, then compare that list with the expected names.
 * Precedence, enabling conditions, user-set keys and the fallback from Delete to Backspace are
 * each driven through trigger().
 */
#include "Core/Input/ShortcutRouter.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(KeyCombo, MapsTheDesignModifiers)
{
    struct Case {
        const char* notation;
        Qt::KeyboardModifiers mods;
        Qt::Key key;
    };
    // The notation uses Mac names: "Command" gives Qt's ControlModifier, "Control" gives
    // MetaModifier, and "Delete" gives Backspace. A quoted character is the key itself, so the
    // second plus in Command+"+" is a key and not a separator. A trailing "no modifiers" is
    // accepted and adds nothing.
    const Case cases[] = {
        {"Command+\"z\"", Qt::ControlModifier, Qt::Key_Z},
        {"Shift+Command+\"z\"", Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Z},
        {"Option+Command+\"m\"", Qt::AltModifier | Qt::ControlModifier, Qt::Key_M},
        {"Control+\"d\"", Qt::MetaModifier, Qt::Key_D},
        {"Shift+Command+Left Arrow", Qt::ShiftModifier | Qt::ControlModifier, Qt::Key_Left},
        {"Command+Delete", Qt::ControlModifier, Qt::Key_Backspace},
        {"Space", Qt::NoModifier, Qt::Key_Space},
        {"\"b\" no modifiers", Qt::NoModifier, Qt::Key_B},
        {"Shift+\"/\"", Qt::ShiftModifier, Qt::Key_Slash},
        {"Command+\"+\"", Qt::ControlModifier, Qt::Key_Plus},
    };
    for (const Case& c : cases) {
        const auto combo = KeyCombo::parse(QString::fromUtf8(c.notation));
        // Stops the test on a failed parse, because the next two lines dereference the result.
        ASSERT_TRUE(combo) << c.notation;
        EXPECT_EQ(combo->modifiers, c.mods) << c.notation;
        EXPECT_EQ(combo->key, c.key) << c.notation;
    }
    // Each text breaks one rule: an unknown modifier name (twice, "Cmd" being no short form of
    // "Command"), no key after the plus, two characters inside the quotes, and no text at all.
    for (const char* bad : {"Cmd+\"z\"", "Command+", "Command+\"zz\"", "", "Hyper+Space"})
        EXPECT_FALSE(KeyCombo::parse(QString::fromUtf8(bad))) << bad;
}

TEST(KeyCombo, ShiftedSymbolsMatchTheirBaseKey)
{
    // Qt reports the shifted symbol (Key_Question) together with Shift, while the notation names
    // the unshifted key. fromEvent has to bring the first form to the second, or Shift+"/" would
    // never match a real key press. In the same way the keypad's Enter counts as Return.
    QKeyEvent question(QEvent::KeyPress, Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?"));
    EXPECT_EQ(KeyCombo::fromEvent(question), *KeyCombo::parse(QStringLiteral("Shift+\"/\"")));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Enter, Qt::ControlModifier);
    EXPECT_EQ(KeyCombo::fromEvent(enter), *KeyCombo::parse(QStringLiteral("Command+Return")));
}

TEST(ShortcutRouter, EachCombinationRunsExactlyOneAction)
{
    ShortcutRouter router;
    QStringList ran;
    bool clipSelected = true;
    // Two bindings may share a key when their precedence differs. This one has 10 and a condition,
    // the next has 0 and none, so "b" goes to the blade while a clip is selected and to the
    // browser otherwise.
    ASSERT_TRUE(router.add(
        QStringLiteral("blade"), QStringLiteral("\"b\""), 10, [&] { ran << QStringLiteral("blade"); },
        [&] { return clipSelected; }));
    ASSERT_TRUE(
        router.add(QStringLiteral("browser"), QStringLiteral("\"b\""), 0, [&] { ran << QStringLiteral("browser"); }));
    // Same key, same precedence: refused, so the clash must be settled in the table.
    const auto clash = router.add(QStringLiteral("other"), QStringLiteral("\"b\""), 10, [] {});
    ASSERT_FALSE(clash);
    EXPECT_EQ(clash.error(), ShortcutError::clash);
    EXPECT_EQ(router.add(QStringLiteral("x"), QStringLiteral("Cmd+\"x\""), 0, [] {}).error(),
              ShortcutError::unparsable);

    const KeyCombo b = *KeyCombo::parse(QStringLiteral("\"b\""));
    EXPECT_TRUE(router.trigger(b));
    // The condition is asked again at each trigger: changing the captured flag is enough to send
    // the same key to the lower binding.
    clipSelected = false;
    EXPECT_TRUE(router.trigger(b));
    EXPECT_EQ(ran, QStringList({QStringLiteral("blade"), QStringLiteral("browser")}));
    router.remove(QStringLiteral("browser"));
    // The blade binding is still registered but its condition is false, so with the browser gone
    // nothing runs and trigger() reports false.
    EXPECT_FALSE(router.trigger(b));
}

// The Delete key runs what the "Delete" (Backspace) commands run, with the same
// modifiers, wherever nothing binds "Forward Delete" itself.
TEST(ShortcutRouter, TheDeleteKeyRunsTheDeleteCommandsUnlessBoundItself)
{
    ShortcutRouter router;
    QStringList ran;
    // The action captures the name by value because the local string is gone when the lambda
    // returns, whereas the list outlives the router's use of it. ASSERT_TRUE leaves only this
    // lambda, not the test that calls it.
    const auto add = [&](const char* id, const char* notation) {
        const QString name = QString::fromLatin1(id);
        ShortcutRouter::Binding b{
            name, *KeyCombo::parse(QString::fromLatin1(notation)), 0, {}, [&ran, name] { ran << name; }, name};
        ASSERT_TRUE(router.add(std::move(b)));
    };
    add("deleteSelection", "Delete");
    add("overwriteWithGap", "Option+Delete");
    add("liftIORange", "Option+Shift+Delete");
    add("forwardThing", "Command+Forward Delete");
    struct Case {
        Qt::KeyboardModifiers modifiers;
        Qt::Key key;
        const char* runs; ///< empty: nothing runs
    };
    const Case cases[] = {
        {Qt::NoModifier, Qt::Key_Delete, "deleteSelection"},
        {Qt::NoModifier, Qt::Key_Backspace, "deleteSelection"},
        {Qt::AltModifier, Qt::Key_Delete, "overwriteWithGap"},
        {Qt::AltModifier, Qt::Key_Backspace, "overwriteWithGap"},
        {Qt::AltModifier | Qt::ShiftModifier, Qt::Key_Delete, "liftIORange"},
        {Qt::ShiftModifier, Qt::Key_Delete, ""}, // no Shift+Backspace command either
        {Qt::ControlModifier, Qt::Key_Delete, "forwardThing"}, // bound itself
        {Qt::ControlModifier, Qt::Key_Backspace, ""},
    };
    for (const Case& c : cases) {
        ran.clear();
        const KeyCombo combo{c.modifiers, c.key};
        // The return value must say whether something ran: Shift+Delete expects "" and so false,
        // Option+Delete expects a name and so true. Joining the list with commas also shows up a
        // second action, as "a,b" would not equal "a".
        EXPECT_EQ(router.trigger(combo), *c.runs != 0) << combo.portableText().toStdString();
        EXPECT_EQ(ran.join(u','), QString::fromLatin1(c.runs)) << combo.portableText().toStdString();
    }

    // A user's own "Forward Delete" takes the Delete key; Backspace still deletes.
    router.setCommandKey(QStringLiteral("forwardThing"), KeyCombo{Qt::NoModifier, Qt::Key_Delete});
    ran.clear();
    // Until now this key fell back to the Backspace command; a key set by the user is a binding of
    // its own and stops that fallback. The Backspace press that follows shows that the fallback
    // does not work in the other direction.
    router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_Delete});
    router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_Backspace});
    EXPECT_EQ(ran, QStringList({QStringLiteral("forwardThing"), QStringLiteral("deleteSelection")}));
    // Moved away again, the Delete key deletes once more.
    router.clearCommandKeys();
    ran.clear();
    // With the user's keys cleared, forwardThing is back on Command+Forward Delete, so the plain
    // Delete key is unbound and falls back again.
    router.trigger(KeyCombo{Qt::NoModifier, Qt::Key_Delete});
    EXPECT_EQ(ran, QStringList{QStringLiteral("deleteSelection")});
}

// Hints made from the "Delete" names read as a Linux keyboard is labelled; with
// Ctrl and Alt both held the desktop takes Delete, so Backspace stays.
TEST(KeyCombo, DeleteHintsNameTheDeleteKey)
{
    // The hint puts Ctrl before Alt before Shift, whatever order the notation has: Option+Command
    // becomes Ctrl+Alt. "Delete" and "Forward Delete" both read "Del", so a hint cannot be turned
    // back into the one combo it came from.
    const std::pair<const char*, const char*> cases[] = {
        {"Delete", "Del"},
        {"Option+Delete", "Alt+Del"},
        {"Command+Delete", "Ctrl+Del"},
        {"Option+Shift+Delete", "Alt+Shift+Del"},
        {"Option+Command+Delete", "Ctrl+Alt+Backspace"},
        {"Forward Delete", "Del"},
    };
    for (const auto& [notation, shown] : cases)
        EXPECT_EQ(KeyCombo::parse(QString::fromLatin1(notation))->portableText(), QString::fromLatin1(shown))
            << notation;
}

} // namespace
} // namespace oryn
