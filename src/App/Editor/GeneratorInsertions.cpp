#include "App/Editor/GeneratorInsertions.h"

#include "App/Editor/DeclaredClips.h"
#include "App/Editor/EditorSession.h"
#include "Core/Engine/Timeline/AddClipCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Media/Browser/DrawnTransitions.h"
#include "Media/Browser/SidebarCatalog.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

/// rate × factor truncated toward zero; a rate that is not a sane finite number
/// gives 0, so the callers' minimums apply.
qint64 framesOf(double rate, double factor)
{
    const double frames = rate * factor;
    if (!std::isfinite(frames) || frames < 0 || frames > 1e9)
        return 0;
    return qint64(std::trunc(frames));
}

} // namespace

GeneratorInsertions::GeneratorInsertions(EditorSession& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void GeneratorInsertions::insertItem(ORYNSidebarSection section, const QString& name)
{
    if (!m_session.store().currentTimeline())
        return;
    const std::optional<DeclaredResult> declared = SidebarCatalog::insertResult(section, name);
    if (!declared) {
        m_session.showStatus(name + QStringLiteral(" has nothing to insert."), WorkspaceActionTone::blocked);
        return;
    }
    switch (declared->kind) {
    case DeclaredResult::Kind::title:
    case DeclaredResult::Kind::generator: insertStorylineClip(name, *declared); return;
    case DeclaredResult::Kind::effect:
    case DeclaredResult::Kind::placeholder: insertConnectedClip(name, *declared); return;
    case DeclaredResult::Kind::transition: insertTransitionAtPlayhead(name); return;
    case DeclaredResult::Kind::refused:
    case DeclaredResult::Kind::filter:
    case DeclaredResult::Kind::sameOutput:
    case DeclaredResult::Kind::changesSpan:
    case DeclaredResult::Kind::onlyTargets: break;
    }
    m_session.showStatus(declared->reason.isEmpty() ? name + QStringLiteral(" has nothing to insert.")
                                                    : declared->reason,
                         WorkspaceActionTone::blocked);
}

void GeneratorInsertions::insertStorylineClip(const QString& name, const DeclaredResult& declared)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    const qint64 length = std::max<qint64>(30, framesOf(before->frameRate, 5));
    const qint64 playhead = store.playheadFrame();
    Timeline after = *before;
    for (Clip& c : after.primaryStoryline)
        if (c.timelineStartFrame >= playhead)
            c.timelineStartFrame += length;
    const bool title = declared.kind == DeclaredResult::Kind::title;
    Clip clip;
    if (title) {
        clip.id = newUuidString();
        clip.type = NLEClipType::title;
        clip.name = name;
        clip.timelineStartFrame = playhead;
        clip.durationFrames = length;
        clip.sourceOutFrame = length;
        clip.layerIndex = 2;
        clip.editDetails().semanticRole = QStringLiteral("title");
        clip.editDetails().titleText = name;
    } else {
        clip = DeclaredClips::generator(name, declared.node, playhead, length);
        clip.layerIndex = 1;
    }
    after.primaryStoryline.append(clip);
    std::stable_sort(after.primaryStoryline.begin(), after.primaryStoryline.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    store.execute(std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Insert ") + name, *before, after, false));
    store.setSelectedClipIDs({clip.id});
    m_session.showStatus(name + QStringLiteral(" inserted at playhead."), WorkspaceActionTone::success);
}

void GeneratorInsertions::insertConnectedClip(const QString& name, const DeclaredResult& declared)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    const qint64 length = std::max<qint64>(30, framesOf(before->frameRate, 5));
    const qint64 playhead = store.playheadFrame();
    const bool placeholder = declared.kind == DeclaredResult::Kind::placeholder;
    Clip clip = placeholder ? DeclaredClips::placeholder(name, playhead, length)
                            : DeclaredClips::effect(name, declared.node, playhead, length);
    clip.layerIndex = 3;
    clip.connectionFrame = playhead;
    clip.editDetails().relationshipType = ClipRelationshipType::connected;
    clip.editDetails().semanticRole = QStringLiteral("generator");
    clip.selected = true;
    store.execute(std::make_shared<AddClipCommand>(*before, clip, false));
    // Said from what the store now holds: a clip it refused added nothing.
    if (store.currentTimeline() == before) {
        m_session.showStatus(name + QStringLiteral(" was not added: nothing changed."), WorkspaceActionTone::blocked);
        return;
    }
    store.setSelectedClipIDs({clip.id});
    m_session.showStatus(placeholder ? DeclaredClips::placeholderStatus(name)
                                     : QStringLiteral("Added ") + name + QStringLiteral(" over the clips below."),
                         placeholder ? WorkspaceActionTone::info : WorkspaceActionTone::success);
}

void GeneratorInsertions::insertTransitionAtPlayhead(const QString& name)
{
    EditorStore& store = m_session.store();
    const std::optional<Timeline> before = store.currentTimeline();
    if (!before)
        return;
    const std::optional<DeclaredResult> listed = SidebarCatalog::insertResult(ORYNSidebarSection::transitions, name);
    const DeclaredResult declared = listed.value_or(DrawnTransitions::of(name));
    if (declared.kind != DeclaredResult::Kind::transition) {
        m_session.showStatus(declared.reason, WorkspaceActionTone::blocked);
        return;
    }
    const qint64 half = std::max<qint64>(15, framesOf(before->frameRate, 0.5));
    QList<Clip> candidates;
    for (const Clip& c : before->primaryStoryline)
        if (!ClipKind::isGap(c.type))
            candidates.append(c);
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    const qint64 playhead = store.playheadFrame();
    qsizetype nearest = -1;
    qint64 best = 0;
    for (qsizetype i = 0; i < candidates.size(); ++i) {
        const qint64 end = candidates[i].timelineStartFrame + candidates[i].durationFrames;
        const qint64 distance = end > playhead ? end - playhead : playhead - end;
        if (nearest < 0 || distance < best) {
            nearest = i;
            best = distance;
        }
    }
    if (candidates.size() < 2 || nearest == candidates.size() - 1) {
        m_session.showStatus(QStringLiteral("Place playhead near a cut between two clips."),
                             WorkspaceActionTone::blocked);
        return;
    }
    TransitionEffect transition;
    transition.type = declared.node;
    transition.durationFrames = 2 * half;
    transition.alignment = QStringLiteral("centered");
    Timeline after = *before;
    const QString outgoing = candidates[nearest].id;
    for (Clip& c : after.primaryStoryline) {
        if (c.id == outgoing) {
            c.editDetails().transitionOut = transition;
            break;
        }
    }
    store.execute(
        std::make_shared<TimelineSnapshotCommand>(QStringLiteral("Insert Transition: ") + name, *before, after, false));
    m_session.showStatus(name + QStringLiteral(" transition applied."), WorkspaceActionTone::success);
}

} // namespace oryn
