/*
 * Holds the theme's fixed tables to their values: sizes, chrome variants, stacking order, design
 * systems, icons and edge borders. Most tests read constants; the appearance test also writes to a
 * settings file in a temporary directory. Raw values, which are stored and looked up, are kept
 * apart from display names, which are only shown.
 */
#include "Core/Style/EdgeBorder.h"
#include "Core/Style/ORYNAppearance.h"
#include "Core/Style/ORYNConstants.h"
#include "Core/Style/ORYNDesignSystem.h"
#include "Core/Style/OrynIcon.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

TEST(ORYNLayout, SizesByDensity)
{
    using D = ORYNLayout::Density;
    EXPECT_EQ(ORYNLayout::inspector(D::comfy), ORYNLayout::browser(D::comfy));
    EXPECT_EQ(ORYNLayout::inspector(D::compact), 280);
    EXPECT_EQ(ORYNLayout::topbar(D::compact), 40);
    EXPECT_EQ(ORYNLayout::lane(D::comfy), 36);
    EXPECT_EQ(ORYNLayout::laneOrder().size(), 5);
    EXPECT_EQ(ORYNLayout::laneOrder().front(), QStringLiteral("+2 Titles"));
}

TEST(ORYNChrome, RawValuesAreLowerCaseAndPropertiesFollowTheCase)
{
    // The lookup returns an empty optional for an unknown text and is case-sensitive: "Studio" is
    // the display name, "studio" the raw value.
    EXPECT_FALSE(enumFromRaw<ORYNChrome>(std::string_view("Studio")));
    EXPECT_EQ(enumFromRaw<ORYNChrome>(std::string_view("studio")), ORYNChrome::studio);
    EXPECT_EQ(displayName(ORYNChrome::studio), QStringLiteral("Studio"));
    EXPECT_EQ(playheadColor(ORYNChrome::pro), ZODColor::textPrimary());
    EXPECT_EQ(playheadColor(ORYNChrome::aurora), ZODColor::aiPurple());
    EXPECT_EQ(seamAlpha(ORYNChrome::studio), 0.3);
    EXPECT_FALSE(showsAITab(ORYNChrome::pro));
    EXPECT_TRUE(auroraGlow(ORYNChrome::aurora));
}

TEST(ORYNZIndex, LayersStackInOrder)
{
    // The array is written from the lowest layer to the highest, so a new layer belongs at its
    // place here, not at the end.
    const int order[] = {ORYNZIndex::base,    ORYNZIndex::dropdown, ORYNZIndex::sticky,
                         ORYNZIndex::overlay, ORYNZIndex::modal,    ORYNZIndex::popover,
                         ORYNZIndex::toast,   ORYNZIndex::nav,      ORYNZIndex::max};
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)));
    EXPECT_EQ(ORYNZIndex::toast, 600);
    EXPECT_EQ(ORYNZIndex::max, 9999);
}

TEST(ORYNDesignSystems, LookupAndFallback)
{
    // Comparing ids exposes a system missing from the lookup: it would get the fallback, whose id
    // differs.
    for (ORYNDesignSystemId id : allCases<ORYNDesignSystemId>())
        EXPECT_EQ(ORYNDesignSystems::system(id).id, id);
    // 42 matches no case, yet it is a valid value of the enum's underlying type, so the lookup
    // must answer with its fallback instead of running off a table.
    EXPECT_EQ(ORYNDesignSystems::system(static_cast<ORYNDesignSystemId>(42)).name, QStringLiteral("VAV"));
    EXPECT_FALSE(enumFromRaw<ORYNDesignSystemId>(std::string_view("VAV")));
    EXPECT_EQ(ORYNDesignSystems::cinema().palette.accent, ORYNDesignSystems::cinema().palette.orange);
    // The VAV palette repeats the fixed palette except for textSecond.
    EXPECT_EQ(ORYNDesignSystems::one().palette.bgDeep, ZODColor::bgDeep());
    EXPECT_NE(ORYNDesignSystems::one().palette.textSecond, ZODColor::textSecond());
}

TEST(ORYNAppearance, WritesTheChosenSystemAndRefreshesThePalette)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    // The appearance is handed a pointer to the defaults, so it is declared after them and
    // destroyed first; the directory holding the file outlives both.
    ORYNAppearance appearance(&defaults);
    // With nothing stored yet, the palette starts as that of the first system.
    EXPECT_EQ(appearance.cachedPalette(), ORYNDesignSystems::one().palette);

    appearance.setDesignSystem(ORYNDesignSystemId::daylight);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.designSystem")), QStringLiteral("daylight"));
    appearance.setDesignSystem(ORYNDesignSystemId::cinema);
    EXPECT_EQ(appearance.cachedPalette().accent, QColor(0xD4, 0xA0, 0x57));
    // A write of the same value still stores it.
    defaults.remove(QStringLiteral("oryn.designSystem"));
    // Returning early because the system is unchanged would leave the key missing after the
    // removal above.
    appearance.setDesignSystem(ORYNDesignSystemId::cinema);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("oryn.designSystem")), QStringLiteral("cinema"));
    // Design systems never touch the fixed palette.
    EXPECT_EQ(ZODColor::accent(), QColor(0x6B, 0xA0, 0xE0));
}

TEST(OrynIcon, VocabularyAndSymbolNames)
{
    EXPECT_EQ(allCases<OrynIcon>().size(), 77);
    EXPECT_EQ(enumFromRaw<OrynIcon>(std::string_view("xClose")), OrynIcon::xClose);
    EXPECT_FALSE(enumFromRaw<OrynIcon>(std::string_view("close")));
    // The enumerator has an underscore because export is a C++ keyword; the raw value does without
    // it.
    EXPECT_EQ(rawValue(OrynIcon::export_), QStringLiteral("export"));
    // Several icons may share one symbol, so a symbol name cannot be turned back into an icon.
    EXPECT_EQ(sfSymbolName(OrynIcon::export_), sfSymbolName(OrynIcon::share));
    EXPECT_EQ(sfSymbolName(OrynIcon::grip), QStringLiteral("line.3.horizontal"));
    EXPECT_EQ(sfSymbolName(OrynIcon::dragHandle), QStringLiteral("line.3.horizontal"));
    EXPECT_EQ(allCases<OrynIcon>().last(), OrynIcon::share);
    EXPECT_EQ(allCases<OrynIcon>()[38], OrynIcon::beat); // left column ends, right column follows
}

TEST(EdgeBorder, FillsOneRectanglePerEdge)
{
    const QPainterPath bottom = EdgeBorder{1, {Edge::bottom}}.path(QSizeF(100, 20));
    // The strip lies inside the size: 20 high with width 1 puts its top at 20 − 1 = 19.
    EXPECT_EQ(bottom.boundingRect(), QRectF(0, 19, 100, 1));
    // The extra parentheses keep the commas within the braces from splitting the macro's
    // arguments.
    EXPECT_TRUE((EdgeBorder{2, {}}.path(QSizeF(10, 10)).isEmpty()));
    const QPainterPath sides = EdgeBorder{2, {Edge::leading, Edge::trailing}}.path(QSizeF(50, 10));
    // The strips cover x from 0 to 2 and from 48 to 50, so 1 and 49 hit them while 25 falls in the
    // gap.
    EXPECT_TRUE(sides.contains(QPointF(1, 5)));
    EXPECT_TRUE(sides.contains(QPointF(49, 5)));
    EXPECT_FALSE(sides.contains(QPointF(25, 5)));
}

} // namespace
} // namespace oryn
