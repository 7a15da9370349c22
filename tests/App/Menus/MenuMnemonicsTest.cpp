#include "App/Menus/MenuMnemonics.h"
#include "App/Menus/MenuModel.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(MenuMnemonics, PicksUniqueLettersPreferringWordStartsAndAvoidingAltKeys)
{
    struct Case {
        QStringList titles;
        QSet<QChar> avoid;
        QStringList expected;
    };
    const Case cases[] = {
        {{"File", "Edit", "View"}, {}, {"&File", "&Edit", "&View"}},
        // A taken first letter moves to the next word start, then inside the word.
        {{"Mark", "Modify", "Mask Off"}, {}, {"&Mark", "M&odify", "M&ask Off"}},
        // Alt+M and Alt+O run other actions: the letters are skipped while others remain.
        {{"Mark", "Modify"}, {'m', 'o'}, {"M&ark", "Mo&dify"}},
        // Nothing left but avoided letters: one of them is used rather than none.
        {{"Io", "Oi"}, {'i', 'o'}, {"&Io", "&Oi"}},
        // A literal ampersand is doubled so it shows; it is never the mnemonic.
        {{"Volume & Pan"}, {}, {"&Volume && Pan"}},
        // Letters exhausted: the title keeps no mnemonic.
        {{"Ab", "Ba", "AB"}, {}, {"&Ab", "&Ba", "AB"}},
        // Digits count; symbols and non-ASCII letters do not.
        {{"…É 3D"}, {}, {"…É &3D"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(withMnemonics(c.titles, c.avoid), c.expected) << c.titles.join(u'|').toStdString();
}

TEST(MenuMnemonics, LetterReadsBackIgnoringDoubledAmpersands)
{
    EXPECT_EQ(mnemonicLetter(QStringLiteral("M&odify")), QChar(u'o'));
    EXPECT_EQ(mnemonicLetter(QStringLiteral("Volume && &Pan")), QChar(u'p'));
    EXPECT_TRUE(mnemonicLetter(QStringLiteral("A && B")).isNull());
}

TEST(MenuMnemonics, EveryMenuOfTheBarGetsDistinctLetters)
{
    // Each menu level separately: within one open menu every letter chooses one item.
    const auto check = [](const QList<MenuEntry>& entries, const QString& where, auto&& self) -> void {
        QStringList titles;
        for (const MenuEntry& e : entries) {
            if (e.kind == MenuEntry::Kind::item)
                titles << e.item.title;
            if (e.kind == MenuEntry::Kind::submenu) {
                titles << e.submenuTitle;
                self(e.children, where + u'/' + e.submenuTitle, self);
            }
        }
        QSet<QChar> seen;
        for (const QString& t : withMnemonics(titles)) {
            const QChar letter = mnemonicLetter(t);
            if (letter.isNull())
                continue;
            EXPECT_FALSE(seen.contains(letter)) << where.toStdString() << ": " << t.toStdString();
            seen.insert(letter);
        }
    };
    QStringList bar;
    for (const Menu& menu : menuBarModel()) {
        bar << menu.title;
        check(menu.entries, menu.title, check);
    }
    for (const QString& t : withMnemonics(bar))
        EXPECT_FALSE(mnemonicLetter(t).isNull()) << t.toStdString();
}

} // namespace
} // namespace oryn
