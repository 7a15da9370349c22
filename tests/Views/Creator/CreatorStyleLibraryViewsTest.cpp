/*
 * Tests the creator style dashboard and its blend sheet by clicking through real widgets over a
 * real library, learning store and network client, with a loopback server answering the requests.
 * A rig owns these parts, hands them to each dashboard it builds and publishes the shared learning
 * store and activity center. Local interface work is let through with a single event pass, whereas
 * network results are awaited by polling a condition. Results are checked in the widgets and in
 * the stores behind them, at times by opening a second store over the same settings to prove that
 * a value was written. Two tests need no rig: the symbol check and the meter geometry.
 */
#include "AI/Director/AIDirector.h"
#include "AI/Director/ProductionPlan.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Creator/ChannelReferenceClient.h"
#include "Creator/EditLikeThisVideoChoice.h"
#include "Creator/StyleBlendModel.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Net/LoopbackHttpServer.h"
#include "Theme/OrynIcons.h"
#include "Tools/Standins/ChannelReferenceStandin.h"
#include "Views/Creator/StyleLibrary/AddChannelSheet.h"
#include "Views/Creator/StyleLibrary/ChannelSearchView.h"
#include "Views/Creator/StyleLibrary/ChannelStyleCard.h"
#include "Views/Creator/StyleLibrary/ORYNCreatorStyleDashboard.h"
#include "Views/Creator/StyleLibrary/StyleBlendSheet.h"
#include "Views/Creator/StyleLibrary/StyleMeterCell.h"
#include "Views/GalleryRender.h"
#include "support/TempDefaults.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using Failure = ChannelReferenceStandin::Failure;

// Builds a ready, user-analyzed profile with varied numbers so that an expanded card has something
// to show. The id doubles as the handle, so user_0001 becomes @user_0001, and two profiles in one
// library need different ids.
ChannelStyleProfile userProfile(const QString& id, const QString& name)
{
    ChannelStyleProfile p;
    p.id = id;
    p.channelName = name;
    p.youtubeHandle = QStringLiteral("@") + id;
    p.niche = ChannelNiche::realEstate;
    p.channelIcon = icon(p.niche);
    p.source = ChannelStyleProfile::ProfileSource::userAnalyzed;
    p.state = ChannelStyleProfile::AnalysisState::ready;
    p.clipCount = 12;
    // Relative to now, so the profile is three days old whenever the test runs; a fixed date would
    // make any age shown in the pictures drift.
    p.lastAnalyzed = QDateTime::currentDateTimeUtc().addDays(-3);
    p.pacingMultiplier = 1.3;
    p.avgCutLengthSecs = 2.4;
    p.preferredTransition = QStringLiteral("flash");
    p.loudnessTargetDB = -14.7;
    p.colorWarmth = 0.42;
    p.saturationBoost = 9;
    p.contrastLevel = 0.7;
    p.musicPresence = 0.6;
    p.bRollFrequency = 12;
    p.subjectDensityTarget = 0.4;
    p.analysisCount = 2;
    return p;
}

/// A sheet over its own library, learning store and client, against the stand-in.
struct DashboardRig {
    test::TempDefaults defaults;
    ActivityCenter activity;
    LearningModuleStore learning{defaults.defaults.get()};
    LocalCreatorStyleLibrary library{defaults.defaults.get()};
    LoopbackHttpServer server;
    std::unique_ptr<ChannelReferenceStandin> standin;
    HttpClient http;
    std::unique_ptr<ChannelReferenceClient> client;
    std::unique_ptr<EditorStore> store;
    bool dismissed = false;

    DashboardRig()
    {
        OrynSymbols::installTheme();
        // The shared pointers are set before any dashboard exists, so code that goes through the
        // shared instances and code handed the rig's objects meet the same ones.
        LearningModuleStore::setShared(&learning);
        ActivityCenter::setShared(&activity);
        // Port 0 lets the system pick a free port, so parallel runs do not collide. A constructor
        // cannot use the ASSERT macros, hence EXPECT.
        EXPECT_TRUE(server.listen(0));
        standin = std::make_unique<ChannelReferenceStandin>(server);
        ChannelReferenceClient::ChannelReferenceDependencies deps;
        deps.http = &http;
        deps.library = &library;
        deps.learning = &learning;
        // Read after listening has started, because the port is not known before that.
        deps.baseURL = server.url(QString()).toString();
        client = std::make_unique<ChannelReferenceClient>(deps);
        store = std::make_unique<EditorStore>(std::nullopt, defaults.defaults.get());
    }
    ~DashboardRig()
    {
        // Runs before the members are destroyed, so the shared pointers never refer to dead
        // objects.
        LearningModuleStore::setShared(nullptr);
        ActivityCenter::setShared(nullptr);
    }

    std::unique_ptr<ORYNCreatorStyleDashboard> sheet(CreatorStyleDashboardModel::RandomIndex random = {},
                                                     std::function<void()> openProductionPanel = {})
    {
        // The services hold raw pointers into the rig, and the dismiss callback captures the rig
        // itself, so a dashboard must not outlive it; tests declare the rig first. The editor
        // store is read at call time, so a store swapped in later reaches the next dashboard
        // built. Leaving openProductionPanel empty means there is no panel to open, which disables
        // "Edit Like This".
        ORYNCreatorStyleDashboard::DashboardServices services;
        services.openProductionPanel = std::move(openProductionPanel);
        services.library = &library;
        services.store = store.get();
        services.client = client.get();
        services.learning = &learning;
        services.random = std::move(random);
        auto s = std::make_unique<ORYNCreatorStyleDashboard>(std::move(services), [this] { dismissed = true; });
        settle();
        return s;
    }

    // Makes one pass over events that are already pending and does not wait for new ones. That
    // suits layout and queued updates but not a network reply, for which waitFor is meant.
    static void settle() { QCoreApplication::processEvents(); }

    /// Runs the event loop until `done` holds (20 s against a hang only).
    template <class Done>
    static void waitFor(Done done)
    {
        // The condition is tried before the loop starts, so one that already holds returns at
        // once, and after that every 5 ms. A timeout returns without reporting anything, so
        // callers must check the outcome themselves afterwards.
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(5);
        QTimer::singleShot(20'000, &loop, &QEventLoop::quit);
        if (!done())
            loop.exec();
    }
};

TEST(CreatorStyleDashboard, RendersTheLibraryAndTheEmptyUserSegment)
{
    DashboardRig rig;
    auto sheet = rig.sheet();
    EXPECT_EQ(sheet->size(), QSize(700, 560));
    // Counts the whole library and not the visible cards: the same text is expected again below
    // while a search hides every card.
    EXPECT_EQ(sheet->countsLabel()->text(), QStringLiteral(u"51 curated \u00B7 0 analyzed by you"));
    EXPECT_FALSE(sheet->cards().isEmpty());
    // Asks whether the widget would be visible if the sheet were, so the check holds for a sheet
    // that is not on screen, where plain isVisible would be false.
    EXPECT_FALSE(sheet->overrideIndicator()->isVisibleTo(sheet.get()));
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-library"));

    // Segment 0 is the curated library, 1 the user's own channels and 2 the online search; the
    // tests below use these positions.
    sheet->segmentTabs().at(1)->click();
    rig.settle();
    EXPECT_TRUE(sheet->emptyState()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->emptyTitle()->text(), QStringLiteral("No analyzed channels yet"));
    EXPECT_TRUE(sheet->emptyAddButton()->isVisibleTo(sheet.get()));
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-library-empty"));

    // A search that matches nothing in the library: "No results", no hint.
    sheet->segmentTabs().at(0)->click();
    QTest::keyClicks(sheet->searchField(), QStringLiteral("zzzz"));
    rig.settle();
    EXPECT_EQ(sheet->emptyTitle()->text(), QStringLiteral("No results"));
    EXPECT_FALSE(sheet->emptyAddButton()->isVisibleTo(sheet.get()));
    EXPECT_TRUE(sheet->searchClearButton()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->countsLabel()->text(), QStringLiteral(u"51 curated \u00B7 0 analyzed by you"));
    sheet->searchClearButton()->click();
    rig.settle();
    EXPECT_TRUE(sheet->searchField()->text().isEmpty());
    EXPECT_EQ(sheet->cards().size(), 51);
}

TEST(CreatorStyleDashboard, CardsExpandApplyAndShowTheActiveStyle)
{
    DashboardRig rig;
    // Added before the dashboard is built, so it is there from the first layout.
    rig.library.upsertProfile(userProfile(QStringLiteral("user_0001"), QStringLiteral("Zoned Homes")));
    auto sheet = rig.sheet();
    ChannelStyleCard* first = sheet->cards().first();
    QTest::mouseClick(first->rowWidget(), Qt::LeftButton);
    rig.settle();
    ASSERT_TRUE(sheet->cards().first()->isExpanded());
    // Expanding must not rebuild the card. The test goes on using this pointer after several
    // updates, which works because cards are reused by profile id.
    EXPECT_EQ(sheet->cards().first(), first); // the same card, kept by id
    EXPECT_EQ(first->deleteButton(), nullptr); // curated: no Delete
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-library-curated-expanded"));

    first->applyButton()->click();
    rig.settle();
    EXPECT_TRUE(first->applyConfirmed());
    EXPECT_EQ(first->applyButton()->text(), QStringLiteral("Applied"));
    EXPECT_EQ(sheet->overrideText()->text(), QStringLiteral("Active: ") + first->profile().channelName);
    EXPECT_TRUE(sheet->overrideIndicator()->isVisibleTo(sheet.get()));
    {
        // A second store over the same settings acts as a restart: it can know the override only
        // if applying wrote it to the settings and did not just change memory.
        LearningModuleStore restarted(rig.defaults.defaults.get());
        EXPECT_EQ(restarted.thresholdOverride(), first->profile().asLearningThresholds());
    }
    // Clearing has to undo both halves, the indicator in the sheet and the override in the
    // learning store.
    sheet->overrideClearButton()->click();
    rig.settle();
    EXPECT_FALSE(sheet->overrideIndicator()->isVisibleTo(sheet.get()));
    EXPECT_FALSE(rig.learning.thresholdOverride());

    // The user's card while an analysis runs.
    rig.library.setAnalysisProgress({{QStringLiteral("user_0001"), 0.426}});
    sheet->segmentTabs().at(1)->click();
    rig.settle();
    ChannelStyleCard* mine = sheet->cards().first();
    QTest::mouseClick(mine->rowWidget(), Qt::LeftButton);
    rig.settle();
    ASSERT_TRUE(mine->isExpanded());
    ASSERT_NE(mine->deleteButton(), nullptr);
    EXPECT_TRUE(mine->progressBar()->isVisibleTo(mine));
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-library-user-expanded"));

    // Blend… opens the blend sheet over the library with this card's profile as A.
    mine->blendButton()->click();
    ASSERT_NE(sheet->blendSheet(), nullptr);
    // The dashboard returns a container, and findChild looks only below the widget it is called
    // on, so the real blend sheet is searched for inside it.
    auto* blend = sheet->blendSheet()->findChild<StyleBlendSheet*>();
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->model().baseProfile().id, QStringLiteral("user_0001"));
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-library-blend-open"));
    blend->cancelButton()->click();
    // Checked without an event pass: the dashboard must forget the blend sheet within the click
    // itself.
    EXPECT_EQ(sheet->blendSheet(), nullptr);
}

TEST(CreatorStyleDashboard, InspiredEditWithoutTimelineSaysSoInsteadOfStaged)
{
    DashboardRig rig;
    auto sheet = rig.sheet();
    ChannelStyleCard* card = sheet->cards().first();
    QTest::mouseClick(card->rowWidget(), Qt::LeftButton);
    rig.settle();
    card->inspiredEditButton()->click();
    rig.settle();
    // Without a timeline there is nothing to stage, so the button must keep its label and must not
    // confirm; the reason goes to the status line instead.
    EXPECT_FALSE(card->editConfirmed());
    EXPECT_EQ(card->inspiredEditButton()->text(), QStringLiteral("Inspired Edit"));
    EXPECT_TRUE(sheet->statusLabel()->isVisibleTo(sheet.get()));
    EXPECT_EQ(sheet->statusLabel()->text(), QStringLiteral("Open a timeline to make an inspired edit."));

    // With a timeline the edit stages changes and says so.
    rig.store = std::make_unique<EditorStore>(
        test::project({test::timeline(
            QStringLiteral("T"), {test::clip(QStringLiteral("A"), 0, 90), test::clip(QStringLiteral("B"), 90, 90)})}),
        rig.defaults.defaults.get());
    auto withTimeline = rig.sheet();
    ChannelStyleCard* other = withTimeline->cards().first();
    QTest::mouseClick(other->rowWidget(), Qt::LeftButton);
    rig.settle();
    other->inspiredEditButton()->click();
    rig.settle();
    EXPECT_TRUE(other->editConfirmed());
    EXPECT_EQ(other->inspiredEditButton()->text(), QStringLiteral("Staged"));
}

TEST(CreatorStyleDashboard, DeleteAsksFirstAndCancelKeepsTheProfile)
{
    DashboardRig rig;
    rig.library.upsertProfile(userProfile(QStringLiteral("user_0001"), QStringLiteral("Zoned Homes")));
    auto sheet = rig.sheet();
    sheet->segmentTabs().at(1)->click();
    rig.settle();
    ChannelStyleCard* mine = sheet->cards().first();
    QTest::mouseClick(mine->rowWidget(), Qt::LeftButton);
    rig.settle();
    mine->deleteButton()->click();
    rig.settle();
    ASSERT_NE(sheet->deleteConfirmation(), nullptr);
    EXPECT_NE(sheet->deleteConfirmation()->findChild<QLabel*>(), nullptr);
    bool titled = false;
    // One label with the exact title is enough; the others in the confirmation are ignored. The
    // title carries the channel name in quotes, so the user can see which profile is about to go.
    for (QLabel* l : sheet->deleteConfirmation()->findChildren<QLabel*>())
        titled |= l->text() == QStringLiteral("Delete \"Zoned Homes\"?");
    EXPECT_TRUE(titled);
    sheet->deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("creatorStyleDeleteCancel"))->click();
    rig.settle();
    // Cancel must do two things: take the question away and leave the profile in the library.
    // Checking one would not prove the other.
    EXPECT_EQ(sheet->deleteConfirmation(), nullptr);
    EXPECT_EQ(rig.library.userProfiles().size(), 1);

    // The card is looked up again instead of reusing the earlier pointer. Delete has to ask a
    // second time, as the earlier cancel decides nothing for later clicks.
    sheet->cards().first()->deleteButton()->click();
    rig.settle();
    sheet->deleteConfirmation()->findChild<QPushButton*>(QStringLiteral("creatorStyleDeleteConfirm"))->click();
    // Two event passes, so that work queued during the first is also handled before the checks.
    rig.settle();
    rig.settle();
    EXPECT_TRUE(rig.library.userProfiles().isEmpty());
    EXPECT_TRUE(sheet->emptyState()->isVisibleTo(sheet.get()));
}

TEST(CreatorStyleDashboard, ShuffleAddChannelAndClose)
{
    DashboardRig rig;
    // The injected random source ignores its argument and returns index 0, so shuffle has to pick
    // the first displayed curated profile. With real randomness the next check could not name the
    // expected one.
    auto sheet = rig.sheet([](qsizetype) { return 0; });
    sheet->shuffleButton()->click();
    rig.settle();
    ASSERT_TRUE(sheet->model().selectedProfile());
    EXPECT_EQ(sheet->model().selectedProfile()->id, sheet->model().displayedCurated().first().id);

    // "Add Channel" opens its sheet over the library; saving a name adds a user
    // profile that the library's list shows, and the sheet goes away.
    ASSERT_TRUE(sheet->addChannelButton()->isEnabled());
    sheet->addChannelButton()->click();
    ASSERT_NE(sheet->addChannelSheet(), nullptr);
    auto* add = sheet->addChannelSheet()->findChild<AddChannelSheet*>();
    ASSERT_NE(add, nullptr);
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-add-channel"));
    add->nameField()->setText(QStringLiteral("Night Market"));
    add->primaryButton()->click();
    rig.settle();
    EXPECT_EQ(sheet->addChannelSheet(), nullptr);
    ASSERT_EQ(rig.library.userProfiles().size(), 1);
    // The handle is derived from the typed name by lowering the case and dropping the space:
    // "Night Market" becomes @nightmarket.
    EXPECT_EQ(rig.library.userProfiles().first().youtubeHandle, QStringLiteral("@nightmarket"));

    sheet->closeButton()->click();
    // The close button does not hide anything the test can see here; it calls the callback given
    // by the rig, which sets this flag.
    EXPECT_TRUE(rig.dismissed);
}

TEST(CreatorStyleDashboard, SearchAgainstTheStandIn)
{
    DashboardRig rig;
    auto sheet = rig.sheet();
    sheet->segmentTabs().at(2)->click();
    rig.settle();
    ChannelSearchView* view = sheet->searchView();
    EXPECT_TRUE(view->hint()->isVisibleTo(sheet.get()));
    EXPECT_FALSE(view->searchButton()->isEnabled());
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-search-hint"));

    // Blank text enables Search, yet sends nothing.
    QTest::keyClicks(view->queryField(), QStringLiteral("  "));
    EXPECT_TRUE(view->searchButton()->isEnabled());
    view->searchButton()->click();
    EXPECT_FALSE(rig.client->isLoading());

    view->queryField()->setText(QStringLiteral("travel"));
    // Return in the field must start the same search as the button.
    QTest::keyClick(view->queryField(), Qt::Key_Return);
    // Both conditions are needed: "not loading" alone also holds before a request has begun, and
    // the wait could end too early.
    rig.waitFor([&] { return !rig.client->isLoading() && !rig.client->searchResults().isEmpty(); });
    ASSERT_EQ(view->rows().size(), 10);
    auto* editLike = view->rows().first()->findChild<QPushButton*>(QStringLiteral("channelSearchEditLikeThis"));
    ASSERT_NE(editLike, nullptr);
    EXPECT_FALSE(editLike->isEnabled()); // no production panel to open

    // Analyze Style sends the hit's id itself to the style DNA request, then applies it.
    const QString id = rig.client->searchResults().first().channelId;
    view->rows().first()->findChild<QPushButton*>(QStringLiteral("channelSearchAnalyze"))->click();
    rig.waitFor([&] { return rig.client->currentStyleDNA().has_value() && !rig.client->isLoading(); });
    EXPECT_EQ(rig.standin->lastChannelId(), id);
    // An empty resolved address shows that the known id was sent straight on, with no extra
    // lookup.
    EXPECT_TRUE(rig.standin->lastResolvedAddress().isEmpty());
    EXPECT_TRUE(view->footer()->isVisibleTo(sheet.get()));
    // Analyzing does three things in one go: it stores a user profile, makes it the active one and
    // sets the learning override under the channel's name.
    EXPECT_EQ(rig.library.activeProfileID(), rig.library.userProfiles().first().id);
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(), rig.client->currentStyleDNA()->channelName);

    // A failing style DNA request shows its text in the strip; the footer stays.
    rig.standin->setFailure(Failure::styleDNAServerError);
    view->rows().at(1)->findChild<QPushButton*>(QStringLiteral("channelSearchAnalyze"))->click();
    rig.waitFor([&] { return rig.client->lastError().has_value() && !rig.client->isLoading(); });
    EXPECT_TRUE(view->errorStrip()->isVisibleTo(sheet.get()));
    EXPECT_EQ(view->errorText()->text(), QStringLiteral("Channel Reference: StyleDNA request failed"));
    EXPECT_TRUE(view->footer()->isVisibleTo(sheet.get()));
    test::renderToGallery(sheet.get(), QStringLiteral("creator-style-search-hits-error-footer"));
}

// "Edit Like This" on a hit fetches and applies its style DNA, makes a production
// plan in that style the director's active plan and opens the production panel.
TEST(CreatorStyleDashboard, EditLikeThisHandsTheDirectorAPlanInTheChannelsStyle)
{
    DashboardRig rig;
    int opened = 0;
    // Passing a panel callback is what enables "Edit Like This"; the search test above leaves it
    // out and finds the button disabled.
    auto sheet = rig.sheet({}, [&] { ++opened; });
    // The director is shared by the whole process, so its plan is emptied first. A plan found
    // further down must then come from this test's click.
    AIDirector::shared().setActivePlan(std::nullopt);
    sheet->segmentTabs().at(2)->click();
    ChannelSearchView* view = sheet->searchView();
    view->queryField()->setText(QStringLiteral("travel"));
    view->performSearch();
    rig.waitFor([&] { return !rig.client->isLoading() && !rig.client->searchResults().isEmpty(); });
    ASSERT_FALSE(view->rows().isEmpty());
    auto* editLike = view->rows().first()->findChild<QPushButton*>(QStringLiteral("channelSearchEditLikeThis"));
    ASSERT_TRUE(editLike->isEnabled());
    const QString id = rig.client->searchResults().first().channelId;
    editLike->click();
    // Opening the panel is the last visible effect of the click, so waiting for it covers the
    // fetch, the applying and the plan before them.
    rig.waitFor([&] { return opened > 0; });
    ASSERT_EQ(opened, 1);
    // The hit's id went to the style DNA request itself, never to be resolved.
    EXPECT_EQ(rig.standin->lastChannelId(), id);
    EXPECT_TRUE(rig.standin->lastResolvedAddress().isEmpty());
    const auto& plan = AIDirector::shared().activePlan();
    ASSERT_TRUE(plan);
    ASSERT_TRUE(plan->remoteStyleDNA);
    EXPECT_EQ(*plan->remoteStyleDNA, *rig.client->currentStyleDNA());
    // The expected style and platform are derived from the plan's own DNA, not written out, so the
    // test follows the mapping if that changes and checks that the plan obeys it.
    const EditLikeThisVideoChoice choice = EditLikeThisVideoChoice::from(*plan->remoteStyleDNA);
    EXPECT_EQ(plan->style, choice.style);
    EXPECT_EQ(plan->targetPlatform, choice.targetPlatform);
    EXPECT_FALSE(plan->stages.isEmpty());
    // The DNA was applied as "Analyze Style" applies it.
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(), plan->remoteStyleDNA->channelName);
    AIDirector::shared().setActivePlan(std::nullopt);
}

TEST(CreatorStyleDashboard, AStaleSearchIsDroppedForTheNewerOne)
{
    DashboardRig rig;
    auto sheet = rig.sheet();
    sheet->segmentTabs().at(2)->click();
    ChannelSearchView* view = sheet->searchView();
    rig.standin->setSlowDelayMs(400);
    rig.standin->setFailure(Failure::slowReply);
    view->queryField()->setText(QStringLiteral("older"));
    view->performSearch();
    // The server must have received the older query before the slow mode is switched off.
    // Otherwise that query could be answered at once, and there would be no late reply to test.
    rig.waitFor([&] { return rig.standin->lastQuery() == QStringLiteral("older"); });
    rig.standin->setFailure(Failure::none);
    view->queryField()->setText(QStringLiteral("newer"));
    view->performSearch();
    rig.waitFor([&] { return !rig.client->searchResults().isEmpty(); });
    const auto newer = rig.client->searchResults();
    // Loading has to end with the newer reply although the older request is still under way, so
    // the flag follows the latest search and not the number of open requests.
    EXPECT_FALSE(rig.client->isLoading());
    // The older, slower reply arrives later and changes nothing.
    EXPECT_EQ(rig.http.pendingCount(), 1);
    rig.waitFor([&] { return rig.http.pendingCount() == 0; });
    rig.settle();
    // Compared with the copy taken before the late reply came in, so an overwrite by the older
    // hits would show.
    EXPECT_EQ(rig.client->searchResults(), newer);
    EXPECT_FALSE(rig.client->isLoading());
}

TEST(CreatorStyleDashboard, EverySymbolItDrawsIsInTheTheme)
{
    OrynSymbols::installTheme();
    // This list is kept by hand, so a symbol newly drawn by these views must be added here to be
    // covered. The niche icons are taken from the enum instead, and a new niche is checked without
    // an edit.
    QStringList names;
    for (const char* n : {"sparkles.tv.fill",
                          "magnifyingglass",
                          "xmark.circle.fill",
                          "shuffle",
                          "plus",
                          "xmark",
                          "arrow.up.arrow.down",
                          "sparkles.tv",
                          "timer",
                          "scissors",
                          "thermometer.medium",
                          "chevron.up",
                          "chevron.down",
                          "arrow.left.arrow.right",
                          "checkmark.seal.fill",
                          "paintbrush.fill",
                          "checkmark.circle.fill",
                          "sparkles",
                          "checkmark.circle",
                          "slider.horizontal.3",
                          "trash",
                          "play.rectangle",
                          "exclamationmark.triangle",
                          "play.rectangle.on.rectangle",
                          "bolt.fill",
                          "questionmark"})
        names << QString::fromLatin1(n);
    for (const ChannelNiche niche : allCases<ChannelNiche>())
        names << icon(niche);
    for (const QString& name : names)
        EXPECT_TRUE(OrynSymbols::isAvailable(name)) << name.toStdString();
}

TEST(StyleBlend, MeterFillGeometry)
{
    // The fill is value times track with a floor of 4. On a track of 100, 0.03 would give 3 and is
    // raised to 4, 0.05 gives 5, and a negative value also ends at 4. There is no upper limit: 1.2
    // gives 120, wider than the track.
    const struct {
        double value, track, fill;
    } cases[] = {{0, 100, 4},    {-0.5, 100, 4}, {0.03, 100, 4},  {0.05, 100, 5},
                 {0.5, 100, 50}, {1, 100, 100},  {1.2, 100, 120}, {0.5, 200, 100}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(StyleMeterCell::fillWidth(c.value, c.track), c.fill) << c.value << " on " << c.track;
    // NaN compares false with everything, so a floor written with the operands the other way round
    // could let it through; it must end at the minimum of 4.
    EXPECT_EQ(StyleMeterCell::fillWidth(std::numeric_limits<double>::quiet_NaN(), 100), 4);

    OrynSymbols::installTheme();
    StyleMeterCell cell({QStringLiteral("Pacing"), 0.5, QStringLiteral("1.15\u00D7")}, Qt::red);
    cell.resize(116, cell.sizeHint().height());
    // The track is the cell width less 16 in total: 116 leaves 100 and 216 leaves 200, so it grows
    // with the cell.
    EXPECT_DOUBLE_EQ(cell.trackRect().width(), 100);
    cell.resize(216, cell.sizeHint().height());
    EXPECT_DOUBLE_EQ(cell.trackRect().width(), 200);
}

TEST(StyleBlend, SheetAppliesTheMixAndClosesItself)
{
    DashboardRig rig;
    const ChannelStyleProfile base = rig.library.curatedProfiles().at(0);
    bool closed = false;
    StyleBlendSheet sheet(rig.library, base, &rig.learning, [&] { closed = true; });
    // The library has 51 curated profiles. Leaving out the base gives 50, and the placeholder
    // entry makes 51 again.
    EXPECT_EQ(sheet.targetPicker()->count(), 51); // "Select a creator…" and every other profile
    EXPECT_FALSE(sheet.applyButton()->isEnabled());
    EXPECT_FALSE(sheet.weightBlock()->isVisibleTo(&sheet));
    test::renderToGallery(&sheet, QStringLiteral("style-blend-no-target"));

    sheet.targetPicker()->setCurrentIndex(3);
    // The slider moves in steps of 0.05, so position 5 is 0.25. The weight is the share of the
    // target, which leaves 75% for the base.
    sheet.weightSlider()->setValue(5); // 0.25
    EXPECT_EQ(sheet.shareLabel()->text(), QStringLiteral(u"75% A  \u00B7  25% B"));
    EXPECT_TRUE(sheet.previewBlock()->isVisibleTo(&sheet));
    test::renderToGallery(&sheet, QStringLiteral("style-blend-quarter"));

    // A profile added meanwhile becomes a candidate; the chosen target stays chosen.
    const QString chosenId = sheet.model().blendTarget()->id;
    rig.library.upsertProfile(userProfile(QStringLiteral("user_0002"), QStringLiteral("Late Channel")));
    // The new profile changes the list while a choice is in place. The choice is compared by id
    // and not by index, because positions may shift when entries are added.
    EXPECT_EQ(sheet.targetPicker()->count(), 52);
    EXPECT_EQ(sheet.targetPicker()->currentData().toString(), chosenId);
    EXPECT_EQ(sheet.model().blendTarget()->id, chosenId);

    // 0.55 has no exact binary form, so cutting both shares down separately could show 44% and
    // 55%, which make 99.
    sheet.weightSlider()->setValue(11); // 0.55: shares that add up
    EXPECT_EQ(sheet.shareLabel()->text(), QStringLiteral(u"45% A  \u00B7  55% B"));
    // Copied before applying, so the expected label and thresholds below do not depend on what the
    // sheet does to its model.
    const ChannelStyleProfile target = *sheet.model().blendTarget();
    sheet.applyButton()->click();
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(),
              QStringLiteral("45% ") + base.channelName + QStringLiteral(" + 55% ") + target.channelName);
    // The applied override must equal a blend computed here with the same weight, which ties the
    // slider position, the label and the stored thresholds together.
    EXPECT_EQ(rig.learning.thresholdOverride(), base.blending(target, 0.55).asLearningThresholds());
    EXPECT_EQ(sheet.applyButton()->text(), QStringLiteral("Applied"));
    test::renderToGallery(&sheet, QStringLiteral("style-blend-applied"));
    LearningModuleStore restarted(rig.defaults.defaults.get());
    EXPECT_EQ(restarted.thresholdOverride(), base.blending(target, 0.55).asLearningThresholds());
    EXPECT_FALSE(closed); // it closes itself a moment later, not at once

    // Cancel after applying closes the sheet at once but takes nothing back: the override label
    // must still name both channels.
    sheet.cancelButton()->click();
    EXPECT_TRUE(closed);
    EXPECT_EQ(rig.learning.thresholdOverrideLabel(),
              QStringLiteral("45% ") + base.channelName + QStringLiteral(" + 55% ") + target.channelName);
}

} // namespace
} // namespace oryn
