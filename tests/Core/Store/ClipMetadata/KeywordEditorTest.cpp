/*
 * Checks KeywordEditorStore, which manages keyword collections and applies keywords to clips or
 * media assets. Applied keywords go into the EditorStore's project: on the selected clips if there
 * are some, otherwise on the assets selected in the browser. The collections and their usage
 * counts are kept in a file in the package, so each editor opened on the same package continues
 * from the last one. A package without that file starts from a built-in seed.
 */
#include "Core/Store/ClipMetadata/KeywordEditorStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace test;

QStringList names(const QList<Keyword>& keywords)
{
    QStringList list;
    for (const Keyword& k : keywords)
        list << k.name;
    return list;
}

// Gives each test a package without metadata, a timeline with two clips and one media asset,
// enough to exercise both targets of a keyword.
class KeywordEditor : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        package = m_dir->path() + QStringLiteral("/Film.oryn");
        QDir().mkpath(package);
        Project p = project(
            {timeline(QStringLiteral("T1"), {clip(QStringLiteral("a"), 0, 30), clip(QStringLiteral("b"), 30, 30)})});
        MediaAsset media;
        media.id = QStringLiteral("M1");
        media.name = QStringLiteral("Interview A");
        p.mediaAssets = {media};
        store = makeStore(p);
    }
    // Opens an editor on the shared store and package, so a second call stands for reopening the
    // project. The browser selection is passed as a callable, and the lambda holds its own copy of
    // the list, which stays valid after this function returns.
    std::unique_ptr<KeywordEditorStore> open(QList<QString> browserSelection = {})
    {
        return std::make_unique<KeywordEditorStore>(*store, package, [=] { return browserSelection; });
    }
    // Searches all collections and returns the first match, or an empty string when there is none.
    // Ids are looked up by name because tests do not know them in advance.
    QString idOf(const KeywordEditorStore& editor, const QString& name)
    {
        for (const KeywordCollection& c : editor.collections())
            for (const Keyword& k : c.keywords)
                if (k.name == name)
                    return k.id;
        return {};
    }
    // Gives -1 for a keyword that does not exist, which keeps it apart from one that has never
    // been used and counts 0.
    qint64 usage(const KeywordEditorStore& editor, const QString& name)
    {
        for (const KeywordCollection& c : editor.collections())
            for (const Keyword& k : c.keywords)
                if (k.name == name)
                    return k.usageCount;
        return -1;
    }
    // A clip's keywords are optional. A clip without them, one with an empty list and an unknown
    // id all come back as an empty list.
    QList<QString> keywordsOf(const QString& clipID)
    {
        for (const Clip& c : store->clips())
            if (c.id == clipID)
                return c.details().keywords.value_or(QList<QString>());
        return {};
    }

    QString package;
    std::unique_ptr<EditorStore> store;
};

TEST_F(KeywordEditor, StartsFromTheSeedWithUnusedKeywords)
{
    auto editor = open();
    ASSERT_EQ(editor->collections().size(), 2);
    const struct {
        const char* collection;
        const char* name;
        const char* color;
        const char* shortcut;
    } seed[] = {{"Interview", "Good Take", "#7dc998", "1"}, {"Interview", "Pick Up", "#e2a96b", "2"},
                {"Interview", "Unusable", "#dc7a6d", "3"},  {"B-Roll", "Office", "#6ba0e0", ""},
                {"B-Roll", "Product", "#b07ad8", ""},       {"B-Roll", "People", "#85bbd2", ""}};
    // Three keywords per collection: i / 3 picks the collection and i % 3 the place in it. For i =
    // 4 that is the second keyword of B-Roll, Product.
    for (int i = 0; i < 6; ++i) {
        const KeywordCollection& c = editor->collections()[i / 3];
        const Keyword& k = c.keywords[i % 3];
        EXPECT_EQ(c.name, QString::fromLatin1(seed[i].collection));
        EXPECT_EQ(k.name, QString::fromLatin1(seed[i].name));
        EXPECT_EQ(k.color, QString::fromLatin1(seed[i].color));
        EXPECT_EQ(k.shortcut, QString::fromLatin1(seed[i].shortcut));
        EXPECT_EQ(k.usageCount, 0);
        // 36 characters is the length of a UUID written with hyphens and without braces.
        EXPECT_EQ(k.id.size(), 36);
    }
}

TEST_F(KeywordEditor, AddsSearchesAndDeletes)
{
    auto editor = open();
    // Spaces and tabs alone do not make a keyword, but a line break does. Accepted text is stored
    // as typed, so Wide keeps the spaces around it.
    struct Case {
        const char* typed;
        bool added;
    } cases[] = {{"Close-up", true}, {" \t ", false}, {"  Wide  ", true}, {"\n", true}};
    for (const Case& c : cases) {
        // New keywords go to the first collection, which is the selected one until another is
        // chosen.
        const qsizetype before = editor->collections()[0].keywords.size();
        editor->setNewKeyword(QString::fromLatin1(c.typed));
        editor->addKeyword();
        EXPECT_EQ(editor->collections()[0].keywords.size(), before + (c.added ? 1 : 0)) << c.typed;
        if (c.added) {
            EXPECT_EQ(editor->collections()[0].keywords.last().name, QString::fromLatin1(c.typed));
            EXPECT_EQ(editor->collections()[0].keywords.last().color, "#6ba0e0");
            EXPECT_EQ(editor->newKeyword(), QString());
            EXPECT_EQ(editor->status(), "Keyword added");
        }
    }
    editor->setSearchQuery(QStringLiteral("TAKE"));
    EXPECT_EQ(names(editor->filteredKeywords()), QStringList{"Good Take"});
    editor->setSelectedCollectionId(editor->collections()[1].id);
    // Good Take also contains an o but belongs to the other collection, so the search covers the
    // selected collection alone. People matches inside the word.
    editor->setSearchQuery(QStringLiteral("o"));
    EXPECT_EQ(names(editor->filteredKeywords()), (QStringList{"Office", "Product", "People"}));
    editor->deleteKeyword(idOf(*editor, QStringLiteral("Office")));
    EXPECT_EQ(editor->status(), "Keyword deleted");
    // An empty collection name is accepted. Creating a collection does not select it, so B-Roll
    // stays current.
    editor->addCollection(QString());
    EXPECT_EQ(editor->status(), "Collection '' created");
    EXPECT_EQ(editor->selectedCollection()->name, "B-Roll");
}

TEST_F(KeywordEditor, ApplyingTagsTheSelectedClipsAsOneUndoStep)
{
    auto editor = open();
    // The selection decides the target, so it has to be set before applyKeyword is called.
    store->setSelectedClipIDs({QStringLiteral("a"), QStringLiteral("b")});
    const qsizetype steps = store->undoStack().size();
    editor->applyKeyword(idOf(*editor, QStringLiteral("Good Take")));
    EXPECT_EQ(keywordsOf("a"), QList<QString>{"Good Take"});
    EXPECT_EQ(keywordsOf("b"), QList<QString>{"Good Take"});
    ASSERT_EQ(store->undoStack().size(), steps + 1);
    EXPECT_EQ(store->undoStack().last()->name(), "Apply Keyword");
    // Usage counts applications, not clips: tagging two clips raises it by one.
    EXPECT_EQ(usage(*editor, "Good Take"), 1);
    EXPECT_EQ(editor->status(), "Keyword 'Good Take' applied to 2 clips");

    // Applying again tags nothing, so it is not counted.
    editor->applyKeyword(idOf(*editor, QStringLiteral("Good Take")));
    EXPECT_EQ(usage(*editor, "Good Take"), 1);
    EXPECT_EQ(store->undoStack().size(), steps + 1);

    // A single undo must take the keyword off both clips, because they were tagged in one step.
    store->undo();
    EXPECT_TRUE(keywordsOf("a").isEmpty());
    EXPECT_TRUE(keywordsOf("b").isEmpty());
}

TEST_F(KeywordEditor, WithoutSelectedClipsItTagsTheBrowsersAssets)
{
    // Neither clips nor browser assets are selected here, so there is no target and the count must
    // stay at zero.
    auto nothing = open();
    nothing->applyKeyword(idOf(*nothing, QStringLiteral("Office")));
    EXPECT_EQ(usage(*nothing, "Office"), 0) << "nothing was tagged, nothing is counted";
    EXPECT_FALSE(nothing->status().contains(QStringLiteral("applied")));
    // Closes the first editor before the next one opens on the same package, so that two never
    // work on its file at once.
    nothing.reset();

    auto editor = open({QStringLiteral("M1")});
    const qint64 count = store->mutationCount();
    editor->applyKeyword(idOf(*editor, QStringLiteral("Office")));
    EXPECT_EQ(store->mediaAssets()[0].assetKeywords, QList<QString>{"Office"});
    EXPECT_EQ(store->mutationCount(), count + 1);
    EXPECT_EQ(usage(*editor, "Office"), 1);
    // The asset's keywords are part of the project itself, so they must come back from its JSON
    // without the editor's own file.
    Project reopened;
    ASSERT_TRUE(fromJson(toJson(*store->project()), reopened));
    EXPECT_EQ(reopened.mediaAssets[0].assetKeywords, QList<QString>{"Office"});
}

TEST_F(KeywordEditor, CollectionsAndCountsSurviveReopening)
{
    QString id;
    {
        auto editor = open({QStringLiteral("M1")});
        editor->setNewKeyword(QStringLiteral("Drone"));
        editor->addKeyword();
        // The id is kept for the comparison after reopening: the keyword must return with the same
        // id, not as a new one with an equal name.
        id = idOf(*editor, QStringLiteral("Drone"));
        editor->applyKeyword(id);
    }
    auto reopened = open();
    EXPECT_EQ(idOf(*reopened, QStringLiteral("Drone")), id);
    EXPECT_EQ(usage(*reopened, "Drone"), 1);
    EXPECT_TRUE(reopened->problems().isEmpty());
}

TEST_F(KeywordEditor, AnUnreadableFileIsSetAsideAndTheEditorStartsEmpty)
{
    // Written before the editor opens, since the problem is expected right after construction. The
    // text is valid JSON, but collections is a number instead of a list.
    QDir().mkpath(package + QStringLiteral("/metadata"));
    QFile file(package + QStringLiteral("/metadata/keyword-collections.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"collections\": 1}");
    file.close();
    auto editor = open();
    // The editor stays empty here and does not fall back to the seed, unlike with a package that
    // has no file yet.
    EXPECT_TRUE(editor->collections().isEmpty());
    ASSERT_EQ(editor->problems().size(), 1);
    EXPECT_TRUE(QFile::exists(package + QStringLiteral("/metadata/keyword-collections-unreadable.json")));
}

} // namespace
} // namespace oryn
