/*
 * Runs CreatorStyleDashboardModel against a real profile library and learning store that share one
 * set of test defaults. Searching, sorting and segments decide which profiles are listed;
 * shuffling, tapping and applying then act on a profile, and applying writes its thresholds and
 * label to the learning store. A restart is played by building a second LearningModuleStore on the
 * same defaults, so it sees just what was persisted. The fixture has to register its shared
 * objects before a dashboard is built and unregister them afterwards. Random picks are made
 * predictable by passing in an index function.
 */
#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Creator/CreatorStyleDashboardModel.h"

#include <gtest/gtest.h>

#include <limits>

using namespace oryn;
using namespace oryn::test;

namespace {

using Dash = CreatorStyleDashboardModel;
using Source = ChannelStyleProfile::ProfileSource;

// Builds a finished analysis with neutral style values, so a test names just the values it sorts
// or searches by. The handle is "@" plus the id, which is why a search for "@c4" finds exactly one
// profile.
ChannelStyleProfile profile(const QString& id, const QString& name, ChannelNiche niche, double pacing = 1,
                            double cut = 3, double warmth = 0, Source source = Source::curatedLibrary)
{
    ChannelStyleProfile p;
    p.id = id;
    p.channelName = name;
    p.youtubeHandle = QStringLiteral("@") + id;
    p.niche = niche;
    p.channelIcon = icon(niche);
    p.source = source;
    p.state = ChannelStyleProfile::AnalysisState::ready;
    p.pacingMultiplier = pacing;
    p.avgCutLengthSecs = cut;
    p.colorWarmth = warmth;
    p.preferredTransition = QStringLiteral("cut");
    p.loudnessTargetDB = -16;
    return p;
}

// Keeps the list order, so comparing the result checks both which profiles are shown and their
// sequence.
QStringList idsOf(const QList<ChannelStyleProfile>& profiles)
{
    QStringList out;
    for (const auto& p : profiles)
        out << p.id;
    return out;
}

// Holds four curated profiles and one of the user's own. Their names, niches and numbers are
// chosen together: the expected lists in the tests below depend on them, so changing one value
// here can shift several results.
class CreatorStyleDashboard : public StoreTest {
protected:
    void SetUp() override
    {
        // The base class goes first because the stores below are built on its m_defaults.
        StoreTest::SetUp();
        learning = std::make_unique<LearningModuleStore>(m_defaults.get());
        LearningModuleStore::setShared(learning.get());
        ActivityCenter::setShared(&activity);
        library = std::make_unique<LocalCreatorStyleLibrary>(m_defaults.get());
        library->setProfiles({
            profile(QStringLiteral("c1"), QStringLiteral("alpha clips"), ChannelNiche::asmr, 1.2, 4, 0.1),
            profile(QStringLiteral("c2"), QStringLiteral("Zed Media"), ChannelNiche::realEstate, 0.9, 2, 0.6),
            profile(QStringLiteral("c3"), QStringLiteral("Beta"), ChannelNiche::vlog, 1.2, 6, -0.4),
            profile(QStringLiteral("c4"), QStringLiteral("\u00C9cole"), ChannelNiche::education, 1.5, 3, 0.2),
            profile(QStringLiteral("u1"), QStringLiteral("Mine"), ChannelNiche::tech, 1, 5, 0, Source::userAnalyzed),
        });
    }
    void TearDown() override
    {
        // The shared pointers refer to objects owned by this fixture. Without the reset they would
        // dangle once the fixture is destroyed and reach into the next test.
        LearningModuleStore::setShared(nullptr);
        ActivityCenter::setShared(nullptr);
        StoreTest::TearDown();
    }
    // Must be called after SetUp, since it dereferences library. The dashboard works on the
    // fixture's own library and learning store, so tests can check effects there directly.
    std::unique_ptr<Dash> dashboard(EditorStore* store = nullptr, Dash::RandomIndex random = {})
    {
        return std::make_unique<Dash>(*library, store, learning.get(), std::move(random));
    }

    ActivityCenter activity;
    std::unique_ptr<LearningModuleStore> learning;
    std::unique_ptr<LocalCreatorStyleLibrary> library;
};

TEST_F(CreatorStyleDashboard, SearchMatchesNameHandleOrNicheLabel)
{
    // Results come in name order, the order a new dashboard starts with: Beta, Zed Media, alpha
    // clips, École. The user's own "Mine" is absent even for the empty text, because only curated
    // profiles are asked for.
    const struct {
        const char16_t* text;
        QStringList curated;
    } cases[] = {
        {u"", {"c3", "c2", "c1", "c4"}},
        {u"asmr", {"c1"}}, // the niche label only
        {u"real estate", {"c2"}}, // the label has the blank
        {u"REAL ESTATE", {"c2"}},
        {u"realestate", {}}, // the raw value is not searched
        {u"VLOG", {"c3"}},
        {u"@c4", {"c4"}}, // handle
        {u" ", {"c2", "c1"}}, // untrimmed: a blank matches "Zed Media" and "alpha clips"
        {u"\u00E9cole", {"c4"}}, // letter case beyond ASCII
        {u"ecole", {}}, // accents count
        {u"zz", {}},
    };
    auto dash = dashboard();
    for (const auto& c : cases) {
        dash->setSearchText(QString::fromUtf16(c.text));
        EXPECT_EQ(idsOf(dash->displayedCurated()), c.curated) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_F(CreatorStyleDashboard, SortsStablyByEachOrder)
{
    // Pacing and warmth run from high to low, cut length from low to high. For pacing, 1.5 (c4)
    // comes before the two at 1.2 and 0.9 (c2) is last; for cut length the sequence is 2, 3, 4, 6.
    const struct {
        Dash::SortOrder order;
        QStringList ids;
    } cases[] = {
        // Capitals before small letters, É after both (code point order).
        {Dash::SortOrder::name, {"c3", "c2", "c1", "c4"}},
        // c1 and c3 tie at 1.2 and keep their library order.
        {Dash::SortOrder::pacing, {"c4", "c1", "c3", "c2"}},
        {Dash::SortOrder::cutLen, {"c2", "c4", "c1", "c3"}},
        {Dash::SortOrder::warmth, {"c2", "c4", "c1", "c3"}},
    };
    auto dash = dashboard();
    for (const auto& c : cases) {
        dash->setSortOrder(c.order);
        EXPECT_EQ(idsOf(dash->displayedCurated()), c.ids) << rawValue(c.order).toStdString();
    }
}

TEST_F(CreatorStyleDashboard, NamesCompareByCodePointAfterNormalising)
{
    auto dash = dashboard();
    // Compared without normalising, this name would start with a plain E and sort before "Zulu".
    const QString decomposed = QStringLiteral("E\u0301cole"); // É as E + combining accent
    const QString astral = QString::fromUcs4(U"\U0001F600 smile");
    const QList<ChannelStyleProfile> input = {
        profile(QStringLiteral("a"), astral, ChannelNiche::vlog),
        profile(QStringLiteral("b"), QStringLiteral("\uFF21 wide"), ChannelNiche::vlog),
        profile(QStringLiteral("c"), decomposed, ChannelNiche::vlog),
        profile(QStringLiteral("d"), QStringLiteral("Zulu"), ChannelNiche::vlog),
    };
    // NFC turns the decomposed É into U+00C9, after Z; the emoji (U+1F600) is after
    // the full-width A (U+FF21) although its UTF-16 form starts lower.
    EXPECT_EQ(idsOf(dash->sorted(input)), (QStringList{"d", "c", "b", "a"}));
}

TEST_F(CreatorStyleDashboard, NotANumberSortsLastWithoutBreakingTheOrder)
{
    auto dash = dashboard();
    dash->setSortOrder(Dash::SortOrder::pacing);
    // NaN compares false with every number. A plain "less than" would make it equivalent to both 1
    // and 1.4, which differ from each other, and that breaks the ordering a sort algorithm
    // requires.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<ChannelStyleProfile> input = {
        profile(QStringLiteral("n1"), QStringLiteral("N1"), ChannelNiche::vlog, nan),
        profile(QStringLiteral("a"), QStringLiteral("A"), ChannelNiche::vlog, 1),
        profile(QStringLiteral("n2"), QStringLiteral("N2"), ChannelNiche::vlog, nan),
        profile(QStringLiteral("b"), QStringLiteral("B"), ChannelNiche::vlog, 1.4),
    };
    // Numbers come first from high to low, 1.4 then 1; the two NaN entries tie and keep their
    // input order.
    EXPECT_EQ(idsOf(dash->sorted(input)), (QStringList{"b", "a", "n1", "n2"}));
}

TEST_F(CreatorStyleDashboard, ShuffleDrawsFromShownCuratedOrAllCurated)
{
    // The function records the pool size it is offered and returns the last index, so for a pool
    // of 4 it picks index 3. The size and the picked id together show which list was drawn from.
    qsizetype lastBound = -1;
    auto dash = dashboard(nullptr, [&](qsizetype bound) {
        lastBound = bound;
        return bound - 1;
    });
    const struct {
        const char16_t* search;
        Dash::DashSegment segment;
        qsizetype pool;
        const char* picked;
    } cases[] = {
        {u"", Dash::DashSegment::curated, 4, "c4"}, // Name order: last is École
        {u"m", Dash::DashSegment::curated, 2, "c1"}, // Zed Media, then ASMR's alpha clips
        {u"nothing", Dash::DashSegment::curated, 4, "c4"}, // falls back to the library order
        {u"Mine", Dash::DashSegment::user, 4, "c4"}, // never the user's own
        {u"", Dash::DashSegment::youtube, 4, "c4"},
    };
    for (const auto& c : cases) {
        // Search and segment are both set before each shuffle, because the same dashboard serves
        // all cases and would otherwise keep the previous ones.
        dash->setSearchText(QString::fromUtf16(c.search));
        dash->setActiveSegment(c.segment);
        dash->shuffleStyle();
        EXPECT_EQ(lastBound, c.pool) << QString::fromUtf16(c.search).toStdString();
        // Stops before the next line dereferences an empty selection.
        ASSERT_TRUE(dash->selectedProfile());
        EXPECT_EQ(dash->selectedProfile()->id, QString::fromLatin1(c.picked));
    }
}

TEST_F(CreatorStyleDashboard, ShuffleWithoutCuratedProfilesDoesNothing)
{
    // Leaves just the user's profile in the library, so neither the shown list nor the fallback
    // has anything to draw from.
    library->setProfiles({library->userProfiles()});
    bool asked = false;
    auto dash = dashboard(nullptr, [&](qsizetype) {
        asked = true;
        return 0;
    });
    dash->shuffleStyle();
    // The index function must not even be called: with a bound of 0 there is no valid index to
    // return.
    EXPECT_FALSE(asked);
    EXPECT_FALSE(dash->selectedProfile());
}

TEST_F(CreatorStyleDashboard, ShuffleAppliesAndStoresTheStyleOnTheOpenTimeline)
{
    auto store = makeStore(project({timeline(QStringLiteral("T1"), {clip(QStringLiteral("A"), 0, 60)})}));
    // Index 1 is Zed Media in the name order (Beta, Zed Media, ...). It is also second in the
    // library order, which the threshold comparison at the end uses.
    auto dash = dashboard(store.get(), [](qsizetype) { return 1; });
    dash->shuffleStyle();
    EXPECT_EQ(learning->thresholdOverrideLabel(), QStringLiteral("Zed Media"));
    EXPECT_EQ(dash->activeOverrideText(), QStringLiteral("Active: Zed Media"));

    // A restart finds the shuffled style, not an older stored one.
    LearningModuleStore restarted(m_defaults.get());
    // This store was built after the shuffle and shares no memory with the first, so the label can
    // only have come from the defaults.
    EXPECT_EQ(restarted.thresholdOverrideLabel(), QStringLiteral("Zed Media"));
    EXPECT_EQ(restarted.thresholdOverride(), library->curatedProfiles().at(1).asLearningThresholds());
}

TEST_F(CreatorStyleDashboard, AppliedStyleSurvivesARestartAndClearingForgetsIt)
{
    auto dash = dashboard();
    // An older style is stored first, so the test proves that applying replaces a persisted
    // override and does not merely fill an empty slot.
    learning->setThresholdOverride(library->profiles().at(0).asLearningThresholds());
    learning->setThresholdOverrideLabel(QStringLiteral("older"));
    learning->persistOverrideIfNeeded();

    // No persist call follows: applying a style has to write it to the defaults by itself.
    dash->applyStyle(library->profiles().at(1));
    {
        LearningModuleStore restarted(m_defaults.get());
        EXPECT_EQ(restarted.thresholdOverrideLabel(), QStringLiteral("Zed Media"));
        EXPECT_EQ(restarted.thresholdOverride(), library->profiles().at(1).asLearningThresholds());
    }
    dash->clearOverride();
    EXPECT_TRUE(dash->activeOverrideText().isEmpty());
    // A new store is needed here because the one in the block above read the defaults before the
    // clearing.
    LearningModuleStore restarted(m_defaults.get());
    EXPECT_FALSE(restarted.thresholdOverride());
}

TEST_F(CreatorStyleDashboard, InspiredEditWithoutTimelineChangesNothing)
{
    auto store = makeStore(std::nullopt);
    auto dash = dashboard(store.get());
    // The store has no project, so the result is 0 and the style must not be applied either,
    // neither in memory nor in the defaults.
    EXPECT_EQ(dash->inspiredEdit(library->profiles().at(0)), 0);
    EXPECT_FALSE(learning->thresholdOverride());
    LearningModuleStore restarted(m_defaults.get());
    EXPECT_FALSE(restarted.thresholdOverride());
}

TEST_F(CreatorStyleDashboard, TappingTogglesAndMovesTheSelection)
{
    auto dash = dashboard();
    const auto& ps = library->profiles();
    // Tapping an unselected card selects it, tapping another moves the selection, and tapping the
    // selected one again clears it. At most one profile is selected at a time.
    dash->tapCard(ps.at(0));
    EXPECT_TRUE(dash->isSelected(ps.at(0)));
    dash->tapCard(ps.at(1));
    EXPECT_FALSE(dash->isSelected(ps.at(0)));
    EXPECT_TRUE(dash->isSelected(ps.at(1)));
    // The selection is by id: an updated copy of the profile is still the selected one.
    ChannelStyleProfile updated = ps.at(1);
    updated.pacingMultiplier = 1.6;
    EXPECT_TRUE(dash->isSelected(updated));
    dash->tapCard(updated);
    EXPECT_FALSE(dash->selectedProfile());
}

TEST_F(CreatorStyleDashboard, DeleteAsksWithTheNameAndOnlyForUserProfiles)
{
    auto dash = dashboard();
    dash->requestDelete(library->profiles().at(0)); // curated: never offered
    EXPECT_FALSE(dash->pendingDelete());

    const ChannelStyleProfile mine = library->userProfiles().first();
    // Asking only marks the profile as pending. The library changes on confirmation; cancelling
    // drops the mark and leaves the one user profile in place.
    dash->requestDelete(mine);
    EXPECT_EQ(dash->deleteDialogTitle(), QStringLiteral("Delete \"Mine\"?"));
    dash->cancelDelete();
    EXPECT_FALSE(dash->pendingDelete());
    EXPECT_EQ(library->userProfiles().size(), 1);

    dash->requestDelete(mine);
    dash->confirmDelete();
    EXPECT_FALSE(dash->pendingDelete());
    EXPECT_TRUE(library->userProfiles().isEmpty());
    dash->setActiveSegment(Dash::DashSegment::user);
    EXPECT_TRUE(dash->displayedList().isEmpty());
    EXPECT_EQ(dash->emptyTitle(), QStringLiteral("No analyzed channels yet"));
}

TEST_F(CreatorStyleDashboard, HeaderCountsIgnoreTheSearchAndEmptyTitleFollowsTheSegment)
{
    auto dash = dashboard();
    // No profile matches "zz", yet the header still counts the whole library: 4 curated and 1
    // analyzed.
    dash->setSearchText(QStringLiteral("zz"));
    EXPECT_EQ(dash->headerCounts(), QStringLiteral(u"4 curated \u00B7 1 analyzed by you"));
    EXPECT_TRUE(dash->displayedList().isEmpty());
    EXPECT_EQ(dash->emptyTitle(), QStringLiteral("No results"));
    // The search text stays the same, so the new title comes from the change of segment.
    dash->setActiveSegment(Dash::DashSegment::user);
    EXPECT_EQ(dash->emptyTitle(), QStringLiteral("No analyzed channels yet"));
}

TEST_F(CreatorStyleDashboard, SegmentAndOrderLabelsReadBack)
{
    for (const auto s : allCases<Dash::DashSegment>())
        EXPECT_EQ(enumFromRaw<Dash::DashSegment>(rawValue(s)), s);
    EXPECT_EQ(rawValue(Dash::SortOrder::cutLen), QStringLiteral("Cut Length"));
    // The raw value is the label "Cut Length", so the enumerator's own name must not parse.
    EXPECT_FALSE(enumFromRaw<Dash::SortOrder>(QStringLiteral("cutLen")));
    EXPECT_FALSE(enumFromRaw<Dash::DashSegment>(QStringLiteral("library")));
}

TEST_F(CreatorStyleDashboard, NicheLabels)
{
    // Covers the labels that simple capitalising would get wrong, the two-word one and the
    // abbreviations, next to regular ones. The search matches against these labels, so a changed
    // label also changes what a search finds.
    const struct {
        ChannelNiche niche;
        const char* label;
    } cases[] = {{ChannelNiche::realEstate, "Real Estate"},
                 {ChannelNiche::diy, "DIY"},
                 {ChannelNiche::asmr, "ASMR"},
                 {ChannelNiche::vlog, "Vlog"},
                 {ChannelNiche::filmmaking, "Filmmaking"},
                 {ChannelNiche::general, "General"}};
    for (const auto& c : cases)
        EXPECT_EQ(displayName(c.niche), QString::fromLatin1(c.label));
}

} // namespace
