#include "App/Editor/SaveFrameHandler.h"
#include "../SessionHandlerFixture.h"
#include "App/Editor/StillFrameWriter.h"
#include "support/TinyVolume.h"

#include <QDir>
#include <QImage>
#include <QImageReader>

namespace oryn {
namespace {

class SaveFrameHandlerTest : public test::SessionHandlerTest {
protected:
    SaveFrameHandler handler{*session};

    void loadProject(const QString& projectName, bool selectClip, const QString& media = {})
    {
        MediaAsset asset;
        asset.id = QStringLiteral("a1");
        asset.filePath = media.isEmpty() ? fixtures.indexedH264Mp4() : media;
        asset.frameRate = 30;
        Clip clip;
        clip.id = QStringLiteral("c1");
        clip.assetId = asset.id;
        clip.durationFrames = 150;
        clip.sourceOutFrame = 150;
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = 30;
        timeline.primaryStoryline = {clip};
        Project project;
        project.id = QStringLiteral("p1");
        project.name = projectName;
        project.timelines = {timeline};
        project.mediaAssets = {asset};
        store().setProject(project);
        store().setSelectedTimelineID(timeline.id);
        if (selectClip)
            session->store().setSelectedClipIDs({QStringLiteral("c1")});
    }

    bool save(const QString& path)
    {
        dialogs.saveAnswers = {path};
        QSignalSpy done(&handler, &SaveFrameHandler::frameSaveFinished);
        handler.handleSaveCurrentFrame();
        return waitForCount(done, 1) && done.last().at(0).toBool();
    }
};

TEST_F(SaveFrameHandlerTest, WithoutATimelineNothingIsAsked)
{
    handler.handleSaveCurrentFrame();
    EXPECT_TRUE(dialogs.saveRequests.isEmpty());
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("No timeline active"));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
}

TEST_F(SaveFrameHandlerTest, TheStillIsThePictureAtThePlayheadInTheChosenFormat)
{
    loadProject(QStringLiteral("Trailer"), true);
    store().seek(37);
    const QString path = dir->filePath(QStringLiteral("frame.JPEG"));
    ASSERT_TRUE(save(path));
    ASSERT_EQ(dialogs.saveRequests.size(), 1);
    EXPECT_EQ(dialogs.saveRequests[0].title, QStringLiteral("Save Current Frame"));
    EXPECT_EQ(dialogs.saveRequests[0].suggestedName, QStringLiteral("Trailer_00-00-01-07"));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(1920, 1080)) << "the composed frame, at the project's size";
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(image), 37);
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Frame saved: frame.JPEG"));
}

TEST_F(SaveFrameHandlerTest, TheStillIsTheComposedFrameOfTheClipWhereItSits)
{
    // A clip placed at 30 from source frame 15, after a clip of another file, with
    // nothing selected: the frame at 40 shows source frame 25, at the project's size.
    loadProject(QStringLiteral("P"), false);
    Project project = *store().project();
    project.width = 640;
    project.height = 360;
    Timeline& t = project.timelines[0];
    Clip second = t.primaryStoryline[0];
    second.id = QStringLiteral("c2");
    second.timelineStartFrame = 30;
    second.durationFrames = 60;
    second.sourceInFrame = 15;
    second.sourceOutFrame = 75;
    t.primaryStoryline[0].durationFrames = 30;
    t.primaryStoryline[0].sourceInFrame = 100;
    t.primaryStoryline[0].sourceOutFrame = 130;
    t.primaryStoryline.append(second);
    t.durationFrames = 90;
    store().setProject(project);
    store().setSelectedTimelineID(t.id);
    store().seek(40);
    const QString path = dir->filePath(QStringLiteral("placed.png"));
    ASSERT_TRUE(save(path));
    const QImage image(path);
    EXPECT_EQ(image.size(), QSize(640, 360));
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(image), 25);
    store().seek(10);
    ASSERT_TRUE(save(path));
    EXPECT_EQ(test::MediaFixtures::decodeFrameIndex(QImage(path)), 110) << "the first clip from its own source in";
}

TEST_F(SaveFrameHandlerTest, PastTheLastClipTheCardIsSaved)
{
    loadProject(QStringLiteral("P"), true);
    store().seek(400);
    const QString path = dir->filePath(QStringLiteral("after-end.png"));
    ASSERT_TRUE(save(path));
    const QImage card(path);
    EXPECT_EQ(card.size(), QSize(1920, 1080));
    EXPECT_EQ(card.pixelColor(10, 10), QColor(Qt::black));
}

TEST_F(SaveFrameHandlerTest, AFrameWhoseMediaIsMissingIsNotSaved)
{
    loadProject(QStringLiteral("P"), true, dir->filePath(QStringLiteral("gone.mp4")));
    const QString path = dir->filePath(QStringLiteral("missing.png"));
    EXPECT_FALSE(save(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Save failed"));
}

TEST_F(SaveFrameHandlerTest, WithoutAClipATimecodeCardIsSavedAsPng)
{
    loadProject(QStringLiteral("A/../B"), false);
    const QString path = dir->filePath(QStringLiteral("card.png"));
    ASSERT_TRUE(save(path));
    EXPECT_FALSE(dialogs.saveRequests[0].suggestedName.contains(u'/'));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("png"));
    const QImage card = reader.read();
    EXPECT_EQ(card.size(), QSize(1920, 1080));
    EXPECT_EQ(card.pixelColor(10, 10), QColor(Qt::black));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Frame saved: card.png"));
}

TEST_F(SaveFrameHandlerTest, AFullDiskSaysSaveFailedAndLeavesNoFile)
{
    test::TinyVolume volume("size=16k");
    if (!volume.isMounted())
        GTEST_SKIP() << volume.reason().toStdString();
    volume.fill();
    loadProject(QStringLiteral("P"), true);
    const QString path = volume.path() + QStringLiteral("/frame.png");
    EXPECT_FALSE(save(path));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(session->workspaceStatus()->message, QStringLiteral("Save failed"));
    EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::warning);
    EXPECT_TRUE(save(dir->filePath(QStringLiteral("after.png"))));
}

// The still is refused before anything is drawn when its file is the footage the
// timeline plays, under its own name or a link's.
class ExportTargetGuard : public SaveFrameHandlerTest { };

TEST_F(ExportTargetGuard, TheStillWriterRefusesAFileTheTimelinePlays)
{
    const QString media = dir->filePath(QStringLiteral("Interview.mp4"));
    ASSERT_TRUE(QFile::copy(fixtures.indexedH264Mp4(), media));
    const QString viaLink = dir->filePath(QStringLiteral("link.png"));
    ASSERT_TRUE(QFile::link(media, viaLink));
    const qint64 size = QFileInfo(media).size();
    for (const bool selectClip : {true, false}) {
        loadProject(QStringLiteral("P"), selectClip, media);
        for (const QString& target : {media, viaLink}) {
            SCOPED_TRACE(target.toStdString());
            EXPECT_FALSE(save(target));
            EXPECT_EQ(session->workspaceStatus()->message,
                      QStringLiteral("Cannot export onto “%1”: the clip “Interview.mp4” plays it. Choose another "
                                     "name or folder.")
                          .arg(QFileInfo(target).fileName()));
            EXPECT_EQ(session->workspaceStatus()->tone, WorkspaceActionTone::blocked);
            EXPECT_EQ(QFileInfo(media).size(), size);
            EXPECT_TRUE(QFileInfo(viaLink).isSymLink());
        }
    }
}

} // namespace
} // namespace oryn
