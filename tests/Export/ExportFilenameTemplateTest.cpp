/*
 * Exercises how an export's file name is built from a template and how a user's presets are stored
 * and read back. The template cases go through one table, with a fixed day so that date tokens
 * give the same text on any run. The preset cases write through one store object and then open
 * another on the same UserDefaults, so what they compare has been through the stored form and not
 * just memory. The last case seeds the stored bytes by hand to pin down the JSON format itself.
 */
#include "Export/ExportFilenameTemplate.h"
#include "Core/Models/PersistedKeys.h"
#include "Export/ExportDestination.h"
#include "Export/UserExportPresetStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// An id that matches no destination gives the first one in the list, not a failure, so a new table
// row needs an id that exists.
const ExportDestination& byID(const QString& id)
{
    for (const ExportDestination& d : ExportDestination::all())
        if (d.id == id)
            return d;
    return ExportDestination::all().first();
}

TEST(ExportFilenameTemplateTest, TokensResolveInOrderWithUnsafeCharactersReplaced)
{
    const QDate day(2026, 3, 9);
    const struct {
        const char* templateText;
        const char* project;
        const char* destination;
        const char* expected;
    } cases[] = {
        {"[Project]_[Resolution]", "My:Film", "youtube4k", "My_Film_4K"},
        {"[Project]_[Resolution]", "My:Film", "podcast_audio", "My_Film_Audio"},
        {"[Resolution]", "P", "instagram_reels", "1920p"},
        {"[Resolution]", "P", "twitter_x", "720p"},
        {"[Resolution]", "P", "h264_web", "1080p"},
        {"[Resolution]", "P", "prores4444", "4K"},
        {"[FPS]|[FPS]", "P", "prores4444", "24fps|24fps"},
        {"[FPS]", "P", "podcast_audio", ""},
        {"[Codec]", "P", "podcast_audio", "Audio Only"},
        {"[Destination]", "P", "twitter_x", "Twitter _ X"},
        {"[Date] [Date] [date] [ Date]", "P", "tiktok", "2026-03-09 2026-03-09 [date] [ Date]"},
        // A value inserted earlier is expanded by a later token, never the reverse.
        {"[Project]", "[Date]", "tiktok", "2026-03-09"},
        {"[Project]", "a[Project]b", "tiktok", "a[Project]b"},
        {"", "P", "youtube4k", ""},
        {"x/\\:*?\"<>|[Project]", "a/b\\c*?\"<>|", "youtube4k", "x/\\:*?\"<>|a_b_c______"},
    };
    // Replaced characters come from inserted values alone: in the last row the template's own
    // slashes and stars stay, while the project's "a/b\c" followed by six unsafe characters
    // becomes "a_b_c" and six underscores. Tokens match exactly, so "[date]" and "[ Date]" stay as
    // typed.
    for (const auto& c : cases) {
        EXPECT_EQ(ExportFilenameTemplate::resolve(QString::fromUtf8(c.templateText), QString::fromUtf8(c.project),
                                                  byID(QString::fromUtf8(c.destination)), day),
                  QString::fromUtf8(c.expected))
            << c.templateText << " / " << c.project;
    }
}

TEST(UserExportPresetStoreTest, PresetsAreKeptInOrderReplacedInPlaceAndReadBack)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("d.ini")));
    UserExportPreset first;
    first.name = QStringLiteral("Shorts");
    first.destinationID = QStringLiteral("tiktok");
    first.outputTemplate = QStringLiteral("[Project]");
    // The copy also takes over the id, so it needs one of its own below; otherwise saving it would
    // replace the first preset.
    UserExportPreset second = first;
    second.id = QStringLiteral("B");
    second.name = QStringLiteral("Shorts"); // names may repeat
    second.destinationID = QStringLiteral("gone");
    {
        UserExportPresetStore store(defaults);
        store.save(first);
        store.save(second);
        // The id is unchanged, so this save renames entry 0 where it stands and the list stays at
        // two.
        first.name = QStringLiteral("Reels");
        store.save(first);
        ASSERT_EQ(store.presets().size(), 2);
        EXPECT_EQ(store.presets()[0].name, QStringLiteral("Reels"));
    }
    UserExportPresetStore reread(defaults);
    ASSERT_EQ(reread.presets().size(), 2);
    EXPECT_EQ(reread.presets()[0].id, first.id);
    EXPECT_EQ(reread.presets()[0].createdAt.toMSecsSinceEpoch(), first.createdAt.toMSecsSinceEpoch());
    // No destination is called "gone", and resolving it falls back to youtube4k while the preset
    // itself is kept.
    EXPECT_EQ(reread.presets()[1].resolvedDestination().id, QStringLiteral("youtube4k"));
    reread.remove(first.id);
    EXPECT_EQ(UserExportPresetStore(defaults).presets().size(), 1);
}

TEST(UserExportPresetStoreTest, OneUnreadablePresetCostsOnlyItselfAndIsNeverOverwritten)
{
    // Today's stored form, byte for byte: one good preset, one without "createdAt".
    const QByteArray good = R"({"id":"A","name":"Shorts","destinationID":"tiktok","outputTemplate":"[Project]",)"
                            R"("createdAt":788918400.25})";
    const QByteArray bad = R"({"id":"B","name":"n","destinationID":"tiktok","outputTemplate":"t"})";
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("d.ini")));
    const QString key = PersistedKeys::userExportPresets().name;
    defaults.setData(key, "[" + good + "," + bad + "]");

    UserExportPresetStore store(defaults);
    ASSERT_EQ(store.presets().size(), 1);
    EXPECT_EQ(store.presets()[0].id, QStringLiteral("A"));
    EXPECT_EQ(store.unreadableCount(), 1);
    // Covers the key order and the fraction in 788918400.25 as well as the values.
    EXPECT_EQ(*encodeJson(toJson(store.presets()[0])), good) << "written back exactly as it was stored";

    UserExportPreset added;
    added.id = QStringLiteral("C");
    added.name = QStringLiteral("Reels");
    added.destinationID = QStringLiteral("instagram");
    store.save(added);
    const auto tree = parseJson(*defaults.dataValue(key));
    ASSERT_TRUE(tree);
    // One readable, one unreadable and one added preset; the unreadable one is written first,
    // which is why entry 0 is compared with it.
    ASSERT_EQ(tree->size(), 3u);
    EXPECT_EQ(*encodeJson((*tree)[0]), bad) << "the unreadable preset is kept verbatim";
    EXPECT_EQ(UserExportPresetStore(defaults).presets().size(), 2);
}

} // namespace
} // namespace oryn
