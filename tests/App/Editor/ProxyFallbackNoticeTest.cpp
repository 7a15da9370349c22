/*
 * Checks when the viewer warns that an asset's proxy is missing and the original is played
 * instead. Each row of a table loads a one-clip project, has the session's player cache build it
 * and looks at the workspace status once the build has ended. A playable item is required in every
 * row, so a missing proxy must not stop playback.
 */
#include "App/Editor/EditorSession.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"
#include "SessionHandlerFixture.h"

#include <QSignalSpy>

namespace oryn {
namespace {

class ProxyFallbackNoticeTest : public test::SessionHandlerTest { };

TEST_F(ProxyFallbackNoticeTest, AnAssetSetToItsMissingProxyPlaysTheOriginalAndSaysSo)
{
    const QString original = fixtures.colourToneMp4(QStringLiteral("red"), 440, 1);
    // Only a path: no file is ever made there.
    const QString gone = dir->filePath(QStringLiteral("gone_proxy.mov"));
    struct Case {
        const char* name;
        bool useProxy;
        QString proxy;
        bool warned;
    };
    // Only a proxy that is both wanted and absent gives a warning. The original stands in for an
    // existing proxy, and in the last row the missing file does not matter because the proxy is
    // not in use.
    const Case cases[] = {
        {"set to its proxy, which is gone", true, gone, true},
        {"set to its proxy, which is there", true, original, false},
        {"not set to its proxy", false, gone, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MediaAsset a;
        a.id = QStringLiteral("a1");
        a.name = QStringLiteral("Harbour");
        a.filePath = original;
        a.frameRate = 30;
        a.durationFrames = 30;
        a.useProxy = c.useProxy;
        a.proxyFilePath = c.proxy;
        Clip clip;
        clip.id = QStringLiteral("c1");
        clip.assetId = a.id;
        clip.durationFrames = 30;
        clip.sourceOutFrame = 30;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.primaryStoryline = {clip};
        timeline.durationFrames = 30;
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("P");
        project.mediaAssets = {a};
        project.timelines = {timeline};
        store().setProject(project);
        // Clears the notice of the row before, which would otherwise be taken for this row's.
        session->statusBanner().dismiss();

        // The viewer's player is built as opening a document builds it; the notice
        // follows the finished build.
        TimelinePlayerCache& cache = session->playerCache();
        QSignalSpy built(&cache, &TimelinePlayerCache::changed);
        cache.forgetLastRequest();
        cache.rebuild(timeline, project.mediaAssets, 0);
        // A change may arrive while the build still goes on, so the state is asked again after
        // each signal.
        while (cache.isBuilding())
            ASSERT_TRUE(built.wait(kWaitMs)) << "the player's build never ended";
        ASSERT_TRUE(cache.playerItem());

        if (c.warned) {
            ASSERT_TRUE(session->workspaceStatus());
            EXPECT_EQ(session->workspaceStatus()->message,
                      QStringLiteral("Proxy missing for Harbour: playing the original."));
            EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
        } else {
            // The streamed text is evaluated only when the check fails, which is exactly when
            // there is a status to read.
            EXPECT_FALSE(session->workspaceStatus()) << session->workspaceStatus()->message.toStdString();
        }
    }
}

} // namespace
} // namespace oryn
