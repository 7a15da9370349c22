/*
 * Checks the built-in shortcut table and the store that lays a user's own keys over it. A lookup
 * takes the override first and the table second, and conflict search works on the keys that
 * result. Overrides live as one JSON object under a single defaults key, so several tests open a
 * second UserDefaults on the same path to see what was really written. TempDefaults gives each
 * test a settings file of its own.
 */
#include "Core/Input/ShortcutStore.h"
#include "Core/Input/KeyGlyphs.h"
#include "Core/Input/ShortcutEntry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The exact counts make a change to the table deliberate: adding or dropping a row means updating
// them here.
TEST(ShortcutStore, TableHasItsRowsGroupsAndDuplicates)
{
    const auto& table = ShortcutEntry::catalog();
    ASSERT_EQ(table.size(), 170);
    QSet<QString> ids;
    int empty = 0;
    for (const ShortcutEntry& e : table) {
        ids.insert(e.id);
        empty += e.defaultKey.isEmpty();
    }
    // 170 rows with 160 distinct ids means that ten rows repeat a command already listed, so an id
    // does not identify a row.
    EXPECT_EQ(ids.size(), 160);
    // Rows whose command no key runs show none.
    EXPECT_EQ(empty, 21);
    // The name holds U+2212, the minus sign, and not the ASCII hyphen; a search for "-1 Frame"
    // does not find it.
    EXPECT_EQ(table[68].name, QStringLiteral("Trim Out-Point \u22121 Frame"));
    EXPECT_EQ(table[149].name, u"Go to Timeline Start");
    // Every default key names a key.
    for (const ShortcutEntry& e : table) {
        if (!e.defaultKey.isEmpty()) {
            // A default that KeyGlyphs cannot read would be shown to the user without standing for
            // a key. Rows with an empty default are skipped, as they claim none.
            EXPECT_TRUE(KeyGlyphs::toCombo(e.defaultKey).has_value()) << e.defaultKey.toStdString();
        }
    }
}

TEST(ShortcutStore, CurrentKeysComeFromOverridesThenTheFirstRow)
{
    test::TempDefaults settings;
    ShortcutStore store(*settings);
    EXPECT_EQ(store.currentKey(QStringLiteral("bladeAtPlayhead")), QStringLiteral("⌘B"));
    // A command without a key and an unknown command both give an empty string, so a caller cannot
    // tell them apart by this result.
    EXPECT_EQ(store.currentKey(QStringLiteral("breakApartStoryline")), QString());
    EXPECT_EQ(store.currentKey(QStringLiteral("noSuchCommand")), QString());
    // Home, the key the window gives it (↑ goes to the previous edit).
    EXPECT_EQ(store.currentKey(QStringLiteral("goToStart")), QStringLiteral("↖"));
    store.set(QStringLiteral("goToStart"), QStringLiteral("⌥↑"));
    EXPECT_EQ(store.currentKey(QStringLiteral("goToStart")), QStringLiteral("⌥↑"));
    // Equal to the default still counts as an override; so does an empty key.
    store.set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌘B"));
    store.set(QStringLiteral("trimTool"), QString());
    // The three are goToStart, bladeAtPlayhead and trimTool. The store does not drop an override
    // that matches the default, and an empty one is how a command loses its key, so it must not
    // fall through to the table.
    EXPECT_EQ(store.overrides().size(), 3);
    EXPECT_EQ(store.currentKey(QStringLiteral("trimTool")), QString());
}

// conflict() gives the display name of another command that holds the key. The second argument is
// the command being edited, which is left out so that its own present key is no clash.
TEST(ShortcutStore, ConflictsCompareCanonicalKeys)
{
    test::TempDefaults settings;
    ShortcutStore store(*settings);
    struct Case {
        const char16_t* key;
        const char* excluding;
        const char16_t* expected; // nullptr: none
    };
    // Modifiers are compared as a set: ⌘⇧⌥T and ⌥⌘H match whatever order the table uses. An empty
    // key never conflicts, although 21 table rows have an empty key too.
    const Case before[] = {
        {u"⌘B", "bladeTool", u"Blade at Playhead"},
        {u"⌘B", "bladeAtPlayhead", nullptr},
        {u"⌥G", "trimToSelection", u"Make Compound Clip"},
        // Recorded in another order than the table writes it.
        {u"⌘⇧⌥T", "trimTool", u"Generate Chapter Markers"},
        {u"⌥⌘H", "trimTool", u"Cycle Clip Appearance"},
        // No key runs the assistant: the table gives it none.
        {u"⌘↩", "trimTool", nullptr},
        {u"", "trimTool", nullptr},
        {u"⌃⌥⇧⌘K", "trimTool", nullptr},
    };
    for (const Case& c : before) {
        const auto got = store.conflict(QString::fromUtf16(c.key), QString::fromLatin1(c.excluding));
        EXPECT_EQ(got, c.expected ? std::optional(QString::fromUtf16(c.expected)) : std::nullopt)
            << QString::fromUtf16(c.key).toStdString();
    }
    store.set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
    // The override has moved the command, so its default ⌘B is free and ⌥B is taken. Comparing
    // with the table's defaults alone would get both lines wrong.
    EXPECT_EQ(store.conflict(QStringLiteral("⌘B"), QStringLiteral("bladeTool")), std::nullopt);
    EXPECT_EQ(store.conflict(QStringLiteral("⌥B"), QStringLiteral("bladeTool")), u"Blade at Playhead");
    // The stored text is kept as recorded.
    store.set(QStringLiteral("trimTool"), QStringLiteral("⌥⌘T"));
    EXPECT_EQ(store.overrides().value(QStringLiteral("trimTool")), QStringLiteral("⌥⌘T"));
}

TEST(ShortcutStore, OverridesSurviveAReloadAndBadValuesAreLeftAsStored)
{
    test::TempDefaults settings;
    {
        ShortcutStore store(*settings);
        store.set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
        // An id missing from the table is stored and read back like the rest, which is why the
        // size below is 2.
        store.set(QStringLiteral("notInTable"), QStringLiteral("F5"));
    }
    {
        UserDefaults reread(settings.path);
        ShortcutStore store(reread);
        EXPECT_EQ(store.currentKey(QStringLiteral("bladeAtPlayhead")), QStringLiteral("⌥B"));
        EXPECT_EQ(store.overrides().size(), 2);
        store.resetAll();
        // Resetting everything removes the defaults key itself instead of leaving an empty object
        // behind.
        EXPECT_FALSE(reread.contains(QLatin1String(ShortcutStore::kDefaultsKey)));
    }
    const QString key = QLatin1String(ShortcutStore::kDefaultsKey);
    // A member that is not text is left out, the others are read; a value that is
    // not an object gives none.
    const QMap<QString, QString> readable{{QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B")}};
    // In order: an object with one bad member, an array, malformed JSON, and an object whose sole
    // member is null. Only the first yields an override, because its bad member does not spoil the
    // good one.
    const std::pair<QByteArray, QMap<QString, QString>> bads[] = {
        {QByteArray(R"({"bladeAtPlayhead":"⌥B","trimTool":3})"), readable},
        {QByteArray("[\"⌥B\"]"), {}},
        {QByteArray("{not json"), {}},
        {QByteArray(R"({"a":null})"), {}}};
    for (const auto& [bad, expected] : bads) {
        // The raw bytes are put in place before the store is built, so the store meets them as it
        // would at program start. Loading must not write its cleaned-up reading back, or the
        // stored value would be lost without the user changing anything.
        settings->setData(key, bad);
        ShortcutStore store(*settings);
        EXPECT_EQ(store.overrides(), expected) << bad.toStdString();
        EXPECT_EQ(settings->dataValue(key), bad) << "left untouched until a change";
    }
}

TEST(ShortcutStore, ResetRemovesOneOverrideAndWritesTheRest)
{
    test::TempDefaults settings;
    ShortcutStore store(*settings);
    int changes = 0;
    QObject::connect(&store, &ShortcutStore::changed, [&] { ++changes; });
    store.set(QStringLiteral("bladeAtPlayhead"), QStringLiteral("⌥B"));
    store.set(QStringLiteral("trimTool"), QStringLiteral("⌥T"));
    store.reset(QStringLiteral("bladeAtPlayhead"));
    // Two calls to set() and one to reset() give one signal each.
    EXPECT_EQ(changes, 3);
    // No save call comes before this: each change is written as it is made, so a second reader
    // already sees the single remaining override.
    UserDefaults reread(settings.path);
    ShortcutStore again(reread);
    EXPECT_EQ(again.overrides(), (QMap<QString, QString>{{QStringLiteral("trimTool"), QStringLiteral("⌥T")}}));
}

} // namespace
} // namespace oryn
