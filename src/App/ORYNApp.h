#pragma once

#include "App/AppRoute.h"
#include "App/EditorCommandCenter.h"
#include "App/ProjectCatalogService.h"
#include "Core/Models/PersistedKeys.h"

#include <QObject>
#include <QUrl>
#include <QVariant>

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobContext;
class JobRegistry;
template <class T>
class JobSlot;
class Scheduler;
class UserDefaults;

/// The application object: the state above any editor window and its launch route.
///
/// It owns the main window's one command center, the route (which full-window screen
/// is shown), the project list of the browser, the browser's selection and error line.
/// Screens and menus read it and call its operations; it holds no widgets, so the whole
/// route logic is exercised without a window. Every failure of a catalog operation ends
/// as one sentence in `projectBrowserErrorMessage()`; nothing is thrown or shown.
///
/// Invariant: whenever the route becomes the project browser, every command slot is
/// empty, so no menu reaches a closed editor. Main thread only.
class ORYNApp : public QObject {
    Q_OBJECT
public:
    struct Dependencies {
        std::function<bool()> isAuthenticated;
        /// Asks the account store to refresh its token when needed (not forced).
        std::function<void()> refreshAccessTokenIfNeeded;
        UserDefaults* defaults = nullptr;
        Scheduler* scheduler = nullptr;
        ProjectCatalogService* catalog = nullptr;
        /// Runs package copies (import, duplicate) and the browser's refresh from the
        /// packages; none means JobRegistry::shared().
        JobRegistry* jobs = nullptr;
        /// Shows the package panel; returns the chosen path or none.
        std::function<std::optional<QString>(const QString& prompt)> choosePackage;
        /// Opens a file-viewer window selecting the path.
        std::function<void(const QString& path)> reveal;
        /// Used when the catalog cannot name its default folder.
        QString homeFolder;
        /// A package whose document is at most this large is checked at once when it
        /// opens (it decodes in a few milliseconds); a larger one in a job.
        qint64 inlinePackageCheckBytes = 256 * 1024;
    };

    static constexpr const char* kCreatorDashboardKey = PersistedKeys::kCreatorDashboardAtLaunch;
    static constexpr const char* kOnboardingCompletedKey = PersistedKeys::kOnboardingCompleted;
    static constexpr qint64 kOnboardingDelayMs = 300;

    explicit ORYNApp(Dependencies dependencies, QObject* parent = nullptr);
    ~ORYNApp() override;

    EditorCommandCenter& commandCenter() { return m_commandCenter; }
    const EditorCommandCenter& commandCenter() const { return m_commandCenter; }
    /// The settings store the application and its windows keep their state in.
    UserDefaults& defaults() const { return *m_deps.defaults; }
    /// The scheduler the application's deferred work runs on (screens use it too).
    Scheduler& scheduler() const { return *m_deps.scheduler; }
    const AppRoute& appRoute() const { return m_route; }
    bool showOnboardingTour() const { return m_showOnboardingTour; }
    const QList<ProjectCatalogItem>& projectCatalog() const { return m_projectCatalog; }
    const QString& defaultProjectLocation() const { return m_defaultProjectLocation; }
    const std::optional<QUuid>& selectedProjectIDInBrowser() const { return m_selectedProjectID; }
    const std::optional<QString>& projectBrowserErrorMessage() const { return m_errorMessage; }
    /// True while the listed entries are being refreshed from their packages (a job).
    bool isRefreshingProjectCatalog() const;
    /// True while an import or a duplicate copies its package (a job).
    bool isCopyingPackage() const { return bool(m_copy); }
    /// True from openProject() until its package check (a job) has decided: the
    /// editor opens then, or the browser shows why it cannot.
    bool isOpeningProject() const { return bool(m_opening); }
    /// What the last finished copy left out (pipes, devices, sockets), inside the package.
    const QStringList& lastCopySkipped() const { return m_lastCopySkipped; }

    std::optional<ProjectCatalogItem> workspaceProject() const;
    std::optional<ProjectCatalogItem> selectedProjectInBrowser() const;
    /// True while the main window shows the editor for a project the catalog holds.
    bool isWorkspaceRoute() const { return workspaceProject().has_value(); }
    /// The document the open's check decoded, for the editor made for `packagePath`
    /// while the route changes to it, so the editor does not decode it again; null
    /// at any other time, for another package, or once taken.
    std::shared_ptr<CheckedProjectDocument> takeCheckedDocument(const QString& packagePath);

    // Route events.
    void signInCompleted();
    void windowContentShown();
    /// The account store finished reading the saved session (it does so off the GUI
    /// thread): a session found leaves the sign-in screen for the first screen.
    void sessionRestored();
    void openProjectBrowserFromDashboard();
    /// Leaves the editor for the browser, unless the leave guard says no.
    void returnToProjectBrowser();
    /// Asked before the editor closes (`quitting` when the application goes too);
    /// false keeps it open. The window sets it (a live stream asks first); none
    /// lets every close go on.
    using LeaveGuard = std::function<bool(bool quitting)>;
    void setLeaveEditorGuard(LeaveGuard guard) { m_leaveGuard = std::move(guard); }
    /// True when the editor may close now (always, outside the editor).
    bool mayLeaveEditor(bool quitting = false);
    void setSelectedProjectIDInBrowser(const std::optional<QUuid>& id);
    void setShowOnboardingTour(bool shown);

    // Catalog operations.
    void loadProjectCatalogIfNeeded();
    /// Lists the catalog's entries as stored at once, then refreshes them from their
    /// packages in a job (each package's whole document is read): the list changes
    /// again when that has finished. A newer refresh replaces one still running.
    void refreshProjectCatalog(bool preserveSelection);
    /// Stamps the project opened and checks its package; the route changes to the
    /// editor when the check passes, or the error line says why it did not. The check
    /// decodes the whole document: a large one is checked in a job and the route
    /// changes when it has finished (see Dependencies::inlinePackageCheckBytes). A
    /// second open while one is being checked replaces it.
    void openProject(const QUuid& projectID);
    void revealProjectInFinder(const QUuid& projectID);
    QString nextProjectName() const;
    bool openProjectPackageFromDrop(const QString& path);
    /// The browser's drop target. `offered` holds one entry per dropped item that offers
    /// a URL or text (a URL, bytes or text). False, with nothing changed, when no item
    /// offers one; otherwise the items are handled on the next turn of the scheduler and
    /// the result is true at once.
    bool handleDroppedProjectPackages(const QList<QVariant>& offered);
    /// The drop completion: `items` are what the dropped providers delivered (URLs,
    /// bytes or text); each is resolved, checked and the packages among them registered.
    void handleDroppedItems(const QList<QVariant>& items);
    static std::optional<QUrl> resolveDroppedURL(const QVariant& item);

    // The browser's callbacks and the File menu's own commands.
    void quickCreateProject();
    void createProject(const ProjectCreationSettings& settings);
    void openSelectedProject();
    void openExternalProject();
    void importProject();
    void toggleFavorite(const QUuid& id);
    void renameProject(const QUuid& id, const QString& newName);
    /// Import and duplicate copy the package in a job and return at once; the copy is
    /// registered (and an import opened) when it has finished. One copy at a time.
    void duplicateProject(const QUuid& id);
    /// Stops a running copy; what it had copied is removed and nothing is registered.
    void cancelPackageCopy();
    void archiveProject(const QUuid& id);
    void deleteProject(const QUuid& id);

Q_SIGNALS:
    /// Any state above changed.
    void changed();

private:
    void setRoute(const AppRoute& route);
    void setError(const QString& message);
    bool flag(const char* key) const;
    ProjectCatalogService::Result<ProjectCatalogItem> registerPackage(const QString& path);
    /// Copies the plan's package in a job, then calls `done` on the main thread with the
    /// registered copy, or none after a failure (its sentence is then shown) or a cancel.
    /// Ends an open with its package's check: the editor, or why it cannot open.
    void finishOpen(const ProjectPackageValidationResult& validation, const ProjectCatalogItem& refreshed,
                    std::shared_ptr<CheckedProjectDocument> document);
    /// Shows the editor for a project that may open, with the document its check
    /// decoded, if any.
    void enterWorkspace(const ProjectCatalogItem& item, std::shared_ptr<CheckedProjectDocument> document = nullptr);
    void startCopy(const PackageCopyPlan& plan, const QString& failure,
                   std::function<void(const ProjectCatalogItem&)> done);
    /// Takes what the refresh job read from the packages into the list and the catalog.
    void finishCatalogRefresh(const QList<ProjectCatalogItem>& refreshed);

    Dependencies m_deps;
    EditorCommandCenter m_commandCenter;
    AppRoute m_route;
    LeaveGuard m_leaveGuard;
    bool m_showOnboardingTour = false;
    QList<ProjectCatalogItem> m_projectCatalog;
    QString m_defaultProjectLocation;
    std::optional<QUuid> m_selectedProjectID;
    std::optional<QString> m_errorMessage;
    bool m_didLoadProjectCatalog = false;
    std::shared_ptr<JobContext> m_copy;
    /// The open whose package is being checked.
    std::shared_ptr<JobContext> m_opening;
    /// Held only while enterWorkspace() changes the route (see takeCheckedDocument()).
    std::shared_ptr<CheckedProjectDocument> m_checkedDocument;
    QString m_checkedDocumentPackage;
    QStringList m_lastCopySkipped;
    std::unique_ptr<JobSlot<QList<ProjectCatalogItem>>> m_catalogRefresh;
};

} // namespace oryn
