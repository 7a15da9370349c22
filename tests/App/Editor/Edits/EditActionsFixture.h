#pragma once

#include "App/Editor/EditorShellActions.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/SessionHandlerFixture.h"
#include "App/Editor/ShellEditHandlers.h"
#include "App/EditorCommandCenter.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Store/StoreFixtures.h"

#include <functional>

namespace oryn::test {

/// A session over one 25 fps timeline "t1":
///
///     storyline   a 0..100 (A1, src 0..100) | b 100..200 (A1, src 100..200) | c 200..300 (A2)
///     connected   k 150..250 on lane 1, on b at 150 (A3) ;  t 20..60 title on lane 2
///     marker      m at 120
///
/// with the edit handlers bound to a command centre, and two browser assets:
/// "m1" (video "Interview", 50 frames) and "m2" (audio "Music", no length).
class EditActionsTest : public SessionHandlerTest {
public:
    using SessionHandlerTest::session;
    using SessionHandlerTest::store;

    ShellEditHandlers shell{*session};
    TimelineEditActions actions{*session, shell};
    EditorCommandCenter commands;

    static Clip make(const QString& id, qint64 start, qint64 duration, std::optional<QString> asset,
                     qint64 sourceIn = 0, NLEClipType type = NLEClipType::video)
    {
        Clip c;
        c.id = id;
        c.name = id.toUpper();
        c.type = type;
        c.assetId = std::move(asset);
        c.timelineStartFrame = start;
        c.durationFrames = duration;
        c.sourceInFrame = sourceIn;
        c.sourceOutFrame = sourceIn + duration;
        return c;
    }

    static Timeline fixtureTimeline()
    {
        Timeline t;
        t.id = QStringLiteral("t1");
        t.name = QStringLiteral("Main");
        t.frameRate = 25;
        t.durationFrames = 300;
        t.primaryStoryline = {make("a", 0, 100, QStringLiteral("A1")), make("b", 100, 100, QStringLiteral("A1"), 100),
                              make("c", 200, 100, QStringLiteral("A2"))};
        Clip k = make("k", 150, 100, QStringLiteral("A3"));
        k.layerIndex = 1;
        k.parentClipId = QStringLiteral("b");
        k.connectionFrame = 150;
        Clip title = make("t", 20, 40, std::nullopt, 0, NLEClipType::title);
        title.layerIndex = 2;
        t.connectedClips = {k, title};
        Marker m;
        m.id = QStringLiteral("m");
        m.frame = 120;
        m.name = QStringLiteral("Old");
        m.color = QStringLiteral("#ffffff");
        t.markers = {m};
        return t;
    }

    void load(const Timeline& timeline)
    {
        Project project;
        project.id = QStringLiteral("p1");
        project.name = QStringLiteral("P");
        project.timelines = {timeline};
        MediaAsset video;
        video.id = QStringLiteral("m1");
        video.name = QStringLiteral("Interview");
        video.durationFrames = 50;
        video.frameRate = 25; // the timeline's rate: its frames are the timeline's
        MediaAsset audio;
        audio.id = QStringLiteral("m2");
        audio.name = QStringLiteral("Music");
        audio.type = NLEMediaAssetType::audio;
        project.mediaAssets = {video, audio};
        store().setProject(project);
        store().setSelectedTimelineID(QStringLiteral("t1"));
    }

    EditActionsTest()
    {
        load(fixtureTimeline());
        actions.bindSlots(commands);
    }

    Timeline current() { return *store().currentTimeline(); }
    const Clip* clipByID(const QString& id)
    {
        m_held = current();
        return findClip(m_held, id);
    }
    void select(QSet<QString> ids) { store().setSelectedClipIDs(std::move(ids)); }
    void window(const std::function<void(EditorWindowState&)>& change) { session->updateWindowState(change); }
    QString status() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }

    Timeline m_held;
};

/// Ids of a list, in order.
inline QList<QString> idsOf(const ClipList& clips)
{
    QList<QString> result;
    for (const Clip& c : clips)
        result.append(c.id);
    return result;
}

/// (start, duration) of each clip, in order.
} // namespace oryn::test
