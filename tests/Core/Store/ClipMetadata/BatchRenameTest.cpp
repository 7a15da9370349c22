/*
 * Checks how a naming pattern becomes new asset names and how those names reach the project.
 * buildName makes one name, renameMap applies it to a list and keeps only names that are valid and
 * really change, and nameProblem decides what is valid. The last test sends such a map through the
 * rename handler and reads the project back from JSON.
 */
#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/TrimRenameHandlers.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Store/ClipMetadata/BatchRenameNaming.h"
#include "Core/Store/StoreFixtures.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The defaults give every token a value: extension mov, height 1080 and 25 fps. A case overrides
// only what it is about.
MediaAsset asset(const QString& id, const QString& name, const QString& path = QStringLiteral("/m/clip.mov"),
                 std::optional<qint64> height = 1080, double rate = 25)
{
    MediaAsset a;
    a.id = id;
    a.name = name;
    a.filePath = path;
    a.height = height;
    a.frameRate = rate;
    return a;
}

// The date is passed in as text, so the expected names do not depend on the day the tests run.
const QString kDate = QStringLiteral("2026-05-25");

TEST(BatchRename, NamingTable)
{
    // The cases fix the order of steps: tokens are filled in, then find and replace runs, then
    // prefix and suffix are added, then the case changes. So "clip" with prefix "clip-" becomes
    // "clip-x-clip", and the upper-case rule covers the prefix.
    struct Case {
        const char* what;
        BatchRenameSettings settings;
        MediaAsset asset;
        // Padding is a minimum width, two digits by default: 1 gives "01" and 101 stays "101".
        qint64 index;
        const char* name;
    } cases[] = {
        {"defaults keep the name", {}, asset("1", "a"), 1, "a"},
        {"name and index", {.pattern = "{name}_{index}"}, asset("1", "a"), 1, "a_01"},
        {"the number is never cut", {.pattern = "{name}_{index}"}, asset("1", "c"), 101, "c_101"},
        {"four digits", {.pattern = "Shot {index}", .indexPadding = 4}, asset("1", "x"), 7, "Shot 0007"},
        {"empty pattern", {.pattern = ""}, asset("1", "a"), 1, ""},
        {"date", {.pattern = "{date}"}, asset("1", "a"), 1, "2026-05-25"},
        {"extension", {.pattern = "{name}.{ext}"}, asset("1", "a"), 1, "a.mov"},
        {"no extension", {.pattern = "{name}.{ext}"}, asset("1", "a", "/m/.hidden"), 1, "a."},
        {"UHD", {.pattern = "{resolution}"}, asset("1", "a", "/m/a.mov", 2160), 1, "2160p"},
        {"HD", {.pattern = "{resolution}"}, asset("1", "a", "/m/a.mov", 720), 1, "720p"},
        {"other heights", {.pattern = "{resolution}"}, asset("1", "a", "/m/a.mov", 480), 1, "480p"},
        {"unknown height", {.pattern = "x{resolution}"}, asset("1", "a", "/m/a.mov", std::nullopt), 1, "x"},
        {"film rate", {.pattern = "{fps}"}, asset("1", "a", "/m/a.mov", 1080, 24), 1, "24fps"},
        {"NTSC rate", {.pattern = "{fps}"}, asset("1", "a", "/m/a.mov", 1080, 29.97), 1, "29.97fps"},
        {"token text inside a name stays", {}, asset("1", "take {index}"), 4, "take {index}"},
        {"unknown tokens stay", {.pattern = "{NAME}{foo}"}, asset("1", "a"), 1, "{NAME}{foo}"},
        {"find is case-sensitive",
         {.findText = "clip", .replaceText = "shot"},
         asset("1", "Clip clip"),
         1,
         "Clip shot"},
        {"find skips prefix and suffix",
         {.addPrefix = "clip-", .addSuffix = "-clip", .findText = "clip", .replaceText = "x"},
         asset("1", "clip"),
         1,
         "clip-x-clip"},
        {"upper case includes prefix",
         {.addPrefix = "pre ", .caseMode = RenameCaseMode::upper},
         asset("1", "straße"),
         1,
         "PRE STRASSE"},
        {"title case", {.caseMode = RenameCaseMode::title}, asset("1", "  my  first   clip "), 1, "My First Clip"},
        {"title keeps the rest", {.caseMode = RenameCaseMode::title}, asset("1", "mY cLIP"), 1, "MY CLIP"},
        {"lower case", {.caseMode = RenameCaseMode::lower}, asset("1", "ABC"), 1, "abc"},
    };
    // Tokens are filled in a single pass, so a name that itself holds "{index}" keeps it. Title
    // case trims and joins runs of spaces and raises first letters without lowering the rest: "mY
    // cLIP" gives "MY CLIP".
    for (const Case& c : cases)
        EXPECT_EQ(BatchRenameNaming::buildName(c.settings, c.asset, c.index, kDate), QString::fromUtf8(c.name))
            << c.what;
}

TEST(BatchRename, SoundHasNoFrameRate)
{
    MediaAsset sound = asset("1", "a");
    // The asset still has the default rate of 25, so the empty text comes from its type alone.
    sound.type = NLEMediaAssetType::audio;
    EXPECT_EQ(BatchRenameNaming::fpsText(sound), QString());
    EXPECT_EQ(BatchRenameNaming::fpsText(asset("1", "a", "/a", 1080, std::nan(""))), QString());
}

TEST(BatchRename, TheMapHoldsOnlyRealRenames)
{
    const QList<MediaAsset> assets = {asset("1", "a"), asset("2", "b_02"), asset("3", "c")};
    // Keys are asset ids, and the index is the place in the list counted from 1, so the third
    // asset becomes "c_03".
    const QMap<QString, QString> map =
        BatchRenameNaming::renameMap({.pattern = "{name}_{index}"}, {assets[0], asset("2", "b"), assets[2]}, kDate);
    EXPECT_EQ(map, (QMap<QString, QString>{{"1", "a_01"}, {"2", "b_02"}, {"3", "c_03"}}));
    EXPECT_TRUE(BatchRenameNaming::renameMap({}, assets, kDate).isEmpty()) << "unchanged names are no renames";
    EXPECT_TRUE(BatchRenameNaming::renameMap({.pattern = ""}, assets, kDate).isEmpty()) << "empty names are refused";
    // The slash and the control character make names that nameProblem refuses, so the assets drop
    // out of the map and keep their old names.
    EXPECT_EQ(BatchRenameNaming::renameMap({.pattern = "{name}", .addSuffix = "/x"}, assets, kDate).size(), 0);
    EXPECT_EQ(BatchRenameNaming::renameMap({.pattern = "{name}\x01"}, assets, kDate).size(), 0);
}

TEST(BatchRename, NamesThatCannotBeNamesAreRefusedWithAReason)
{
    // A result that tests true is a problem, and an empty one means the name can be used.
    EXPECT_TRUE(BatchRenameNaming::nameProblem(QStringLiteral("a/b")));
    EXPECT_TRUE(BatchRenameNaming::nameProblem(QStringLiteral("a\nb")));
    EXPECT_TRUE(BatchRenameNaming::nameProblem(QString(256, u'x')));
    EXPECT_FALSE(BatchRenameNaming::nameProblem(QStringLiteral("Szene 1 – Take 2")));
}

TEST(BatchRename, HugeInputIsCapped)
{
    BatchRenameSettings settings{
        .pattern = QString(50'000, u'x'), .indexPadding = 1'000'000, .addPrefix = QString(50'000, u'p')};
    const QString name = BatchRenameNaming::buildName(settings, asset("1", "a"), 1, kDate);
    // Pattern and prefix are each cut to the field limit before they are joined, hence twice the
    // limit. That is still too long for a name, so renameMap refuses it.
    EXPECT_EQ(name.size(), 2 * BatchRenameNaming::kMaxFieldLength);
    EXPECT_TRUE(BatchRenameNaming::renameMap(settings, {asset("1", "a")}, kDate).isEmpty()) << "too long a name";
    // A padding of 99 is held to six digits.
    EXPECT_EQ(BatchRenameNaming::buildName({.pattern = "{index}", .indexPadding = 99}, asset("1", "a"), 1, kDate),
              "000001");
}

} // namespace
} // namespace oryn

namespace oryn {
namespace {

class BatchRenameApplied : public test::StoreTest { };

TEST_F(BatchRenameApplied, RenamesAreADocumentChangeThatSavesWithTheProject)
{
    Project p = test::project({test::timeline(QStringLiteral("T1"), {})});
    p.mediaAssets = {asset("1", "a"), asset("2", "b")};
    auto store = makeStore(p);
    // A QMap is sorted by key, so the pairs below come out in id order.
    const QMap<QString, QString> map = BatchRenameNaming::renameMap({.pattern = "Shot {index}"}, p.mediaAssets, kDate);
    QList<std::pair<QString, QString>> names;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        names.append({it.key(), it.value()});
    QString status;
    const qint64 count = store->mutationCount();
    TrimRenameHandlers::batchRename(
        PanelApplyContext{*store, {}, [&](const QString& message, WorkspaceActionTone) { status = message; }, {}},
        names);
    EXPECT_EQ(status, "Renamed 2 assets.");
    // Two renames count as one change to the document.
    EXPECT_EQ(store->mutationCount(), count + 1);
    Project reopened;
    // Writing to JSON and reading back shows that the names are part of what is saved, not just of
    // the state in memory.
    ASSERT_TRUE(fromJson(toJson(*store->project()), reopened));
    EXPECT_EQ(reopened.mediaAssets[0].name, "Shot 01");
    EXPECT_EQ(reopened.mediaAssets[1].name, "Shot 02");
}

} // namespace
} // namespace oryn
