/*
 * Runs one export from a freshly created package and reads back the checkpoint it leaves in the
 * history. The fixture creates the package in a temporary folder and opens a session over it, with
 * answers for the file dialogs and a scheduler whose time the test moves by hand. The test gives
 * the project one clip, walks the export handler through its steps in order and waits for the
 * finished signal. It then lets the package's checkpoint store come to rest and reads the result
 * through a second store that is given nothing but the package path.
 */
#include "App/Editor/EditorSession.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/ExportPlan.h"
#include "App/Editor/ProjectBackupTriggers.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/ProjectCreationSettings.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/CheckpointStore.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Foundation/UserDefaults.h"
#include "ScriptedFileDialogs.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QEventLoop>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

const ExportDestination& webDestination()
{
    for (const ExportDestination& d : ExportDestination::all())
        if (d.id == QLatin1String("h264_web"))
            return d;
    // Static, because the function returns a reference and a local object would be gone before the
    // caller could read it.
    static const ExportDestination none;
    return none;
}

// A session over a real package: the history stores find the package itself (not
// the folder it sits in), and an export records a checkpoint before it starts.
class ProjectHistoryWiring : public ::testing::Test {
protected:
    // Declared first: the package path, the settings file and all that is built from them need the
    // folder to exist, and members are initialised in declaration order.
    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QString package = dir->filePath(QStringLiteral("Trailer.orynproj"));
    test::MediaFixtures fixtures{test::fixtureCacheDir()};
    FakeScheduler scheduler;
    UserDefaults defaults{dir->filePath(QStringLiteral("defaults.ini"))};
    JobRegistry jobs;
    test::ScriptedFileDialogs dialogs;
    ActivityCenter activity;
    // Declared last, so it is destroyed first, while the scheduler, defaults, dialogs and jobs it
    // was given by pointer still exist.
    std::unique_ptr<EditorSession> session;

    void SetUp() override
    {
        ActivityCenter::setShared(&activity);
        ProjectCreationSettings settings;
        settings.name = QStringLiteral("Trailer");
        ASSERT_TRUE(ProjectPackageStore::createPackage(package, settings, QUuid::createUuid()));
        EditorSessionOptions options;
        options.projectFilePath = package;
        EditorSessionServices services;
        services.scheduler = &scheduler;
        services.defaults = &defaults;
        services.fileDialogs = &dialogs;
        services.jobs = &jobs;
        // Both extractors answer with a present but empty result, so opening the project decodes
        // no media for thumbnails or waveforms.
        services.thumbnailExtractor = [](const QUrl&) { return std::optional<QList<QImage>>(QList<QImage>{}); };
        services.waveformExtractor = [](const QUrl&) { return std::optional<QList<float>>(QList<float>{}); };
        session = std::make_unique<EditorSession>(options, services);
        // The spy exists before open(), so a signal sent during the call is not missed. The wait
        // is entered only while loading goes on, since a signal that has already come would not
        // end it.
        QSignalSpy opened(session.get(), &EditorSession::projectOpened);
        session->open();
        if (session->isProjectLoading()) {
            ASSERT_TRUE(opened.wait(600'000));
        }
    }
    void TearDown() override
    {
        jobs.shutdown();
        session->waitForBackgroundWork();
        // The shared pointer refers to a member of this fixture and must not outlive it.
        ActivityCenter::setShared(nullptr);
    }
};

TEST_F(ProjectHistoryWiring, HistoryGoesIntoThePackageAndAnExportRecordsACheckpointFirst)
{
    ASSERT_TRUE(session->store().project());
    EXPECT_EQ(ProjectBackupTriggers::backupRequestFor(*session).project.packagePath,
              QFileInfo(package).absoluteFilePath());

    MediaAsset asset;
    asset.id = QStringLiteral("a1");
    asset.filePath = fixtures.indexedH264Mp4();
    asset.durationFrames = 150;
    asset.frameRate = 30;
    Clip clip;
    clip.id = QStringLiteral("c1");
    clip.assetId = asset.id;
    clip.name = QStringLiteral("Shot");
    clip.durationFrames = 30;
    clip.sourceOutFrame = 30;
    EditorStore& store = session->store();
    store.updateProject([&](Project& p) {
        p.width = 1920;
        p.height = 1080;
        p.mediaAssets = {asset};
        p.timelines[0].primaryStoryline = {clip};
        p.timelines[0].durationFrames = 30;
    });

    ExportEntryHandler handler(*session);
    QSignalSpy finished(&handler, &ExportEntryHandler::exportFinished);
    // The answer has to be in place before the export starts, since no user is there to choose a
    // file.
    dialogs.saveAnswers = {dir->filePath(QStringLiteral("out.mp4"))};
    handler.beginShareExport();
    handler.continueFromReadiness();
    handler.confirmDestination(webDestination(), std::nullopt);
    // Confirming only starts a delay on the fake scheduler; without this step the wait below would
    // run into its timeout.
    scheduler.advance(ExportEntryHandler::kConfirmDelayMs);
    ASSERT_TRUE(finished.wait(600'000));

    auto checkpoints = CheckpointStore::forPackage(QFileInfo(package).absoluteFilePath());
    // A change does not have to mean the store is idle, so isBusy() is asked again after each one.
    while (checkpoints->isBusy()) {
        QEventLoop loop;
        QObject::connect(checkpoints.get(), &CheckpointStore::changed, &loop, &QEventLoop::quit);
        loop.exec();
    }
    CheckpointStore reopened(QFileInfo(package).absoluteFilePath());
    ASSERT_EQ(reopened.checkpoints().size(), 1);
    EXPECT_EQ(reopened.checkpoints()[0].name, "Before Export");
    EXPECT_FALSE(reopened.checkpoints()[0].isManual);
    EXPECT_EQ(reopened.checkpoints()[0].clipCount, 1);
}

} // namespace
} // namespace oryn
