#pragma once

#include "App/Editor/CaptionImportHandler.h"
#include "SessionHandlerFixture.h"

namespace oryn::test {

/// A session on an empty 25 fps timeline "t1", into which caption files are imported
/// through the editor's caption import handler.
class CaptionImportTest : public SessionHandlerTest {
protected:
    void SetUp() override
    {
        SessionHandlerTest::SetUp();
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = 25;
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("Captions");
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    /// Imports the file and returns the timeline's connected clips afterwards.
    QList<Clip> import(const QString& path)
    {
        CaptionImportHandler handler(*session);
        QSignalSpy done(&handler, &CaptionImportHandler::importFinished);
        handler.importCaptionFile(path);
        EXPECT_TRUE(waitForCount(done, 1));
        return store().currentTimeline()->connectedClips;
    }
};

} // namespace oryn::test
