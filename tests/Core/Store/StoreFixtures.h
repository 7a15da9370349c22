#pragma once

#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/CrashSafeUndoLog.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/StandardLocations.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace oryn::test {

inline Clip clip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c;
    c.id = id;
    c.name = id;
    c.type = type;
    c.timelineStartFrame = start;
    c.durationFrames = duration;
    c.sourceInFrame = 0;
    c.sourceOutFrame = duration;
    return c;
}

inline Clip connected(const QString& id, qint64 start, qint64 duration, const QString& parent, qint64 layer = 1)
{
    Clip c = clip(id, start, duration);
    c.layerIndex = layer;
    c.parentClipId = parent;
    c.connectionFrame = start;
    return c;
}

/// Each clip's (start, duration) on the timeline, in list order.
inline QList<std::pair<qint64, qint64>> spansOf(const ClipList& clips)
{
    QList<std::pair<qint64, qint64>> result;
    for (const Clip& c : clips)
        result.append({c.timelineStartFrame, c.durationFrames});
    return result;
}

inline Timeline timeline(const QString& id, QList<Clip> storyline, QList<Clip> connectedClips = {})
{
    Timeline t;
    t.id = id;
    t.name = id;
    t.frameRate = 30;
    t.primaryStoryline = std::move(storyline);
    t.connectedClips = std::move(connectedClips);
    for (const auto* list : {&t.primaryStoryline, &t.connectedClips})
        for (const Clip& c : *list)
            t.durationFrames = std::max(t.durationFrames, c.timelineStartFrame + c.durationFrames);
    return t;
}

inline Project project(QList<Timeline> timelines)
{
    Project p;
    p.id = QStringLiteral("PROJECT-1");
    p.name = QStringLiteral("Test");
    p.timelines = std::move(timelines);
    return p;
}

/// A command that replaces the timeline with `after`.
inline EditorStore::CommandPtr snapshot(const QString& name, const Timeline& before, const Timeline& after,
                                        bool ai = false)
{
    return std::make_shared<const TimelineSnapshotCommand>(name, before, after, ai);
}

/// Storyline starts of the current timeline, in list order.
inline QList<qint64> starts(const EditorStore& store)
{
    QList<qint64> result;
    const Timeline current = *store.currentTimeline(); // keep the copy alive for the loop
    for (const Clip& c : current.primaryStoryline)
        result.append(c.timelineStartFrame);
    return result;
}

inline QList<QString> ids(const QList<Clip>& clips)
{
    QList<QString> result;
    for (const Clip& c : clips)
        result.append(c.id);
    return result;
}

/// Every store test gets its own folders and defaults; nothing touches the user's.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = makeTempDir();
        StandardLocations::setOverrideRoot(m_dir->path());
        m_defaults = std::make_unique<UserDefaults>(m_dir->path() + QStringLiteral("/defaults.ini"));
    }
    void TearDown() override
    {
        CrashSafeUndoLog::flush();
        StandardLocations::setOverrideRoot({});
    }
    std::unique_ptr<EditorStore> makeStore(std::optional<Project> p)
    {
        return std::make_unique<EditorStore>(std::move(p), m_defaults.get());
    }
    qsizetype logLines()
    {
        CrashSafeUndoLog::flush();
        return CrashSafeUndoLog::recent(100000).size();
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<UserDefaults> m_defaults;
};

} // namespace oryn::test
