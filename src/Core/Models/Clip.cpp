/*
 * Hashes a timeline clip and carries it to and from JSON. The three functions each list the clip's
 * members by hand and share no table, so a new member has to be added to the hash, the writer and
 * the reader. Reading happens in two stages: a short chain of required keys that can refuse the
 * clip, then a long run of tolerant keys that each bring their own fallback. The result is built
 * in a local clip and handed over only at the end.
 */
#include "Core/Models/Clip.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

size_t qHash(const Clip& c, size_t seed)
{
    // The members are hashed in four groups, each call taking the previous result as its seed.
    // Dropping one of the assignments would silently lose the groups before it.
    seed =
        hashFields(seed, c.id, c.assetId, c.type, c.name, c.timelineStartFrame, c.durationFrames, c.sourceInFrame,
                   c.sourceOutFrame, c.layerIndex, c.parentClipId, c.connectionFrame, c.selected, c.disabled, c.locked);
    seed = hashFields(seed, c.effects, c.transform, c.audio, c.relationshipType, c.syncGroupID, c.lanePriority,
                      c.constraints, c.aiGenerated, c.semanticRole, c.subrole, c.titleText, c.speed, c.reversed,
                      c.retimeQuality);
    seed = hashFields(seed, c.multicamGroupID, c.multicamAngleID, c.colorVersionID, c.lutStackID, c.generativeJobID,
                      c.audioDetached, c.audioEditOffset, c.auditionGroupID, c.auditionPickIndex, c.keywords,
                      c.colorLabel, c.notes, c.rating);
    return hashFields(seed, c.compoundTimelineId, c.transitionOut, c.objectTrackerData, c.speedKeyframes,
                      c.retimerQuality, c.storyGroupID);
}

Json toJson(const Clip& c)
{
    // The key strings must match those in fromJson letter for letter. A mistyped tolerant key
    // would raise no error on reading, and the member would just come back as its fallback. The
    // spelling is mixed, "parentClipId" beside "syncGroupID", so copy keys rather than retype
    // them.
    return JsonObjectWriter()
        .put("id", c.id)
        .put("assetId", c.assetId)
        .put("type", c.type)
        .put("name", c.name)
        .put("timelineStartFrame", c.timelineStartFrame)
        .put("durationFrames", c.durationFrames)
        .put("sourceInFrame", c.sourceInFrame)
        .put("sourceOutFrame", c.sourceOutFrame)
        .put("layerIndex", c.layerIndex)
        .put("parentClipId", c.parentClipId)
        .put("connectionFrame", c.connectionFrame)
        .put("selected", c.selected)
        .put("disabled", c.disabled)
        .put("locked", c.locked)
        .put("effects", c.effects)
        .put("transform", c.transform)
        .put("audio", c.audio)
        .put("relationshipType", c.relationshipType)
        .put("syncGroupID", c.syncGroupID)
        .put("lanePriority", c.lanePriority)
        .put("constraints", c.constraints)
        .put("aiGenerated", c.aiGenerated)
        .put("semanticRole", c.semanticRole)
        .put("subrole", c.subrole)
        .put("titleText", c.titleText)
        .put("speed", c.speed)
        .put("reversed", c.reversed)
        .put("retimeQuality", c.retimeQuality)
        .put("multicamGroupID", c.multicamGroupID)
        .put("multicamAngleID", c.multicamAngleID)
        .put("colorVersionID", c.colorVersionID)
        .put("lutStackID", c.lutStackID)
        .put("generativeJobID", c.generativeJobID)
        .put("audioDetached", c.audioDetached)
        .put("audioEditOffset", c.audioEditOffset)
        .put("auditionGroupID", c.auditionGroupID)
        .put("auditionPickIndex", c.auditionPickIndex)
        .put("keywords", c.keywords)
        .put("colorLabel", c.colorLabel)
        .put("notes", c.notes)
        .put("rating", c.rating)
        .put("compoundTimelineId", c.compoundTimelineId)
        .put("transitionOut", c.transitionOut)
        .put("objectTrackerData", c.objectTrackerData)
        .put("speedKeyframes", c.speedKeyframes)
        .put("retimerQuality", c.retimerQuality)
        .put("storyGroupID", c.storyGroupID)
        .take();
}

JsonStatus fromJson(const Json& j, Clip& out)
{
    // Filled in place of `out`, so a refused clip leaves the caller's object as it was.
    Clip c;
    JsonObjectReader r(j);
    // These eight keys are the clip's identity, kind, placement and source range; without any one
    // of them the clip is refused. "assetId" is written next to them but is not among them, so a
    // clip without an asset still loads.
    r.required("id", c.id)
        .required("type", c.type)
        .required("name", c.name)
        .required("timelineStartFrame", c.timelineStartFrame)
        .required("durationFrames", c.durationFrames)
        .required("sourceInFrame", c.sourceInFrame)
        .required("sourceOutFrame", c.sourceOutFrame)
        .required("layerIndex", c.layerIndex);
    // Has to come before the tolerant reads, so that a clip lacking a required key returns its
    // error at once.
    if (!r.ok())
        return r.status();

    // Everything else is read key by key and never fails the clip.
    constexpr auto none = std::nullopt;
    // The third argument is the fallback. Most members fall back to none, which keeps "not stated"
    // distinct from a real value such as 0 or false.
    r.tolerant("assetId", c.assetId, none);
    r.tolerant("parentClipId", c.parentClipId, none);
    r.tolerant("connectionFrame", c.connectionFrame, none);
    r.tolerant("selected", c.selected, false);
    r.tolerant("disabled", c.disabled, false);
    r.tolerant("locked", c.locked, false);
    // From here three members fall back to a neutral value instead of none: no effects, the
    // identity transform and neutral audio settings.
    r.tolerant("effects", c.effects, QList<Effect>());
    r.tolerant("transform", c.transform, Transform::identity());
    r.tolerant("audio", c.audio, AudioSettings::neutral());
    r.tolerant("relationshipType", c.relationshipType, none);
    r.tolerant("syncGroupID", c.syncGroupID, none);
    r.tolerant("lanePriority", c.lanePriority, none);
    r.tolerant("constraints", c.constraints, none);
    r.tolerant("aiGenerated", c.aiGenerated, none);
    r.tolerant("semanticRole", c.semanticRole, none);
    r.tolerant("subrole", c.subrole, none);
    r.tolerant("titleText", c.titleText, none);
    // Falls back to none, not to 1, so whoever uses the speed has to decide what an unstated one
    // means.
    r.tolerant("speed", c.speed, none);
    r.tolerant("reversed", c.reversed, none);
    r.tolerant("retimeQuality", c.retimeQuality, none);
    r.tolerant("multicamGroupID", c.multicamGroupID, none);
    r.tolerant("multicamAngleID", c.multicamAngleID, none);
    r.tolerant("colorVersionID", c.colorVersionID, none);
    r.tolerant("lutStackID", c.lutStackID, none);
    r.tolerant("generativeJobID", c.generativeJobID, none);
    r.tolerant("audioDetached", c.audioDetached, none);
    r.tolerant("audioEditOffset", c.audioEditOffset, none);
    r.tolerant("auditionGroupID", c.auditionGroupID, none);
    r.tolerant("auditionPickIndex", c.auditionPickIndex, none);
    r.tolerant("keywords", c.keywords, none);
    r.tolerant("colorLabel", c.colorLabel, none);
    r.tolerant("notes", c.notes, none);
    r.tolerant("rating", c.rating, none);
    r.tolerant("compoundTimelineId", c.compoundTimelineId, none);
    r.tolerant("transitionOut", c.transitionOut, none);
    r.tolerant("objectTrackerData", c.objectTrackerData, none);
    // Falls back to an empty list, unlike its neighbours, which fall back to none.
    r.tolerant("speedKeyframes", c.speedKeyframes, QList<SpeedKeyframe>());
    // A separate member from "retimeQuality" above, one letter apart. Both are hashed, written and
    // read on their own, so neither can stand in for the other.
    r.tolerant("retimerQuality", c.retimerQuality, none);
    r.tolerant("storyGroupID", c.storyGroupID, none);

    out = std::move(c);
    return {};
}

} // namespace oryn
