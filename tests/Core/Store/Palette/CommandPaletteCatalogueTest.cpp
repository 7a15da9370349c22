/*
 * Pins down the rows that CommandPaletteCatalogue::allItems builds: their number, order, ids,
 * labels and payloads. The tests call it with no learning modules or with two made-up ones, then
 * look rows up by position or by id. Positions matter because the palette shows its rows in this
 * order, so a row added to the catalogue moves the indices here. The last test checks that each
 * roadmap key can be turned into its text and back.
 */
#include "Core/Store/Palette/CommandPaletteCatalogue.h"
#include "Core/Learning/LearningModule.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Kind = CommandPalettePayload::Kind;

QStringList ids(const QList<CommandPaletteItem>& items)
{
    QStringList list;
    for (const CommandPaletteItem& item : items)
        list.append(item.id);
    return list;
}

TEST(CommandPaletteCatalogue, HasSeventyOneRowsInBlockOrderWithoutModules)
{
    const auto items = CommandPaletteCatalogue::allItems({});
    // A wrong count ends the test here, before the fixed indices below could read past the end of
    // a shorter list.
    ASSERT_EQ(items.size(), 71);
    const QStringList list = ids(items);
    EXPECT_EQ(list.first(), u"act.check");
    // The pinned positions mark out blocks of 15, 21, 9, 4, 1, 20 and 1 rows, which add up to 71.
    EXPECT_EQ(list[14], u"act.clearStyle");
    EXPECT_EQ(list[15], u"p4.smart_shot_scene_segmentation");
    EXPECT_EQ(list[35], u"p4.all");
    EXPECT_EQ(list[36], u"set.Account");
    EXPECT_EQ(list[44], u"set.About");
    EXPECT_EQ(list[45], u"ws.editing");
    EXPECT_EQ(list[48], u"ws.review");
    // Without modules the sign-out row follows the workspace rows directly.
    EXPECT_EQ(list[49], u"sys.signOut");
    EXPECT_EQ(list[50], QStringLiteral("rm.M3.5 — Show scene mood inference"));
    EXPECT_EQ(list[69], QStringLiteral("rm.M12.24 — Public publish + analytics"));
    EXPECT_EQ(list[70], u"cloud.queue");
    // A set drops duplicates, so two rows sharing an id would make it smaller than 71.
    EXPECT_EQ(QSet<QString>(list.begin(), list.end()).size(), 71) << "ids are unique";
}

TEST(CommandPaletteCatalogue, OneRowPerLearningModuleAfterTheWorkspaces)
{
    LearningModule a;
    a.key = QStringLiteral("cinematic");
    a.displayName = QStringLiteral("Cinematic");
    a.description = QStringLiteral("Slow and wide");
    LearningModule b = a;
    b.key = QStringLiteral("vlog");
    b.displayName = QStringLiteral("Vlog");
    const auto items = CommandPaletteCatalogue::allItems({a, b});
    // Two modules add two rows: 71 + 2 = 73. They take indices 49 and 50 and push the sign-out row
    // from 49 to 51.
    ASSERT_EQ(items.size(), 73);
    EXPECT_EQ(items[49].id, u"lm.cinematic");
    EXPECT_EQ(items[49].title, QStringLiteral("Switch Learning Module — Cinematic"));
    EXPECT_EQ(items[49].subtitle, u"Slow and wide");
    EXPECT_EQ(items[49].category, CommandPaletteCategory::learning);
    EXPECT_EQ(items[49].payload, CommandPalettePayload::selectLearningModule(QStringLiteral("cinematic")));
    EXPECT_EQ(items[50].id, u"lm.vlog");
    EXPECT_EQ(items[51].id, u"sys.signOut");
}

TEST(CommandPaletteCatalogue, RowsCarryTheirPayloadsAndLabels)
{
    const auto items = CommandPaletteCatalogue::allItems({});
    // A null shortcut stands for a row without a label. An empty text also matches a null QString,
    // since QString equality treats the two alike.
    struct Case {
        const char* id;
        Kind kind;
        const char16_t* text;
        const char16_t* title;
        const char16_t* shortcut;
    };
    const Case cases[] = {
        // Ctrl+K opens the palette itself: the check has no key of its own.
        {"act.check", Kind::aiCommand, u"check timeline readiness", u"Run AI Check", nullptr},
        {"act.export", Kind::aiCommand, u"__export__", u"Export…", u"⌘E"},
        {"act.editHighEnergy", Kind::aiCommand, u"edit like high-energy challenge", u"Edit Like High-Energy Challenge",
         nullptr},
        {"p4.low_quality_clip_warnings", Kind::aiCommand, u"phase4 low_quality_clip_warnings",
         u"Low-quality clip warnings", nullptr},
        {"p4.all", Kind::aiCommand, u"phase4 all features", u"Run All AI Features", nullptr},
        {"set.Account", Kind::openSettings, u"", u"Open Settings — Account", u"⌘,"},
        {"set.Privacy & Data", Kind::openSettings, u"", u"Open Settings — Privacy & Data", nullptr},
        {"ws.coloring", Kind::applyWorkspacePreset, u"", u"Workspace — Coloring", nullptr},
        {"sys.signOut", Kind::signOut, u"", u"Sign Out", u"⌘⇧Q"},
        {"cloud.queue", Kind::openCloudQueue, u"", u"Open Cloud Queue", nullptr},
    };
    for (const Case& c : cases) {
        const auto it = std::find_if(items.cbegin(), items.cend(),
                                     [&](const CommandPaletteItem& i) { return i.id == QString::fromUtf8(c.id); });
        ASSERT_NE(it, items.cend()) << c.id;
        EXPECT_EQ(it->payload.kind, c.kind) << c.id;
        EXPECT_EQ(it->payload.text, QString::fromUtf16(c.text)) << c.id;
        EXPECT_EQ(it->title, QString::fromUtf16(c.title)) << c.id;
        // The null pointer is tested first, so it becomes nullopt and is never passed to
        // fromUtf16.
        EXPECT_EQ(it->shortcut, c.shortcut ? std::optional(QString::fromUtf16(c.shortcut)) : std::nullopt) << c.id;
    }
    // Only those three rows carry a label.
    EXPECT_EQ(std::count_if(items.cbegin(), items.cend(), [](const CommandPaletteItem& i) { return i.shortcut; }), 3);
    const auto cloud = std::find_if(items.cbegin(), items.cend(), [](const CommandPaletteItem& i) {
        // The kind is tested as well as the key, so a row of another kind cannot match through its
        // roadmap field.
        return i.payload.kind == Kind::roadmapFeature && i.payload.roadmap == RoadmapFeatureKey::m1019_cloudQueue;
    });
    ASSERT_NE(cloud, items.cend());
    // This row sits in the cloud category although its payload is of the roadmap kind.
    EXPECT_EQ(cloud->category, CommandPaletteCategory::cloud);
    EXPECT_EQ(cloud->title, u"M10.19 Cloud render queue");
}

TEST(CommandPaletteCatalogue, RoadmapKeysRoundTripTheirRawValues)
{
    for (RoadmapFeatureKey key : allCases<RoadmapFeatureKey>())
        EXPECT_EQ(enumFromRaw<RoadmapFeatureKey>(rawValue(key)), key);
    // The lookup needs the exact raw text. Leaving out "— Show" or, on the next line, changing the
    // case gives nullopt rather than a near match.
    EXPECT_EQ(enumFromRaw<RoadmapFeatureKey>(QStringLiteral("M3.5 Scene mood inference")), std::nullopt);
    EXPECT_EQ(enumFromRaw<RoadmapFeatureKey>(QStringLiteral("m3.5 — show scene mood inference")), std::nullopt);
}

} // namespace
} // namespace oryn
