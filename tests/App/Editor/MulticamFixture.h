#pragma once

#include "App/Editor/MulticamHandlers.h"
#include "App/EditorCommandCenter.h"
#include "Core/Store/TimelineViewState.h"
#include "SessionHandlerFixture.h"

namespace oryn::test {

/// A clip of `length` frames at `start`, named after its id, whose source is
/// its first `length` frames.
inline Clip multicamClip(const QString& id, qint64 start, qint64 length, NLEClipType type = NLEClipType::video,
                         qint64 layer = 0)
{
    Clip c;
    c.id = id;
    c.name = id;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = length;
    c.sourceOutFrame = length;
    c.layerIndex = layer;
    return c;
}

/// The multicam handlers over a session, their slots bound, with one timeline
/// opened in position mode so clips keep the frames the edits give them.
class MulticamTest : public SessionHandlerTest {
protected:
    MulticamHandlers handlers{*session};
    EditorCommandCenter commands;

    MulticamTest() { handlers.bindSlots(commands); }

    void open(QList<Clip> storyline, QList<Clip> connected = {}, QList<MediaAsset> assets = {}, double rate = 30)
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = rate;
        timeline.primaryStoryline = storyline;
        timeline.connectedClips = connected;
        Project project;
        project.id = QStringLiteral("p1");
        project.timelines = {timeline};
        project.mediaAssets = assets;
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
        store().viewState().setEditMode(TimelineEditMode::position);
    }

    std::optional<Clip> find(const QString& id)
    {
        const Timeline t = *store().currentTimeline();
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return c;
        return std::nullopt;
    }
    QString status() { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
};

} // namespace oryn::test
