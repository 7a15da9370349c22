#pragma once

#include "AgentFixtures.h"

#include "Core/Store/RecordedCommand.h"

namespace oryn::test {

inline Clip mediaClip(const QString& id, qint64 start, qint64 duration, NLEClipType type = NLEClipType::video)
{
    Clip c = clip(id, start, duration, type);
    c.assetId = QStringLiteral("asset-") + id;
    return c;
}

inline PerceptionShot shotAt(qint64 start, qint64 end, double confidence = 1)
{
    PerceptionShot s;
    s.id = QStringLiteral("shot-") + QString::number(start);
    s.startFrame = start;
    s.endFrame = end;
    s.confidence = confidence;
    s.audioPresent = true;
    return s;
}

inline PerceptionScene sceneAt(qint64 start, qint64 end, const QString& summary = {})
{
    PerceptionScene s;
    s.id = QStringLiteral("scene-") + QString::number(start);
    s.startFrame = start;
    s.endFrame = end;
    s.summary = summary;
    return s;
}

inline TranscriptWord wordAt(const QString& text, qint64 start, qint64 end)
{
    TranscriptWord w;
    w.id = QStringLiteral("w-") + QString::number(start);
    w.word = text;
    w.startFrame = start;
    w.endFrame = end;
    return w;
}

/// The connected clips of `t` tagged with `role`, in list order.
inline QList<Clip> markersWithRole(const Timeline& t, const QString& role)
{
    QList<Clip> found;
    for (const Clip& c : t.connectedClips)
        if (c.details().semanticRole == role)
            found.append(c);
    return found;
}

/// An agent test whose commands go through the agent as free text, with a graph
/// the test publishes.
class Phase4Test : public AgentTest {
protected:
    AIEditResult say(const QString& text)
    {
        AIEditIntent intent = intentOf(text, AIEditKinds::NaturalLanguage{text});
        intent.naturalLanguageQuery = text;
        return run(intent);
    }
    void publish(const PerceptionGraph& graph) { store->analysis().setPerceptionGraph(graph, store->mutationCount()); }
    /// The intent an analysis called directly runs under.
    static AIEditIntent scan(const QString& name = QStringLiteral("Scan"))
    {
        AIEditIntent intent;
        intent.humanReadableName = name;
        intent.respectProtectedRegions = true;
        return intent;
    }
    qsizetype steps() const { return store->undoStack().size(); }
    QString newestStepName() const
    {
        return store->undoStack().isEmpty() ? QString() : store->undoStack().last()->name();
    }
    bool newestStepIsAI() const { return !store->undoStack().isEmpty() && store->undoStack().last()->isAIGenerated(); }
};

} // namespace oryn::test
