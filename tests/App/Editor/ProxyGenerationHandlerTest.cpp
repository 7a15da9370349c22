/*
 * Asks the handler for proxies and follows each request to its end, through the finished signal,
 * the asset in the store, the status message and the progress entry. One request has a real clip
 * to work from and the other a source that does not exist. In both cases the progress entry must
 * be gone afterwards.
 */
#include "App/Editor/ProxyGenerationHandler.h"
#include "App/Editor/BackgroundProgress.h"
#include "Export/ProxyGenerator.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

class ProxyGenerationHandlerTest : public test::SessionHandlerTest {
protected:
    // Declared before the handler, which is built from it, and writing below the test's own
    // folder.
    ProxyGenerator generator{dir->filePath(QStringLiteral("Proxies")), &jobs};
    ProxyGenerationHandler handler{*session, generator};

    void openProject(const QString& path)
    {
        MediaAsset a;
        a.id = QStringLiteral("a1");
        a.name = QStringLiteral("Harbour.mp4");
        a.filePath = path;
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("P");
        project.mediaAssets = {a};
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        project.timelines = {timeline};
        store().setProject(project);
    }
};

TEST_F(ProxyGenerationHandlerTest, AMadeProxyIsRecordedOnTheAssetAndItsProgressGoes)
{
    openProject(fixtures.sizedClip(1280, 720));
    QSignalSpy finished(&handler, &ProxyGenerationHandler::proxyFinished);
    QList<double> seen;
    QObject::connect(&session->progress(), &BackgroundProgress::proxyProgressChanged, [&] {
        // Asking for a missing key would give 0.0, so without this check the removal of the entry
        // would be recorded as progress.
        if (session->progress().proxyProgress().contains(QStringLiteral("a1")))
            seen.append(session->progress().proxyProgress().value(QStringLiteral("a1")));
    });
    handler.handleGenerateProxy(QStringLiteral("a1"));
    // Checked before any waiting: the entry at 0.0 has to appear within the call itself, not with
    // the first report from the job.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), 0.0);
    ASSERT_TRUE(waitForCount(finished, 1));
    const MediaAsset a = store().mediaAssets().first();
    ASSERT_TRUE(a.proxyFilePath);
    EXPECT_TRUE(QFileInfo(*a.proxyFilePath).isFile());
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Proxy generated for Harbour.mp4."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::success);
    // Reports that were still on their way when the request ended change nothing.
    QCoreApplication::processEvents();
    EXPECT_FALSE(session->progress().proxyProgress().contains(QStringLiteral("a1")));
}

TEST_F(ProxyGenerationHandlerTest, AProxyThatCannotBeMadeIsReportedAndNothingIsRecorded)
{
    // No file is made at this path, so the generator has no source to read.
    openProject(dir->filePath(QStringLiteral("moved-away.mp4")));
    QSignalSpy finished(&handler, &ProxyGenerationHandler::proxyFinished);
    handler.handleGenerateProxy(QStringLiteral("a1"));
    // The finished signal comes for a failure as well, so waiting on it covers both outcomes.
    ASSERT_TRUE(waitForCount(finished, 1));
    EXPECT_FALSE(store().mediaAssets().first().proxyFilePath);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Could not generate proxy for Harbour.mp4."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
    EXPECT_TRUE(session->progress().proxyProgress().isEmpty());

    // An unknown id is checked straight after the call, and it must not leave a progress entry
    // that no job would ever remove.
    handler.handleGenerateProxy(QStringLiteral("no-such-asset"));
    EXPECT_TRUE(session->progress().proxyProgress().isEmpty());
}

} // namespace
} // namespace oryn
