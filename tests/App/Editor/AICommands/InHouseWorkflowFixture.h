#pragma once

#include "../SessionHandlerFixture.h"
#include "AI/Provider/AILearningConsentState.h"
#include "App/Editor/AICommands/AICommandRouter.h"
#include "App/Editor/AICommands/InHouseWorkflowRouter.h"
#include "Core/Store/RecordedCommand.h"

namespace oryn::test {

/// A session with the in-house workflow installed on its router (consent already
/// answered, so commands reach it), and helpers to lay out a timeline and read
/// what a command left: the banner, the toast, the undo steps.
class InHouseWorkflowTest : public SessionHandlerTest {
protected:
    AICommandRouter& router = AICommandRouter::of(*session);

    InHouseWorkflowTest() { AILearningConsentStore::save(AILearningConsentState::declined, defaults); }

    static Clip clip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
    {
        Clip c;
        c.id = id;
        c.name = id.toUpper();
        c.type = type;
        if (type == NLEClipType::video || type == NLEClipType::audio)
            c.assetId = QStringLiteral("asset-") + id;
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceOutFrame = duration;
        return c;
    }

    void open(QList<Clip> storyline, QList<Clip> connected = {}, double fps = 30, QList<Marker> markers = {},
              const QString& projectName = QStringLiteral("Film"))
    {
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.frameRate = fps;
        timeline.primaryStoryline = storyline;
        timeline.connectedClips = connected;
        timeline.markers = markers;
        for (const Clip& c : storyline)
            timeline.durationFrames = std::max(timeline.durationFrames, c.timelineStartFrame + c.durationFrames);
        Project project;
        project.id = QStringLiteral("p1");
        project.name = projectName;
        project.width = 1920;
        project.height = 1080;
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    /// Sends `text` through the typed-command router; true when the in-house workflow took it.
    bool send(const QString& text) { return router.handleAICommand(text) == 9; }

    Timeline timeline() { return *store().currentTimeline(); }

    Clip clipWithID(const QString& id)
    {
        const Timeline t = timeline();
        for (const ClipList* list : {&t.primaryStoryline, &t.connectedClips})
            for (const Clip& c : *list)
                if (c.id == id)
                    return c;
        return {};
    }

    QString status() const
    {
        const auto& s = session->workspaceStatus();
        return s ? s->message : QString();
    }
    std::optional<WorkspaceActionTone> tone() const
    {
        const auto& s = session->workspaceStatus();
        return s ? std::optional(s->tone) : std::nullopt;
    }
    qsizetype steps() { return store().undoStack().size(); }
    QString lastStep() { return store().undoStack().isEmpty() ? QString() : store().undoStack().constLast()->name(); }
    bool lastStepIsAI() { return !store().undoStack().isEmpty() && store().undoStack().constLast()->isAIGenerated(); }
    AIEditResult toast() const { return session->windowState().aiToastResult.value_or(AIEditResult{}); }
};

} // namespace oryn::test
