// The mosaic panel's catalogue: the ten layouts, their cells and the style values.
#include "Core/Store/Video/MosaicLayoutStore.h"

#include "Platform/Foundation/JsonCodec.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Reduces cells to x, y, width and height, so that layouts compare by geometry alone, without
// style or clip names.
QList<std::array<double, 4>> rectsOf(const MosaicLayout& layout)
{
    QList<std::array<double, 4>> out;
    for (const LayoutCell& c : layout.cells)
        out.append({c.x, c.y, c.w, c.h});
    return out;
}

// An unknown name fails the test but still returns the first layout, so the caller can read on;
// this needs a store with at least one layout.
const MosaicLayout& named(const MosaicLayoutStore& store, const QString& name)
{
    for (const MosaicLayout& layout : store.layouts())
        if (layout.name == name)
            return layout;
    ADD_FAILURE() << "no layout " << name.toStdString();
    return store.layouts().first();
}

TEST(MosaicLayoutCatalogue, TenLayoutsWithTheirCellsAndTheFirstSelected)
{
    MosaicLayoutStore store;
    QStringList names;
    for (const MosaicLayout& layout : store.layouts())
        names << layout.name;
    EXPECT_EQ(names,
              QStringList({u"Side by Side"_s, u"Top / Bottom"_s, u"PiP — Bottom Right"_s, u"PiP — Bottom Left"_s,
                           u"Triptych"_s, u"2+1 Right"_s, u"2+1 Top"_s, u"Quad"_s, u"Reaction Cam"_s,
                           u"Feature + 3 Tiles"_s}));
    ASSERT_TRUE(store.selectedLayout());
    EXPECT_EQ(store.selectedLayout()->name, u"Side by Side"_s);
    EXPECT_EQ(store.selectedLayout()->cells.size(), 2);

    using R = QList<std::array<double, 4>>;
    // The full picture comes first and the inset second. The inset ends at 0.72 + 0.26 = 0.98
    // across and 0.68 + 0.28 = 0.96 down, which leaves a margin at both edges.
    EXPECT_EQ(rectsOf(named(store, u"PiP — Bottom Right"_s)), R({{0, 0, 1, 1}, {0.72, 0.68, 0.26, 0.28}}));
    // The last third takes up the rounding: 0.666 + 0.334 = 1, so the cell reaches the edge.
    EXPECT_EQ(rectsOf(named(store, u"Triptych"_s))[2], (std::array<double, 4>{0.666, 0, 0.334, 1}));
    EXPECT_EQ(rectsOf(named(store, u"Feature + 3 Tiles"_s))[3], (std::array<double, 4>{0.65, 0.666, 0.35, 0.334}));
    for (const MosaicLayout& layout : store.layouts())
        for (const LayoutCell& c : layout.cells) {
            EXPECT_EQ(c.borderWidth, 1.0);
            EXPECT_EQ(c.cornerRadius, 0.0);
            EXPECT_FALSE(c.assignedClipName);
        }

    MosaicLayoutStore other;
    EXPECT_NE(other.layouts().first().id, store.layouts().first().id) << "ids are the store's own";

    // An id that matches no layout and no id at all both leave nothing selected; there is no
    // falling back to the first layout.
    store.setSelectedLayoutID(u"nothing"_s);
    EXPECT_FALSE(store.selectedLayout());
    store.setSelectedLayoutID(std::nullopt);
    EXPECT_FALSE(store.selectedLayout());

    const QList<MosaicLayout> before = store.layouts();
    // Style values are held to their range: 12 becomes 8 and -3 becomes 0.
    store.setBorderWidth(12);
    store.setCellGap(-3);
    EXPECT_EQ(store.borderWidth(), 8);
    EXPECT_EQ(store.cellGap(), 0);
    EXPECT_EQ(rectsOf(store.layouts()[7]), rectsOf(before[7])) << "the style is not written into any cell";
    EXPECT_EQ(store.layouts()[7].cells[0].borderWidth, 1.0);
}

TEST(MosaicLayoutCatalogue, CellsReadWithoutAClipNameAndRefuseMissingKeys)
{
    // Copied, because the store is a temporary that ends with this statement.
    const LayoutCell cell = MosaicLayoutStore().layouts().first().cells.first();
    const Json j = toJson(cell);
    EXPECT_FALSE(j.contains("assignedClipName"));
    LayoutCell back;
    ASSERT_TRUE(fromJson(j, back));
    EXPECT_EQ(back, cell);
    Json named = j;
    // An explicit null reads like a missing key: success, and no name.
    named["assignedClipName"] = nullptr;
    ASSERT_TRUE(fromJson(named, back));
    EXPECT_FALSE(back.assignedClipName);
    Json missing = j;
    missing.erase("cornerRadius");
    EXPECT_FALSE(fromJson(missing, back));
}

} // namespace
} // namespace oryn
