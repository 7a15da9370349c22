#include "App/CommandLine.h"
#include "App/ORYNApp.h"
#include "App/ProjectStoresCatalog.h"
#include "App/UI/MainWindow.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/LaunchArgumentDefaults.h"
#include "Core/Engine/Project/ExportPartialRecord.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Services/RenderQueue.h"
#include "Core/Store/AccountStore.h"
#include "Export/BackgroundRenderJobs.h"
#include "Export/OutputDestinationsStore.h"
#include "Export/SendToApplicationStore.h"
#include "Media/ThumbnailRefresh.h"
#include "Platform/Foundation/HeapTrim.h"
#include "Platform/Foundation/Scheduler.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Views/Components/EmptyPasteGuard.h"
#include "Views/Components/KitGallery.h"
#include "Views/Components/PlainTextLabels.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Creator/StyleInsight/CreatorInsightPanel.h"
#include "Views/Creator/StyleInsight/StyleDNAView.h"
#include "Views/Panels/AI/Controls/ORYNAIControlsPanel.h"

#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include <QApplication>

#include <cstdio>

namespace {

/// "--ui-gallery" shows every kit widget; "--ui-gallery <file.png>" renders them to a
/// PNG and exits (works on the offscreen platform).
int runGallery(const oryn::app::LaunchRequest& request)
{
    oryn::KitGallery gallery;
    if (request.galleryImage) {
        if (!oryn::WidgetSnapshot::savePng(&gallery, *request.galleryImage)) {
            std::fprintf(stderr, "FAIL ui-gallery: the image could not be written\n");
            return 1;
        }
        std::printf("PASS ui-gallery\n");
        return 0;
    }
    gallery.show();
    return QApplication::exec();
}

void resumeBackgroundWork()
{
    // Exports queued before the Output Destinations panel is opened go to the saved
    // default destination as well.
    oryn::OutputDestinationsStore::followSavedDefault(oryn::UserDefaults::shared(), oryn::RenderQueue::shared());
    // Background tasks queued before a restart run again without their panel.
    oryn::BackgroundRenderJobs::install(oryn::RenderQueue::shared());
    oryn::ThumbnailRefresh::install(oryn::RenderQueue::shared());
    oryn::SendToApplicationStore::cancelOrphanedRenders(oryn::RenderQueue::shared());
    // Partial files of direct exports killed in an earlier run (the queue sweeps its own).
    oryn::ExportPartialRecord::sweep();
    // Channel analyses of the creator style library go to the activity log.
    oryn::LocalCreatorStyleLibrary::shared().setActivityLog([](const QString& title, const QString& detail) {
        oryn::ActivityCenter::shared().log(oryn::ActivityEntry::Kind::aiAction, title, detail);
    });
}

/// The AI controls panel shows the creator style views, wherever it is hosted.
void provideCreatorStyleViews()
{
    oryn::AIControlsPanelServices services;
    services.makeStyleDNAView = [](oryn::EditorStore& store, QWidget* parent) -> QWidget* {
        return new oryn::StyleDNAView(&store, &oryn::LearningModuleStore::shared(), parent);
    };
    services.makeCreatorInsightPanel = [](oryn::EditorStore& store, QWidget* parent) -> QWidget* {
        oryn::CreatorInsightStores stores;
        stores.editor = &store;
        return new oryn::CreatorInsightPanel(stores, parent);
    };
    oryn::ORYNAIControlsPanel::setEditorServices(std::move(services));
}

void awaitSavedSession(oryn::AccountStore& accounts)
{
    // The saved session is read off the GUI thread. Give it a moment before the first
    // screen, so a signed-in start does not flash the sign-in screen; a keyring that
    // asks for its password first leaves the sign-in screen up until it is answered.
    if (accounts.restoring()) {
        constexpr int kRestoreGraceMs = 400;
        QEventLoop waiting;
        QObject::connect(&accounts, &oryn::AccountStore::restored, &waiting, &QEventLoop::quit);
        QTimer::singleShot(kRestoreGraceMs, &waiting, &QEventLoop::quit);
        if (accounts.restoring())
            waiting.exec();
    }
}

oryn::ORYNApp::Dependencies appDependencies(oryn::AccountStore& accounts, oryn::ProjectStoresCatalog& catalog)
{
    oryn::ORYNApp::Dependencies deps;
    deps.isAuthenticated = [&accounts] { return accounts.isAuthenticated(); };
    deps.refreshAccessTokenIfNeeded = [&accounts] { accounts.refreshAccessTokenIfNeeded(false, [](auto) {}); };
    deps.defaults = &oryn::UserDefaults::shared();
    deps.scheduler = &oryn::Scheduler::shared();
    deps.catalog = &catalog;
    deps.homeFolder = QDir::homePath();
    deps.choosePackage = [](const QString& prompt) -> std::optional<QString> {
        QFileDialog dialog(nullptr, prompt);
        dialog.setLabelText(QFileDialog::Accept,
                            prompt.contains(QStringLiteral("import"), Qt::CaseInsensitive) ? QStringLiteral("Import")
                                                                                           : QStringLiteral("Open"));
        // A package is a folder.
        dialog.setFileMode(QFileDialog::Directory);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().first();
    };
    deps.reveal = [](const QString& path) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    };
    return deps;
}

} // namespace

int main(int argc, char** argv)
{
    // Every worker that parses, plans or decodes would otherwise keep an arena of
    // freed memory of its own (up to eight per core): capped at about one a core,
    // the process gives what it freed to the next piece of work.
    oryn::HeapTrim::capArenas();
    // Frames' planes and scratch reuse the pages the frame before touched.
    oryn::HeapTrim::keepFrameBlocks();
    // Memory in small pages only: an encoder's first touches do not wait on the
    // kernel compacting memory for huge pages.
    oryn::HeapTrim::smallPagesOnly();

    // Headless switches, help, version and usage errors are handled before any GUI
    // object is created, so they never need a display or a secret service.
    oryn::app::LaunchRequest request;
    if (const auto status = oryn::app::runHeadlessIfRequested(argc, argv, &request))
        return *status;

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("ORYN"));
    QApplication::setOrganizationName(QStringLiteral("ORYN"));
    QApplication::setApplicationVersion(oryn::app::versionText().section(QLatin1Char(' '), 1));
    oryn::EmptyPasteGuard::install();
    // Tooltips hold names from outside: each shows its text as it is.
    oryn::PlainTextLabels::install();

    // Settings that earlier versions kept in a second file move into the one store.
    oryn::UserDefaults::shared().migrateOnce(oryn::UserDefaults::legacyPath());

    // Defaults given on the command line ("-oryn.<key> <value>") hold for this process
    // only; they go in before anything reads a default.
    const QStringList args = QApplication::arguments();
    oryn::applyLaunchArgumentDefaults(oryn::UserDefaults::shared(), args);

    if (request.gallery)
        return runGallery(request);

    resumeBackgroundWork();
    provideCreatorStyleViews();

    oryn::AccountStore& accounts = oryn::AccountStore::shared();
    awaitSavedSession(accounts);
    oryn::ProjectStoresCatalog catalog;
    oryn::ORYNApp orynApp(appDependencies(accounts, catalog));
    QObject::connect(&accounts, &oryn::AccountStore::restored, &orynApp, &oryn::ORYNApp::sessionRestored);

    oryn::app::MainWindow window(orynApp);
    window.show();
    QTimer::singleShot(0, &orynApp, [&orynApp] { orynApp.windowContentShown(); });
    return QApplication::exec();
}
