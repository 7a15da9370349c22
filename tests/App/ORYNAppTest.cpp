#include "App/ORYNApp.h"

#include "InMemoryProjectCatalog.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace oryn {
namespace {

struct AppFixture {
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.json"))};
    FakeScheduler scheduler;
    test::InMemoryProjectCatalog catalog;
    bool signedIn = true;
    int tokenRefreshes = 0;

    std::unique_ptr<ORYNApp> make()
    {
        ORYNApp::Dependencies deps;
        deps.isAuthenticated = [this] { return signedIn; };
        deps.refreshAccessTokenIfNeeded = [this] { ++tokenRefreshes; };
        deps.defaults = &defaults;
        deps.scheduler = &scheduler;
        deps.catalog = &catalog;
        deps.homeFolder = QStringLiteral("/home/someone");
        return std::make_unique<ORYNApp>(std::move(deps));
    }

    QString makePackage(const QString& name)
    {
        const QString path = dir->filePath(name);
        QDir().mkpath(path);
        QFile file(path + QStringLiteral("/nle_project.json"));
        file.open(QIODevice::WriteOnly);
        file.write("{}");
        return path;
    }
};

TEST(LaunchRoute, FollowsAccountStateAndDashboardFlag)
{
    struct Case {
        bool signedIn;
        std::optional<bool> dashboard;
        AppRoute expected;
    };
    const Case cases[] = {
        {false, std::nullopt, AppRoute::loginGate()},
        {false, true, AppRoute::loginGate()},
        {true, std::nullopt, AppRoute::projectBrowser()},
        {true, false, AppRoute::projectBrowser()},
        {true, true, AppRoute::creatorDashboard()},
    };
    for (const Case& c : cases) {
        AppFixture f;
        f.signedIn = c.signedIn;
        if (c.dashboard)
            f.defaults.setBool(QString::fromLatin1(ORYNApp::kCreatorDashboardKey), *c.dashboard);
        EXPECT_EQ(f.make()->appRoute(), c.expected) << c.signedIn << c.dashboard.value_or(false);
    }
}

TEST(LaunchRoute, SignInGoesToDashboardOrBrowserAndShowsTourOnceDue)
{
    AppFixture f;
    f.signedIn = false;
    f.defaults.setBool(QString::fromLatin1(ORYNApp::kCreatorDashboardKey), true);
    auto app = f.make();
    f.signedIn = true;
    app->signInCompleted();
    EXPECT_EQ(app->appRoute(), AppRoute::creatorDashboard());
    EXPECT_FALSE(app->showOnboardingTour());
    f.scheduler.advance(299);
    EXPECT_FALSE(app->showOnboardingTour());
    f.scheduler.advance(1);
    EXPECT_TRUE(app->showOnboardingTour());

    AppFixture done;
    done.signedIn = false;
    done.defaults.setBool(QString::fromLatin1(ORYNApp::kOnboardingCompletedKey), true);
    auto other = done.make();
    other->signInCompleted();
    done.scheduler.advance(1000);
    EXPECT_EQ(other->appRoute(), AppRoute::projectBrowser());
    EXPECT_FALSE(other->showOnboardingTour());
}

TEST(LaunchRoute, LapsedSignInReturnsToLoginGateWhenWindowShows)
{
    AppFixture f;
    auto app = f.make();
    ASSERT_EQ(app->appRoute(), AppRoute::projectBrowser());
    f.signedIn = false;
    app->windowContentShown();
    EXPECT_EQ(app->appRoute(), AppRoute::loginGate());
    EXPECT_EQ(f.tokenRefreshes, 0);
}

TEST(LaunchRoute, RealProviderRefreshesTokenOnlyWhenSignedIn)
{
    AppFixture f;
    f.defaults.setBool(QString::fromLatin1(ORYNApp::kUseRealProviderKey), true);
    f.make()->windowContentShown();
    EXPECT_EQ(f.tokenRefreshes, 1);
}

TEST(LaunchRoute, ReturningToBrowserClearsSlotsAndSelectsProjectJustLeft)
{
    AppFixture f;
    const auto a = f.catalog.add(QStringLiteral("A"), QStringLiteral("/p/A"));
    const auto b = f.catalog.add(QStringLiteral("B"), QStringLiteral("/p/B"));
    auto app = f.make();
    app->windowContentShown();
    EXPECT_EQ(app->selectedProjectIDInBrowser(), a.id);

    app->openProject(b.id);
    ASSERT_TRUE(app->isWorkspaceRoute());
    EXPECT_EQ(f.catalog.activeID, b.id);
    int calls = 0;
    ASSERT_TRUE(app->commandCenter().setAction(QStringLiteral("saveProject"), [&] { ++calls; }));
    app->setSelectedProjectIDInBrowser(a.id);

    app->returnToProjectBrowser();
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    EXPECT_EQ(app->selectedProjectIDInBrowser(), b.id);
    EXPECT_FALSE(app->commandCenter().call(QStringLiteral("saveProject")));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f.catalog.activeID, std::nullopt);
}

TEST(LaunchRoute, DashboardToBrowserClearsSlots)
{
    AppFixture f;
    f.defaults.setBool(QString::fromLatin1(ORYNApp::kCreatorDashboardKey), true);
    auto app = f.make();
    app->commandCenter().setAction(QStringLiteral("undo"), [] {});
    app->openProjectBrowserFromDashboard();
    EXPECT_FALSE(app->commandCenter().hasAction(QStringLiteral("undo")));
}

TEST(LaunchRoute, WorkspaceForProjectLeftCatalogIsNotAWorkspace)
{
    AppFixture f;
    const auto a = f.catalog.add(QStringLiteral("A"), QStringLiteral("/p/A"));
    auto app = f.make();
    app->windowContentShown();
    app->openProject(a.id);
    ASSERT_TRUE(app->isWorkspaceRoute());
    f.catalog.projects.clear();
    app->refreshProjectCatalog(true);
    EXPECT_EQ(app->appRoute().kind, AppRoute::Kind::workspace);
    EXPECT_FALSE(app->isWorkspaceRoute());
}

TEST(ProjectOpening, FailuresSetOneSentenceAndKeepTheRoute)
{
    AppFixture f;
    const auto pkg = f.catalog.add(QStringLiteral("P"), QStringLiteral("/p/P.orynproj"));
    auto app = f.make();
    app->windowContentShown();

    app->openProject(QUuid::createUuid());
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Project not found."));

    f.catalog.validation = PackageValidation{false, std::nullopt};
    app->openProject(pkg.id);
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Project file is invalid."));
    f.catalog.validation = PackageValidation{false, QStringLiteral("Missing nle_project.json.")};
    app->openProject(pkg.id);
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Missing nle_project.json."));
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());

    f.catalog.failListing = true;
    app->refreshProjectCatalog(true);
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't refresh projects."));
    EXPECT_EQ(app->projectCatalog().size(), 1);

    f.catalog.failListing = false;
    f.catalog.failCreate = true;
    app->quickCreateProject();
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't create project."));
}

TEST(ProjectOpening, FirstLoadFailureSaysCouldNotLoad)
{
    AppFixture f;
    f.catalog.failMigration = true;
    auto app = f.make();
    app->windowContentShown();
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't load projects."));
}

TEST(ProjectOpening, NextProjectNameSkipsUsedNamesIgnoringCase)
{
    AppFixture f;
    EXPECT_EQ(f.make()->nextProjectName(), QStringLiteral("Project 1"));
    f.catalog.add(QStringLiteral("Project 1"), QStringLiteral("/p/1"));
    f.catalog.add(QStringLiteral("PROJECT 2"), QStringLiteral("/p/2"));
    auto app = f.make();
    app->windowContentShown();
    EXPECT_EQ(app->nextProjectName(), QStringLiteral("Project 3"));
    app->quickCreateProject();
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->name, QStringLiteral("Project 3"));
}

TEST(ProjectDrops, RegistersPackagesOnceInPathOrderAndOpensTheFirst)
{
    AppFixture f;
    const QString two = f.makePackage(QStringLiteral("b/Two.orynproj"));
    const QString one = f.makePackage(QStringLiteral("a/One.ORYNPROJ"));
    auto app = f.make();
    app->windowContentShown();
    app->handleDroppedItems({QVariant(QUrl::fromLocalFile(two)), QVariant(one.toUtf8()), QVariant(two)});
    EXPECT_EQ(f.catalog.registered, (QStringList{one, two}));
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->filePath, one);
}

TEST(ProjectDrops, BadInputGivesAMessageAndChangesNothing)
{
    AppFixture f;
    const QString movie = f.dir->filePath(QStringLiteral("clip.mov"));
    QFile(movie).open(QIODevice::WriteOnly);
    const QString real = f.makePackage(QStringLiteral("inner/Real.orynproj"));
    const QString climbing = f.dir->filePath(QStringLiteral("inner/../inner/Real.orynproj"));
    const QString loop = f.dir->filePath(QStringLiteral("Loop.orynproj"));
    QFile::link(loop, loop);
    const QString unreadable = f.dir->filePath(QStringLiteral("Empty.orynproj"));
    QDir().mkpath(unreadable);

    struct Case {
        QList<QVariant> items;
        QString message;
    };
    const Case cases[] = {
        {{QVariant(movie)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(climbing)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(loop)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(42)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(unreadable)}, QStringLiteral("Couldn't open dropped project package.")},
    };
    for (const Case& c : cases) {
        auto app = f.make();
        app->windowContentShown();
        app->handleDroppedItems(c.items);
        EXPECT_EQ(app->projectBrowserErrorMessage(), c.message) << c.message.toStdString();
        EXPECT_TRUE(f.catalog.registered.isEmpty());
        EXPECT_TRUE(app->projectCatalog().isEmpty());
        EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    }
    Q_UNUSED(real);
}

TEST(ProjectDrops, ResolvesUrlsBytesAndPlainPaths)
{
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant(QStringLiteral("/x/A.orynproj"))),
              QUrl::fromLocalFile(QStringLiteral("/x/A.orynproj")));
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant(QByteArray("file:///x/B.orynproj"))),
              QUrl(QStringLiteral("file:///x/B.orynproj")));
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant(QByteArray("\xff\xfe", 2))), std::nullopt);
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant()), std::nullopt);
}

TEST(AppRouteValue, EqualityComparesWorkspaceIds)
{
    const QUuid a = QUuid::createUuid();
    EXPECT_EQ(AppRoute::loginGate(), AppRoute::loginGate());
    EXPECT_EQ(AppRoute::workspace(a), AppRoute::workspace(a));
    EXPECT_NE(AppRoute::workspace(a), AppRoute::workspace(QUuid::createUuid()));
    EXPECT_NE(AppRoute::projectBrowser(), AppRoute::creatorDashboard());
}

} // namespace
} // namespace oryn
