#include "App/Editor/EditorSession.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/Wiring/EditorCommandActions.h"
#include "App/Editor/Wiring/WiringClipLookup.h"
#include "Core/Engine/Timeline/PasteEffectsCommand.h"
#include "Core/Engine/Timeline/RemoveAllEffectsCommand.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Engine/Timeline/ToggleAllEffectsCommand.h"
#include "Core/Engine/Timeline/UpdateClipEnabledCommand.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/AttributeClipboard.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipboardHistoryStore.h"
#include "Platform/Foundation/CountText.h"

#include <cmath>

// Clip flags, effects, attributes, colour labels and volumes: each change of the
// timeline goes through the store as named undo steps.

namespace oryn {

namespace {

QString capitalised(const QString& text)
{
    return text.isEmpty() ? text : text.left(1).toUpper() + text.mid(1);
}

std::shared_ptr<TimelineSnapshotCommand> snapshot(const QString& name, const Timeline& before, Timeline after)
{
    return std::make_shared<TimelineSnapshotCommand>(name, before, std::move(after), false);
}

} // namespace

QStringList EditorCommandActions::flagTargets() const
{
    QStringList ids;
    for (const QString& id : m_session.store().selectedClipIDs())
        if (!id.isEmpty())
            ids.append(id);
    return ids;
}

void EditorCommandActions::selectAllClipsInLane()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    if (store.selectedClipIDs().isEmpty()) {
        m_session.showStatus(QStringLiteral("Select a clip to select the rest of its lane."),
                             WorkspaceActionTone::blocked);
        return;
    }
    std::optional<qint64> lane;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (!lane && store.selectedClipIDs().contains(clip.id))
                lane = clip.layerIndex;
    if (!lane)
        return;
    QSet<QString> ids;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (clip.layerIndex == *lane)
                ids.insert(clip.id);
    store.setSelectedClipIDs(std::move(ids));
}

void EditorCommandActions::toggleClipDisabled()
{
    EditorStore& store = m_session.store();
    if (!store.currentTimeline())
        return;
    if (flagTargets().isEmpty()) {
        m_session.showStatus(QStringLiteral("Select clips to enable or disable."), WorkspaceActionTone::blocked);
        return;
    }
    for (const QString& id : flagTargets()) {
        // Each flip is its own step, built on the timeline as the previous one left it.
        const auto timeline = store.currentTimeline();
        if (!timeline)
            return;
        const Clip* clip = wiring::findClip(*timeline, id);
        const bool disabled = clip && clip->disabled;
        store.execute(std::make_shared<UpdateClipEnabledCommand>(*timeline, id, !disabled));
    }
}

void EditorCommandActions::toggleClipMute()
{
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before)
        return;
    const QStringList targets = flagTargets();
    if (targets.isEmpty()) {
        m_session.showStatus(QStringLiteral("Select clips to mute or unmute."), WorkspaceActionTone::blocked);
        return;
    }
    Timeline after = *before;
    for (const QString& id : targets) {
        if (Clip* clip = wiring::findClip(after, id))
            clip->editDetails().audio.muted = !clip->editDetails().audio.muted;
    }
    store.execute(snapshot(QStringLiteral("Toggle Mute"), *before, std::move(after)));
}

void EditorCommandActions::toggleClipSolo()
{
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before)
        return;
    const QStringList targets = flagTargets();
    if (targets.isEmpty()) {
        m_session.showStatus(QStringLiteral("Select clips to solo or unsolo."), WorkspaceActionTone::blocked);
        return;
    }
    bool anySoloed = false;
    for (const QString& id : targets)
        if (const Clip* clip = wiring::findClip(*before, id))
            anySoloed = anySoloed || clip->details().audio.solo;
    Timeline after = *before;
    for (const QString& id : targets)
        if (Clip* clip = wiring::findClip(after, id))
            clip->editDetails().audio.solo = !anySoloed;
    store.execute(snapshot(QStringLiteral("Toggle Solo"), *before, std::move(after)));
}

void EditorCommandActions::pasteEffects()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const QSet<QString>& selected = store.selectedClipIDs();
    if (!timeline || !copiedAttributes() || selected.isEmpty() || copiedAttributes()->effects.isEmpty()) {
        refuse(QStringLiteral("Copy a clip's attributes first (Ctrl+Alt+Shift+C), then paste effects."));
        return;
    }
    const QString first = *selected.cbegin();
    QSet<QString> targets = selected;
    targets.remove(first);
    if (targets.isEmpty()) {
        refuse(QStringLiteral("Select target clips to paste effects to."));
        return;
    }
    store.execute(std::make_shared<PasteEffectsCommand>(*timeline, copiedAttributes()->effects, targets));
    show(QStringLiteral("Effects pasted to %1.").arg(CountText::of(targets.size(), u"clip")));
}

void EditorCommandActions::removeAllEffects()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const QSet<QString> selected = store.selectedClipIDs();
    if (!timeline || selected.isEmpty()) {
        refuse(QStringLiteral("Select clips to remove effects from."));
        return;
    }
    store.execute(std::make_shared<RemoveAllEffectsCommand>(*timeline, selected));
    show(QStringLiteral("All effects removed from %1.").arg(CountText::of(selected.size(), u"clip")));
}

void EditorCommandActions::toggleAllEffects()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const QString refusal = QStringLiteral("Select a clip to toggle its effects.");
    if (!timeline) {
        refuse(refusal);
        return;
    }
    QString id = SessionReadouts::selectedClipID(m_session);
    if (id.isEmpty()) {
        refuse(refusal);
        return;
    }
    store.execute(std::make_shared<ToggleAllEffectsCommand>(*timeline, id));
}

void EditorCommandActions::copyClipAttributes()
{
    const EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline || store.selectedClipIDs().isEmpty())
        return;
    const Clip* clip = wiring::findClip(*timeline, *store.selectedClipIDs().cbegin());
    if (!clip)
        return;
    AttributeClipboard::of(m_session.store()).set(ClipAttributesCopy::of(*clip));
    ClipboardHistoryStore::of(m_session.store()).record(ClipboardHistoryStore::attributesOf(*clip));
    show(QStringLiteral("Attributes copied from \"%1\".").arg(clip->name));
}

void EditorCommandActions::pasteClipAttributes()
{
    EditorStore& store = m_session.store();
    const auto original = store.currentTimeline();
    if (!copiedAttributes() || !original || store.selectedClipIDs().isEmpty())
        return;
    const QList<QString> targets(store.selectedClipIDs().cbegin(), store.selectedClipIDs().cend());
    const QString name = QStringLiteral("Paste Attributes");
    store.beginTransaction();
    for (const QString& id : targets) {
        const Clip* source = wiring::findClip(*original, id);
        if (!source)
            continue;
        const auto before = store.currentTimeline();
        if (!before)
            continue;
        Clip pasted = *source;
        pasted.editDetails().effects.clear();
        for (Effect effect : copiedAttributes()->effects) {
            effect.id = effect.type.name() + QLatin1Char('_') + id;
            pasted.editDetails().effects.append(effect);
        }
        pasted.editDetails().audio = copiedAttributes()->audio;
        if (copiedAttributes()->speed)
            pasted.editDetails().speed = copiedAttributes()->speed;
        Timeline after = *before;
        if (Clip* slot = wiring::findClip(after, id))
            *slot = pasted;
        store.execute(snapshot(name, *before, std::move(after)));
    }
    store.commitTransaction(name, false);
    show(QStringLiteral("Attributes pasted to %1.").arg(CountText::of(targets.size(), u"clip")));
}

void EditorCommandActions::applyColorLabelToSelection(const std::optional<QString>& label)
{
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before || store.selectedClipIDs().isEmpty())
        return;
    Timeline after = *before;
    for (const QString& id : store.selectedClipIDs())
        if (Clip* clip = wiring::findClip(after, id))
            clip->editDetails().colorLabel = label;
    const QString shown = label ? capitalised(*label) : QString();
    store.execute(snapshot(label ? QStringLiteral("Label: ") + shown : QStringLiteral("Label cleared"), *before,
                           std::move(after)));
    show(label ? QStringLiteral("Color label \"%1\" applied.").arg(shown) : QStringLiteral("Color label cleared."));
}

void EditorCommandActions::handleAudioVolumeChange(const QString& clipID, double newVolume)
{
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before)
        return;
    // A volume that is not a number leaves the clip as it was.
    Timeline after = *before;
    if (!std::isnan(newVolume))
        if (Clip* clip = wiring::findClip(after, clipID))
            clip->editDetails().audio.volume = std::clamp(newVolume, 0.0, 2.0);
    store.execute(snapshot(QStringLiteral("Adjust Volume"), *before, std::move(after)));
}

void EditorCommandActions::applyRoleVolume(const QString& role, double volume)
{
    EditorStore& store = m_session.store();
    const auto before = store.currentTimeline();
    if (!before || std::isnan(volume))
        return;
    const bool unassigned = role.toLower() == QStringLiteral("unassigned");
    QStringList candidates;
    for (const ClipList* list : {&before->primaryStoryline, &before->connectedClips})
        for (const Clip& clip : *list) {
            if (ClipKind::isGap(clip.type))
                continue;
            const bool matches = unassigned
                ? clip.details().semanticRole.value_or(QString()).isEmpty()
                : clip.details().semanticRole && clip.details().semanticRole->toLower() == role.toLower();
            if (matches)
                candidates.append(clip.id);
        }
    if (candidates.isEmpty())
        return;
    const double limited = std::clamp(volume, 0.0, 2.0);
    Timeline after = *before;
    for (const QString& id : candidates)
        if (Clip* clip = wiring::findClip(after, id))
            clip->editDetails().audio.volume = limited;
    const QString decibels =
        volume <= 0.001 ? QStringLiteral("\u2212\u221E") : QString::asprintf("%+.0f", 20.0 * std::log10(volume));
    store.execute(
        snapshot(QStringLiteral("Role Volume (%1) %2 dB").arg(capitalised(role), decibels), *before, std::move(after)));
}

} // namespace oryn
