#pragma once

#include "../SessionHandlerFixture.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ToolPanelFlags.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/EditorCommandWiring.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Playback/PlaybackEngine.h"
#include "Core/Engine/Timeline/TimelineEditMode.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Input/ShortcutRouter.h"
#include "Core/Store/TimelineViewState.h"

namespace oryn::test {

/// A session over a small project, wired into its own command centre the way the
/// application wires it: through the session's wiring hook. Every panel exists
/// unless a test says otherwise; the typed-command router and the reference
/// window are recorded.
class WiringTest : public SessionHandlerTest {
protected:
    EditorCommandCenter commands;
    EditorWiringContext context;
    ShortcutRouter router;
    EditorShellActions shell{*session};
    QStringList aiCommands;
    QStringList referenceWindows;

    static Clip makeClip(const QString& id, qint64 start, qint64 duration, qint64 layer = 0)
    {
        Clip c;
        c.id = id;
        c.name = id.toUpper();
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceOutFrame = duration;
        c.layerIndex = layer;
        return c;
    }

    void SetUp() override
    {
        SessionHandlerTest::SetUp();
        Timeline timeline;
        timeline.id = QStringLiteral("t1");
        timeline.name = QStringLiteral("Main");
        timeline.frameRate = 25;
        timeline.primaryStoryline = {makeClip("a", 0, 100), makeClip("b", 100, 150)};
        timeline.connectedClips = {makeClip("t", 20, 40, 1)};
        setTimeline(timeline);
        store().viewState().setEditMode(TimelineEditMode::position);

        context.panelAvailable = [](const QString&) { return true; };
        context.shellActions = &shell;
        context.router = &router;
        context.handleAICommand = [this](const QString& text) { aiCommands.append(text); };
        context.openReferenceWindow = [this](const QString& path, const QString& name, const QStringList&) {
            referenceWindows.append(path + QLatin1Char('|') + name);
        };
        wire();
    }

    void setTimeline(const Timeline& timeline)
    {
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("P");
        project.timelines = {timeline};
        store().setProject(project);
        store().setSelectedTimelineID(timeline.id);
        session->playbackEngine().configure(timeline.frameRate, TimelineEngine::timelineDurationFrames(timeline));
    }

    /// Runs the session's wiring hook, as opening a project does.
    void wire()
    {
        session->setCommandCenterWiring([this](EditorSession& s) { wireEditorCommands(s, commands, context); });
        wireEditorCommands(*session, commands, context);
    }

    EditorCommandActions& actions() { return *context.actions; }
    bool call(const char* slot) { return commands.call(QString::fromLatin1(slot)); }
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
    QString lastStep() const { return store().undoStack().isEmpty() ? QString() : store().undoStack().last()->name(); }
    EditorStore& store() const { return session->store(); }
    Timeline timeline() const { return *store().currentTimeline(); }
    void selectInWindow(const QString& id)
    {
        session->store().setSelectedClipIDs(id.isEmpty() ? QSet<QString>{} : QSet<QString>{id});
    }
    bool isOpen(const QString& flag) const { return session->windowState().isToolPanelOpen(flag); }
};

} // namespace oryn::test
