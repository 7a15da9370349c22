/*
 * Covers the palette's text search and the model that adds recent rows, selection and activation
 * to it. The search tests pass rows straight to CommandPaletteSearch::filtered, while the fixture
 * tests drive a CommandPaletteModel over a settings file in a temporary directory. In the model a
 * single index runs over the recent rows, a divider and the main rows, and typing a query removes
 * the first two. Activation acts on the row at that index and puts its id at the front of the
 * stored recent list.
 */
#include "Core/Store/Palette/CommandPaletteSearch.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/Palette/CommandPaletteCatalogue.h"
#include "Core/Store/Palette/CommandPaletteModel.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;

// The title doubles as the id. The category's name is searched too, so even the default category
// adds letters that a query can match.
CommandPaletteItem row(const QString& title, const QString& subtitle = {},
                       CommandPaletteCategory category = CommandPaletteCategory::action)
{
    return {title, title, subtitle, category, std::nullopt, CommandPalettePayload::signOut()};
}

TEST(CommandPaletteSearch, QueryMatchesAsASubsequenceOfWholeCharacters)
{
    const CommandPaletteItem signOut =
        row(QStringLiteral("Sign Out"), QStringLiteral("End the current session"), CommandPaletteCategory::settings);
    // U+00E9 is é as one code point; the next row spells the same letter as e followed by the
    // combining accent U+0301.
    const CommandPaletteItem cafe = row(QStringLiteral("Caf\u00E9 look"));
    const CommandPaletteItem decomposedCafe = row(QStringLiteral("Cafe\u0301 look"));
    const CommandPaletteItem family = row(QStringLiteral("Family \U0001F468\u200D\U0001F469\u200D\U0001F467 cut"));
    struct Case {
        QString query;
        const CommandPaletteItem* item;
        bool matches;
    };
    // A query matches when its characters appear in order, with gaps allowed. For "sgn  out" the
    // first space is the one after "Sign" and the second comes after "Out"; the next o is in
    // "session", and no u follows it.
    const Case cases[] = {
        {QStringLiteral("sgn out"), &signOut, true},
        {QStringLiteral("outsign"), &signOut, false},
        {QStringLiteral("SGN OUT"), &signOut, true},
        {QStringLiteral("   sgn out  "), &signOut, true},
        {QStringLiteral("sgnout"), &signOut, true},
        // Each space of the query needs a space of the text after the previous match.
        {QStringLiteral("sgn  out"), &signOut, false},
        {QStringLiteral("settings"), &signOut, true}, // the category name is searched
        {QStringLiteral("t"), &signOut, true},
        {QStringLiteral("tz"), &signOut, false},
        // Composed and decomposed é are one character, whichever side has which.
        {QStringLiteral("caf\u00E9"), &decomposedCafe, true},
        {QStringLiteral("cafe\u0301"), &cafe, true},
        {QStringLiteral("cafe"), &decomposedCafe, false}, // e and é differ
        // The family emoji is one character: its pieces alone are not.
        {QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467"), &family, true},
        {QStringLiteral("\U0001F468"), &family, false},
    };
    for (const Case& c : cases) {
        // The list holds just one row, so a result that is not empty means that this row matched.
        const bool got = !CommandPaletteSearch::filtered({*c.item}, c.query).isEmpty();
        EXPECT_EQ(got, c.matches) << c.query.toStdString() << " vs " << c.item->title.toStdString();
    }
}

TEST(CommandPaletteSearch, BlankQueriesKeepTheWholeCatalogueAndWsFindsTheWorkspaces)
{
    const auto items = CommandPaletteCatalogue::allItems({});
    EXPECT_EQ(CommandPaletteSearch::filtered(items, QString()).size(), 71);
    // Spaces at the ends of a query are dropped, so four spaces leave nothing to match and no row
    // is filtered out.
    EXPECT_EQ(CommandPaletteSearch::filtered(items, QStringLiteral("    ")).size(), 71);
    // The workspace titles match through the w and the s of "Workspace". Other rows may hold a w
    // followed by an s as well, so the test asks that these four are present, not that they are
    // alone.
    const auto ws = CommandPaletteSearch::filtered(items, QStringLiteral("ws"));
    for (const char16_t* id : {u"ws.editing", u"ws.coloring", u"ws.audio", u"ws.review"})
        EXPECT_TRUE(std::any_of(ws.cbegin(), ws.cend(), [&](const CommandPaletteItem& i) {
            return i.id == QString::fromUtf16(id);
        })) << QString::fromUtf16(id).toStdString();
    // Catalogue order is kept.
    for (qsizetype i = 1; i < ws.size(); ++i)
        EXPECT_LT(items.indexOf(ws[i - 1]), items.indexOf(ws[i]));
}

// Members are destroyed in reverse order of declaration: the learning store goes before the
// defaults it was given a pointer to, and the temporary directory, which deletes itself, goes
// last. Keep that order when adding members.
class CommandPaletteSearchRecents : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = test::makeTempDir();
        // The path is kept so that a test can open a second UserDefaults on the same file.
        m_path = m_dir->path() + QStringLiteral("/defaults.ini");
        m_defaults = std::make_unique<UserDefaults>(m_path);
        m_learning = std::make_unique<LearningModuleStore>(m_defaults.get());
    }
    // Each call makes a new model over the same stores, as when the palette is opened again.
    std::unique_ptr<CommandPaletteModel> makeModel()
    {
        return std::make_unique<CommandPaletteModel>(*m_learning, *m_defaults);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    std::unique_ptr<UserDefaults> m_defaults;
    std::unique_ptr<LearningModuleStore> m_learning;
};

TEST_F(CommandPaletteSearchRecents, RecentRowsShowInCatalogueOrderAndShiftTheIndexSpace)
{
    auto model = makeModel();
    model->recordActivation(QStringLiteral("sys.signOut"));
    model->recordActivation(QStringLiteral("cloud.queue"));
    EXPECT_EQ(model->recentIDs(), (QStringList{u"cloud.queue"_s, u"sys.signOut"_s}));
    const auto recent = model->recentRows();
    ASSERT_EQ(recent.size(), 2);
    EXPECT_EQ(recent[0].id, u"sys.signOut"); // catalogue order, not recency
    EXPECT_EQ(recent[1].id, u"cloud.queue");
    // Two recent rows at 0 and 1 and the divider at 2 put the first main row at index 3.
    EXPECT_EQ(model->mainOffset(), 3);
    EXPECT_EQ(model->rowAt(0)->id, u"sys.signOut");
    EXPECT_EQ(model->rowAt(2), std::nullopt) << "the divider";
    EXPECT_EQ(model->rowAt(3)->id, u"act.check");
    // Down walks across the divider, then stops at the last row.
    model->selectNext();
    model->selectNext();
    // The selection may rest on the divider; it is not skipped on the way down.
    EXPECT_EQ(model->selectedIndex(), 2);
    model->selectNext();
    EXPECT_EQ(model->selectedIndex(), 3);
    // The main rows start at 3, so the last of n rows is at 3 + n - 1 = 2 + n.
    const int last = 2 + int(model->mainRows().size());
    model->setSelectedIndex(last);
    model->selectNext();
    EXPECT_EQ(model->selectedIndex(), last);
    EXPECT_EQ(model->rowAt(last)->id, u"cloud.queue");
    model->setSelectedIndex(0);
    model->selectPrevious();
    EXPECT_EQ(model->selectedIndex(), 0);
    // Any character, even a space, hides the recent block.
    model->setQuery(QStringLiteral(" "));
    EXPECT_TRUE(model->recentRows().isEmpty());
    // With the recent block gone the divider goes too, and the main rows start at index 0. The
    // search itself treats the same single space as a blank query.
    EXPECT_EQ(model->mainOffset(), 0);
}

TEST_F(CommandPaletteSearchRecents, ActivationOnTheDividerOrNothingDoesNothing)
{
    auto model = makeModel();
    model->recordActivation(QStringLiteral("cloud.queue"));
    // With one recent row at index 0, index 1 is the divider.
    model->setSelectedIndex(1);
    EXPECT_EQ(model->activateSelected(), std::nullopt);
    model->setQuery(QStringLiteral("zzzzqqq"));
    EXPECT_TRUE(model->mainRows().isEmpty());
    model->selectNext();
    // The index was 1 before the query. With no rows left it has to end at 0, neither moving on
    // nor going negative.
    EXPECT_EQ(model->selectedIndex(), 0);
    EXPECT_EQ(model->activateSelected(), std::nullopt);
    // Neither activation ran a row, so nothing was added to the recent list.
    EXPECT_EQ(model->recentIDs(), QStringList{u"cloud.queue"_s});
}

// Where an AI command bar is at hand, text no row matches becomes one row that
// hands the text on as typed; it is never kept as recent, and blank text offers
// nothing.
TEST_F(CommandPaletteSearchRecents, TextNoRowMatchesFallsThroughWhereTheWindowOffersIt)
{
    auto model = makeModel();
    model->recordActivation(QStringLiteral("cloud.queue"));
    model->setQuery(QStringLiteral("  zzzzqqq the intro "));
    ASSERT_TRUE(model->mainRows().isEmpty()) << "not offered: the palette alone has no bar";
    // The offer is switched on after the query was set, so mainRows has to take it into account
    // without a new query.
    model->setOffersTypedCommand(true);
    const QList<CommandPaletteItem> rows = model->mainRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.first().id, QLatin1String(CommandPaletteModel::kTypedCommandID));
    // The spaces at both ends are cut off, while those between the words stay.
    EXPECT_EQ(rows.first().payload, CommandPalettePayload::aiCommand(QStringLiteral("zzzzqqq the intro")));
    EXPECT_EQ(rows.first().title, QStringLiteral("Run \u201Czzzzqqq the intro\u201D as an AI command"));
    // The query hides the recent block, so index 0 is the typed row itself.
    EXPECT_EQ(model->activateSelected(), rows.first());
    EXPECT_EQ(model->recentIDs(), QStringList{QStringLiteral("cloud.queue")}) << "typed text is not recent";

    for (const char* blank : {"", "   "}) {
        model->setQuery(QString::fromLatin1(blank));
        for (const CommandPaletteItem& row : model->mainRows())
            EXPECT_NE(row.id, QLatin1String(CommandPaletteModel::kTypedCommandID)) << '"' << blank << '"';
    }
    // A long text shows its start on the row and hands on all of it.
    const QString longText = QString(200, QLatin1Char('q'));
    model->setQuery(longText);
    ASSERT_EQ(model->mainRows().size(), 1);
    EXPECT_EQ(model->mainRows().first().payload.text, longText);
    // The wording around the quoted text takes 23 characters, so a title below 110 shows at most
    // 86 characters for a text of 200.
    EXPECT_LT(model->mainRows().first().title.size(), 110);
}

TEST_F(CommandPaletteSearchRecents, RecentListKeepsFiveNewestFirstInTheSettingsFile)
{
    {
        // The model lives in its own block, so it is gone before the file is read again.
        auto model = makeModel();
        for (const char* id : {"act.check", "act.fix", "act.draft", "act.next", "act.style"})
            model->recordActivation(QString::fromLatin1(id));
        model->recordActivation(QStringLiteral("act.style")); // already first: unchanged
        EXPECT_EQ(model->recentIDs().first(), u"act.style");
        model->recordActivation(QStringLiteral("act.variants")); // the sixth drops the oldest
        // Before this activation the order was style, next, draft, fix, check. The new id goes in
        // front and act.check falls off the end.
        EXPECT_EQ(model->recentIDs(),
                  (QStringList{u"act.variants"_s, u"act.style"_s, u"act.next"_s, u"act.draft"_s, u"act.fix"_s}));
    }
    // A new palette (and a new process) reads the same list from the file.
    UserDefaults reread(m_path);
    // A second UserDefaults proves that the list reached the file while the first one is still
    // open. A missing value would count as size 0 and fail the check.
    EXPECT_EQ(reread.stringListValue(QLatin1String(CommandPaletteModel::kRecentKey)).value_or(QStringList()).size(), 5);
    EXPECT_EQ(makeModel()->recentIDs().first(), u"act.variants");
}

TEST_F(CommandPaletteSearchRecents, MalformedOrHugeStoredListsReadSafely)
{
    const QString key = QLatin1String(CommandPaletteModel::kRecentKey);
    m_defaults->setString(key, QStringLiteral("not a list"));
    EXPECT_TRUE(makeModel()->recentIDs().isEmpty());
    // The number does not read as an id. It is skipped on its own, without losing the id before
    // it.
    m_defaults->setString(key, QStringLiteral("[\"act.check\", 3]"));
    EXPECT_EQ(makeModel()->recentIDs(), QStringList{QStringLiteral("act.check")}) << "the element that reads is kept";
    QStringList huge;
    for (int i = 0; i < 40000; ++i)
        huge.append(QStringLiteral("unknown.row.%1").arg(i));
    // Placed first so that it is among the few ids kept from a list of 40001.
    huge.prepend(QStringLiteral("act.check"));
    m_defaults->setStringList(key, huge);
    auto model = makeModel();
    EXPECT_EQ(model->recentIDs().size(), CommandPaletteModel::kMaxRecent);
    // Ids that no catalogue row has still take up places in recentIDs but give no row, so five ids
    // lead to one recent row.
    ASSERT_EQ(model->recentRows().size(), 1);
    EXPECT_EQ(model->recentRows().first().id, u"act.check");
    // The next activation overwrites the stored value.
    model->recordActivation(QStringLiteral("cloud.queue"));
    EXPECT_EQ(m_defaults->stringListValue(key)->first(), u"cloud.queue");
    // The new id goes in front of act.check and the first three unknown ids, and the fifth of the
    // old ids drops out.
    EXPECT_EQ(m_defaults->stringListValue(key)->size(), 5);
}

TEST_F(CommandPaletteSearchRecents, LearningRowMakesItsModuleActive)
{
    // last() must not be called on an empty list, so the test stops here if there are no modules.
    ASSERT_FALSE(m_learning->allModules().isEmpty());
    const LearningModule target = m_learning->allModules().last();
    auto model = makeModel();
    model->setQuery(QStringLiteral("Switch Learning Module — ") + target.displayName);
    const auto rows = model->mainRows();
    // The row is found by id because a subsequence search may also let other rows through.
    const auto at = std::find_if(rows.cbegin(), rows.cend(),
                                 [&](const CommandPaletteItem& i) { return i.id == u"lm." + target.key; });
    ASSERT_NE(at, rows.cend());
    // With a query set the main rows start at index 0, so the position in rows is also the
    // selection index.
    model->setSelectedIndex(int(at - rows.cbegin()));
    const auto ran = model->activateSelected();
    ASSERT_TRUE(ran);
    // Activating the row has two effects: the learning store switches its module, and the row's id
    // becomes the newest recent one.
    EXPECT_EQ(m_learning->activeModuleKey(), target.key);
    EXPECT_EQ(model->recentIDs().first(), u"lm." + target.key);
}

} // namespace
} // namespace oryn
