/*
 * Pastes copied clip attributes onto the selected clips as one undo step. pasted() works out the
 * new state of one clip from the selection's switches without touching the store, and execute()
 * finds the targets, adds the constant speed and commits. Ordinary effects are replaced by type,
 * while colour grade and Ken Burns follow switches of their own. Pasted effects get ids derived
 * from type and clip, which lets a repeated paste compare equal to what is already there and count
 * as no change.
 */
#include "Actions/Handlers/PasteAttributesHandler.h"

#include "Actions/Apply/PanelApply.h"
#include "Core/Engine/Timeline/SetClipSpeedCommand.h"
#include "Core/Engine/Timeline/TimelineClipIndex.h"
#include "Core/Engine/Timeline/TimelineSnapshotCommand.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Models/Timeline/FiniteValues.h"
#include "Core/Models/Timeline/PasteAttributeSelection.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"

#include <QSet>

#include <cmath>

namespace oryn::PasteAttributesHandler {
namespace {

EffectType kenBurnsType()
{
    return EffectTypeName::kenBurns;
}

// Effects of these types are kept out of the general effects paste, so switching on effects alone
// never replaces a clip's grade or Ken Burns move.
bool special(EffectType type)
{
    return type == EffectTypeName::colorGrade || type == kenBurnsType();
}

// A copy of the effect under an id made from its type and the clip, distinct from
// every id the clip already uses.
Effect withOwnID(Effect effect, const QString& clipID, QSet<QString>& used)
{
    const QString base = effect.type.name() + QLatin1Char('_') + clipID;
    QString id = base;
    // The first effect of a type gets the bare base id, the next ones "_2", "_3" and so on.
    // Recording each id in `used` keeps later effects of the same paste from taking it again.
    for (int n = 2; used.contains(id); ++n)
        id = base + QLatin1Char('_') + QString::number(n);
    used.insert(id);
    effect.id = id;
    return effect;
}

void replaceSpecial(QList<Effect>& effects, const QList<Effect>& copied, EffectType type, const QString& clipID,
                    QSet<QString>& used)
{
    for (const Effect& source : copied) {
        if (source.type != type)
            continue;
        // The old effects go only once a copied one is found, so a copy without this type leaves
        // the clip's own in place. Their ids are released first, which lets the replacement take
        // the same base id again. Just the first copied effect of the type is used.
        effects.removeIf([&](const Effect& e) {
            if (e.type != type)
                return false;
            used.remove(e.id);
            return true;
        });
        effects.append(withOwnID(source, clipID, used));
        return;
    }
}

QString clipsText(qsizetype n)
{
    return CountText::of(n, u"clip");
}

// A missing, non-finite, zero or negative speed is passed over, and the other attributes are still
// pasted.
bool pastesSpeed(const ClipAttributesCopy& copy, const PasteAttributeSelection& selection)
{
    return selection.speed && copy.speed && std::isfinite(*copy.speed) && *copy.speed > 0.0;
}

} // namespace

Clip pasted(const Clip& clip, const ClipAttributesCopy& copy, const PasteAttributeSelection& selection)
{
    Clip result = clip;
    ClipDetails& d = result.editDetails();
    QSet<QString> used;
    if (selection.effects) {
        QList<Effect> plain;
        QSet<EffectType> types;
        for (const Effect& e : copy.effects) {
            if (!special(e.type)) {
                plain.append(e);
                types.insert(e.type);
            }
        }
        // All of the clip's effects of a copied type go, however many there are; types the copy
        // lacks stay. Ids are collected after this removal, so those of the removed effects are
        // free again.
        d.effects.removeIf([&](const Effect& e) { return types.contains(e.type); });
        for (const Effect& e : std::as_const(d.effects))
            used.insert(e.id);
        for (const Effect& e : std::as_const(plain))
            d.effects.append(withOwnID(e, clip.id, used));
    } else {
        for (const Effect& e : std::as_const(d.effects))
            used.insert(e.id);
    }
    if (selection.colorGrade)
        replaceSpecial(d.effects, copy.effects, EffectTypeName::colorGrade, clip.id, used);
    if (selection.kenBurns)
        replaceSpecial(d.effects, copy.effects, kenBurnsType(), clip.id, used);
    if (selection.audio)
        d.audio = copy.audio;
    // These two travel together under their own switch. The constant speed is not set here but by
    // execute().
    if (selection.speedKeyframes) {
        d.speedKeyframes = copy.speedKeyframes;
        d.retimerQuality = copy.retimerQuality;
    }
    return result;
}

void execute(const PanelApplyContext& context, const std::optional<ClipAttributesCopy>& copy,
             const PasteAttributeSelection& selection)
{
    if (!copy)
        return;
    const std::optional<Timeline> original = context.store.currentTimeline();
    if (!original)
        return;
    // The selection's ids are sorted so that clips are handled in a fixed order. The panel's own
    // clip is a fallback, used only when nothing is selected.
    QStringList targets = context.store.selectedClipIDs().values();
    std::sort(targets.begin(), targets.end());
    if (targets.isEmpty() && !context.selectedClipID.isEmpty())
        targets.append(context.selectedClipID);
    const auto refuse = [&](const QString& message) {
        if (context.showStatus)
            context.showStatus(message, WorkspaceActionTone::blocked);
    };
    if (targets.isEmpty()) {
        refuse(PanelApply::selectClipFirst());
        return;
    }
    // Every clip changes in one working copy, found through one index, and the
    // whole paste is one snapshot: a search and a timeline comparison per clip
    // would make a paste onto N clips cost N².
    Timeline after = *original;
    TimelineClipIndex index(after);
    // Drops ids the timeline no longer holds, which is what allows the loop below to dereference
    // each lookup without a check.
    targets.removeIf([&](const QString& id) { return !index.peek(id); });
    if (targets.isEmpty()) {
        refuse(PanelApply::clipGone());
        return;
    }

    qsizetype changed = 0;
    for (const QString& id : std::as_const(targets)) {
        const Clip& source = *index.peek(id);
        Clip clip = pasted(source, *copy, selection);
        // A clip that would end up holding a non-finite number is skipped and keeps its old state,
        // while the remaining targets are still pasted.
        if (FiniteValues::firstNonFiniteValue(clip))
            continue;
        // Only the speed comes from the copy; the clip keeps its own direction, with an unset flag
        // read as forward.
        if (pastesSpeed(*copy, selection))
            SetClipSpeedCommand::applyTo(clip, *copy->speed, clip.details().reversed.value_or(false));
        // `source` refers to the clip in the working copy, so the comparison must come before the
        // assignment that overwrites it.
        if (clip == source)
            continue;
        *index.find(id) = std::move(clip);
        ++changed;
    }
    context.store.beginTransaction();
    if (changed > 0)
        context.store.execute(std::make_shared<const TimelineSnapshotCommand>(QStringLiteral("Paste Attributes"),
                                                                              *original, after, false));
    // The transaction opened above has to be ended on this path too, here by rolling it back, so
    // no undo step appears when nothing changed.
    if (changed == 0) {
        context.store.rollbackTransaction();
        PanelApply::close(context, QLatin1String(sheetFlag));
        if (context.showStatus)
            context.showStatus(QStringLiteral("The clips already have these attributes."), WorkspaceActionTone::info);
        return;
    }
    context.store.commitTransaction(QStringLiteral("Paste Attributes to ") + clipsText(changed), false);
    PanelApply::close(context, QLatin1String(sheetFlag));
    if (context.showStatus)
        context.showStatus(QStringLiteral("Attributes pasted to ") + clipsText(changed) + QLatin1Char('.'),
                           WorkspaceActionTone::success);
}

} // namespace oryn::PasteAttributesHandler
