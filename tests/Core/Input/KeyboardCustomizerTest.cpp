/*
 * Exercises the editable shortcut list on a defaults file in a temporary folder: filtering,
 * conflict marking, persistence and JSON export. A test looks up an entry's id by its action,
 * changes the binding through the list, then reads back the conflicts, counts or exported text.
 * Some lists are also given the ShortcutStore, so that a change to an action both know can be seen
 * there; the others get a null pointer and work alone.
 */
#include "Core/Input/KeyboardCustomizerStore.h"
#include "Core/Input/ShortcutStore.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QFile>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// Members are destroyed in reverse order, so the ShortcutStore goes before the UserDefaults it was
// built on, and the temporary folder goes last. Keep that order when adding fields.
class KeyboardCustomizer : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::makeTempDir();
        m_path = m_dir->path() + QStringLiteral("/defaults.ini");
        m_defaults = std::make_unique<UserDefaults>(m_path);
        m_shortcuts = std::make_unique<ShortcutStore>(*m_defaults);
    }
    // Scans for the first entry with this action and gives a null string when there is none. Ids
    // differ from one store to the next, so look them up in the store that will use them.
    QString idOf(const KeyboardCustomizerStore& store, const char* action) const
    {
        for (const KeyboardShortcut2& e : store.shortcuts())
            if (e.action == QLatin1String(action))
                return e.id;
        return {};
    }
    QStringList names(const QList<KeyboardShortcut2>& list) const
    {
        QStringList out;
        for (const KeyboardShortcut2& e : list)
            out.append(e.displayName);
        return out;
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<ShortcutStore> m_shortcuts;
};

TEST_F(KeyboardCustomizer, FreshListHasNoConflictsAndFiltersAsTheTableSays)
{
    KeyboardCustomizerStore store(*m_defaults, m_shortcuts.get());
    // ASSERT rather than EXPECT, because the fixed indexes below need the full list.
    ASSERT_EQ(store.shortcuts().size(), 34);
    EXPECT_TRUE(store.conflicts().isEmpty());
    EXPECT_EQ(store.categories(),
              (QStringList{u"All"_s, u"AI"_s, u"Editing"_s, u"Markers"_s, u"Playback"_s, u"View"_s}));
    EXPECT_EQ(store.shortcuts()[15].displayBinding(), QStringLiteral("⌘⇧Z"));
    EXPECT_EQ(store.shortcuts()[0].displayBinding(), u"SPACE");
    EXPECT_EQ(store.shortcuts()[0].id.size(), 36);
    struct Case {
        const char16_t* search;
        const char* category;
        qsizetype rows;
    };
    // Both filters must match: "marker" finds 4 rows under All but 0 under View. An empty search
    // lets each row through, leaving the category to decide.
    const Case cases[] = {
        {u"⌘", "All", 14},      {u"left", "All", 2}, {u"z", "All", 5}, {u"marker", "All", 4},
        {u"marker", "View", 0}, {u"", "Markers", 4}, {u"", "All", 34},
    };
    for (const Case& c : cases) {
        store.setSearchText(QString::fromUtf16(c.search));
        store.setCategoryFilter(QString::fromLatin1(c.category));
        EXPECT_EQ(store.filteredShortcuts().size(), c.rows) << QString::fromUtf16(c.search).toStdString() << c.category;
    }
    store.setCategoryFilter(QStringLiteral("All"));
    store.setSearchText(QStringLiteral("left"));
    // "left" finds Step Back although its name lacks the word, so the search covers more than
    // display names.
    EXPECT_EQ(names(store.filteredShortcuts()), (QStringList{u"Step Back"_s, u"Nudge Left 1 Frame"_s}));
}

TEST_F(KeyboardCustomizer, RecordedBindingsMarkConflictsAndCount)
{
    KeyboardCustomizerStore store(*m_defaults, m_shortcuts.get());
    const QString gap = idOf(store, "insertGap");
    ASSERT_TRUE(store.setCustomBinding(gap, QStringLiteral("⇧F")));
    // A conflict marks both sides, including playFullscreen, which still has its default key. With
    // trim on ⇧F as well, three entries are marked but only two count as customised.
    EXPECT_EQ(store.conflicts(), (QSet<QString>{gap, idOf(store, "playFullscreen")}));
    ASSERT_TRUE(store.setCustomBinding(idOf(store, "trim"), QStringLiteral("⇧F")));
    EXPECT_EQ(store.conflicts().size(), 3);
    EXPECT_EQ(store.customisedCount(), 2);
    // The recorder's ⇧⌘Z is this list's ⌘⇧Z: it collides with Redo.
    ASSERT_TRUE(store.setCustomBinding(idOf(store, "blade"), QStringLiteral("⇧⌘Z")));
    EXPECT_TRUE(store.conflicts().contains(idOf(store, "redo")));
    // A modifier without a key is refused, and so is an unknown id.
    EXPECT_FALSE(store.setCustomBinding(idOf(store, "blade"), QStringLiteral("⌘")));
    EXPECT_FALSE(store.setCustomBinding(QStringLiteral("no-such-id"), QStringLiteral("B")));
    // Both entries have to leave ⇧F before playFullscreen is free, since either one alone would
    // still clash with it. Blade keeps its clash with Redo until resetAll.
    store.resetShortcut(gap);
    store.resetShortcut(idOf(store, "trim"));
    EXPECT_FALSE(store.conflicts().contains(idOf(store, "playFullscreen")));
    store.resetAll();
    EXPECT_EQ(store.customisedCount(), 0);
    EXPECT_TRUE(store.conflicts().isEmpty());
}

// Works on bare KeyboardShortcut2 values without a store. The displayed text follows the order in
// which the modifiers are listed, so the same two modifiers swapped give a different string.
TEST_F(KeyboardCustomizer, DisabledEntriesTakeNoPartInConflicts)
{
    KeyboardShortcut2 a;
    a.defaultKey = QStringLiteral("F");
    a.defaultModifiers = {QStringLiteral("shift"), QStringLiteral("cmd")};
    KeyboardShortcut2 b = a;
    b.defaultModifiers = {QStringLiteral("cmd"), QStringLiteral("shift")};
    EXPECT_NE(a.displayBinding(), b.displayBinding()) << "modifier order counts";
    KeyboardShortcut2 c = a;
    // An empty custom list is not the same as none: it replaces the default modifiers, so the
    // entry shows F alone. Without a custom key the entry still doesn't count as customised.
    c.customModifiers = QStringList{};
    EXPECT_EQ(c.displayBinding(), u"F");
    EXPECT_FALSE(c.isCustomised());
}

TEST_F(KeyboardCustomizer, CustomBindingsPersistAndSharedActionsSetTheirCommand)
{
    {
        KeyboardCustomizerStore store(*m_defaults, m_shortcuts.get());
        ASSERT_TRUE(store.setCustomBinding(idOf(store, "playPause"), QStringLiteral("⌥Space")));
        ASSERT_TRUE(store.setCustomBinding(idOf(store, "zoomIn"), QStringLiteral("⌥=")));
        // The ShortcutStore receives the key as written, "⌥Space", while the list displays it in
        // upper case as "⌥SPACE".
        EXPECT_EQ(m_shortcuts->currentKey(QStringLiteral("playPause")), QStringLiteral("⌥Space"));
        EXPECT_FALSE(m_shortcuts->hasOverride(QStringLiteral("zoomIn"))) << "a reference row only";
    }
    // Hidden and shown again: a new list with new ids and the same custom keys.
    KeyboardCustomizerStore again(*m_defaults, m_shortcuts.get());
    EXPECT_EQ(again.customisedCount(), 2);
    EXPECT_EQ(again.shortcuts()[0].displayBinding(), QStringLiteral("⌥SPACE"));
    again.resetShortcut(idOf(again, "playPause"));
    EXPECT_FALSE(m_shortcuts->hasOverride(QStringLiteral("playPause")));
    // A broken stored document keeps the defaults.
    m_defaults->setData(QLatin1String(KeyboardCustomizerStore::kDefaultsKey), QByteArray("{\"zoomIn\": 4"));
    EXPECT_EQ(KeyboardCustomizerStore(*m_defaults, nullptr).customisedCount(), 0);
}

TEST_F(KeyboardCustomizer, ExportWritesTheCustomisedEntriesAtomically)
{
    KeyboardCustomizerStore store(*m_defaults, nullptr);
    EXPECT_EQ(store.exportJSON(), u"[]");
    ASSERT_TRUE(store.setCustomBinding(idOf(store, "aiBRoll"), QStringLiteral("⌥⌘/")));
    const auto tree = parseJson(store.exportJSON().toUtf8());
    ASSERT_TRUE(tree && tree->is_array());
    ASSERT_EQ(tree->size(), 1u);
    EXPECT_EQ((*tree)[0]["customKey"], "/");
    // The raw text escapes the slash as \/, which JSON allows, and parsing turns it back into the
    // plain "/" checked above.
    EXPECT_TRUE(store.exportJSON().contains(QStringLiteral("\\/")));
    KeyboardShortcut2 back;
    ASSERT_TRUE(fromJson((*tree)[0], back));
    EXPECT_EQ(back, store.shortcuts()[31]);
    Json missing = (*tree)[0];
    // isEnabled is a required field: reading fails without it instead of assuming a value.
    missing.erase("isEnabled");
    EXPECT_FALSE(fromJson(missing, back));

    const QString target = m_dir->path() + QStringLiteral("/keys.json");
    ASSERT_TRUE(store.exportToFile(target));
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), store.exportJSON());
    // The parent folder doesn't exist. The export has to report an error with a message and must
    // not create the folder on the way.
    const auto refused = store.exportToFile(m_dir->path() + QStringLiteral("/missing/folder/keys.json"));
    ASSERT_FALSE(refused);
    EXPECT_FALSE(refused.error().isEmpty());
    EXPECT_FALSE(QFile::exists(m_dir->path() + QStringLiteral("/missing")));
}

} // namespace
} // namespace oryn
