#include "App/Editor/PlayheadInsertions.h"

#include "App/Editor/EditorSession.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

PlayheadInsertions::PlayheadInsertions(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void PlayheadInsertions::addCrossDissolveAtPlayhead()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    const qint64 p = store.playheadFrame();
    QList<Clip> storyline = before->primaryStoryline.toList();
    std::stable_sort(storyline.begin(), storyline.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    qsizetype nearest = -1;
    qint64 best = 0;
    for (qsizetype i = 0; i < storyline.size(); ++i) {
        const qint64 end = storyline[i].timelineStartFrame + storyline[i].durationFrames;
        const qint64 distance = end > p ? end - p : p - end;
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    if (nearest < 0 || nearest == storyline.size() - 1) {
        m_session.showStatus(QStringLiteral("No adjacent cut point found. Position playhead near a cut."),
                             WorkspaceActionTone::blocked);
        return;
    }
    const Clip& outgoing = storyline[nearest];
    const Clip& incoming = storyline[nearest + 1];
    const double rate = std::isfinite(before->frameRate) ? std::clamp(before->frameRate, 1.0, 1000.0) : 30.0;
    const qint64 standard = std::llround(rate);
    const qint64 length =
        std::max<qint64>(1, std::min({incoming.durationFrames / 2, outgoing.durationFrames / 2, standard}));
    TransitionEffect dissolve;
    dissolve.type = QStringLiteral("crossfade");
    dissolve.durationFrames = length;
    dissolve.alignment = QStringLiteral("centered");
    Timeline after = *before;
    bool placed = false;
    for (qsizetype i = 0; i < after.primaryStoryline.size() && !placed; ++i) {
        if (after.primaryStoryline.at(i).id == outgoing.id) {
            after.primaryStoryline[i].editDetails().transitionOut = dissolve;
            placed = true;
        }
    }
    if (!placed)
        return;
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Add Cross Dissolve"), *before, after, false));
    m_session.showStatus(QStringLiteral("Cross dissolve added (") + CountText::of(length, u"frame")
                             + QStringLiteral(")."),
                         WorkspaceActionTone::success);
}

void PlayheadInsertions::addAdjustmentLayerAtPlayhead()
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    const double rate = std::isfinite(before->frameRate) ? std::clamp(before->frameRate, 1.0, 1000.0) : 1.0;
    const qint64 length = qint64(std::floor(rate * 5));
    qint64 lowest = 0;
    for (qsizetype i = 0; i < before->connectedClips.size(); ++i)
        lowest = i == 0 ? before->connectedClips.at(i).layerIndex
                        : std::min(lowest, before->connectedClips.at(i).layerIndex);
    Clip layer;
    layer.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    layer.type = NLEClipType::adjustment;
    layer.name = QStringLiteral("Adjustment Layer");
    layer.timelineStartFrame = store.playheadFrame();
    layer.durationFrames = length;
    layer.sourceOutFrame = length;
    layer.layerIndex = std::max<qint64>(1, -lowest - 1);
    layer.editDetails().semanticRole = QStringLiteral("adjustment");
    Timeline after = *before;
    after.connectedClips.append(layer);
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Add Adjustment Layer"), *before, after, false));
    store.setSelectedClipIDs({layer.id});
    m_session.showStatus(
        QStringLiteral("Adjustment layer placed (5 s): effects put on it reach every clip below. Drag to resize."),
        WorkspaceActionTone::success);
}

} // namespace oryn
