/*
 * Drives a media relink through the session with scripted file dialogs, then checks the asset, the
 * timeline, the undo stack and the status banner. Real clips go through the proxy generator before
 * and after the relink, so the test can tell a proxy made from the new file from one left over.
 * Both tests start from a project put straight into the store by openProject, and the dialog
 * answers must be queued before relinkMissingAsset is called.
 */
#include "App/Editor/MediaRelinkHandler.h"
#include "App/Editor/ProxyGenerationHandler.h"
#include "App/Editor/WorkspaceStatusBanner.h"
#include "Export/ProxyGenerator.h"
#include "SessionHandlerFixture.h"

namespace oryn {
namespace {

class MediaRelinkHandlerTest : public test::SessionHandlerTest {
protected:
    // These initialisers run before SetUp, so the base class must already have the session and the
    // directory ready when it is constructed.
    MediaRelinkHandler relink{*session};
    // Declared before the handler that takes it by reference, so it is built first and destroyed
    // last.
    ProxyGenerator generator{dir->filePath(QStringLiteral("Proxies")), &jobs};
    ProxyGenerationHandler proxies{*session, generator};

    /// One asset "a1" at `path` used by two clips.
    void openProject(const QString& path)
    {
        MediaAsset a;
        a.id = QStringLiteral("a1");
        a.name = QStringLiteral("Harbour.mp4");
        a.filePath = path;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        // The clips lie end to end: c0 covers frames 0 to 29 and c1 starts at 30.
        for (int i = 0; i < 2; ++i) {
            Clip c;
            c.id = QStringLiteral("c%1").arg(i);
            c.assetId = a.id;
            c.timelineStartFrame = 30 * i;
            c.durationFrames = 30;
            c.sourceOutFrame = 30;
            timeline.primaryStoryline.append(c);
        }
        Project project;
        project.id = QStringLiteral("p1");
        project.mediaAssets = {a};
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }
    // Copies rather than renames, so the fixture clip stays for other uses. The result is empty
    // when the copy fails, which includes a target that already exists.
    QString moveTo(const QString& source, const QString& name)
    {
        const QString target = dir->filePath(name);
        return QFile::copy(source, target) ? target : QString();
    }
    std::optional<QString> makeProxy()
    {
        // The spy is connected before the request, so a quick finish is not missed.
        QSignalSpy finished(&proxies, &ProxyGenerationHandler::proxyFinished);
        proxies.handleGenerateProxy(QStringLiteral("a1"));
        if (!waitForCount(finished, 1))
            return std::nullopt;
        // The path comes from the asset in the store, so this also checks that the result was
        // recorded there.
        return store().mediaAssets().first().proxyFilePath;
    }
};

TEST_F(MediaRelinkHandlerTest, ARelinkedAssetDropsItsProxySoTheOldPictureNeverPlays)
{
    const QString original = moveTo(fixtures.sizedClip(1920, 1080), QStringLiteral("harbour.mp4"));
    openProject(original);
    const auto oldProxy = makeProxy();
    ASSERT_TRUE(oldProxy);

    // The file moved; the user points the asset at it, and it is other footage.
    const QString moved = moveTo(fixtures.sizedClip(1080, 1920), QStringLiteral("harbour-moved.mp4"));
    ASSERT_FALSE(moved.isEmpty());
    QFile::remove(original);
    dialogs.openAnswers = {{moved}};
    const qint64 mutations = store().mutationCount();
    const auto timelineBefore = store().currentTimeline();
    relink.relinkMissingAsset(QStringLiteral("a1"), QStringLiteral("Harbour Clip"));

    ASSERT_EQ(dialogs.openRequests.size(), 1);
    EXPECT_EQ(dialogs.openRequests.first().title, QStringLiteral("Relink Media: Harbour Clip"));
    EXPECT_FALSE(dialogs.openRequests.first().allowMultiple);
    EXPECT_FALSE(dialogs.openRequests.first().chooseFolders);
    const MediaAsset a = store().mediaAssets().first();
    EXPECT_EQ(a.filePath, moved);
    EXPECT_FALSE(a.proxyFilePath);
    // The new path and the dropped proxy land as a single mutation, and the next check shows that
    // it adds no undo step.
    EXPECT_EQ(store().mutationCount(), mutations + 1);
    EXPECT_TRUE(store().undoStack().isEmpty());
    // Both clips follow: they name the asset, which is what changed.
    EXPECT_EQ(store().currentTimeline(), timelineBefore);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("\"Harbour Clip\" relinked successfully."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::success);

    // A proxy asked for afterwards is made from the new file, not found from before.
    const auto newProxy = makeProxy();
    ASSERT_TRUE(newProxy);
    // The new source is portrait: 1080 × 540 / 1920 is 303.75, which gives an even width of 304. A
    // proxy of the first, landscape clip would be wider than it is high.
    EXPECT_EQ(
        test::MediaFixtures::ffprobe(*newProxy, QStringLiteral("stream=width,height"), {"-select_streams", "v:0"}),
        QStringLiteral("304\n540"));
}

TEST_F(MediaRelinkHandlerTest, CancellingChangesNothingAndAnUnknownAssetIsRefused)
{
    openProject(dir->filePath(QStringLiteral("gone.mp4")));
    const Project before = *store().project();
    // No answer is queued, which stands for the user cancelling the dialog.
    relink.relinkMissingAsset(QStringLiteral("a1"), QStringLiteral("Harbour"));
    EXPECT_EQ(*store().project(), before);
    EXPECT_FALSE(session->workspaceStatus());

    const QString file = writeFile(QStringLiteral("any.mp4"), "x");
    dialogs.openAnswers = {{file}};
    relink.relinkMissingAsset(QStringLiteral("zz"), QStringLiteral("Harbour"));
    EXPECT_EQ(*store().project(), before);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Could not find asset record to relink."));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);

    store().setProject(std::nullopt);
    // The refusal expected next has the same text as the last one, so the old message is cleared
    // first or it would satisfy the check.
    session->statusBanner().dismiss();
    dialogs.openAnswers = {{file}};
    relink.relinkMissingAsset(QStringLiteral("a1"), QStringLiteral("Harbour"));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Could not find asset record to relink."));
}

} // namespace
} // namespace oryn
