/*
 * Turns look and freeze-frame requests into operations that run later against the store and a
 * timeline. Each prepare method copies what it needs out of the request into a lambda, which looks
 * up the clips, refuses what it cannot do and only then changes the store. The looks become effect
 * records on existing clips, while the freeze frame becomes a new connected clip above the
 * storyline. Changes sit between beginTransaction and commitTransaction with no return between
 * them, so an added early exit belongs before the transaction opens. Object removal is the
 * exception, as it reports a reason and leaves the store alone.
 */
#include "AI/Agent/AgentChecks.h"
#include "AI/Agent/AgentEditOperations.h"
#include "AI/Agent/AgentEffects.h"
#include "AI/Agent/AgentResults.h"
#include "AI/Agent/AgentTimelineQuery.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/ClipTimeMap.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timecode.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Uuid.h"

#include <QHash>

#include <cmath>

// Looks recorded as effects on clips (creator colour style, object removal, sky
// replacement, portrait blur) and the freeze frame.

namespace oryn {
namespace {

using namespace AgentTimelineQuery;
using AgentResults::failure;
using AgentResults::success;

// Gives every call its own id, so one parameter map can be used for many clips without their
// effects sharing an identity.
Effect aiEffect(EffectType type, QMap<QString, CodableValue> parameters)
{
    Effect effect;
    effect.id = newUuidString();
    effect.type = type;
    effect.enabled = true;
    effect.parameters = std::move(parameters);
    return effect;
}

QString minutesAndSeconds(qint64 seconds)
{
    return Timecode::clockText(Timecode::unitFields(seconds), u"m:ss");
}

} // namespace

// Grades every video clip that has an asset with one set of values derived from the creator
// profile. The profile, the clip list and the profile's numbers are checked in that order before
// the transaction opens, so a refusal for any of them leaves the timeline as it was. Protected
// clips are left out when the intent respects protection, and their ids are reported in both the
// success and the failure result.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ApplyCreatorColorStyle& edit,
                                                 const AgentRequest& request)
{
    const QString profileID = edit.profileID;
    const QString name = request.intent.humanReadableName;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready(
        [profileID, name, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
            const QList<ChannelStyleProfile>& profiles = LocalCreatorStyleLibrary::shared().profiles();
            const auto profile = std::find_if(profiles.cbegin(), profiles.cend(),
                                              [&](const ChannelStyleProfile& p) { return p.id == profileID; });
            if (profile == profiles.cend())
                return failure(QStringLiteral("Creator style '") + profileID + QStringLiteral("' not found."), name);
            QList<Clip> graded;
            // A video clip without an asset is not a candidate, so it is not listed as skipped
            // either.
            for (const Clip& clip : allClips(timeline))
                if (ClipKind::isVideo(clip.type) && clip.assetId)
                    graded.append(clip);
            if (graded.isEmpty())
                return failure(QStringLiteral("No video clips to grade."), name);
            const double w = profile->colorWarmth;
            const double s = profile->saturationBoost;
            const double c = profile->contrastLevel;
            // One NaN or infinity would carry through the arithmetic below into the stored effect
            // of every graded clip.
            if (!std::isfinite(w) || !std::isfinite(s) || !std::isfinite(c))
                return failure(QStringLiteral("Creator style '") + profileID
                                   + QStringLiteral("' holds values that are not numbers."),
                               name);
            // Contrast and saturation are offsets from a neutral profile value: a contrast level
            // of 0.7 and a saturation boost of 9 both give 0. Warmth moves only one end of the
            // tonal range by its sign: 0.5 gives highlights 4, shadows 0 and temperature 30, while
            // -0.5 gives highlights 0, shadows -5 and temperature -30.
            const QMap<QString, CodableValue> parameters{
                {QStringLiteral("exposure"), CodableValue(0.0)},
                {QStringLiteral("contrast"), CodableValue((c - 0.7) * 40)},
                {QStringLiteral("brightness"), CodableValue(0.0)},
                {QStringLiteral("saturation"), CodableValue((s - 9) * 2)},
                {QStringLiteral("highlights"), CodableValue(w > 0 ? w * 8 : 0.0)},
                {QStringLiteral("shadows"), CodableValue(w < 0 ? w * 10 : 0.0)},
                {QStringLiteral("hue"), CodableValue(0.0)},
                {QStringLiteral("temperature"), CodableValue(w * 60)},
            };
            QList<std::pair<QString, Effect>> effects;
            QList<QString> skipped;
            for (const Clip& clip : std::as_const(graded)) {
                if (respect && isProtected(clip))
                    skipped.append(clip.id);
                else
                    effects.append({clip.id, aiEffect(EffectTypeName::colorGrade, parameters)});
            }
            store.beginTransaction();
            const QList<QString> affected =
                AgentEffects::addToClips(store, timeline, effects, QStringLiteral("Add Effect (color_grade)"), false);
            store.commitTransaction(name, true);
            // Reached when all the candidates were protected; the skipped ids then tell the caller
            // why nothing changed.
            if (affected.isEmpty())
                return failure(QStringLiteral("No clips were graded."), name, skipped);
            return success(name,
                           QStringLiteral("Applied ") + profile->channelName + QStringLiteral(" color to ")
                               + CountText::of(affected.size(), u"clip") + QStringLiteral("."),
                           affected, skipped);
        });
}

// Each path ends in a failure, and the checks only decide which reason is given. A missing clip
// comes first because the later messages need the clip's id or name.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::ObjectRemoval& edit, const AgentRequest& request)
{
    const AIEditKinds::ObjectRemoval removal = edit;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([removal, respect](EditorStore&, const Timeline& timeline) -> AIEditResult {
        const Clip* clip = findClip(timeline, removal.clipID);
        if (!clip)
            return failure(QStringLiteral("Clip not found for object removal."));
        const QString done = QStringLiteral("Object Removal");
        if (respect && isProtected(*clip))
            return failure(QStringLiteral("Clip is in a protected region."), done, {clip->id});
        // The request names no region to fill, and no default region stands for
        // one: refused before anything is stored, pointing to the tool that finds one.
        return failure(QStringLiteral("Object removal needs the region to remove: open AI Object Remover to find "
                                      "and approve it on ")
                           + clip->name + QStringLiteral("."),
                       done, {clip->id});
    });
}

// The blend strength is checked before the lambda is made, so a bad number is refused without
// looking at the timeline. The clip and its protection can only be checked inside, where the
// timeline is known.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::SkyReplacement& edit, const AgentRequest& request)
{
    if (const auto refused = AgentChecks::number(edit.blendStrength, 0, 1, QStringLiteral("The blend strength")))
        return AgentResults::ready(failure(*refused));
    const AIEditKinds::SkyReplacement sky = edit;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([sky, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const Clip* clip = findClip(timeline, sky.clipID);
        if (!clip)
            return failure(QStringLiteral("Clip not found for sky replacement."));
        const QString done = QStringLiteral("Sky Replacement");
        if (respect && isProtected(*clip))
            return failure(QStringLiteral("Clip is in a protected region."), done, {clip->id});
        store.beginTransaction();
        store.addEffect(
            aiEffect(EffectTypeName::skyReplacement,
                     {{QStringLiteral("preset"), CodableValue(sky.preset)},
                      {QStringLiteral("blendStrength"), CodableValue(sky.blendStrength)},
                      {QStringLiteral("_name"), CodableValue(QStringLiteral("AI Sky Replacement — ") + sky.preset)},
                      {QStringLiteral("_category"), CodableValue(QStringLiteral("AI"))}}),
            clip->id);
        store.commitTransaction(QStringLiteral("Edit"), false);
        // The cast cuts the percentage down to a whole number for the message: 0.555 reads as 55%.
        // The effect keeps the full value.
        return success(done,
                       QStringLiteral("Applied ") + sky.preset + QStringLiteral(" sky to ") + clip->name
                           + QStringLiteral(" at ") + QString::number(qint64(sky.blendStrength * 100))
                           + QStringLiteral("% blend."),
                       {clip->id});
    });
}

// Applies one blur setting to a list of clips named by id. Ids are sorted into those to change and
// those skipped for protection, and the changes then go to the store together. The operation fails
// only when no clip was changed, so a partly protected list still succeeds and reports its skipped
// ids.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::PortraitBlur& edit, const AgentRequest& request)
{
    if (const auto refused = AgentChecks::number(edit.blurAmount, 0, 1000, QStringLiteral("The blur amount")))
        return AgentResults::ready(failure(*refused));
    const AIEditKinds::PortraitBlur blur = edit;
    const bool respect = request.intent.respectProtectedRegions;
    return AgentResults::ready([blur, respect](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        const QString type = rawValue(blur.blurType);
        // The first clip of each id, storyline first.
        QHash<QString, bool> protection;
        // An id may occur more than once among the clips. Keeping the first entry makes the
        // protection answer depend on the order of allClips, not on whichever duplicate comes
        // last.
        for (const Clip& clip : allClips(timeline))
            if (!protection.contains(clip.id))
                protection.insert(clip.id, isProtected(clip));
        QList<std::pair<QString, Effect>> effects;
        QList<QString> skipped;
        for (const QString& id : blur.clipIDs) {
            const auto found = protection.constFind(id);
            // An id that is not on the timeline is dropped without being reported as skipped,
            // which is what lets the failure below tell absent clips from protected ones.
            if (found == protection.cend())
                continue;
            if (respect && *found) {
                skipped.append(id);
                continue;
            }
            effects.append({id,
                            aiEffect(EffectTypeName::portraitBlur,
                                     {{QStringLiteral("blurAmount"), CodableValue(blur.blurAmount)},
                                      {QStringLiteral("blurType"), CodableValue(type)},
                                      {QStringLiteral("_name"), CodableValue(QStringLiteral("AI Portrait Blur"))},
                                      {QStringLiteral("_category"), CodableValue(QStringLiteral("AI"))}})});
        }
        store.beginTransaction();
        const QList<QString> affected =
            AgentEffects::addToClips(store, timeline, effects, QStringLiteral("Add Effect (portrait_blur)"), false);
        store.commitTransaction(QStringLiteral("Edit"), false);
        if (affected.isEmpty())
            return failure(skipped.isEmpty()
                               ? QStringLiteral("None of the named clips is on the timeline; nothing was changed.")
                               : QStringLiteral("Every named clip is protected; nothing was changed."),
                           QStringLiteral("Portrait Blur"), skipped);
        // Drawn around each clip's subject; an amount under half a pixel blurs nothing.
        const bool blurs = blur.blurAmount >= 0.5 && !affected.isEmpty();
        // The wording follows the amount: 12.8 reads "Applied … (amount: 12)", while 0.3 reads
        // "Set … (amount: 0)" with the note that it blurs nothing. The effect is stored in both
        // cases with the amount as given.
        return success(QStringLiteral("Portrait Blur"),
                       (blurs ? QStringLiteral("Applied ") : QStringLiteral("Set ")) + type
                           + QStringLiteral(" blur (amount: ") + QString::number(qint64(blur.blurAmount))
                           + QStringLiteral(") to ") + CountText::of(affected.size(), u"clip")
                           + (blurs || affected.isEmpty() ? QStringLiteral(".")
                                                          : QStringLiteral("; an amount this small blurs nothing.")),
                       affected, skipped);
    });
}

// Holds one source picture for a chosen number of frames by placing a new clip over the storyline,
// whose own clips are neither cut nor moved here. It finds the storyline clip under the frame,
// maps the frame to a position in that clip's source, and inserts a connected clip showing just
// that source frame.
QFuture<AgentApply> AgentEditOperations::prepare(const AIEditKinds::FreezeFrame& edit, const AgentRequest&)
{
    const qint64 at = edit.atFrame;
    const qint64 length = edit.durationFrames;
    return AgentResults::ready([at, length](EditorStore& store, const Timeline& timeline) -> AIEditResult {
        // Timecode seconds, as the toolbar counts them, so the name reads the frame
        // the toolbar shows (30 frames a second at 29.97).
        const RationalFrameRate rate = Timecode::editorRate(timeline.frameRate);
        const qint64 perSecond = rate.timecodeBase();
        // The end is exclusive: a 500-frame timeline accepts 0 to 499, and an empty one refuses
        // every frame.
        if (at < 0 || at >= TimelineEngine::timelineDurationFrames(timeline))
            return failure(QStringLiteral("The frame to freeze lies outside the timeline."));
        // The upper limit is 24 hours of timecode, which is 2,592,000 frames at 30 frames a
        // second.
        if (const auto refused =
                AgentChecks::count(length, 1, perSecond * 86'400, QStringLiteral("The freeze length in frames")))
            return failure(*refused);
        // The held picture is the storyline's own at that frame.
        const auto under =
            std::find_if(timeline.primaryStoryline.cbegin(), timeline.primaryStoryline.cend(), [at](const Clip& c) {
                // Half-open range, so a frame on a cut belongs to the clip that starts there: a
                // clip at 100 lasting 50 frames covers 100 to 149. A gap, or a clip without an
                // asset, has no picture to hold.
                return c.assetId && c.timelineStartFrame <= at
                    && at < frames::plus(c.timelineStartFrame, c.durationFrames);
            });
        if (under == timeline.primaryStoryline.cend())
            return failure(QStringLiteral("No picture to freeze at frame ") + QString::number(at)
                           + QStringLiteral("."));
        // Samples the middle of the frame, so that small rounding errors in the mapping cannot
        // push the floor below onto the neighbouring source frame. For a clip at 100 with source
        // in-point 200, normal speed and matching rates, frame 130 gives 230.5 and so source frame
        // 230.
        const double sourcePosition =
            ClipTimeMap::of(*under, fps(timeline)).sourceFrameAt(double(at - under->timelineStartFrame) + 0.5);
        // Converting a NaN or infinity to an integer is undefined, so such a position falls back
        // to the clip's first source frame. Positions before the start of the source are raised to
        // 0.
        const qint64 sourceFrame = std::isfinite(sourcePosition)
            ? std::max<qint64>(0, qint64(std::floor(sourcePosition)))
            : under->sourceInFrame;
        const QString stamp = minutesAndSeconds(Timecode::clockFields(at, rate).totalSeconds);
        Clip freeze;
        freeze.id = newUuidString();
        freeze.assetId = under->assetId;
        freeze.type = NLEClipType::video;
        freeze.name = QStringLiteral("Freeze @") + stamp;
        freeze.timelineStartFrame = at;
        freeze.durationFrames = length;
        freeze.sourceInFrame = sourceFrame;
        // The source range is a single frame, while durationFrames alone says how long it is
        // shown. The two do not match as they would at normal speed; the speed of 0 marks the clip
        // as held.
        freeze.sourceOutFrame = sourceFrame + 1;
        freeze.layerIndex = 1;
        freeze.connectionFrame = at;
        freeze.editDetails().speed = 0.0;
        // The clip's role, not an effect type:
        freeze.editDetails().semanticRole = QStringLiteral("freeze_frame");
        freeze.editDetails().aiGenerated = true;
        store.beginTransaction();
        store.insertConnectedClip(freeze);
        store.commitTransaction(QStringLiteral("Edit"), false);
        // Integer division gives whole seconds for the message: at 30 frames a second, 90 and 100
        // frames both read 3s. The clip itself keeps the exact length.
        return success(QStringLiteral("Freeze Frame"),
                       QStringLiteral("Inserted ") + QString::number(length / perSecond)
                           + QStringLiteral("s freeze frame at ") + stamp,
                       {freeze.id});
    });
}

} // namespace oryn
