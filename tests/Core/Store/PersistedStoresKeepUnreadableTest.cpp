/*
 * Checks that stores which save to UserDefaults do not lose what they cannot read. A table of
 * cases gives, for each list store, a stored value with one bad element and callbacks that load
 * the store and change it. The tests write that value, load, make a change, then read the file
 * again through a second UserDefaults. Where the value is valid JSON, the bad element has to stay
 * inside it; where the whole text does not parse, the good elements are still loaded and the old
 * text is kept under a key ending in ".unreadable". A store holding a single value is tested for
 * the same side copy.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Core/Input/KeyboardCustomizerStore.h"
#include "Core/Input/ShortcutStore.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/Audio/AudioLibraryStore.h"
#include "Core/Store/Captions/FontBrowserStore.h"
#include "Core/Store/CustomRoleStore.h"
#include "Core/Store/Layout/SafeAreaStore.h"
#include "Core/Store/Layout/WindowLayoutPresetsStore.h"
#include "Core/Store/Layout/WorkspaceLayoutStore.h"
#include "Core/Store/Palette/CommandPaletteModel.h"
#include "Core/Store/Publishing/PublishingPackStore.h"
#include "Creator/CreatorBriefStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/StoredListsAtTheJsonLevel.h"
#include "support/TempDefaults.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace oryn {
namespace {

// Every store that keeps a list: the stored value holds good elements and one that
// does not read. The store is made, changed as a user would change it, and made
// again from the file: the good elements are all there, and the unreadable one is
// still in the stored value.
struct UnreadableCase {
    // Names the case in failure messages; no check depends on it.
    const char* store;
    // Where the value is stored, and also the stem of the ".unreadable" key that the later tests
    // read.
    const char* key;
    /// UserDefaults::setString (what a string-list or text store wrote) or setData.
    bool asText;
    /// The stored JSON: good elements and one unreadable one.
    QByteArray stored;
    /// The unreadable element as it must stay stored: an array element, or for an
    /// object one member `{"name": value}`.
    QByteArray unreadable;
    /// Names of the good elements, as `visible` gives them.
    QStringList good;
    /// Makes the store and gives the names of its elements.
    std::function<QStringList(UserDefaults&)> visible;
    /// Makes the store and changes it the ordinary way.
    std::function<void(UserDefaults&)> change;
};

QByteArray encoded(const Json& j)
{
    return encodeJson(j).value();
}

// Puts the bad element second, so two records give [first, bad, second]. A reader that stopped at
// the bad one would lose the record after it. The list must hold at least one record, since at(0)
// is read without a check.
template <class R>
QByteArray storedRecords(const QList<R>& records, const QByteArray& unreadable)
{
    Json all = Json::array();
    all.push_back(toJson(records.at(0)));
    // The bad element has to be valid JSON here; what makes it unreadable is its shape or the type
    // of a value.
    all.push_back(parseJson(unreadable).value());
    for (qsizetype i = 1; i < records.size(); ++i)
        all.push_back(toJson(records.at(i)));
    return encoded(all);
}

// Starts from a built-in layout so that the fields not set here hold usable values. The id, the
// name and the flag are what turn the copy into one of the user's own.
QList<WorkspaceLayout> ownWorkspaceLayouts()
{
    QList<WorkspaceLayout> own;
    for (const char* id : {"mine.one", "mine.two"}) {
        WorkspaceLayout l = WorkspaceLayoutStore::builtIns().first();
        l.id = QString::fromLatin1(id);
        l.name = QString::fromLatin1(id);
        l.isBuiltIn = false;
        own.append(l);
    }
    return own;
}

// Built like the workspace layouts above: a built-in preset is copied, then given its own id and
// name and marked as not built in.
QList<WindowLayoutPreset> ownWindowPresets()
{
    QList<WindowLayoutPreset> own;
    for (const char* id : {"preset.one", "preset.two"}) {
        WindowLayoutPreset p = WindowLayoutPresetsStore::builtIns().first();
        p.id = QString::fromLatin1(id);
        p.name = QString::fromLatin1(id);
        p.isBuiltIn = false;
        own.append(p);
    }
    return own;
}

QList<PublishingPack> storedPacks()
{
    QList<PublishingPack> packs;
    for (const char* id : {"pack-1", "pack-2"}) {
        PublishingPack p;
        p.id = QString::fromLatin1(id);
        p.projectName = QStringLiteral("Trip");
        // A fixed time keeps this field the same each time the table is built.
        p.generatedAt = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
        packs.append(p);
    }
    return packs;
}

CreatorBrief brief(const char* audience)
{
    CreatorBrief b;
    b.targetAudience = QString::fromLatin1(audience);
    // The duration is a number here; the unreadable brief in the table has a string in the same
    // field.
    b.durationSeconds = 60;
    return b;
}

// The stored favourites name the first two families. The third starts without a star, so that the
// change can add one.
QList<InstalledFontFamily> fontFamilies()
{
    QList<InstalledFontFamily> families;
    for (const char* name : {"Alpha Sans", "Beta Serif", "Gamma Mono"})
        families.append({QString::fromLatin1(name), std::nullopt, QString()});
    return families;
}

// Each change touches an element that is neither in the good list nor the unreadable one. The good
// names can then be expected both before and after the save. The callbacks build their store from
// the defaults they are given, so each call loads the stored value afresh.
QList<UnreadableCase> cases()
{
    QList<UnreadableCase> all;
    // The other shortcuts are strings, so the number 3 for trimTool is the element that does not
    // read. The change sets goToEnd, which is not stored yet.
    all.append({"ShortcutStore",
                ShortcutStore::kDefaultsKey,
                false,
                R"({"bladeAtPlayhead":"⌥B","trimTool":3,"goToStart":"⌥↑"})",
                R"({"trimTool":3})",
                {QStringLiteral("bladeAtPlayhead"), QStringLiteral("goToStart")},
                [](UserDefaults& d) { return ShortcutStore(d).assignmentOrder(); },
                [](UserDefaults& d) { ShortcutStore(d).set(QStringLiteral("goToEnd"), QStringLiteral("⌥↓")); }});
    // The two raw strings join into one JSON object. In the middle entry customKey is a number,
    // while its neighbours have text there.
    all.append({"KeyboardCustomizerStore",
                KeyboardCustomizerStore::kDefaultsKey,
                false,
                R"({"blade":{"customKey":"x","customModifiers":["cmd"]},"trim":{"customKey":7},)"
                R"("select":{"customKey":"s","customModifiers":[]}})",
                R"({"trim":{"customKey":7}})",
                {QStringLiteral("blade"), QStringLiteral("select")},
                [](UserDefaults& d) {
                    QStringList custom;
                    const KeyboardCustomizerStore store(d, nullptr);
                    // shortcuts() also lists rows without a key of their own, so only those with a
                    // customKey count as loaded from the stored value.
                    for (const KeyboardShortcut2& s : store.shortcuts())
                        if (s.customKey)
                            custom.append(s.action);
                    return custom;
                },
                [](UserDefaults& d) {
                    KeyboardCustomizerStore store(d, nullptr);
                    // The rows are held in a separate list, so setting a binding inside the loop
                    // cannot disturb the iteration.
                    const QList<KeyboardShortcut2> rows = store.shortcuts();
                    for (const KeyboardShortcut2& s : rows) {
                        if (s.action == u"playPause") {
                            // The row is found by its action, but the binding is set by its id. A
                            // failed ASSERT leaves just this callback, and the test that called it
                            // carries on.
                            ASSERT_TRUE(store.setCustomBinding(s.id, QStringLiteral("⌘K")));
                        }
                    }
                }});
    // The broken record has an id and nothing else, so a readable id is not enough for a layout to
    // load.
    all.append({"WorkspaceLayoutStore",
                WorkspaceLayoutStore::kDefaultsKey,
                false,
                storedRecords(ownWorkspaceLayouts(), R"({"id":"broken"})"),
                R"({"id":"broken"})",
                {QStringLiteral("mine.one"), QStringLiteral("mine.two")},
                [](UserDefaults& d) {
                    QStringList ids;
                    const WorkspaceLayoutStore store(d);
                    for (const WorkspaceLayout& l : store.layouts())
                        ids.append(l.id);
                    return ids;
                },
                [](UserDefaults& d) {
                    // Only the id differs from the stored mine.one. The name is the same, and add
                    // still has to accept the layout.
                    WorkspaceLayout added = ownWorkspaceLayouts().first();
                    added.id = QStringLiteral("mine.three");
                    ASSERT_TRUE(WorkspaceLayoutStore(d).add(added));
                }});
    // The broken preset has its name as a number.
    all.append({"WindowLayoutPresetsStore",
                WindowLayoutPresetsStore::kStorageKey,
                false,
                storedRecords(ownWindowPresets(), R"({"id":"broken","name":4})"),
                R"({"id":"broken","name":4})",
                {QStringLiteral("preset.one"), QStringLiteral("preset.two")},
                [](UserDefaults& d) {
                    QStringList ids;
                    const WindowLayoutPresetsStore store(d);
                    for (const WindowLayoutPreset& p : store.layouts())
                        ids.append(p.id);
                    return ids;
                },
                [](UserDefaults& d) {
                    // The three steps run in this order on one store object, since the name typed
                    // for the capture is given to the store and not to the preset passed at the
                    // end.
                    WindowLayoutPresetsStore store(d);
                    store.beginCapture();
                    store.setNewLayoutName(QStringLiteral("Wide"));
                    WindowLayoutPreset captured = ownWindowPresets().first();
                    captured.id = QStringLiteral("preset.three");
                    ASSERT_TRUE(store.finishCapture(captured));
                }});
    // The stored value is a plain list of family names, with an object where a name should be.
    all.append(
        {"FontBrowserStore",
         FontBrowserStore::kFavoritesKey,
         false,
         R"(["Alpha Sans",{"x":1},"Beta Serif"])",
         R"({"x":1})",
         {QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif")},
         [](UserDefaults& d) {
             QStringList starred;
             // Favourites are seen through the installed fonts, so a stored name shows up here
             // when the family list contains it too.
             const FontBrowserStore store(d, fontFamilies());
             for (const FontEntry& f : store.fonts())
                 if (f.isFavorite)
                     starred.append(f.name);
             return starred;
         },
         [](UserDefaults& d) { FontBrowserStore(d, fontFamilies()).toggleFavorite(QStringLiteral("Gamma Mono")); }});
    // This case saves through a removal instead of an addition. That is why /music/c is in the
    // stored value but not among the good names.
    all.append({"AudioLibraryStore",
                AudioLibraryStore::kFoldersKey,
                true,
                R"(["/music/a",5,"/music/b","/music/c"])",
                "5",
                {QStringLiteral("/music/a"), QStringLiteral("/music/b")},
                [](UserDefaults& d) {
                    // The registry is declared first so that it outlives the temporary store built
                    // with it in the next statement.
                    JobRegistry jobs;
                    return AudioLibraryStore(d, QString(), jobs).folders();
                },
                [](UserDefaults& d) {
                    JobRegistry jobs;
                    AudioLibraryStore(d, QString(), jobs).removeFolder(QStringLiteral("/music/c"));
                }});
    // The row ids belong to no catalogue row. That does not matter here, because recentIDs gives
    // the stored ids and not the rows found for them.
    all.append({"CommandPaletteModel",
                CommandPaletteModel::kRecentKey,
                true,
                R"(["row.a",null,"row.b"])",
                "null",
                {QStringLiteral("row.a"), QStringLiteral("row.b")},
                [](UserDefaults& d) {
                    LearningModuleStore learning(&d);
                    return CommandPaletteModel(learning, d).recentIDs();
                },
                [](UserDefaults& d) {
                    LearningModuleStore learning(&d);
                    CommandPaletteModel(learning, d).recordActivation(QStringLiteral("row.c"));
                }});
    // The new pack has the same project name as the stored ones, so adding it must not replace
    // packs by that name.
    all.append({"PublishingPackStore",
                PublishingPackStore::kDefaultsKey,
                true,
                storedRecords(storedPacks(), R"({"id":"pack-x","status":"lost"})"),
                R"({"id":"pack-x","status":"lost"})",
                {QStringLiteral("pack-1"), QStringLiteral("pack-2")},
                [](UserDefaults& d) {
                    QStringList ids;
                    const PublishingPackStore store(d, {});
                    for (const PublishingPack& p : store.packs())
                        ids.append(p.id);
                    return ids;
                },
                [](UserDefaults& d) { PublishingPackStore(d, {}).add(QStringLiteral("Trip"), {}); }});
    {
        // This value is an object with one brief per key. The unreadable one lies between two good
        // ones, whether members are kept in insertion order or sorted by key.
        Json briefs = Json::object();
        briefs["dashboard"] = toJson(brief("Editors"));
        briefs["old"] = Json::object({{"durationSeconds", "long"}});
        briefs["plan-room"] = toJson(brief("Vloggers"));
        // For an object the unreadable element is written as a one-member object, so that its key
        // is known as well as its value.
        all.append(
            {"CreatorBriefStore",
             "oryn.creator.briefs.v1",
             false,
             encoded(briefs),
             R"({"old":{"durationSeconds":"long"}})",
             {QStringLiteral("dashboard"), QStringLiteral("plan-room")},
             [](UserDefaults& d) { return CreatorBriefStore(d).briefs().keys(); },
             [](UserDefaults& d) { ASSERT_TRUE(CreatorBriefStore(d).save(brief("New"), QStringLiteral("p1"))); }});
    }
    // The number 1 stands among role names that are strings.
    all.append({"CustomRoleStore",
                "oryn.customRoles",
                true,
                R"(["drone",1,"interview"])",
                "1",
                {QStringLiteral("drone"), QStringLiteral("interview")},
                [](UserDefaults& d) { return CustomRoleStore(d).roles(); },
                [](UserDefaults& d) { CustomRoleStore(d).add(QStringLiteral("ambience")); }});
    return all;
}

/// Whether the stored JSON still holds `element`: as an array element, or as the
/// member of an object.
bool holds(const Json& stored, const Json& element)
{
    // Equality covers the whole value: {"id":"broken"} is not found in a record that has the same
    // id and further fields.
    if (stored.is_array())
        return std::find(stored.begin(), stored.end(), element) != stored.end();
    // Just the first member is compared below, so an element with more than one is turned down
    // here instead of being half checked.
    if (!stored.is_object() || !element.is_object() || element.size() != 1)
        return false;
    const auto it = stored.find(element.begin().key());
    return it != stored.end() && *it == element.begin().value();
}

// The shared pointer refers to a member of the fixture. TearDown clears it before that member is
// destroyed, so no pointer to a dead object is left for later tests.
class PersistedStoresKeepUnreadable : public ::testing::Test {
protected:
    void SetUp() override { ActivityCenter::setShared(&activity); }
    void TearDown() override { ActivityCenter::setShared(nullptr); }
    ActivityCenter activity;
};

TEST_F(PersistedStoresKeepUnreadable, AnOrdinaryChangeKeepsEveryGoodElementAndTheUnreadableOne)
{
    for (const UnreadableCase& c : cases()) {
        SCOPED_TRACE(c.store);
        // New settings for each case, so no store sees what another one wrote.
        test::TempDefaults settings;
        const QString key = QString::fromLatin1(c.key);
        if (c.asText)
            ASSERT_TRUE(settings->setString(key, QString::fromUtf8(c.stored)));
        else
            ASSERT_TRUE(settings->setData(key, c.stored));

        // What loads: every good element, nothing written yet.
        const QStringList loaded = c.visible(*settings);
        for (const QString& name : c.good)
            EXPECT_TRUE(loaded.contains(name)) << name.toStdString() << " missing at load";
        // Reading must not rewrite the value. Text and data cases are both compared as bytes.
        EXPECT_EQ(settings->dataValue(key), c.stored) << "loading writes nothing";

        c.change(*settings);

        // A second UserDefaults on the same path shows what was written to the file, not what the
        // first one holds in memory.
        UserDefaults reread(settings.path);
        const QStringList reloaded = c.visible(reread);
        for (const QString& name : c.good)
            EXPECT_TRUE(reloaded.contains(name)) << name.toStdString() << " lost by the save";
        // A missing value becomes empty bytes, which do not parse, so the check below fails before
        // anything is dereferenced.
        const auto stored = parseJson(reread.dataValue(key).value_or(QByteArray()));
        ASSERT_TRUE(stored) << "the stored value reads as JSON";
        // The values are compared as JSON and not as bytes, because a save may lay out the text
        // differently or move the element.
        EXPECT_TRUE(holds(*stored, parseJson(c.unreadable).value()))
            << "the unreadable element is still stored: " << encoded(*stored).toStdString();
        // Without this check, a change that saved nothing would leave the old value in place and
        // pass the checks above.
        EXPECT_NE(*stored, parseJson(c.stored).value()) << "the change was saved";
    }
}

// The value stores keep a stored value that does not read aside before their first
// save writes over it.
TEST_F(PersistedStoresKeepUnreadable, AValueStoreKeepsAnUnreadableValueAside)
{
    test::TempDefaults settings;
    const QString key = QString::fromLatin1(SafeAreaStore::kDefaultsKey);
    // The text is valid JSON, but isVisible is a string where the store needs a true or false.
    const QByteArray bad = R"({"config":{},"isVisible":"yes"})";
    settings->setData(key, bad);
    {
        SafeAreaStore store(*settings);
        // The value does not read, so the store starts out hidden. Setting it to visible is then a
        // real change that leads to a save.
        EXPECT_FALSE(store.isVisible());
        store.setVisible(true);
    }
    UserDefaults reread(settings.path);
    // The side copy has to equal the old value byte for byte, not just its readable part.
    EXPECT_EQ(reread.dataValue(key + QStringLiteral(".unreadable")), bad);
    EXPECT_TRUE(SafeAreaStore(reread).isVisible());
}

/// `c.stored` with its unreadable element (or, in an object, that member's value)
/// replaced by `element`.
QByteArray withElement(const UnreadableCase& c, const QByteArray& element)
{
    // Works on the bytes because the new element may not be valid JSON, which a parsed value could
    // not hold.
    QByteArray stored = c.stored;
    if (stored.startsWith('{')) {
        // Cuts off the outer braces: {"trimTool":3} becomes "trimTool":3, the form in which the
        // member appears inside the stored object.
        const QByteArray member = c.unreadable.mid(1, c.unreadable.size() - 2);
        const qsizetype at = stored.indexOf(member);
        // An EXPECT, since gtest's ASSERT macros can be used only in functions that return void.
        EXPECT_GE(at, 0) << "the member is in the stored object";
        // The first colon is taken as the end of the key, so a key in the table must not contain
        // one. For "trimTool":3 the part up to the colon stays and the 3 is replaced.
        const qsizetype colon = member.indexOf(':');
        return stored.replace(at, member.size(), QByteArray(member.left(colon + 1) + element));
    }
    // Finds the first place where the text occurs, so the same characters must not come earlier in
    // the value. Records went through encodeJson, so their literals in the table have to match its
    // spacing and key order.
    const qsizetype at = stored.indexOf(c.unreadable);
    EXPECT_GE(at, 0) << "the element is in the stored array";
    return stored.replace(at, c.unreadable.size(), element);
}

TEST_F(StoredListsAtTheJsonLevel, EveryReadableElementStaysInEffectAndTheTextIsKeptAside)
{
    // Runs each bad element against each store in the table. Unlike the first test, the bad
    // element here spoils the whole text and not just its own entry.
    for (const test::JsonLevelCase& bad : test::jsonLevelCases()) {
        for (const UnreadableCase& c : cases()) {
            SCOPED_TRACE(std::string(c.store) + ", " + bad.what);
            // These stores get their value through a QString, so elements marked as not storable
            // that way are left out. Stores that keep data still run them.
            if (c.asText && !bad.storableAsText)
                continue;
            test::TempDefaults settings;
            const QString key = QString::fromLatin1(c.key);
            const QByteArray stored = withElement(c, bad.element);
            if (c.asText)
                ASSERT_TRUE(settings->setString(key, QString::fromUtf8(stored)));
            else
                ASSERT_TRUE(settings->setData(key, stored));
            // Read back instead of using the bytes built above, so the side copy is later compared
            // with what the settings really held before the change.
            const QByteArray asStored = settings->dataValue(key).value();
            // If the text did parse, the case would exercise the element-by-element path of the
            // first test instead.
            ASSERT_FALSE(parseJson(asStored)) << "the case makes the whole text unreadable";

            const QStringList loaded = c.visible(*settings);
            for (const QString& name : c.good)
                EXPECT_TRUE(loaded.contains(name)) << name.toStdString() << " missing at load";

            c.change(*settings);

            UserDefaults reread(settings.path);
            const QStringList reloaded = c.visible(reread);
            for (const QString& name : c.good)
                EXPECT_TRUE(reloaded.contains(name)) << name.toStdString() << " lost by the save";
            EXPECT_TRUE(parseJson(reread.dataValue(key).value_or(QByteArray()))) << "the saved value reads again";
            // The bad element is not looked for in the new value, which must be valid JSON. The
            // old text under the side key is what preserves it.
            EXPECT_EQ(reread.dataValue(key + QStringLiteral(".unreadable")), asStored)
                << "the text that did not read is kept aside as it was";
        }
    }
}

// The keys themselves, not only the list: after a save and a restart the user's
// other keys still run their commands.
TEST_F(StoredListsAtTheJsonLevel, TheOtherShortcutsKeepTheirKeysAfterASave)
{
    for (const test::JsonLevelCase& bad : test::jsonLevelCases()) {
        SCOPED_TRACE(bad.what);
        test::TempDefaults settings;
        const QString key = QString::fromLatin1(ShortcutStore::kDefaultsKey);
        // Joined by hand, as the bad element cannot go through a JSON writer. It sits between two
        // good shortcuts, so one has to be recovered from the text before it and one from the text
        // after it.
        ASSERT_TRUE(settings->setData(
            key, QByteArray(R"({"bladeAtPlayhead":"⌥B","trimTool":)") + bad.element + R"(,"goToStart":"⌥↑"})"));
        // The temporary store loads, saves the new key and is gone at the end of the statement, so
        // the checks below depend on a fresh load.
        ShortcutStore(*settings).set(QStringLiteral("goToEnd"), QStringLiteral("⌥↓"));

        UserDefaults reread(settings.path);
        const ShortcutStore store(reread);
        EXPECT_EQ(store.currentKey(QStringLiteral("bladeAtPlayhead")), QStringLiteral("⌥B"));
        EXPECT_EQ(store.currentKey(QStringLiteral("goToStart")), QStringLiteral("⌥↑"));
        EXPECT_EQ(store.currentKey(QStringLiteral("goToEnd")), QStringLiteral("⌥↓"));
        // The key that did not read counts as not customised, so no half-read value takes effect
        // for it.
        EXPECT_FALSE(store.hasOverride(QStringLiteral("trimTool")));
    }
}

} // namespace
} // namespace oryn
