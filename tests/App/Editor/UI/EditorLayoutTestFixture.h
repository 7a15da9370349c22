#pragma once

#include "App/Editor/EditorSession.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/UI/EditorZoneContents.h"
#include "App/Editor/UI/FloatingPanels/LandedFloatingPanels.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "App/Editor/Wiring/EditorWiringContext.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/AccountStore.h"
#include "Core/Store/CloudRenderQueue.h"
#include "Core/Style/PerformanceHUD.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/InMemorySecretStore.h"
#include "Theme/OrynDesktopLook.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace oryn::test {

/// Renders `widget` at 1× and 2× as renders/<name>@1x.png and @2x.png in the
/// fixture folder, for looking at.
inline void saveRenders(QWidget* widget, const QString& name)
{
    const QString out = fixtureCacheDir() + QStringLiteral("/renders");
    QDir().mkpath(out);
    for (const qreal dpr : {1.0, 2.0}) {
        const QString path = out + QStringLiteral("/%1@%2x.png").arg(name).arg(int(dpr));
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, path, dpr)) << path.toStdString();
    }
}

/// An editor window over a session opened from a package of generated media, with
/// its own defaults, account store, queues and a fake clock.
class EditorLayoutTest : public ::testing::Test {
protected:
    static constexpr int kWaitMs = 600'000;

    std::unique_ptr<QTemporaryDir> dir = makeTempDir();
    MediaFixtures fixtures{fixtureCacheDir()};
    FakeScheduler clock;
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    JobRegistry jobs{4};
    InMemorySecretStore secrets;
    std::unique_ptr<AccountStore> accounts;
    LearningModuleStore learning{&defaults};
    CloudRenderQueue cloud;
    PerformanceHUD hud{&defaults, clock, [] { return std::optional<qint64>(0); }};
    /// Set before openWindow(): the session's commands are wired into `commandCenter`
    /// as the application wires them, and the window's toolbar runs them.
    bool wireCommands = false;
    /// Set before openWindow(): the zones fill over turns of the event loop, as the
    /// application window fills them, instead of at once.
    bool fillOverTurns = false;
    /// Set before openWindow(): the session opens and reads its project before the
    /// window is made, as a small project can be read before the window's zones are.
    bool openSessionFirst = false;
    /// Set before openWindow(): the package's folder name, for a second project.
    QString packageName = QStringLiteral("Harbour.orynproj");
    EditorCommandCenter commandCenter;
    EditorWiringContext wiring;
    std::unique_ptr<EditorSession> session;
    std::unique_ptr<EditorHandlers> actions;
    FloatingPanelRegistry panels;
    std::unique_ptr<ORYNEditorLayout> window;
    int returns = 0;
    /// The paths the window asked the file viewer to show.
    QStringList revealed;
    /// The user's projects the sidebar lists, and the projects it was asked to open.
    QList<ProjectCatalogItem> userProjects;
    QList<QUuid> openedProjects;

    EditorLayoutTest()
    {
        // The application's look, as the main window installs it.
        OrynDesktopLook::install();
        StandardLocations::setOverrideRoot(dir->path());
        OrynSymbols::installTheme();
        AccountStore::Dependencies deps;
        deps.secrets = &secrets;
        deps.defaults = &defaults;
        accounts = std::make_unique<AccountStore>(std::move(deps));
    }
    ~EditorLayoutTest() override
    {
        window.reset();
        actions.reset();
        if (session) {
            session->close();
            session->waitForBackgroundWork();
        }
        jobs.shutdown();
        session.reset();
        StandardLocations::setOverrideRoot({});
    }

    /// A project of `clips` clips cycling over a few generated media files.
    Project mediaProject(int clips)
    {
        const QStringList files{fixtures.indexedH264Mp4(), fixtures.colourToneMp4(QStringLiteral("blue"), 330, 4),
                                fixtures.testCard1080p(3), fixtures.colourToneMp4(QStringLiteral("orange"), 550, 3)};
        const QStringList names{QStringLiteral("Interview A"), QStringLiteral("Blue Hour"), QStringLiteral("Test Card"),
                                QStringLiteral("Sunset Tone")};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Harbour Documentary");
        for (int i = 0; i < files.size(); ++i) {
            MediaAsset asset;
            asset.id = QStringLiteral("asset%1").arg(i);
            asset.filePath = files[i];
            asset.name = names[i];
            asset.durationFrames = 90;
            asset.frameRate = 30;
            project.mediaAssets.append(asset);
        }
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main Cut");
        timeline.frameRate = 30;
        qint64 start = 0;
        for (int i = 0; i < clips; ++i) {
            const MediaAsset& asset = project.mediaAssets[i % project.mediaAssets.size()];
            Clip clip;
            clip.id = QStringLiteral("clip%1").arg(i);
            clip.assetId = asset.id;
            clip.name = asset.name;
            clip.timelineStartFrame = start;
            clip.durationFrames = 60 + (i % 3) * 15;
            clip.sourceOutFrame = clip.durationFrames;
            start += clip.durationFrames;
            timeline.primaryStoryline.append(clip);
        }
        timeline.durationFrames = start;
        project.timelines = {timeline};
        return project;
    }

    /// Writes the project as a package and makes a session and a window on it; opens
    /// the session unless `open` is false.
    void openWindow(const Project& project, QSize size, EditorSessionServices extra = {}, bool open = true)
    {
        const QString package = dir->filePath(packageName);
        QDir().mkpath(package);
        ASSERT_TRUE(ProjectPackageStore::write(
            project, package + u'/' + QLatin1String(ProjectPackageStore::kFrameProjectFileName)));
        EditorSessionOptions options;
        options.projectFilePath = package;
        options.initialProjectName = project.name;
        EditorSessionServices services = std::move(extra);
        services.scheduler = &clock;
        services.defaults = &defaults;
        services.jobs = &jobs;
        services.learningModules = &learning;
        // A second window replaces the first: what was built on the old session goes
        // before the session does, as when the application closes a window.
        window.reset();
        actions.reset();
        session = std::make_unique<EditorSession>(options, services);
        actions =
            std::make_unique<EditorHandlers>(*session, nullptr, [this](const QString& path) { revealed.append(path); });
        if (!panels.isRegistered(QStringLiteral("showStemsExporter")))
            LandedFloatingPanels::registerAll(panels);
        EditorLayoutServices ui;
        ui.accounts = accounts.get();
        ui.learning = &learning;
        ui.cloudQueue = &cloud;
        ui.performanceHUD = &hud;
        ui.onReturnToProjectBrowser = [this] { ++returns; };
        ui.userProjects = [this] { return userProjects; };
        ui.onOpenProject = [this](const QUuid& id) { openedProjects.append(id); };
        if (wireCommands) {
            wiring.panelAvailable = panels.availability();
            actions->configure(wiring);
            session->setCommandCenterWiring([this](EditorSession& s) { wireEditorCommands(s, commandCenter, wiring); });
            session->setCommandCenterUnwiring([this](EditorSession&) { unwireEditorCommands(commandCenter, wiring); });
            ui.commands = &commandCenter;
        }
        if (openSessionFirst && open) {
            session->open();
            ASSERT_TRUE(waitForOpen());
        }
        // The window as the application assembles it: every zone filled.
        window = std::make_unique<ORYNEditorLayout>(*session, &actions->shell(), std::move(ui));
        if (fillOverTurns)
            EditorZoneContents::fillOverTurns(*window, *actions, panels);
        else
            EditorZoneContents::fill(*window, *actions, panels);
        window->resize(size);
        window->show();
        if (open && !openSessionFirst)
            session->open();
    }

    bool waitForOpen()
    {
        if (!session->isProjectLoading())
            return true;
        QSignalSpy opened(session.get(), &EditorSession::projectOpened);
        return opened.wait(kWaitMs);
    }
};

} // namespace oryn::test
