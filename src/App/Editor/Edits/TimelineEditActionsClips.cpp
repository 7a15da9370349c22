// Audition, media, grade, layer, range-selection, default-transition and
// secondary-storyline handlers of TimelineEditActions.

#include "Actions/Apply/PanelApply.h"
#include "App/Editor/AssetCacheLoad.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/Edits/EditStatusText.h"
#include "App/Editor/Edits/TimelineEditActions.h"
#include "App/Editor/SessionReadouts.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Timeline/AddEffectCommand.h"
#include "Core/Engine/Timeline/ClipMenuEdits.h"
#include "Core/Engine/Timeline/RemoveEffectCommand.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/History/ClipboardHistoryStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace oryn {

namespace {

using K = ClipContextAction::Kind;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

/// The targets of paste and reset: the store's selection, else the window's
/// clip; only ids that name a clip of the timeline, so the count in the status
/// is the number of clips changed.
QList<QString> selectionTargets(const Timeline& timeline, const QSet<QString>& selected, const QString& windowClipID)
{
    QList<QString> targets = selected.values();
    if (targets.isEmpty())
        targets.append(windowClipID);
    targets.removeIf([&](const QString& id) { return id.isEmpty() || !containsClip(timeline, id); });
    return targets;
}

bool isGradeType(EffectType type)
{
    return type == EffectTypeName::colorGrade || type.view().contains(QLatin1String("color"))
        || type.view().contains(QLatin1String("grade"));
}

/// What switching the multicam clip `clip` to the angle `angleID` makes of the
/// timeline, and the angle's name; no name when its group has no such angle.
struct AngleSwitch {
    Timeline after;
    std::optional<QString> angleName;
};

AngleSwitch switchedAngle(const Timeline& timeline, const Clip& clip, const QString& angleID)
{
    // The clip plays its group's active angle, so a switch makes the angle active
    // in the group as well; an angle the group does not have would change nothing.
    AngleSwitch change{timeline, std::nullopt};
    for (MulticamClipGroup& group : change.after.multicamGroups) {
        if (clip.details().multicamGroupID != group.id)
            continue;
        for (const MulticamAngle& angle : group.angles) {
            if (angle.id != angleID)
                continue;
            change.angleName = angle.name.isEmpty() ? angle.cameraLabel : angle.name;
            group.activeAngleID = angleID;
            mutateClip(change.after, clip.id, [&](Clip& c) { c.editDetails().multicamAngleID = angleID; });
            return change;
        }
    }
    return change;
}

} // namespace

void TimelineEditActions::handleAuditionCase(const Timeline& entry, const QString& clipID,
                                             const ClipContextAction& action)
{
    Q_UNUSED(entry);
    const auto fresh = m_session.store().currentTimeline();
    const Clip* clip = fresh ? findClip(*fresh, clipID) : nullptr;
    switch (action.kind) {
    case K::addToAudition: {
        if (!clip || !clip->assetId) {
            blocked(QStringLiteral("Clip must have source media to create an Audition."));
            return;
        }
        AuditionGroup group;
        group.id = newUuidString();
        group.clipID = clipID;
        group.alternateAssetIDs = {*clip->assetId};
        group.activeIndex = 0;
        group.name = QStringLiteral("Audition – ") + clip->name;
        Timeline after = *fresh;
        after.auditionGroups.append(group);
        mutateClip(after, clipID, [&](Clip& c) {
            c.editDetails().auditionGroupID = group.id;
            c.editDetails().auditionPickIndex = 0;
        });
        executeSnapshot(QStringLiteral("Create Audition"), *fresh, after);
        success(QStringLiteral("Audition created. Add alternates via drag from Browser."));
        return;
    }
    case K::pickNextAuditionTake:
    case K::pickPrevAuditionTake: {
        if (!clip || !clip->details().auditionGroupID)
            return;
        const auto group =
            std::find_if(fresh->auditionGroups.cbegin(), fresh->auditionGroups.cend(),
                         [&](const AuditionGroup& g) { return g.id == *clip->details().auditionGroupID; });
        if (group == fresh->auditionGroups.cend())
            return;
        const qint64 n = group->alternateAssetIDs.size();
        if (n < 2) {
            blocked(QStringLiteral("No alternate takes — add more clips to the Audition."));
            return;
        }
        // A stored pick outside the takes (a hand-edited file) wraps like any other.
        const qint64 c = ((clip->details().auditionPickIndex.value_or(0) % n) + n) % n;
        const bool next = action.kind == K::pickNextAuditionTake;
        const qint64 k = next ? (c + 1) % n : (n + c - 1) % n;
        const qsizetype groupIndex = group - fresh->auditionGroups.cbegin();
        Timeline after = *fresh;
        after.auditionGroups[groupIndex].activeIndex = k;
        const QString asset = group->alternateAssetIDs.at(k);
        mutateClip(after, clipID, [&](Clip& cl) {
            cl.editDetails().auditionPickIndex = k;
            cl.assetId = asset;
        });
        executeSnapshot(next ? QStringLiteral("Audition: Next Take") : QStringLiteral("Audition: Prev Take"), *fresh,
                        after);
        success(QStringLiteral("Take ") + QString::number(k + 1) + QStringLiteral(" of ") + QString::number(n)
                + QStringLiteral(" selected."));
        return;
    }
    case K::finalizeAudition: {
        if (!clip || !clip->details().auditionGroupID)
            return;
        const QString groupID = *clip->details().auditionGroupID;
        Timeline after = *fresh;
        after.auditionGroups.removeIf([&](const AuditionGroup& g) { return g.id == groupID; });
        mutateClip(after, clipID, [](Clip& c) {
            c.editDetails().auditionGroupID.reset();
            c.editDetails().auditionPickIndex.reset();
        });
        executeSnapshot(QStringLiteral("Finalize Audition"), *fresh, after);
        success(QStringLiteral("Audition finalized — active take kept."));
        return;
    }
    case K::switchAngle: {
        if (!clip)
            return;
        const AngleSwitch change = switchedAngle(*fresh, *clip, action.text);
        if (!change.angleName)
            blocked(quoted(clip->name) + QStringLiteral(" has no angle ") + quoted(action.text) + QLatin1Char('.'));
        else if (change.after == *fresh)
            blocked(quoted(clip->name) + QStringLiteral(" already shows ") + quoted(*change.angleName)
                    + QLatin1Char('.'));
        else if (executeSnapshot(QStringLiteral("Switch Angle"), *fresh, change.after))
            success(QStringLiteral("Switched to angle ") + quoted(*change.angleName) + QLatin1Char('.'));
        return;
    }
    default: return;
    }
}

void TimelineEditActions::handleMediaAction(const Timeline& entry, const QString& clipID,
                                            const ClipContextAction& action)
{
    switch (action.kind) {
    case K::revealInBrowser: {
        const Clip* clip = findClip(entry, clipID);
        if (!clip)
            return;
        if (!clip->assetId) {
            blocked(quoted(clip->name) + QStringLiteral(" has no media to reveal in the browser."));
            return;
        }
        const QString assetID = *clip->assetId;
        m_session.updateWindowState([&](EditorWindowState& w) { w.selectedBrowserAssetID = assetID; });
        success(QStringLiteral("Revealed ") + quoted(clip->name) + QStringLiteral(" in browser."));
        return;
    }
    case K::replaceFromBrowser: {
        const auto asset = SessionReadouts::selectedBrowserAsset(m_session);
        if (!asset) {
            blocked(QStringLiteral("Select a source clip in the browser first."));
            return;
        }
        const Clip* clip = findClip(entry, clipID);
        if (!clip)
            return;
        const QString previousName = clip->name;
        Timeline after = entry;
        mutateClip(after, clipID, [&](Clip& c) {
            c.assetId = asset->id;
            c.name = asset->name;
            c.sourceInFrame = 0;
            c.sourceOutFrame = c.durationFrames;
        });
        if (!executeSnapshot(QStringLiteral("Replace with ") + quoted(asset->name), entry, after))
            return;
        success(QStringLiteral("Replaced ") + quoted(previousName) + QStringLiteral(" with ") + quoted(asset->name)
                + QLatin1Char('.'));
        AssetCacheLoad::start(m_session, *asset);
        return;
    }
    case K::applyTrackerToEffect: {
        const QString effectID = action.text;
        if (snapshotStep(clipID, QStringLiteral("Link Tracker to Effect"), [&](Clip& c) {
                if (!c.details().objectTrackerData) {
                    c.editDetails().objectTrackerData = ObjectTrackerData{0, {effectID}};
                } else if (!c.details().objectTrackerData->linkedEffectIDs.contains(effectID)) {
                    c.editDetails().objectTrackerData->linkedEffectIDs.append(effectID);
                }
            }))
            success(QStringLiteral("Tracker linked to effect."));
        return;
    }
    default: return;
    }
}

void TimelineEditActions::copyGradeFromSelection()
{
    const auto timeline = m_session.store().currentTimeline();
    const QString clipID = SessionReadouts::selectedClipID(m_session);
    if (!timeline || clipID.isEmpty()) {
        blocked(QStringLiteral("Select a clip to copy its color grade."));
        return;
    }
    const Clip* clip = findClip(*timeline, clipID);
    if (!clip)
        return;
    const Effect* grade = firstEnabledGrade(clip->details().effects);
    if (!grade) {
        blocked(QStringLiteral("Selected clip has no color grade to copy."));
        return;
    }
    m_copiedGradeEffect = *grade;
    m_copiedGradeEffect->enabled = true;
    ClipboardHistoryStore::of(m_session.store()).record(ClipboardHistoryStore::gradeOf(*clip, *m_copiedGradeEffect));
    Q_EMIT copiedGradeEffectChanged();
    success(QStringLiteral("Grade copied — paste to apply."));
}

void TimelineEditActions::pasteGradeToSelection()
{
    if (!m_copiedGradeEffect) {
        blocked(QStringLiteral("Copy a grade first (Ctrl+Alt+C)."));
        return;
    }
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const QList<QString> targets =
        selectionTargets(*timeline, store.selectedClipIDs(), SessionReadouts::selectedClipID(m_session));
    if (targets.isEmpty()) {
        blocked(QStringLiteral("Select clips to paste grade to."));
        return;
    }
    store.beginTransaction();
    for (const QString& id : targets) {
        Effect effect = *m_copiedGradeEffect;
        effect.id = newUuidString();
        if (const auto current = store.currentTimeline())
            store.execute(std::make_shared<const AddEffectCommand>(*current, id, effect));
    }
    store.commitTransaction(QStringLiteral("Paste Grade"), false);
    success(QStringLiteral("Grade pasted to ") + CountText::of(targets.size(), u"clip") + QStringLiteral("."));
}

void TimelineEditActions::resetSelectedClipGrade()
{
    EditorStore& store = m_session.store();
    const auto opening = store.currentTimeline();
    if (!opening)
        return;
    const QList<QString> targets =
        selectionTargets(*opening, store.selectedClipIDs(), SessionReadouts::selectedClipID(m_session));
    if (targets.isEmpty()) {
        blocked(QStringLiteral("Select clips to reset."));
        return;
    }
    store.beginTransaction();
    qsizetype cleared = 0;
    for (const QString& id : targets) {
        const auto timeline = store.currentTimeline();
        const Clip* clip = timeline ? findClip(*timeline, id) : nullptr;
        if (!clip)
            continue;
        QList<QString> gradeIDs;
        for (const Effect& effect : clip->details().effects)
            if (isGradeType(effect.type))
                gradeIDs.append(effect.id);
        if (!gradeIDs.isEmpty())
            ++cleared;
        for (const QString& effectID : std::as_const(gradeIDs))
            if (const auto current = store.currentTimeline())
                store.execute(std::make_shared<const RemoveEffectCommand>(*current, id, effectID));
    }
    if (cleared == 0) {
        store.rollbackTransaction();
        m_session.showStatus(PanelApply::nothingChanged(targets.size() == 1
                                                            ? QStringLiteral("the clip has no color grade")
                                                            : QStringLiteral("no selected clip has a color grade")),
                             WorkspaceActionTone::info);
        return;
    }
    store.commitTransaction(QStringLiteral("Reset Color Grade"), false);
    success(QStringLiteral("Color grade reset for ") + CountText::of(cleared, u"clip") + QStringLiteral("."));
}

void TimelineEditActions::conformSelectedClipsToProjectRate()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const qint64 rate = EditStatusText::truncatedRate(timeline->frameRate);
    QList<QString> targets = store.selectedClipIDs().values();
    targets.removeIf([&](const QString& id) { return !containsClip(*timeline, id); });
    if (store.selectedClipIDs().isEmpty())
        for (const Clip& clip : timeline->primaryStoryline)
            if (!ClipKind::isGap(clip.type))
                targets.append(clip.id);
    if (targets.isEmpty()) {
        blocked(QStringLiteral("Select clips to conform."));
        return;
    }
    Timeline after = *timeline;
    for (const QString& id : std::as_const(targets))
        mutateClip(after, id, [](Clip& c) {
            if (c.details().speed && std::abs(*c.details().speed - 1.0) > 0.001)
                c.editDetails().speed.reset();
        });
    if (after == *timeline) {
        m_session.showStatus(
            PanelApply::nothingChanged(QStringLiteral("every clip already plays at the project's rate")),
            WorkspaceActionTone::info);
        return;
    }
    executeSnapshot(QStringLiteral("Conform to Project Rate (") + QString::number(rate) + QStringLiteral(" fps)"),
                    *timeline, after);
    success(QStringLiteral("Conformed ") + CountText::of(targets.size(), u"clip") + QStringLiteral(" to ")
            + QString::number(rate) + QStringLiteral(" fps."));
}

void TimelineEditActions::nudgeClipLayer(qint64 delta)
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const QSet<QString>& selected = store.selectedClipIDs();
    if (!timeline || selected.isEmpty())
        return;
    QList<QString> targets;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (selected.contains(clip.id) && !ClipKind::isGap(clip.type))
                targets.append(clip.id);
    if (targets.isEmpty())
        return;
    Timeline after = *timeline;
    for (const QString& id : std::as_const(targets))
        mutateClip(after, id, [&](Clip& c) { c.layerIndex = frames::plus(c.layerIndex, delta); });
    const bool up = delta > 0;
    executeSnapshot(up ? QStringLiteral("Move Clip Up") : QStringLiteral("Move Clip Down"), *timeline, after);
    success(CountText::noun(targets.size(), u"Clip") + QStringLiteral(" moved ")
            + (up ? QStringLiteral("up") : QStringLiteral("down")) + QLatin1Char('.'));
}

void TimelineEditActions::selectAllOrInRange()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const auto in = m_session.store().inPoint();
    const auto out = m_session.store().outPoint();
    const bool range = in && out && *in < *out;
    QSet<QString> ids;
    for (const ClipList* list : {&timeline->primaryStoryline, &timeline->connectedClips})
        for (const Clip& clip : *list)
            if (!ClipKind::isGap(clip.type)
                && (!range || (clip.timelineStartFrame < *out && *in < frames::endOf(clip))))
                ids.insert(clip.id);
    const qsizetype count = ids.size();
    store.setSelectedClipIDs(std::move(ids));
    success(range ? QStringLiteral("Selected ") + EditStatusText::counted(count, QStringLiteral("clip"))
                    + QStringLiteral(" in range.")
                  : QStringLiteral("All clips selected."));
}

void TimelineEditActions::applyDefaultTransitionToSelection()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const TransitionEffect transition = ClipMenuEdits::defaultTransition(timeline->frameRate);
    QList<Clip> sorted;
    for (const Clip& clip : timeline->primaryStoryline)
        if (!ClipKind::isGap(clip.type))
            sorted.append(clip);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    const QSet<QString>& selected = store.selectedClipIDs();
    Timeline after = *timeline;
    qint64 count = 0;
    qint64 candidates = 0;
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        const Clip& clip = sorted.at(i);
        if (!selected.isEmpty() && !selected.contains(clip.id))
            continue;
        ++candidates;
        const qsizetype at = indexOfClip(after.primaryStoryline, clip.id);
        if (at < 0 || after.primaryStoryline.at(at).details().transitionOut)
            continue;
        after.primaryStoryline[at].editDetails().transitionOut = transition;
        ++count;
    }
    if (count == 0) {
        // Say what stands in the way: the user can act on a reason, not on "select".
        QString why;
        if (sorted.size() < 2)
            why = QStringLiteral("the storyline needs two clips for a transition between them.");
        else if (candidates == 0)
            why = QStringLiteral("no storyline clip in the selection has another clip after it.");
        else
            why = selected.isEmpty() ? QStringLiteral("every edit already has a transition.")
                                     : QStringLiteral("every selected edit already has a transition.");
        blocked(QStringLiteral("No eligible edit points: ") + why);
        return;
    }
    executeSnapshot(QStringLiteral("Add Default Transitions"), *timeline, after);
    success(QStringLiteral("Cross Dissolve added to ") + EditStatusText::counted(count, QStringLiteral("edit point"))
            + QLatin1Char('.'));
}

void TimelineEditActions::createSecondaryStoryline()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    if (!timeline)
        return;
    const QSet<QString>& selected = store.selectedClipIDs();
    QList<QString> members;
    for (const Clip& clip : timeline->connectedClips)
        if (selected.contains(clip.id))
            members.append(clip.id);
    if (members.size() < 2) {
        blocked(QStringLiteral("Select 2 or more connected clips to create a storyline."));
        return;
    }
    const QString group = newUuidString();
    Timeline after = *timeline;
    for (const QString& id : std::as_const(members))
        mutateClip(after, id, [&](Clip& c) { c.editDetails().storyGroupID = group; });
    executeSnapshot(QStringLiteral("Create Storyline"), *timeline, after);
    success(QStringLiteral("Secondary storyline created (") + CountText::of(members.size(), u"clip")
            + QStringLiteral(")."));
}

void TimelineEditActions::breakApartSecondaryStoryline()
{
    EditorStore& store = m_session.store();
    const auto timeline = store.currentTimeline();
    const QSet<QString>& selected = store.selectedClipIDs();
    if (!timeline || selected.isEmpty())
        return;
    QList<QString> members;
    for (const Clip& clip : timeline->connectedClips)
        if (selected.contains(clip.id) && clip.details().storyGroupID)
            members.append(clip.id);
    if (members.isEmpty()) {
        blocked(QStringLiteral("Selected clips are not part of a secondary storyline."));
        return;
    }
    // Only the selected clips leave; the rest of their storyline stays together.
    Timeline after = *timeline;
    for (const QString& id : std::as_const(members))
        mutateClip(after, id, [](Clip& c) { c.editDetails().storyGroupID.reset(); });
    executeSnapshot(QStringLiteral("Break Apart Storyline"), *timeline, after);
    success(QStringLiteral("Storyline broken apart."));
}

} // namespace oryn
