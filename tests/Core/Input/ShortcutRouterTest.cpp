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
        ASSERT_TRUE(combo) << c.notation;
        EXPECT_EQ(combo->modifiers, c.mods) << c.notation;
        EXPECT_EQ(combo->key, c.key) << c.notation;
    }
    for (const char* bad : {"Cmd+\"z\"", "Command+", "Command+\"zz\"", "", "Hyper+Space"})
        EXPECT_FALSE(KeyCombo::parse(QString::fromUtf8(bad))) << bad;
}

TEST(KeyCombo, ShiftedSymbolsMatchTheirBaseKey)
{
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
    clipSelected = false;
    EXPECT_TRUE(router.trigger(b));
    EXPECT_EQ(ran, QStringList({QStringLiteral("blade"), QStringLiteral("browser")}));
    router.remove(QStringLiteral("browser"));
    EXPECT_FALSE(router.trigger(b));
}

} // namespace
} // namespace oryn
