#include "Core/Input/KeyCombo.h"

#include <QSet>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Every modifier flag, the keypad and group-switch ones included (they sit at
// the top of an int), with keys from both ends of the key range: each
// combination is its own set entry and hashes the same every time.
TEST(KeyComboHash, EveryModifierAndKeyCombinationIsDistinctAndStable)
{
    const Qt::KeyboardModifier flags[] = {Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier,
                                          Qt::MetaModifier,  Qt::KeypadModifier,  Qt::GroupSwitchModifier};
    const Qt::Key keys[] = {Qt::Key_Space, Qt::Key_Z, Qt::Key_Escape, Qt::Key_F35, Qt::Key_unknown};
    QSet<KeyCombo> seen;
    for (int mask = 0; mask < (1 << 6); ++mask) {
        Qt::KeyboardModifiers modifiers;
        for (int bit = 0; bit < 6; ++bit)
            if (mask & (1 << bit))
                modifiers |= flags[bit];
        for (const Qt::Key key : keys) {
            const KeyCombo combo{modifiers, key};
            EXPECT_EQ(qHash(combo, 7), qHash(KeyCombo{modifiers, key}, 7));
            seen.insert(combo);
        }
    }
    EXPECT_EQ(seen.size(), (1 << 6) * qsizetype(std::size(keys)));
}

} // namespace
} // namespace oryn
