#include "App/Editor/EditorSession.h"
#include "SessionHandlerFixture.h"

#include <QTest>

namespace oryn {
namespace {

class ProxyFallbackNoticeTest : public test::SessionHandlerTest { };

TEST_F(ProxyFallbackNoticeTest, AnAssetSetToItsMissingProxyPlaysTheOriginalAndSaysSo)
{
    MediaAsset a;
    a.id = QStringLiteral("a1");
    a.name = QStringLiteral("Harbour");
    a.filePath = fixtures.colourToneMp4(QStringLiteral("red"), 440, 1);
    a.frameRate = 30;
    a.durationFrames = 30;
    a.useProxy = true;
    a.proxyFilePath = dir->filePath(QStringLiteral("gone_proxy.mov"));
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
    QTRY_VERIFY_WITH_TIMEOUT(session->workspaceStatus()
                                 && session->workspaceStatus()->message
                                     == QStringLiteral("Proxy missing for Harbour: playing the original."),
                             20000);
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
}

} // namespace
} // namespace oryn
