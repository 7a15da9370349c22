/*
 * Tests a colour board that holds a set of tonal pucks for each of three modes. The current mode
 * decides which set movePuck(), resetMode() and the readout work on, and the selected tonal picks
 * the puck the readout describes. The tests cover the readout's numbers, the two resets and their
 * change signal, the limits on coordinates, and storage as a JSON argument that is read back into
 * pucks.
 */
#include "Core/Store/Color/ColorBoardStore.h"
#include "Core/Models/CodableValue.h"
#include "Core/Models/Timeline/Clip.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <nlohmann/json.hpp>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ColorBoardStore, ANewBoardIsNeutralWithColourAndMasterSelected)
{
    ColorBoardStore store;
    EXPECT_EQ(store.mode(), ColorBoardMode::color);
    EXPECT_EQ(store.selectedPuckTonal(), ColorBoardTonal::master);
    EXPECT_TRUE(store.mixEnabled());
    ASSERT_EQ(store.pucks().size(), 3);
    for (ColorBoardMode mode : kAllColorBoardModes)
        EXPECT_EQ(store.pucks().value(mode), neutralColorBoardPucks(mode));
    EXPECT_EQ(store.pucks().value(ColorBoardMode::saturation).value(ColorBoardTonal::midtones).id,
              u"Saturation-Midtones"_s);
    EXPECT_EQ(store.colorSummary(), u"H:180° S:0%"_s);
}

TEST(ColorBoardStore, TheReadoutFollowsTheModesScales)
{
    struct Case {
        double x, y;
        const char* colour;
        const char* saturation;
        const char* exposure;
    };
    // Hue is x times 360, saturation is (y - 0.5) times 200 and exposure is (y - 0.5) times 2. For
    // (0.25, 0.75) that gives 90°, 50% and +0.50 EV. At y = 0.499 the saturation is -0.2%, which
    // rounds to 0 but keeps its minus sign.
    const Case cases[] = {
        {0.5, 0.5, "H:180° S:0%", "+0%", "+0.00 EV"},    {0, 0, "H:0° S:-100%", "-100%", "-1.00 EV"},
        {0.25, 0.75, "H:90° S:50%", "+50%", "+0.50 EV"}, {1, 1, "H:360° S:100%", "+100%", "+1.00 EV"},
        {0.5, 0.499, "H:180° S:-0%", "-0%", "-0.00 EV"},
    };
    for (const Case& c : cases) {
        ColorBoardStore store;
        store.setSelectedPuckTonal(ColorBoardTonal::shadows);
        for (ColorBoardMode mode : kAllColorBoardModes) {
            // movePuck() acts on the current mode, so the mode is switched before each move.
            store.setMode(mode);
            store.movePuck(ColorBoardTonal::shadows, c.x, c.y);
        }
        store.setMode(ColorBoardMode::color);
        EXPECT_EQ(store.colorSummary(), QString::fromUtf8(c.colour));
        store.setMode(ColorBoardMode::saturation);
        EXPECT_EQ(store.colorSummary(), QString::fromUtf8(c.saturation));
        store.setMode(ColorBoardMode::exposure);
        EXPECT_EQ(store.colorSummary(), QString::fromUtf8(c.exposure));
    }
}

TEST(ColorBoardStore, ResetModeTouchesOnlyTheShownModeAndResetAllEveryPuck)
{
    ColorBoardStore store;
    // Leaves the board in the last mode of the list, exposure, the one resetMode() then resets.
    for (ColorBoardMode mode : kAllColorBoardModes) {
        store.setMode(mode);
        store.movePuck(ColorBoardTonal::highlights, 0.1, 0.9);
    }
    store.setSelectedPuckTonal(ColorBoardTonal::midtones);
    store.resetMode(); // exposure
    EXPECT_EQ(store.pucks().value(ColorBoardMode::exposure), neutralColorBoardPucks(ColorBoardMode::exposure));
    EXPECT_EQ(store.pucks().value(ColorBoardMode::color).value(ColorBoardTonal::highlights).x, 0.1);
    EXPECT_EQ(store.pucks().value(ColorBoardMode::saturation).value(ColorBoardTonal::highlights).y, 0.9);
    EXPECT_EQ(store.selectedPuckTonal(), ColorBoardTonal::midtones);
    // Created after the moves and the first reset, so it counts the resetAll() calls alone.
    QSignalSpy changed(&store, &ColorBoardStore::changed);
    store.resetAll();
    for (ColorBoardMode mode : kAllColorBoardModes)
        EXPECT_EQ(store.pucks().value(mode), neutralColorBoardPucks(mode));
    // The shown mode survives the reset, and resetting pucks in several modes gives a single
    // signal.
    EXPECT_EQ(store.mode(), ColorBoardMode::exposure);
    EXPECT_EQ(changed.count(), 1);
    store.resetAll();
    EXPECT_EQ(changed.count(), 1) << "nothing changed, nothing is announced";
}

TEST(ColorBoardStore, MovesStayOnTheBoard)
{
    ColorBoardStore store;
    // Each coordinate is clamped to 0..1 on its own: -3 becomes 0 and 7 becomes 1.
    store.movePuck(ColorBoardTonal::master, -3, 7);
    EXPECT_EQ(store.activePuck()->x, 0);
    EXPECT_EQ(store.activePuck()->y, 1);
    // x keeps the 0 from the clamped move while y still changes, so one unusable coordinate does
    // not void the whole move.
    store.movePuck(ColorBoardTonal::master, std::nan(""), 0.25);
    EXPECT_EQ(store.activePuck()->x, 0) << "a coordinate that is not a number is left";
    EXPECT_EQ(store.activePuck()->y, 0.25);
}

TEST(ColorBoardStore, EveryModeIsStoredAndReadBack)
{
    ColorBoardStore store;
    store.setMode(ColorBoardMode::saturation);
    store.movePuck(ColorBoardTonal::shadows, 0.2, 0.3);
    store.setMode(ColorBoardMode::exposure);
    store.movePuck(ColorBoardTonal::master, 0.4, 0.8);
    // "pucks" holds the four pucks of the shown mode, here exposure, while "pucksByMode" also
    // carries modes not on show.
    const Json argument = store.argument();
    EXPECT_EQ(argument["mode"], "Exposure");
    ASSERT_EQ(argument["pucks"].size(), 4u);
    EXPECT_EQ(argument["pucks"][0]["tonal"], "Master");
    EXPECT_EQ(argument["pucks"][0]["y"], 0.8);
    ASSERT_TRUE(argument["pucksByMode"].contains("Saturation"));

    CodableValue stored;
    ASSERT_TRUE(fromJson(argument, stored));
    const auto back = colorBoardPucksOf(*stored.asObject());
    // Comparing the whole map also covers colour, which was never moved.
    EXPECT_EQ(back, store.pucks());
    // A board stored before every mode was kept reads the shown mode's pucks.
    CodableValue::Object older = *stored.asObject();
    older.remove(u"pucksByMode"_s);
    const auto shownOnly = colorBoardPucksOf(older);
    EXPECT_EQ(shownOnly.value(ColorBoardMode::exposure), store.pucks().value(ColorBoardMode::exposure));
    // The saturation shadows puck had been moved to (0.2, 0.3), so neutral pucks here show that a
    // mode absent from the data falls back to neutral and does not borrow exposure's.
    EXPECT_EQ(shownOnly.value(ColorBoardMode::saturation), neutralColorBoardPucks(ColorBoardMode::saturation));
}

} // namespace
} // namespace oryn
