#include "App/UI/MainWindow.h"

#include "App/Launch/UI/LaunchWidgets.h"
#include "App/Launch/UI/LoginGateView.h"
#include "App/Launch/UI/ProjectBrowserView.h"
#include "App/Launch/UI/ProjectCardView.h"
#include "App/Launch/UI/ProjectSheets.h"
#include "App/ORYNApp.h"
#include "App/UI/FirstLaunchFixture.h"
#include "App/UI/OpenedEditor.h"
#include "Core/Store/AccountStore.h"
#include "Platform/Net/HttpClient.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include "Platform/Foundation/UserDefaults.h"
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::app {
namespace {

using LaunchRoute = test::FirstLaunchTest;

TEST_F(LaunchRoute, SignInLocallyCreateAProjectSeeItListedAndOpenIt)
{
    ASSERT_FALSE(signedIn);
    auto app = make();
    MainWindow window(*app, nullptr, accounts.get());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QApplication::setActiveWindow(&window);
    app->windowContentShown();
    ASSERT_EQ(window.screenName(), QStringLiteral("Login Gate"));
    auto* gate = qobject_cast<LoginGateView*>(window.screenWidget());
    ASSERT_NE(gate, nullptr);

    using F = LoginGateModel::Field;
    QTest::mouseClick(gate->tab(LoginGateModel::Mode::create), Qt::LeftButton);
    QTest::keyClicks(gate->input(F::username), QStringLiteral("first_user"));
    QTest::keyClicks(gate->input(F::email), QStringLiteral("first@example.org"));
    QTest::keyClicks(gate->input(F::newPassword), QStringLiteral("a long password"));
    QTest::mouseClick(gate->actionButton(), Qt::LeftButton);
    scheduler.advance(150);
    // The account is made off the GUI thread; only a fault takes minutes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return accounts->isAuthenticated(); }, 600'000));
    ASSERT_EQ(window.screenName(), QStringLiteral("Project Browser"));
    QCoreApplication::processEvents();

    auto* browser = window.projectBrowser();
    ASSERT_NE(browser, nullptr);
    scheduler.advance(600);
    EXPECT_EQ(browser->contentState(), ProjectBrowserView::ContentState::empty);
    QTest::mouseClick(browser->toolbarButton(QStringLiteral("New")), Qt::LeftButton);
    NewProjectSheet* sheet = browser->newProjectSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->nameField()->selectAll();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("First Film"));
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    // Creating opens the new project: the editor's stand-in names it.
    EXPECT_EQ(window.screenName(), QStringLiteral("Editor — First Film"));
    ASSERT_EQ(onDisk().size(), 1);
    EXPECT_TRUE(QFileInfo(onDisk().first().filePath).isDir());

    // Back to the projects: the new one is listed, and a double click opens it.
    app->returnToProjectBrowser();
    // The window draws the browser once the editor has gone.
    ASSERT_TRUE(test::finishLeavingEditor(window));
    QCoreApplication::processEvents();
    EXPECT_TRUE(window.updatesEnabled());
    browser = window.projectBrowser();
    ASSERT_NE(browser, nullptr);
    ASSERT_EQ(browser->cards().size(), 1);
    ProjectCardView* card = browser->cards().first();
    EXPECT_EQ(card->project().name, QStringLiteral("First Film"));
    const QString file = test::fixtureCacheDir() + QStringLiteral("/renders/launch-route-browser.png");
    QDir().mkpath(QFileInfo(file).path());
    EXPECT_TRUE(WidgetSnapshot::savePng(&window, file, 1.0));
    QTest::mouseDClick(card, Qt::LeftButton, {}, QPoint(30, 40));
    QCoreApplication::processEvents();
    EXPECT_EQ(window.screenName(), QStringLiteral("Editor — First Film"));
    EXPECT_EQ(app->workspaceProject()->name, QStringLiteral("First Film"));
}

TEST_F(LaunchRoute, ASessionReadAfterTheFirstScreenShowsLeavesTheSignInScreen)
{
    // An earlier run signed in and kept its session.
    ASSERT_TRUE(accounts->createAccount(QStringLiteral("first_user"), QStringLiteral("first@example.org"),
                                        QStringLiteral("a long password")));
    // This run's store reads it off the GUI thread, as the application's does.
    AccountStore::Dependencies deps;
    deps.secrets = &secrets;
    deps.defaults = settings.get();
    deps.http = &http;
    deps.hashCost = PasswordHash::Cost::minimal;
    deps.keyringOffThread = true;
    AccountStore later(deps);
    ASSERT_TRUE(later.restoring());
    ASSERT_FALSE(later.isAuthenticated()) << "nothing is read on the GUI thread";
    signedIn = false;
    auto app = make();
    QObject::connect(&later, &AccountStore::changed, [&] { signedIn = later.isAuthenticated(); });
    QObject::connect(&later, &AccountStore::restored, app.get(), &ORYNApp::sessionRestored);
    MainWindow window(*app, nullptr, &later);
    window.show();
    app->windowContentShown();
    EXPECT_EQ(window.screenName(), QStringLiteral("Login Gate"));

    // Only a fault takes minutes.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !later.restoring(); }, 600'000));
    EXPECT_TRUE(later.isAuthenticated());
    EXPECT_EQ(later.session().email, QStringLiteral("first@example.org"));
    EXPECT_EQ(window.screenName(), QStringLiteral("Project Browser"));

    // Signing out waits for the keyring off the GUI thread too, and the next run starts signed out.
    std::optional<std::expected<void, QString>> out;
    later.signOutAsync([&](std::expected<void, QString> result) { out = result; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return out.has_value(); }, 600'000));
    EXPECT_TRUE(out->has_value());
    EXPECT_FALSE(later.isAuthenticated());
    AccountStore next(deps);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !next.restoring(); }, 600'000));
    EXPECT_FALSE(next.isAuthenticated());
}

TEST_F(LaunchRoute, ARefusedFolderNameCreatesNothing)
{
    signedIn = true;
    auto app = make();
    app->windowContentShown();
    for (const char* name : {"../outside", ".hidden", "a/b", "tab\tname"}) {
        ProjectCreationSettings form;
        form.name = QString::fromLatin1(name);
        form.saveLocation = QUrl::fromLocalFile(defaultProjectsFolder());
        app->createProject(form);
        EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't create project package.")) << name;
    }
    EXPECT_TRUE(onDisk().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(root() + QStringLiteral("/Videos/outside.orynproj")));
    QDir projects(defaultProjectsFolder());
    EXPECT_TRUE(projects.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
} // namespace oryn::app
