// The colour board's mapping from touches to puck offsets and from pucks to grade
// values: each tab writes all of its targets and only those; up raises a value.

#include "Core/Store/Inspector/ColorBoardMapping.h"

#include <gtest/gtest.h>

#include <limits>

namespace oryn {
namespace {

using C = VideoGradeControl;
namespace M = ColorBoardMapping;

// An offset is the touch's share of the board stretched to the range -1 to 1 per axis, with y
// growing downwards, so a negative y means up. On the 80 by 60 board, a touch at (60, 15) gives
// 60/80*2-1 = 0.5 and 15/60*2-1 = -0.5. An empty board yields the centre, and a NaN coordinate
// centres its own axis while the other keeps its value.
TEST(ColorBoardMapping, TouchesBecomeOffsetsLimitedToTheBoard)
{
    const QSizeF board(80, 60);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        QPointF touch;
        QSizeF size;
        QPointF offset;
    } table[] = {
        {{40, 30}, board, {0, 0}},        {{0, 0}, board, {-1, -1}},     {{80, 60}, board, {1, 1}},
        {{60, 15}, board, {0.5, -0.5}},   {{-500, 900}, board, {-1, 1}}, // a drag that left the board
        {{10, 10}, QSizeF(0, 0), {0, 0}}, {{nan, 15}, board, {0, -0.5}},
    };
    for (const auto& row : table) {
        const QPointF got = M::offsetAt(row.touch, row.size);
        EXPECT_DOUBLE_EQ(got.x(), row.offset.x()) << row.touch.x() << "," << row.touch.y();
        EXPECT_DOUBLE_EQ(got.y(), row.offset.y()) << row.touch.x() << "," << row.touch.y();
    }
    // The way back from offset to touch point: (0.5 + 1)/2*80 = 60 and (-0.5 + 1)/2*60 = 15.
    EXPECT_EQ(M::puckCentre({0.5, -0.5}, board), QPointF(60, 15));
    EXPECT_EQ(M::puckCentre({0, 0}, board), QPointF(40, 30));
}

TEST(ColorBoardMapping, EachTabWritesItsTargetsFromAllFourPucks)
{
    // Seven is a value no row expects to be written, so an untouched control can be told from one
    // that was set to 0.
    VideoGradeValues seeded;
    for (double& v : seeded.values)
        v = 7; // values held before the touch
    // The expected numbers come from 60 per unit of sideways travel for hue and 30 per unit of
    // upward travel for tint. Pucks add up: global and midtones both at x = 1 give hue 120, and
    // shadows at 1 with highlights at -1 give temperature 120. Zeros are listed too, because a tab
    // overwrites its targets even when the pucks are centred.
    const struct {
        const char* name;
        ColorBoardTab tab;
        ColorBoardPucks pucks;
        std::vector<std::pair<C, double>> written;
    } table[] = {
        {"color: global right and up",
         ColorBoardTab::color,
         {.global = {1, -1}},
         {{C::hue, 60}, {C::temperature, 0}, {C::tint, 30}}},
        {"color: shadows right, highlights left",
         ColorBoardTab::color,
         {.shadows = {1, 0}, .highlights = {-1, 0}},
         {{C::hue, 0}, {C::temperature, 120}, {C::tint, 0}}},
        {"color: global and midtones right",
         ColorBoardTab::color,
         {.global = {1, 0}, .midtones = {1, 0}},
         {{C::hue, 120}, {C::temperature, 0}, {C::tint, 0}}},
        {"saturation: global and midtones at the top",
         ColorBoardTab::saturation,
         {.global = {0, -1}, .midtones = {0, -1}},
         {{C::saturation, 120}}},
        {"saturation: shadows and highlights count for nothing",
         ColorBoardTab::saturation,
         {.shadows = {0, -1}, .highlights = {1, 1}},
         {{C::saturation, 0}}},
        {"exposure: global at the top, the rest centred",
         ColorBoardTab::exposure,
         {.global = {0, -1}},
         {{C::exposure, 60}, {C::shadows, 0}, {C::brightness, 0}, {C::highlights, 0}}},
        {"exposure: each puck its own value",
         ColorBoardTab::exposure,
         {.global = {0, 0.5}, .shadows = {0, -0.5}, .midtones = {0, 1}, .highlights = {0, -1}},
         {{C::exposure, -30}, {C::shadows, 30}, {C::brightness, -60}, {C::highlights, 60}}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        VideoGradeValues v = seeded;
        M::apply(row.tab, row.pucks, v);
        // Walking the full list of controls, not just the row's, is what catches a tab that writes
        // to another tab's target.
        for (C control : kAllVideoGradeControls) {
            const auto it =
                std::find_if(row.written.begin(), row.written.end(), [&](const auto& w) { return w.first == control; });
            EXPECT_DOUBLE_EQ(v[control], it == row.written.end() ? 7.0 : it->second)
                << gradeParameterKey(control).toStdString();
        }
    }
}

} // namespace
} // namespace oryn
