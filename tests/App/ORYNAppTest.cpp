/*
 * Drives an ORYNApp through launch, sign-in, project opening, browser edits and drops, and checks
 * its route, listed catalog, selection and error sentence against what is on disk. The tests share
 * the AppTest fixture, which supplies the sign-in state, defaults, scheduler, chosen files and
 * helpers that make packages. A typical test prepares that state, calls make(), then
 * windowContentShown() to load the catalog, and then acts, because the list is empty until the
 * window shows. Package checks and copies that run as jobs are awaited with qWaitFor, while
 * delayed work runs when the test advances the scheduler.
 */
#include "AppFixture.h"
#include "Core/Models/PersistedKeys.h"

#include "Core/Engine/Project/AppProjectStore.h"
#include "Core/Engine/Project/CheckedProjectDocument.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// The four fixtures add no state of their own; they give each group of tests its own suite name on
// top of the same AppTest set-up.
class LaunchRoute : public test::AppTest { };
class ProjectOpening : public test::AppTest { };
class ProjectDrops : public test::AppTest { };
class BrowserCallbacks : public test::AppTest { };

// The tests treat this key as having three states: absent, false and true. Absent is made with
// remove(), not by writing false.
const QString kDashboardKey = QString::fromLatin1(ORYNApp::kCreatorDashboardKey);

// Being signed out outranks the dashboard flag, and an absent flag behaves like a false one. The
// route is checked straight after make(), so it has to be settled during construction and not when
// the window shows.
TEST_F(LaunchRoute, FollowsAccountStateAndDashboardFlag)
{
    struct Case {
        bool signedIn;
        // nullopt means the key is missing from the defaults, which is a different input from a
        // stored false.
        std::optional<bool> dashboard;
        AppRoute expected;
    };
    const Case cases[] = {
        {false, std::nullopt, AppRoute::loginGate()},     {false, true, AppRoute::loginGate()},
        {true, std::nullopt, AppRoute::projectBrowser()}, {true, false, AppRoute::projectBrowser()},
        {true, true, AppRoute::creatorDashboard()},
    };
    for (const Case& c : cases) {
        // Both inputs are set before make(), since the route is read from the new object without
        // any further call.
        signedIn = c.signedIn;
        if (c.dashboard)
            defaults().setBool(kDashboardKey, *c.dashboard);
        else
            defaults().remove(kDashboardKey);
        EXPECT_EQ(make()->appRoute(), c.expected) << c.signedIn << c.dashboard.value_or(false);
    }
    // The flag is only ever read.
    defaults().remove(kDashboardKey);
    auto app = make();
    app->signInCompleted();
    app->windowContentShown();
    // Reading nullopt after construction, sign-in and window display shows that none of those
    // steps wrote a default value back.
    EXPECT_EQ(defaults().boolValue(kDashboardKey), std::nullopt);
}

// Covers both targets after the login gate, and the tour in its due and already completed forms.
// The two apps share one scheduler and one set of defaults, so the second half resets those inputs
// before it builds its own app.
TEST_F(LaunchRoute, SignInGoesToDashboardOrBrowserAndShowsTourOnceDue)
{
    // The app is built signed out so that it starts at the gate; signedIn is turned on just before
    // signInCompleted(), which then has a real change of state to act on.
    signedIn = false;
    defaults().setBool(kDashboardKey, true);
    auto app = make();
    signedIn = true;
    app->signInCompleted();
    EXPECT_EQ(app->appRoute(), AppRoute::creatorDashboard());
    EXPECT_FALSE(app->showOnboardingTour());
    // Pins the delay from both sides: at 299 the tour is still hidden, and one more unit, 300 in
    // total, shows it.
    scheduler.advance(299);
    EXPECT_FALSE(app->showOnboardingTour());
    scheduler.advance(1);
    EXPECT_TRUE(app->showOnboardingTour());

    signedIn = false;
    defaults().remove(kDashboardKey);
    defaults().setBool(QString::fromLatin1(ORYNApp::kOnboardingCompletedKey), true);
    auto other = make();
    other->signInCompleted();
    // 1000 is well past the 300 at which the tour would appear, so a hidden tour here means it was
    // suppressed and not merely pending.
    scheduler.advance(1000);
    EXPECT_EQ(other->appRoute(), AppRoute::projectBrowser());
    EXPECT_FALSE(other->showOnboardingTour());
}

TEST_F(LaunchRoute, LapsedSignInReturnsToLoginGateWhenWindowShows)
{
    auto app = make();
    ASSERT_EQ(app->appRoute(), AppRoute::projectBrowser());
    // The sign-in lapses after construction, so the browser route chosen by make() is out of date
    // and windowContentShown() has to test the state again.
    signedIn = false;
    app->windowContentShown();
    EXPECT_EQ(app->appRoute(), AppRoute::loginGate());
    // Going back to the gate makes no attempt to refresh a token.
    EXPECT_EQ(tokenRefreshes, 0);
}

TEST_F(LaunchRoute, RealProviderRefreshesTokenOnlyWhenSignedIn)
{
    // Stored before the window shows, because that is the step that refreshes. The fixture starts
    // signed in, and one showing gives exactly one refresh.
    defaults().setBool(QString::fromLatin1(PersistedKeys::kUseRealProvider), true);
    make()->windowContentShown();
    EXPECT_EQ(tokenRefreshes, 1);
}

// Opening a project publishes its id and package path as active and lets commands be registered;
// returning to the browser has to undo all of this, or a command could still act on a project that
// is no longer open.
TEST_F(LaunchRoute, ReturningToBrowserClearsSlotsAndSelectsProjectJustLeft)
{
    const auto a = newProject(QStringLiteral("A"));
    // Made after A, so B is the most recently changed project. It therefore heads the list and is
    // the default selection.
    const auto b = newProject(QStringLiteral("B"));
    auto app = make();
    app->windowContentShown();
    // Most recently changed first.
    ASSERT_EQ(app->projectCatalog().size(), 2);
    EXPECT_EQ(app->projectCatalog().first().id, b.id);
    EXPECT_EQ(app->selectedProjectIDInBrowser(), b.id);

    app->openProject(a.id);
    ASSERT_TRUE(app->isWorkspaceRoute());
    EXPECT_EQ(AppProjectStore::activeProjectID(), a.id);
    EXPECT_EQ(activePackagePath(), a.filePath);
    int calls = 0;
    // The counter separates two outcomes: after the return, call() must report that there is no
    // action, and the old closure must not have run either.
    ASSERT_TRUE(app->commandCenter().setAction(QStringLiteral("saveProject"), [&] { ++calls; }));
    // Selects B on purpose while A is open. Ending on A then proves that the return selects the
    // project just left and does not simply keep the earlier selection.
    app->setSelectedProjectIDInBrowser(b.id);

    app->returnToProjectBrowser();
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    EXPECT_EQ(app->selectedProjectIDInBrowser(), a.id);
    EXPECT_FALSE(app->commandCenter().call(QStringLiteral("saveProject")));
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(AppProjectStore::activeProjectID(), std::nullopt);
    EXPECT_EQ(activePackagePath(), std::nullopt);
}

TEST_F(LaunchRoute, DashboardToBrowserClearsSlots)
{
    defaults().setBool(kDashboardKey, true);
    auto app = make();
    // The slot is filled by hand because no workspace is opened here; leaving the dashboard must
    // empty it just as leaving a workspace does.
    app->commandCenter().setAction(QStringLiteral("undo"), [] {});
    app->openProjectBrowserFromDashboard();
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    EXPECT_FALSE(app->commandCenter().hasAction(QStringLiteral("undo")));
}

// The route value keeps its workspace kind after its project disappears from the catalog. Code
// that needs an open project must therefore ask isWorkspaceRoute() or workspaceProject(), which
// also look the id up, and not the route's kind alone.
TEST_F(LaunchRoute, WorkspaceForProjectLeftCatalogIsNotAWorkspace)
{
    const auto a = newProject(QStringLiteral("A"));
    auto app = make();
    app->windowContentShown();
    app->openProject(a.id);
    ASSERT_TRUE(app->isWorkspaceRoute());
    // Removed behind the application's back, e.g. by another window.
    ASSERT_TRUE(ProjectCatalogStore::deleteProject(a.id));
    // The deletion went straight to the store, so the app learns of it through this refresh.
    app->refreshProjectCatalog(true);
    EXPECT_EQ(app->appRoute().kind, AppRoute::Kind::workspace);
    EXPECT_FALSE(app->isWorkspaceRoute());
    EXPECT_EQ(app->workspaceProject(), std::nullopt);
}

TEST_F(ProjectOpening, FirstLoadListsTheCatalogAndEmptiesSlotsOnce)
{
    newProject(QStringLiteral("Kept"));
    // Leaves an active project behind, as an earlier session might, so the test can show that the
    // first load clears it.
    AppProjectStore::setActiveProject(QUuid::createUuid(), root() + QStringLiteral("/old.orynproj"));
    auto app = make();
    EXPECT_TRUE(app->projectCatalog().isEmpty());
    // Registered before the first showing and gone after it, which ties the emptying of the slots
    // to the first load. The same slot set again later must survive the second showing.
    app->commandCenter().setAction(QStringLiteral("undo"), [] {});
    app->windowContentShown();
    ASSERT_EQ(app->projectCatalog().size(), 1);
    EXPECT_EQ(app->projectCatalog().first().name, QStringLiteral("Kept"));
    EXPECT_EQ(app->defaultProjectLocation(), defaultProjectsFolder());
    EXPECT_FALSE(app->commandCenter().hasAction(QStringLiteral("undo")));
    EXPECT_EQ(AppProjectStore::activeProjectID(), std::nullopt);

    // A second showing of the window does not load again.
    app->commandCenter().setAction(QStringLiteral("undo"), [] {});
    app->windowContentShown();
    EXPECT_TRUE(app->commandCenter().hasAction(QStringLiteral("undo")));
}

TEST_F(ProjectOpening, OpensARealPackageAndStampsItOpened)
{
    // Made first, so it is listed second. Opening it is what moves it to the front in the last
    // check.
    const auto a = newProject(QStringLiteral("Older"));
    newProject(QStringLiteral("Newer"));
    auto app = make();
    app->windowContentShown();
    // advance() returns the time text that the opening below is expected to stamp, so the
    // comparison can be exact.
    const QString openedAt = advance();
    app->openProject(a.id);
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->name, QStringLiteral("Older"));
    EXPECT_EQ(app->selectedProjectIDInBrowser(), a.id);
    EXPECT_EQ(app->projectBrowserErrorMessage(), std::nullopt);
    // The catalog on disk records the opening and lists the project first again.
    EXPECT_EQ(entry(a.id).lastOpenedAtISO8601, openedAt);
    EXPECT_EQ(app->projectCatalog().first().id, a.id);
}

// Runs through an unknown id, a damaged document and a damaged catalog in turn, each with its own
// sentence. No failure may move the route or leave a project active.
TEST_F(ProjectOpening, FailuresSetOneSentenceAndKeepTheRoute)
{
    const auto pkg = newProject(QStringLiteral("P"));
    auto app = make();
    app->windowContentShown();

    // A fresh random id cannot be in the catalog, so this fails before any package is looked at.
    app->openProject(QUuid::createUuid());
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Project not found."));

    writeFile(pkg.filePath + QStringLiteral("/nle_project.json"), "{\"truncated\": ");
    app->openProject(pkg.id);
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Project schema could not be validated."));
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    EXPECT_EQ(AppProjectStore::activeProjectID(), std::nullopt);

    // Keeps the good catalog bytes so that the last step can put them back and show recovery.
    const QByteArray catalog = readFile(libraryFile());
    writeFile(libraryFile(), "not a catalog");
    app->refreshProjectCatalog(true);
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't refresh projects."));
    // A failed refresh keeps the earlier list; emptying it would make the projects seem to have
    // vanished.
    EXPECT_EQ(app->projectCatalog().size(), 1);
    app->openProject(pkg.id);
    // The package is still truncated at this point, yet the sentence is not the schema one: an
    // unreadable catalog is what gets reported when both are damaged.
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't open project."));
    // The unreadable catalog must stay byte for byte as it was. Writing a new one over it would
    // destroy whatever could still be recovered from it.
    EXPECT_EQ(readFile(libraryFile()), QByteArray("not a catalog"));

    writeFile(libraryFile(), catalog);
    app->refreshProjectCatalog(true);
    // A successful refresh also clears the sentence left by the earlier failures.
    EXPECT_EQ(app->projectBrowserErrorMessage(), std::nullopt);
}

TEST_F(ProjectOpening, AnInvalidPackageWithoutAReasonSaysTheFileIsInvalid)
{
    // The stores always give a reason; the sentence of its own covers a catalog that does not.
    struct Reasonless : ProjectStoresCatalog {
        // Replaces just the check and inherits the rest, so listing and lookup still work and the
        // open reaches this step.
        PackageCheck packageCheck() override
        {
            return [](const QString&, std::shared_ptr<CheckedProjectDocument>*) {
                return ProjectPackageValidationResult{false, std::nullopt};
            };
        }
    } reasonless;
    const auto pkg = newProject(QStringLiteral("P"));
    // The app is given a pointer to the catalog, which is declared earlier in the function and so
    // is destroyed after the app.
    auto app = make(&reasonless);
    app->windowContentShown();
    app->openProject(pkg.id);
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Project file is invalid."));
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
}

// A large document is checked (decoded) in a job, never on the GUI thread: the call
// returns at once and the route follows the check, the editor or the reason.
TEST_F(ProjectOpening, ALargePackageIsCheckedInAJobAndTheRouteFollowsItsOutcome)
{
    struct Watched : ProjectStoresCatalog {
        PackageCheck packageCheck() override
        {
            // Copies the shared pointer into the closure, so the list stays alive for as long as
            // the check does, even on another thread. It records the thread and then runs the real
            // validation.
            return [threads = threads](const QString& path, std::shared_ptr<CheckedProjectDocument>* document) {
                threads->append(QThread::currentThread());
                return ProjectPackageStore::validatePackage(path, document);
            };
        }
        std::shared_ptr<QList<QThread*>> threads = std::make_shared<QList<QThread*>>();
    } watched;
    // A limit of 0 bytes sends even these tiny packages to a job, so the test needs no large
    // document.
    inlinePackageCheckBytes = 0;
    const auto good = newProject(QStringLiteral("Good"));
    const auto broken = newProject(QStringLiteral("Broken"));
    // Edits the package without telling the catalog. The entry can show 480 frames later only if
    // opening refreshes it from the document.
    rewriteProject(good.filePath, [](Project& p) { p.timelines.first().durationFrames = 480; });
    writeFile(broken.filePath + QStringLiteral("/nle_project.json"), "{\"truncated\": ");
    auto app = make(&watched);
    app->windowContentShown();
    const QString openedAt = advance();

    app->openProject(good.id);
    // Straight after the call the open is pending and the route has not moved, so the check did
    // not hold up the caller.
    EXPECT_TRUE(app->isOpeningProject());
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    // qWaitFor keeps the event loop running, so the job's outcome can be delivered to this thread.
    // It returns as soon as the condition holds; the ten minutes are just an upper limit for slow
    // machines.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->isOpeningProject(); }, 600'000));
    ASSERT_TRUE(app->isWorkspaceRoute());
    EXPECT_EQ(app->workspaceProject()->id, good.id);
    // The entry is refreshed from the package and stamped, on disk and in the list.
    EXPECT_EQ(app->workspaceProject()->durationFrames, 480);
    EXPECT_EQ(entry(good.id).durationFrames, 480);
    EXPECT_EQ(entry(good.id).lastOpenedAtISO8601, openedAt);
    EXPECT_EQ(app->projectCatalog().first().id, good.id);

    app->returnToProjectBrowser();
    app->openProject(broken.id);
    EXPECT_TRUE(app->isOpeningProject());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->isOpeningProject(); }, 600'000));
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Project schema could not be validated."));
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());

    // One check for each of the two opens. The size is asserted first because the loop below would
    // pass on an empty list.
    ASSERT_EQ(watched.threads->size(), 2);
    for (QThread* thread : *watched.threads)
        EXPECT_NE(thread, QThread::currentThread());
}

// The document the check decoded goes to the editor the window makes while the
// route changes, so opening decodes it once; it is not held after that turn, and
// never handed out for another package.
TEST_F(ProjectOpening, TheDocumentTheCheckDecodedGoesOnlyToTheEditorMadeForIt)
{
    // Runs the same checks on both paths: a limit of 1 << 30 bytes keeps the check on this thread,
    // and 0 sends it to a job.
    for (const qint64 inlineBytes : {qint64(1) << 30, qint64(0)}) {
        SCOPED_TRACE(inlineBytes == 0 ? "checked in a job" : "checked on this thread");
        inlinePackageCheckBytes = inlineBytes;
        // Both rounds share one library, so the limit is put in the name to keep them apart: Film
        // 1073741824, then Film 0.
        const auto pkg = newProject(QStringLiteral("Film %1").arg(inlineBytes));
        rewriteProject(pkg.filePath, [](Project& p) { p.timelines.first().durationFrames = 480; });
        auto app = make();
        app->windowContentShown();
        std::shared_ptr<CheckedProjectDocument> forOther, taken, again;
        // Stands in for the window: it takes the document while the route change is being
        // announced, which is when the editor would be made.
        QObject::connect(app.get(), &ORYNApp::changed, app.get(), [&] {
            // changed may be emitted more than once in a workspace. Without the test of taken, a
            // later signal would take again and overwrite the good result with null.
            if (!app->isWorkspaceRoute() || taken)
                return;
            // The wrong path is asked for first, so the next line also proves that a mismatch
            // returns nothing without using up the document.
            forOther = app->takeCheckedDocument(pkg.filePath + QStringLiteral("-other"));
            taken = app->takeCheckedDocument(pkg.filePath);
            // A second request for the right path must come back empty, as the document is handed
            // out once.
            again = app->takeCheckedDocument(pkg.filePath);
        });
        app->openProject(pkg.id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !app->isOpeningProject(); }, 600'000));
        ASSERT_TRUE(app->isWorkspaceRoute());
        ASSERT_TRUE(taken);
        const auto onDisk = ProjectPackageStore::readProject(pkg.filePath);
        ASSERT_TRUE(onDisk);
        // Compares with a separate read of the package, so the document handed over must hold the
        // full content on disk, including the 480 frames written after the project was made.
        EXPECT_EQ(taken->project, *onDisk);
        EXPECT_EQ(taken->project.timelines.first().durationFrames, 480);
        EXPECT_TRUE(taken->isCurrent(pkg.filePath + QStringLiteral("/nle_project.json")));
        EXPECT_FALSE(forOther);
        EXPECT_FALSE(again);
        EXPECT_FALSE(app->takeCheckedDocument(pkg.filePath));
    }
}

// A second open while the first is still being checked wins; the first never lands.
TEST_F(ProjectOpening, ASecondOpenReplacesOneStillBeingChecked)
{
    inlinePackageCheckBytes = 0;
    const auto first = newProject(QStringLiteral("First"));
    const auto second = newProject(QStringLiteral("Second"));
    auto app = make();
    app->windowContentShown();
    app->openProject(first.id);
    // Called with no event loop turn in between, so the outcome of the first check cannot have
    // been delivered yet.
    app->openProject(second.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->isOpeningProject(); }, 600'000));
    // Whatever order the two checks end in, only the second opens.
    ASSERT_TRUE(app->isWorkspaceRoute());
    EXPECT_EQ(app->workspaceProject()->id, second.id);
}

// The check can pass and still carry a message. Opening must go by validity, not by whether there
// is a message, or a project with a moved clip could not be opened to repair it.
TEST_F(ProjectOpening, AValidPackageOpensWhateverWarningItCarries)
{
    const auto pkg = newProject(QStringLiteral("Missing Media"));
    rewriteProject(pkg.filePath, [](Project& project) {
        MediaAsset asset;
        asset.id = QStringLiteral("gone");
        asset.filePath = QStringLiteral("/nowhere/clip.mov");
        project.mediaAssets.append(asset);
    });
    // Confirms the premise: the package really does carry a warning. Otherwise the open below
    // would prove nothing.
    ASSERT_EQ(ProjectPackageStore::validatePackage(pkg.filePath).message,
              QStringLiteral("1 media reference is missing."));
    auto app = make();
    app->windowContentShown();
    app->openProject(pkg.id);
    EXPECT_TRUE(app->isWorkspaceRoute());
}

TEST_F(ProjectOpening, FirstLoadFailureSaysCouldNotLoad)
{
    // This is well-formed JSON with a number in place of the project list, so the load fails on
    // the shape of the data and not on its syntax. The sentence also differs from the one a later
    // refresh gives.
    writeFile(libraryFile(), "{\"recentProjects\": 7}");
    auto app = make();
    app->windowContentShown();
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't load projects."));
    EXPECT_TRUE(app->projectCatalog().isEmpty());
}

TEST_F(ProjectOpening, FirstLoadRecoversALooseOlderSession)
{
    // A project.json lying directly in the application folder, outside any package, is what the
    // first load turns into a listed project and selects.
    writeFile(appFolder() + QStringLiteral("/project.json"), "{}");
    auto app = make();
    app->windowContentShown();
    ASSERT_EQ(app->projectCatalog().size(), 1);
    EXPECT_EQ(app->projectCatalog().first().name, QStringLiteral("Recovered Project"));
    EXPECT_EQ(app->selectedProjectIDInBrowser(), app->projectCatalog().first().id);
}

// Names are tried upwards from 1: Project 1 is taken, Project 2 is taken by PROJECT 2 once case is
// ignored, so the answer is Project 3. A case-sensitive test would stop at Project 2, which may be
// the same folder on some file systems.
TEST_F(ProjectOpening, NextProjectNameSkipsUsedNamesIgnoringCase)
{
    EXPECT_EQ(make()->nextProjectName(), QStringLiteral("Project 1"));
    newProject(QStringLiteral("Project 1"));
    newProject(QStringLiteral("PROJECT 2"));
    auto app = make();
    app->windowContentShown();
    EXPECT_EQ(app->nextProjectName(), QStringLiteral("Project 3"));
    app->quickCreateProject();
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->name, QStringLiteral("Project 3"));
    EXPECT_TRUE(QFileInfo(defaultProjectsFolder() + QStringLiteral("/Project 3.orynproj/nle_project.json")).isFile());
}

TEST_F(ProjectOpening, QuickCreateFailureStaysWhereItIs)
{
    auto app = make();
    app->windowContentShown();
    // The default folder cannot be made: a plain file stands where it would go.
    QDir(root() + QStringLiteral("/Videos")).removeRecursively();
    writeFile(root() + QStringLiteral("/Videos"), "x");
    app->quickCreateProject();
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't create project."));
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    QFile::remove(root() + QStringLiteral("/Videos"));
    // A package that could not be made must not leave an entry in the catalog either.
    EXPECT_TRUE(onDisk().isEmpty());
}

TEST_F(ProjectOpening, OpenFileRegistersAPackageOrAHandoffAndOpensIt)
{
    auto app = make();
    app->windowContentShown();

    // No chosen path stands for a cancelled panel: the prompt was shown, but nothing is
    // registered.
    chosenPackage = std::nullopt;
    app->openExternalProject();
    EXPECT_EQ(panelPrompts, QStringList{QStringLiteral("Open File")});
    EXPECT_TRUE(onDisk().isEmpty());

    // makePackage() creates the package without listing it, so the entry and its external tag must
    // come from the open itself.
    chosenPackage = makePackage(QStringLiteral("elsewhere/Outside.orynproj"));
    app->openExternalProject();
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->filePath, *chosenPackage);
    EXPECT_EQ(app->workspaceProject()->tags, QStringList{QStringLiteral("external")});

    app->returnToProjectBrowser();
    const QString handoff = root() + QStringLiteral("/incoming/handoff.json");
    writeFile(handoff,
              R"({"schemaVersion":"oryn.project.handoff.v1","source":"web","openIn":"desktop",)"
              R"("mediaRelinkRequired":false,"bundle":{"metadata":{"projectName":"From Web"},"assets":[]}})");
    chosenPackage = handoff;
    app->openExternalProject();
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->name, QStringLiteral("From Web"));
    EXPECT_TRUE(app->workspaceProject()->hasTag("web-handoff"));

    // Another schema is not a hand-off: it is tried as a package, which a file is not.
    app->returnToProjectBrowser();
    const QString other = root() + QStringLiteral("/incoming/other.json");
    // Same shape as the accepted hand-off; apart from the project name, the version is the sole
    // difference, so the refusal rests on that.
    writeFile(other,
              R"({"schemaVersion":"oryn.project.handoff.v2","source":"web","openIn":"desktop",)"
              R"("mediaRelinkRequired":false,"bundle":{"metadata":{"projectName":"Later"},"assets":[]}})");
    chosenPackage = other;
    app->openExternalProject();
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't open that .orynproj package."));
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    // The package and the v1 hand-off are listed; the refused v2 file adds nothing.
    EXPECT_EQ(onDisk().size(), 2);
}

TEST_F(ProjectOpening, ImportCopiesThePackageIntoTheDefaultFolderAndOpensTheCopy)
{
    auto app = make();
    app->windowContentShown();
    const QString outside = makePackage(QStringLiteral("elsewhere/Brought In.orynproj"));
    chosenPackage = outside;
    app->importProject();
    // Importing copies in a job, so the workspace exists only after the copy has ended and its
    // outcome has been handled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->isCopyingPackage(); }, 600'000));
    EXPECT_EQ(panelPrompts, QStringList{QStringLiteral("Import Project")});
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->filePath, defaultProjectsFolder() + QStringLiteral("/Brought In.orynproj"));
    EXPECT_TRUE(QFileInfo(outside).isDir());

    app->returnToProjectBrowser();
    chosenPackage = root() + QStringLiteral("/elsewhere/Not A Package.orynproj");
    // An empty folder with the right extension shows that the name alone does not make a package.
    QDir().mkpath(*chosenPackage);
    app->importProject();
    // Checked without waiting for a job: this import has to be turned down within the call itself.
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't import that .orynproj package."));
    EXPECT_EQ(onDisk().size(), 1);
}

TEST_F(ProjectOpening, RevealAsksForTheProjectFolderAndIgnoresUnknownIds)
{
    const auto a = newProject(QStringLiteral("A"));
    auto app = make();
    app->windowContentShown();
    // The unknown id goes first; a list holding just A's path afterwards shows that it asked for
    // nothing.
    app->revealProjectInFinder(QUuid::createUuid());
    app->revealProjectInFinder(a.id);
    EXPECT_EQ(revealed, QStringList{a.filePath});
}

TEST_F(BrowserCallbacks, ChangeTheCatalogOnDiskAndKeepOrResetTheSelection)
{
    const auto a = newProject(QStringLiteral("A"));
    const auto b = newProject(QStringLiteral("B"));
    const auto c = newProject(QStringLiteral("C"));
    auto app = make();
    app->windowContentShown();
    // A is the oldest of the three and so not the default selection. If it is still selected after
    // an edit, the selection was kept and not reset.
    app->setSelectedProjectIDInBrowser(a.id);

    app->toggleFavorite(a.id);
    EXPECT_TRUE(entry(a.id).isFavorite);
    EXPECT_EQ(app->selectedProjectIDInBrowser(), a.id);

    app->renameProject(a.id, QStringLiteral("Renamed"));
    EXPECT_EQ(entry(a.id).name, QStringLiteral("Renamed"));
    EXPECT_EQ(app->selectedProjectIDInBrowser(), a.id);

    app->archiveProject(a.id);
    EXPECT_TRUE(entry(a.id).status.archived);

    app->duplicateProject(b.id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app->isCopyingPackage(); }, 600'000));
    EXPECT_EQ(onDisk().size(), 4);
    EXPECT_EQ(app->projectCatalog().size(), 4);
    // The duplicate is listed as a fourth project but does not take over the selection.
    EXPECT_EQ(app->selectedProjectIDInBrowser(), a.id);

    // Deleting resets the selection to the first listed project; the package goes to the trash.
    app->deleteProject(a.id);
    EXPECT_FALSE(QFileInfo::exists(a.filePath));
    EXPECT_EQ(app->selectedProjectIDInBrowser(), app->projectCatalog().first().id);
    const QList<ProjectCatalogItem> listed = app->projectCatalog(); // a copy: deleting refreshes the list
    for (const ProjectCatalogItem& item : listed)
        app->deleteProject(item.id);
    EXPECT_TRUE(app->projectCatalog().isEmpty());
    EXPECT_EQ(app->selectedProjectIDInBrowser(), std::nullopt);
    // This covers the whole sequence: none of the edits or deletions left an error sentence
    // behind.
    EXPECT_EQ(app->projectBrowserErrorMessage(), std::nullopt);
    Q_UNUSED(c);
}

// The catalog is damaged after it has been loaded, so the app still lists the project while each
// store call fails. The old list has to stay on screen, because refreshing from the damaged file
// could not replace it.
TEST_F(BrowserCallbacks, AFailingStoreCallSetsItsSentenceAndSkipsTheRefresh)
{
    const auto a = newProject(QStringLiteral("A"));
    auto app = make();
    app->windowContentShown();
    writeFile(libraryFile(), "damaged");
    struct Case {
        std::function<void()> call;
        const char* sentence;
    };
    const Case cases[] = {
        {[&] { app->toggleFavorite(a.id); }, "Couldn't update favorite."},
        {[&] { app->renameProject(a.id, QStringLiteral("X")); }, "Couldn't rename project."},
        {[&] { app->duplicateProject(a.id); }, "Couldn't duplicate project."},
        {[&] { app->archiveProject(a.id); }, "Couldn't archive project."},
        {[&] { app->deleteProject(a.id); }, "Couldn't delete project."},
        {[&] { app->createProject(ProjectCreationSettings{.name = QStringLiteral("N")}); },
         "Couldn't create project package."},
    };
    for (const Case& c : cases) {
        c.call();
        // Each row has its own sentence, so a match also shows that the previous row's was
        // replaced. There is no wait, which means that duplicating must fail here before it hands
        // work to a job.
        EXPECT_EQ(app->projectBrowserErrorMessage(), QString::fromUtf8(c.sentence));
        EXPECT_EQ(app->projectCatalog().size(), 1) << c.sentence;
    }
    EXPECT_EQ(readFile(libraryFile()), QByteArray("damaged"));
    // The failed delete must leave the package folder in place, not trash it and then find that
    // the catalog cannot be updated.
    EXPECT_TRUE(QFileInfo(a.filePath).isDir());
}

TEST_F(ProjectDrops, RegistersPackagesOnceInPathOrderAndOpensTheFirst)
{
    const QString two = makePackage(QStringLiteral("b/Two.orynproj"));
    const QString one = makePackage(QStringLiteral("a/One.orynproj"));
    auto app = make();
    app->windowContentShown();
    // Three forms of drop data: a file URL, UTF-8 bytes and a plain string. Two.orynproj comes
    // twice and is listed once; One.orynproj comes second but opens, because a/ sorts before b/.
    app->handleDroppedItems({QVariant(QUrl::fromLocalFile(two)), QVariant(one.toUtf8()), QVariant(two)});
    EXPECT_EQ(pathsOnDisk(), (QStringList{one, two}));
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->filePath, one);
    for (const ProjectCatalogItem& item : onDisk())
        EXPECT_EQ(item.tags, QStringList{QStringLiteral("external")});
}

TEST_F(ProjectDrops, UpperCaseExtensionPassesTheDropFilterButTheStoreRefusesIt)
{
    const QString upper = makePackage(QStringLiteral("a/Shout.ORYNPROJ"));
    auto app = make();
    app->windowContentShown();
    app->handleDroppedItems({QVariant(upper)});
    // This is the store's sentence and not the filter's "Drop a valid .orynproj package.", which
    // shows how far the upper-case name got.
    EXPECT_EQ(app->projectBrowserErrorMessage(), QStringLiteral("Couldn't open dropped project package."));
    EXPECT_TRUE(onDisk().isEmpty());
}

TEST_F(ProjectDrops, ABadPackageAmongGoodOnesDoesNotStopTheOthers)
{
    const QString good = makePackage(QStringLiteral("b/Good.orynproj"));
    // Lies under a/, ahead of the good package in path order, so the failure comes first and the
    // loop has to carry on past it.
    const QString empty = root() + QStringLiteral("/a/Empty.orynproj");
    QDir().mkpath(empty);
    auto app = make();
    app->windowContentShown();
    app->handleDroppedItems({QVariant(empty), QVariant(good)});
    EXPECT_EQ(pathsOnDisk(), QStringList{good});
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->filePath, good);
}

TEST_F(ProjectDrops, BadInputGivesAMessageAndChangesNothing)
{
    const QString movie = root() + QStringLiteral("/clip.mov");
    writeFile(movie, "not really a movie");
    makePackage(QStringLiteral("inner/Real.orynproj"));
    // Points at a package that really exists, so the refusal is due to the ".." in the path and
    // not to a missing target.
    const QString climbing = root() + QStringLiteral("/inner/../inner/Real.orynproj");
    const QString loop = root() + QStringLiteral("/Loop.orynproj");
    // A link to itself can never be resolved to a folder, although its name has the right
    // extension.
    ASSERT_TRUE(QFile::link(loop, loop));
    const QString empty = root() + QStringLiteral("/Empty.orynproj");
    QDir().mkpath(empty);
    const QString damaged = makePackage(QStringLiteral("Damaged.orynproj"));
    // Both project documents are damaged, so neither can stand in for the other.
    writeFile(damaged + QStringLiteral("/nle_project.json"), "{");
    writeFile(damaged + QStringLiteral("/project.json"), "[");

    struct Case {
        QList<QVariant> items;
        QString message;
    };
    // The first five rows are stopped by the filter on the dropped items, the empty list included;
    // the last two look like packages and fail in the store, hence the other sentence.
    const Case cases[] = {
        {{QVariant(movie)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(climbing)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(loop)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(42)}, QStringLiteral("Drop a valid .orynproj package.")},
        {{}, QStringLiteral("Drop a valid .orynproj package.")},
        {{QVariant(empty)}, QStringLiteral("Couldn't open dropped project package.")},
        {{QVariant(damaged)}, QStringLiteral("Couldn't open dropped project package.")},
    };
    for (const Case& c : cases) {
        // A new app for each row, so a sentence left by one case cannot satisfy the next.
        auto app = make();
        app->windowContentShown();
        app->handleDroppedItems(c.items);
        EXPECT_EQ(app->projectBrowserErrorMessage(), c.message) << c.message.toStdString();
        EXPECT_TRUE(onDisk().isEmpty());
        EXPECT_TRUE(app->projectCatalog().isEmpty());
        EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    }
    // The refused package keeps its damaged document as it was; a failed drop must not rewrite the
    // user's files.
    EXPECT_EQ(readFile(damaged + QStringLiteral("/nle_project.json")), QByteArray("{"));
}

TEST_F(ProjectDrops, DropTargetRefusesDropsOfferingNoUrlAndHandlesTheRestLater)
{
    auto app = make();
    app->windowContentShown();
    // With nothing usable on offer the drop is refused at once, and running the scheduler
    // afterwards shows that no message was queued either.
    EXPECT_FALSE(app->handleDroppedProjectPackages({}));
    scheduler.advance(0);
    EXPECT_EQ(app->projectBrowserErrorMessage(), std::nullopt);

    const QString package = makePackage(QStringLiteral("dropped/Dropped.orynproj"));
    EXPECT_TRUE(app->handleDroppedProjectPackages({QVariant(QUrl::fromLocalFile(package))}));
    // Nothing happens inside the drop itself.
    EXPECT_TRUE(onDisk().isEmpty());
    EXPECT_EQ(app->appRoute(), AppRoute::projectBrowser());
    // Advancing by 0 runs work that was queued without a delay; this is where the accepted drop is
    // registered and opened.
    scheduler.advance(0);
    ASSERT_TRUE(app->workspaceProject());
    EXPECT_EQ(app->workspaceProject()->filePath, package);
}

TEST_F(ProjectDrops, ResolvesUrlsBytesAndPlainPaths)
{
    // A plain path becomes a file URL, while bytes that already hold URL text are parsed as they
    // are.
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant(QStringLiteral("/x/A.orynproj"))),
              QUrl::fromLocalFile(QStringLiteral("/x/A.orynproj")));
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant(QByteArray("file:///x/B.orynproj"))),
              QUrl(QStringLiteral("file:///x/B.orynproj")));
    // 0xff 0xfe is not valid UTF-8, so it yields no URL instead of one built from replacement
    // characters.
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant(QByteArray("\xff\xfe", 2))), std::nullopt);
    EXPECT_EQ(ORYNApp::resolveDroppedURL(QVariant()), std::nullopt);
}

// Comparing the kind alone would make two different open projects look like the same route, and a
// switch between them could go unnoticed.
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
