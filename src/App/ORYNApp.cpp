/*
 * Holds the application's state above the editor: the current route, the project list with its
 * selection, the error sentence and the work still running. Each change of state ends in the
 * changed() signal, on which listeners read the state again. Opening a project runs from
 * openProject() through a package check to finishOpen() and enterWorkspace(), which offers the
 * decoded document to the editor for the length of one route change. Slow reading and copying go
 * to jobs that work on copied values; their results come back to the main thread, where the
 * catalog and the members are changed. A successful listing clears the error sentence, so code
 * that wants a message to stay sets it after refreshProjectCatalog().
 */
#include "App/ORYNApp.h"
#include "Core/Models/PersistedKeys.h"
#include "Platform/Foundation/CountText.h"

#include "Core/Engine/Project/CheckedProjectDocument.h"
#include "Core/Engine/Project/PackageCopy.h"
#include "Core/Engine/Project/ProjectCatalogStore.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Foundation/MainThreadDelivery.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <utility>

namespace oryn {

// Takes the detailed error of a failed call, while setError() gives the user a short sentence.
Q_LOGGING_CATEGORY(lcApp, "oryn.app")

namespace {

// Written without the dot, as QFileInfo::suffix() returns it.
const QString kPackageExtension = QStringLiteral("orynproj");

/// What the check before an open found: whether the package may open, its entry
/// refreshed from it, and the document the check decoded.
struct OpenCheck {
    // Decides whether the other two members are of use: when it is not valid, finishOpen() reads
    // only its message.
    ProjectPackageValidationResult validation;
    // Starts as a copy of the entry being opened and is replaced only if the check succeeds.
    ProjectCatalogItem refreshed;
    // Filled by the check through its out parameter and null until then. It is shared so that it
    // can pass through the job's result to the editor without being copied.
    std::shared_ptr<CheckedProjectDocument> document;
};

// Returns a copy, so the result stays usable when the list is sorted or replaced afterwards. An
// unknown id gives nullopt.
std::optional<ProjectCatalogItem> findProject(const QList<ProjectCatalogItem>& list, const QUuid& id)
{
    const auto it = std::find_if(list.cbegin(), list.cend(), [&](const ProjectCatalogItem& p) { return p.id == id; });
    if (it == list.cend())
        return std::nullopt;
    return *it;
}

// A dropped path that climbs with ".." or ends in a symbolic-link loop is never
// followed: it could name something other than what the user saw.
bool isSafeDroppedPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Whole path parts are compared, so "/a/../b.orynproj" is refused while "/a/my..film.orynproj"
    // passes. The test needs the raw path, because QDir::cleanPath() would fold the ".." away.
    const QStringList parts = QDir::fromNativeSeparators(path).split(QLatin1Char('/'));
    if (parts.contains(QStringLiteral("..")))
        return false;
    // A link that cannot be followed to an existing file is a loop or dangles.
    const QFileInfo info(path);
    // For a link, exists() asks about the target, so a link whose target is gone is refused here.
    // An ordinary path that does not exist passes this test.
    if (info.isSymLink() && (!info.exists() || info.canonicalFilePath().isEmpty()))
        return false;
    return true;
}

} // namespace

// The registry is read from m_deps because the parameter has already been moved from. Members are
// initialised in the order of their declaration, so m_deps has to be declared before
// m_catalogRefresh.
ORYNApp::ORYNApp(Dependencies dependencies, QObject* parent)
    : QObject(parent)
    , m_deps(std::move(dependencies))
    , m_catalogRefresh(
          std::make_unique<JobSlot<QList<ProjectCatalogItem>>>(m_deps.jobs ? *m_deps.jobs : JobRegistry::shared()))
{
    // These four are used later without a test. The other dependencies may be left out: jobs falls
    // back to the shared registry, and the optional callbacks are tested before each call.
    Q_ASSERT(m_deps.defaults && m_deps.scheduler && m_deps.catalog && m_deps.isAuthenticated);
    // The home folder stands in until the catalog names a location.
    m_defaultProjectLocation = m_deps.homeFolder;
    if (auto location = m_deps.catalog->defaultProjectLocation())
        m_defaultProjectLocation = *location;

    // The sign-in state comes before the dashboard flag. The route is assigned directly, as
    // nothing can be connected to changed() during construction.
    if (!m_deps.isAuthenticated())
        m_route = AppRoute::loginGate();
    else if (flag(kCreatorDashboardKey))
        m_route = AppRoute::creatorDashboard();
    else
        m_route = AppRoute::projectBrowser();
}

ORYNApp::~ORYNApp()
{
    // The copy removes its half-made folder; its result finds no application and is dropped.
    cancelPackageCopy();
}

// A key that was never stored reads as false, so a new user counts as not having completed the
// onboarding.
bool ORYNApp::flag(const char* key) const
{
    return m_deps.defaults->boolValue(QString::fromLatin1(key)).value_or(false);
}

// The route carries only an id, and the entry is looked up on each call. The result is therefore
// empty outside the workspace and also when the list no longer holds that project.
std::optional<ProjectCatalogItem> ORYNApp::workspaceProject() const
{
    if (m_route.kind != AppRoute::Kind::workspace)
        return std::nullopt;
    return findProject(m_projectCatalog, m_route.projectID);
}

// The selection may name a project that has left the list, which gives nullopt just as no
// selection does.
std::optional<ProjectCatalogItem> ORYNApp::selectedProjectInBrowser() const
{
    if (!m_selectedProjectID)
        return std::nullopt;
    return findProject(m_projectCatalog, *m_selectedProjectID);
}

// Setting the same route again does nothing and sends no signal. Otherwise the route is stored
// and, for the browser, the editor's actions are cleared before the signal, so listeners see both
// in their new state.
void ORYNApp::setRoute(const AppRoute& route)
{
    if (route == m_route)
        return;
    m_route = route;
    if (route.kind == AppRoute::Kind::projectBrowser)
        m_commandCenter.clearEditorActions();
    Q_EMIT changed();
}

// The sentence stays until another replaces it, a listing succeeds or a project enters the
// workspace.
void ORYNApp::setError(const QString& message)
{
    m_errorMessage = message;
    Q_EMIT changed();
}

// The id is not compared with the list here; selectedProjectInBrowser() does that when it is
// asked.
void ORYNApp::setSelectedProjectIDInBrowser(const std::optional<QUuid>& id)
{
    m_selectedProjectID = id;
    Q_EMIT changed();
}

void ORYNApp::setShowOnboardingTour(bool shown)
{
    m_showOnboardingTour = shown;
    Q_EMIT changed();
}

// The onboarding flag is read now, not when the delay ends, and the tour appears only after the
// route has changed.
void ORYNApp::signInCompleted()
{
    setRoute(flag(kCreatorDashboardKey) ? AppRoute::creatorDashboard() : AppRoute::projectBrowser());
    if (!flag(kOnboardingCompletedKey))
        m_deps.scheduler->schedule(kOnboardingDelayMs, [this] { setShowOnboardingTour(true); });
}

// May run more than once: the route changes only if the user is not signed in, and the catalog
// loads only the first time. That load also happens while the login gate is showing.
void ORYNApp::windowContentShown()
{
    const bool authenticated = m_deps.isAuthenticated();
    if (!authenticated && m_route.kind != AppRoute::Kind::loginGate)
        setRoute(AppRoute::loginGate());
    if (flag(PersistedKeys::kUseRealProvider) && authenticated && m_deps.refreshAccessTokenIfNeeded)
        m_deps.refreshAccessTokenIfNeeded();
    loadProjectCatalogIfNeeded();
}

// Acts only while the login gate is showing, so a session restored late does not pull the user out
// of another screen.
void ORYNApp::sessionRestored()
{
    if (!m_deps.isAuthenticated() || m_route.kind != AppRoute::Kind::loginGate)
        return;
    setRoute(flag(kCreatorDashboardKey) ? AppRoute::creatorDashboard() : AppRoute::projectBrowser());
    if (flag(PersistedKeys::kUseRealProvider) && m_deps.refreshAccessTokenIfNeeded)
        m_deps.refreshAccessTokenIfNeeded();
    loadProjectCatalogIfNeeded();
}

void ORYNApp::openProjectBrowserFromDashboard()
{
    setRoute(AppRoute::projectBrowser());
}

// The guard is asked only when the workspace is showing and a guard is set; in all other cases
// leaving is allowed. Because the guard may refuse, callers ask before they change any state.
bool ORYNApp::mayLeaveEditor(bool quitting)
{
    return !isWorkspaceRoute() || !m_leaveGuard || m_leaveGuard(quitting);
}

void ORYNApp::returnToProjectBrowser()
{
    if (!mayLeaveEditor())
        return;
    // Has to run before the route changes, because workspaceProject() finds nothing on another
    // route. The refresh at the end is told to keep this selection, so the browser shows the
    // project just left.
    if (const auto project = workspaceProject())
        m_selectedProjectID = project->id;
    m_deps.catalog->setActiveProject(std::nullopt, std::nullopt);
    m_commandCenter.clearEditorActions();
    setRoute(AppRoute::projectBrowser());
    refreshProjectCatalog(true);
}

void ORYNApp::loadProjectCatalogIfNeeded()
{
    if (m_didLoadProjectCatalog)
        return;
    // Set before the work, so a later call does not repeat a failed migration. The explicit
    // refreshes do not look at this flag.
    m_didLoadProjectCatalog = true;
    if (const auto migrated = m_deps.catalog->migrateLegacySessionIfNeeded(); !migrated) {
        qCWarning(lcApp) << "legacy session migration failed:" << migrated.error();
        setError(QStringLiteral("Couldn't load projects."));
        return;
    }
    refreshProjectCatalog(false);
    m_commandCenter.clearEditorActions();
    m_deps.catalog->setActiveProject(std::nullopt, std::nullopt);
}

// Covers the job that reads the packages. The list itself is already in place while this is true.
bool ORYNApp::isRefreshingProjectCatalog() const
{
    return m_catalogRefresh->isRunning();
}

// Works in two stages: the stored entries replace the list at once, then a job reads each package
// and finishCatalogRefresh() merges what it found. If the listing fails, the old list and
// selection stay.
void ORYNApp::refreshProjectCatalog(bool preserveSelection)
{
    // The catalog file is small; the packages are read in the job below, as a package
    // of a large project takes a while to decode.
    auto list = m_deps.catalog->listStoredProjects();
    if (!list) {
        qCWarning(lcApp) << "listing projects failed:" << list.error();
        setError(QStringLiteral("Couldn't refresh projects."));
        return;
    }
    m_projectCatalog = *std::move(list);
    if (const auto location = m_deps.catalog->currentDefaultProjectLocation())
        m_defaultProjectLocation = *location;
    m_errorMessage.reset();
    // With entries A, B, C and B selected, preserving keeps B. If B has gone, or preserving is not
    // asked for, A is selected; an empty list leaves no selection.
    const bool keep =
        preserveSelection && m_selectedProjectID && findProject(m_projectCatalog, *m_selectedProjectID).has_value();
    if (!keep)
        m_selectedProjectID = m_projectCatalog.isEmpty() ? std::nullopt : std::optional(m_projectCatalog.first().id);
    if (m_projectCatalog.isEmpty()) {
        // With no entries there is nothing to read, and a job still running would be working on an
        // older list.
        m_catalogRefresh->cancel();
    } else {
        // The job gets the refresh function and the entries by value and does not touch this
        // object, whose list may change while it runs.
        m_catalogRefresh->start(
            [refresh = m_deps.catalog->packageRefresh(), items = m_projectCatalog](JobContext& context) {
                QList<ProjectCatalogItem> refreshed;
                refreshed.reserve(items.size());
                for (const ProjectCatalogItem& item : items) {
                    // Stopping early gives a shorter list; the merge looks entries up by id and so
                    // does not need them all.
                    if (context.isCancelled())
                        break;
                    refreshed.append(refresh(item));
                    // Counts finished entries: three of four give 0.75. The division is sound
                    // because an empty list never starts the job.
                    context.setProgress(float(refreshed.size()) / float(items.size()));
                }
                return refreshed;
            },
            [this](const QList<ProjectCatalogItem>& refreshed) { finishCatalogRefresh(refreshed); });
    }
    Q_EMIT changed();
}

void ORYNApp::finishCatalogRefresh(const QList<ProjectCatalogItem>& refreshed)
{
    // A failure to store is only logged, and the list in memory still takes the new facts below.
    if (const auto stored = m_deps.catalog->storeRefreshedListings(refreshed); !stored)
        qCWarning(lcApp) << "storing refreshed project entries failed:" << stored.error();
    // The list may have changed meanwhile without a new listing (an opened entry is
    // stamped in place): only what was read from each package is taken over.
    bool changedAny = false;
    for (const ProjectCatalogItem& item : refreshed) {
        const auto it = std::find_if(m_projectCatalog.begin(), m_projectCatalog.end(),
                                     [&](const ProjectCatalogItem& p) { return p.id == item.id; });
        // The path must match as well as the id, since facts read from one package must not go to
        // an entry that now points to another. The call stands left of the || so that it runs for
        // each match; the other way round, the first change would skip the rest.
        if (it != m_projectCatalog.end() && it->filePath == item.filePath)
            changedAny = ProjectCatalogStore::takePackageFacts(*it, item) || changedAny;
    }
    // Entries that rank equal keep their present order, so they do not jump about after a refresh.
    if (changedAny)
        std::stable_sort(m_projectCatalog.begin(), m_projectCatalog.end(), &ProjectCatalogStore::listsBefore);
    // Subscribers learn that the refresh has ended either way.
    Q_EMIT changed();
}

// Small packages are checked before this returns, large ones in a job, and both ways end in
// finishOpen(). A failure before that sets an error and leaves the route alone.
void ORYNApp::openProject(const QUuid& projectID)
{
    // A newer open replaces one still being checked.
    m_opening.reset();
    const auto marked = m_deps.catalog->markProjectOpened(projectID);
    if (!marked) {
        qCWarning(lcApp) << "marking a project opened failed:" << marked.error();
        setError(QStringLiteral("Couldn't open project."));
        return;
    }
    // The call can succeed and still hold no entry, which is different from an error. The list in
    // memory is then tried before the project is reported as not found.
    std::optional<ProjectCatalogItem> item = *marked;
    if (!item)
        item = findProject(m_projectCatalog, projectID);
    if (!item) {
        setError(QStringLiteral("Project not found."));
        return;
    }
    // Only packages go through the check. An entry with another suffix enters the workspace at
    // once, without a decoded document.
    if (QFileInfo(item->filePath).suffix() != kPackageExtension)
        return enterWorkspace(*item);

    // The check and the refresh of the entry read the package only; the catalog is
    // written on this thread when they are done. The document the check decodes goes
    // on to the editor, which would otherwise decode it a second time.
    auto checkAndRefresh = [check = m_deps.catalog->packageCheck(), item = *item] {
        // The lambda holds its own copies and does not use this object, so the same code can run
        // here or in a job.
        OpenCheck result{{}, item, nullptr};
        result.validation = check(item.filePath, &result.document);
        if (result.validation.isValid)
            result.refreshed = ProjectCatalogStore::refreshedFromPackage(item, result.validation);
        return result;
    };
    // The size of the project document alone chooses the path, and a size equal to the limit is
    // still checked inline. QFileInfo gives 0 for a missing file, so a package without the
    // document is checked inline too.
    const QFileInfo document(item->filePath + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName));
    if (document.size() <= m_deps.inlinePackageCheckBytes) {
        OpenCheck done = checkAndRefresh();
        return finishOpen(done.validation, done.refreshed, std::move(done.document));
    }
    JobRegistry& jobs = m_deps.jobs ? *m_deps.jobs : JobRegistry::shared();
    auto job = jobs.start([work = std::move(checkAndRefresh)](JobContext&) { return work(); });
    // Serves as the mark of the current open, which the delivery below compares with its own copy.
    m_opening = job.context();
    Q_EMIT changed();
    MainThreadDelivery::later(job.future(), [self = QPointer(this), context = m_opening](const OpenCheck& done) {
        // If A is being checked when B is opened, openProject() has cleared or replaced the mark,
        // so A's late result is dropped and cannot take the window from B.
        if (!self || self->m_opening != context)
            return;
        // Cleared first, so that signals sent by finishOpen() no longer show an open in progress.
        self->m_opening.reset();
        self->finishOpen(done.validation, done.refreshed, done.document);
    });
}

// An invalid package leaves the user on the present route with the check's own message, or a
// general one if it has none. Failing to store the refreshed entry does not stop the open.
void ORYNApp::finishOpen(const ProjectPackageValidationResult& validation, const ProjectCatalogItem& refreshed,
                         std::shared_ptr<CheckedProjectDocument> document)
{
    if (!validation.isValid) {
        setError(validation.message.value_or(QStringLiteral("Project file is invalid.")));
        return;
    }
    if (const auto stored = m_deps.catalog->storeRefreshedListing(refreshed); !stored)
        qCWarning(lcApp) << "storing a refreshed project entry failed:" << stored.error();
    enterWorkspace(refreshed, std::move(document));
}

// Gives the document away once, and only to a caller that names the same package path. After that
// both members are empty, and a further call gets null.
std::shared_ptr<CheckedProjectDocument> ORYNApp::takeCheckedDocument(const QString& packagePath)
{
    if (packagePath != m_checkedDocumentPackage)
        return nullptr;
    m_checkedDocumentPackage.clear();
    return std::exchange(m_checkedDocument, nullptr);
}

void ORYNApp::enterWorkspace(const ProjectCatalogItem& item, std::shared_ptr<CheckedProjectDocument> document)
{
    // The opened entry moves to the top of the list in place: listing the catalog
    // again would read every package on this thread.
    const auto it = std::find_if(m_projectCatalog.begin(), m_projectCatalog.end(),
                                 [&](const ProjectCatalogItem& p) { return p.id == item.id; });
    if (it != m_projectCatalog.end())
        *it = item;
    else
        m_projectCatalog.append(item);
    std::stable_sort(m_projectCatalog.begin(), m_projectCatalog.end(), &ProjectCatalogStore::listsBefore);
    m_errorMessage.reset();
    m_selectedProjectID = item.id;
    // The catalog, list and selection are all settled before the route changes, because listeners
    // act on them during the signal.
    m_deps.catalog->setActiveProject(item.id, item.filePath);
    // The window makes the editor while the route changes, on this turn; a document
    // no editor took is let go with the turn (a large project's is hundreds of MB).
    m_checkedDocument = std::move(document);
    // The path is kept only together with a document, so the two members are set and cleared as a
    // pair.
    m_checkedDocumentPackage = m_checkedDocument ? item.filePath : QString();
    setRoute(AppRoute::workspace(item.id));
    // setRoute() stays silent when this project's workspace is already showing, but the list, the
    // selection and the error may have changed.
    Q_EMIT changed();
    m_checkedDocument.reset();
    m_checkedDocumentPackage.clear();
}

void ORYNApp::revealProjectInFinder(const QUuid& projectID)
{
    // An unknown id or a missing reveal callback makes this do nothing.
    if (const auto item = findProject(m_projectCatalog, projectID); item && m_deps.reveal)
        m_deps.reveal(item->filePath);
}

// Gives the lowest free number, ignoring case: with "Project 1" and "project 3" in the list the
// result is "Project 2". Only the list in memory is looked at, and as it is finite the loop ends.
QString ORYNApp::nextProjectName() const
{
    QSet<QString> used;
    for (const ProjectCatalogItem& project : m_projectCatalog)
        used.insert(project.name.toLower());
    for (qint64 n = 1;; ++n) {
        const QString candidate = QStringLiteral("Project ") + QString::number(n);
        if (!used.contains(candidate.toLower()))
            return candidate;
    }
}

ProjectCatalogService::Result<ProjectCatalogItem> ORYNApp::registerPackage(const QString& path)
{
    // A plain file may be a web hand-off; anything else is tried as a package folder.
    if (!QFileInfo(path).isDir()) {
        // A file that is not accepted as a hand-off falls through, so the error a caller receives
        // is the one from the package registration.
        if (auto handoff = m_deps.catalog->registerWebHandoffJSONFile(path))
            return *std::move(handoff);
    }
    return m_deps.catalog->registerProjectPackage(path, {QStringLiteral("external")});
}

// Also serves the file chooser. True means that the package was registered; a later failure to
// open it is reported through setError().
bool ORYNApp::openProjectPackageFromDrop(const QString& path)
{
    const auto registered = registerPackage(path);
    if (!registered) {
        qCWarning(lcApp) << "registering a package failed:" << registered.error();
        setError(QStringLiteral("Couldn't open that .orynproj package."));
        return false;
    }
    // The refresh comes first because it clears the error sentence, which would wipe out a message
    // set by openProject().
    refreshProjectCatalog(false);
    openProject(registered->id);
    return true;
}

// Accepts a URL, bytes or text, and gives nullopt for other types. Bytes are tried as an encoded
// URL first and then as UTF-8 text, which goes through this method once more.
std::optional<QUrl> ORYNApp::resolveDroppedURL(const QVariant& item)
{
    if (!item.isValid() || item.isNull())
        return std::nullopt;
    if (item.typeId() == QMetaType::QUrl)
        return item.toUrl();
    if (item.typeId() == QMetaType::QByteArray) {
        const QByteArray bytes = item.toByteArray();
        const QUrl url = QUrl::fromEncoded(bytes, QUrl::StrictMode);
        // A plain path such as "/tmp/a.orynproj" also parses as a valid relative URL, so only the
        // scheme tells the two apart.
        if (url.isValid() && !url.scheme().isEmpty())
            return url;
        QStringDecoder strict(QStringDecoder::Utf8);
        // The QString type matters: decode() returns a proxy that does its work when converted,
        // and hasError() tells nothing before that.
        const QString text = strict.decode(bytes);
        if (strict.hasError())
            return std::nullopt;
        return resolveDroppedURL(QVariant(text));
    }
    if (item.typeId() == QMetaType::QString) {
        const QString text = item.toString();
        const QUrl url(text, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile())
            return url;
        return QUrl::fromLocalFile(text);
    }
    return std::nullopt;
}

// True only means that something was offered. Whether it can be used is found out later and
// reported through setError().
bool ORYNApp::handleDroppedProjectPackages(const QList<QVariant>& offered)
{
    if (offered.isEmpty())
        return false;
    // Not inside the drop itself: opening a project replaces the view that took the drop.
    scheduleFor(*m_deps.scheduler, 0, this, [this, offered] { handleDroppedItems(offered); });
    return true;
}

void ORYNApp::handleDroppedItems(const QList<QVariant>& items)
{
    QStringList paths;
    for (const QVariant& item : items) {
        const auto url = resolveDroppedURL(item);
        if (!url || !url->isLocalFile())
            continue;
        const QString raw = url->toLocalFile();
        // Runs on the raw path, before the cleaning below turns "/a/b/../c.orynproj" into
        // "/a/c.orynproj" and hides the climb.
        if (!isSafeDroppedPath(raw)) {
            qCWarning(lcApp) << "ignored an unsafe dropped path";
            continue;
        }
        const QString path = QDir::cleanPath(raw);
        // Duplicates are compared after cleaning, so two spellings of one path count once. The
        // suffix is accepted in any case.
        if (QFileInfo(path).suffix().toLower() != kPackageExtension || paths.contains(path))
            continue;
        paths.append(path);
    }
    // Makes the result independent of the order of the drop: all paths are registered, and the
    // first that succeeds in sorted order is opened.
    std::sort(paths.begin(), paths.end());
    if (paths.isEmpty()) {
        setError(QStringLiteral("Drop a valid .orynproj package."));
        return;
    }
    QList<QUuid> opened;
    for (const QString& path : paths) {
        const auto registered = registerPackage(path);
        if (registered) {
            opened.append(registered->id);
        } else {
            qCWarning(lcApp) << "registering a dropped package failed:" << registered.error();
            setError(QStringLiteral("Couldn't open dropped project package."));
        }
    }
    // Keep the failure sentence visible: the refresh would clear it.
    const std::optional<QString> failure = m_errorMessage;
    refreshProjectCatalog(false);
    // The saved sentence may be older than this drop, so it is put back only if a package failed
    // now, as when two of three were registered.
    if (opened.size() < paths.size() && failure)
        setError(*failure);
    if (!opened.isEmpty())
        openProject(opened.first());
}

// The list is refreshed before the open, so the new entry is in it and an error from the open is
// not cleared.
void ORYNApp::quickCreateProject()
{
    const auto created = m_deps.catalog->createProject(nextProjectName());
    if (!created) {
        qCWarning(lcApp) << "creating a project failed:" << created.error();
        setError(QStringLiteral("Couldn't create project."));
        return;
    }
    refreshProjectCatalog(false);
    openProject(created->id);
}

void ORYNApp::createProject(const ProjectCreationSettings& settings)
{
    const auto created = m_deps.catalog->createProject(settings);
    if (!created) {
        setError(QStringLiteral("Couldn't create project package."));
        return;
    }
    refreshProjectCatalog(false);
    openProject(created->id);
}

void ORYNApp::openSelectedProject()
{
    if (const auto selected = selectedProjectInBrowser())
        openProject(selected->id);
}

void ORYNApp::openExternalProject()
{
    if (!m_deps.choosePackage)
        return;
    // An empty result from the chooser ends the action without an error.
    if (const auto path = m_deps.choosePackage(QStringLiteral("Open File")))
        openProjectPackageFromDrop(*path);
}

void ORYNApp::importProject()
{
    if (!m_deps.choosePackage)
        return;
    const auto path = m_deps.choosePackage(QStringLiteral("Import Project"));
    if (!path)
        return;
    const QString failure = QStringLiteral("Couldn't import that .orynproj package.");
    const auto plan = m_deps.catalog->planImport(*path);
    if (!plan) {
        qCWarning(lcApp) << "importing a package failed:" << plan.error();
        return setError(failure);
    }
    // Runs only after the copy has been registered. startCopy() has by then made sure that this
    // object still exists, so the plain this is enough.
    startCopy(*plan, failure, [this](const ProjectCatalogItem& imported) {
        refreshProjectCatalog(false);
        openProject(imported.id);
    });
}

// Copies in a job, then registers the copy and calls done on the main thread. Only one copy runs
// at a time; a second request is refused, not queued.
void ORYNApp::startCopy(const PackageCopyPlan& plan, const QString& failure,
                        std::function<void(const ProjectCatalogItem&)> done)
{
    if (m_copy)
        return setError(QStringLiteral("Another project is still being copied."));
    JobRegistry& jobs = m_deps.jobs ? *m_deps.jobs : JobRegistry::shared();
    auto job = jobs.start([from = plan.source, to = plan.target](JobContext& context) {
        // Kept in a local for the whole call, because copyFolder() gets only a plain pointer to
        // the flag.
        const auto cancel = context.cancelFlag();
        return PackageCopy::copyFolder(from, to, cancel.get());
    });
    // Marks that a copy is running, is the handle for cancelling it and identifies it to the
    // delivery below.
    m_copy = job.context();
    m_lastCopySkipped.clear();
    Q_EMIT changed();
    MainThreadDelivery::later(job.future(),
                              [self = QPointer(this), context = m_copy, plan, failure,
                               done = std::move(done)](std::expected<PackageCopyReport, FileError> copied) {
                                  if (!self || self->m_copy != context)
                                      return;
                                  self->m_copy.reset();
                                  // Tested before the result, so a copy the user stopped is
                                  // neither reported as a failure nor registered.
                                  if (context->isCancelled()) {
                                      Q_EMIT self->changed();
                                      return;
                                  }
                                  if (!copied) {
                                      qCWarning(lcApp).noquote()
                                          << "copying a package failed:" << copied.error().message();
                                      return self->setError(failure);
                                  }
                                  // The catalog learns of the package only after the copy has
                                  // succeeded, so a failed copy leaves no entry.
                                  const auto registered = self->m_deps.catalog->completeCopy(plan);
                                  if (!registered) {
                                      qCWarning(lcApp) << "registering a copied package failed:" << registered.error();
                                      return self->setError(failure);
                                  }
                                  // Set before done, whose refresh sends signals on which
                                  // listeners may read it.
                                  self->m_lastCopySkipped = copied->skipped;
                                  done(*registered);
                                  // Comes after done because the refresh in there would clear the
                                  // message. The copy still counts as a success.
                                  if (!copied->skipped.isEmpty())
                                      self->setError(QStringLiteral("Copied without %1 that %2 not files: %3")
                                                         .arg(CountText::of(copied->skipped.size(), u"item"))
                                                         .arg(CountText::verb(copied->skipped.size(), u"is", u"are"))
                                                         .arg(copied->skipped.join(QStringLiteral(", "))));
                              });
}

// Only asks the job to stop. m_copy stays set until the result is delivered, so a new copy is
// refused until then.
void ORYNApp::cancelPackageCopy()
{
    if (m_copy)
        m_copy->cancel();
}

void ORYNApp::toggleFavorite(const QUuid& id)
{
    if (!m_deps.catalog->toggleFavorite(id))
        return setError(QStringLiteral("Couldn't update favorite."));
    // The selection is kept, as the entry keeps its id even if its place in the list changes.
    refreshProjectCatalog(true);
}

void ORYNApp::renameProject(const QUuid& id, const QString& newName)
{
    if (!m_deps.catalog->renameProject(id, newName))
        return setError(QStringLiteral("Couldn't rename project."));
    refreshProjectCatalog(true);
}

void ORYNApp::duplicateProject(const QUuid& id)
{
    const QString failure = QStringLiteral("Couldn't duplicate project.");
    const auto plan = m_deps.catalog->planDuplicate(id);
    if (!plan)
        return setError(failure);
    // The plan has three outcomes: an error, no plan, or a plan to carry out. The second just
    // brings the list up to date.
    if (!*plan) // no such project: nothing to copy, as before
        return refreshProjectCatalog(true);
    // Unlike an import, the duplicate is not opened, and the selection stays where it was.
    startCopy(**plan, failure, [this](const ProjectCatalogItem&) { refreshProjectCatalog(true); });
}

void ORYNApp::archiveProject(const QUuid& id)
{
    if (!m_deps.catalog->archiveProject(id))
        return setError(QStringLiteral("Couldn't archive project."));
    refreshProjectCatalog(true);
}

void ORYNApp::deleteProject(const QUuid& id)
{
    if (!m_deps.catalog->deleteProject(id))
        return setError(QStringLiteral("Couldn't delete project."));
    // The selection is not preserved, so the first remaining project is selected, or none if the
    // list is empty.
    refreshProjectCatalog(false);
}

} // namespace oryn
