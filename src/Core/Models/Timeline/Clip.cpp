#include "Core/Models/Timeline/Clip.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

// Every new clip starts from one shared value of the defaults. Never destroyed:
// clips of static objects are made and dropped after main returns.
const QSharedDataPointer<Clip::SharedDetails>& Clip::defaultDetails()
{
    static const auto* shared = new QSharedDataPointer<SharedDetails>(new SharedDetails);
    return *shared;
}

Clip::Clip()
    : m_details(defaultDetails())
{
}

bool Clip::operator==(const Clip& o) const
{
    // Numbers first: two states of a clip most often differ in where it sits.
    return timelineStartFrame == o.timelineStartFrame && durationFrames == o.durationFrames
        && sourceInFrame == o.sourceInFrame && sourceOutFrame == o.sourceOutFrame && layerIndex == o.layerIndex
        && connectionFrame == o.connectionFrame && type == o.type && selected == o.selected && disabled == o.disabled
        && locked == o.locked && sameId(id, o.id) && sameId(name, o.name)
        && assetId.has_value() == o.assetId.has_value() && (!assetId || sameId(*assetId, *o.assetId))
        && parentClipId.has_value() == o.parentClipId.has_value()
        && (!parentClipId || sameId(*parentClipId, *o.parentClipId)) && (sharesDetails(o) || details() == o.details());
}

size_t qHash(const Clip& c, size_t seed)
{
    const ClipDetails& d = c.details();
    seed =
        hashFields(seed, c.id, c.assetId, c.type, c.name, c.timelineStartFrame, c.durationFrames, c.sourceInFrame,
                   c.sourceOutFrame, c.layerIndex, c.parentClipId, c.connectionFrame, c.selected, c.disabled, c.locked);
    seed = hashFields(seed, d.effects, d.transform, d.audio, d.relationshipType, d.syncGroupID, d.lanePriority,
                      d.constraints, d.aiGenerated, d.semanticRole, d.subrole, d.titleText, d.speed, d.reversed,
                      d.retimeQuality);
    seed = hashFields(seed, d.multicamGroupID, d.multicamAngleID, d.colorVersionID, d.lutStackID, d.generativeJobID,
                      d.audioDetached, d.audioEditOffset, d.auditionGroupID, d.auditionPickIndex, d.keywords,
                      d.colorLabel, d.notes, d.rating);
    return hashFields(seed, d.compoundTimelineId, d.transitionOut, d.objectTrackerData, d.speedKeyframes,
                      d.retimerQuality, d.storyGroupID);
}

Json toJson(const Clip& c)
{
    const ClipDetails& d = c.details();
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
        .put("effects", d.effects)
        .put("transform", d.transform)
        .put("audio", d.audio)
        .put("relationshipType", d.relationshipType)
        .put("syncGroupID", d.syncGroupID)
        .put("lanePriority", d.lanePriority)
        .put("constraints", d.constraints)
        .put("aiGenerated", d.aiGenerated)
        .put("semanticRole", d.semanticRole)
        .put("subrole", d.subrole)
        .put("titleText", d.titleText)
        .put("speed", d.speed)
        .put("reversed", d.reversed)
        .put("retimeQuality", d.retimeQuality)
        .put("multicamGroupID", d.multicamGroupID)
        .put("multicamAngleID", d.multicamAngleID)
        .put("colorVersionID", d.colorVersionID)
        .put("lutStackID", d.lutStackID)
        .put("generativeJobID", d.generativeJobID)
        .put("audioDetached", d.audioDetached)
        .put("audioEditOffset", d.audioEditOffset)
        .put("auditionGroupID", d.auditionGroupID)
        .put("auditionPickIndex", d.auditionPickIndex)
        .put("keywords", d.keywords)
        .put("colorLabel", d.colorLabel)
        .put("notes", d.notes)
        .put("rating", d.rating)
        .put("compoundTimelineId", d.compoundTimelineId)
        .put("transitionOut", d.transitionOut)
        .put("objectTrackerData", d.objectTrackerData)
        .put("speedKeyframes", d.speedKeyframes)
        .put("retimerQuality", d.retimerQuality)
        .put("storyGroupID", d.storyGroupID)
        .take();
}

JsonStatus fromJson(const Json& j, Clip& out)
{
    Clip c;
    // Read apart and taken only when it differs from the defaults: a clip without
    // looks, sound changes or metadata of its own then shares the one default value,
    // as a clip made in the editor does, instead of holding a copy per clip.
    ClipDetails d;
    JsonObjectReader r(j);
    r.required("id", c.id)
        .required("type", c.type)
        .required("name", c.name)
        .required("timelineStartFrame", c.timelineStartFrame)
        .required("durationFrames", c.durationFrames)
        .required("sourceInFrame", c.sourceInFrame)
        .required("sourceOutFrame", c.sourceOutFrame)
        .required("layerIndex", c.layerIndex);
    if (!r.ok())
        return r.status();

    // Everything else is read key by key and never fails the clip.
    constexpr auto none = std::nullopt;
    r.tolerant("assetId", c.assetId, none);
    r.tolerant("parentClipId", c.parentClipId, none);
    r.tolerant("connectionFrame", c.connectionFrame, none);
    r.tolerant("selected", c.selected, false);
    r.tolerant("disabled", c.disabled, false);
    r.tolerant("locked", c.locked, false);
    r.tolerant("effects", d.effects, QList<Effect>());
    r.tolerant("transform", d.transform, Transform::identity());
    r.tolerant("audio", d.audio, AudioSettings::neutral());
    r.tolerant("relationshipType", d.relationshipType, none);
    r.tolerant("syncGroupID", d.syncGroupID, none);
    r.tolerant("lanePriority", d.lanePriority, none);
    r.tolerant("constraints", d.constraints, none);
    r.tolerant("aiGenerated", d.aiGenerated, none);
    r.tolerant("semanticRole", d.semanticRole, none);
    r.tolerant("subrole", d.subrole, none);
    r.tolerant("titleText", d.titleText, none);
    r.tolerant("speed", d.speed, none);
    r.tolerant("reversed", d.reversed, none);
    r.tolerant("retimeQuality", d.retimeQuality, none);
    r.tolerant("multicamGroupID", d.multicamGroupID, none);
    r.tolerant("multicamAngleID", d.multicamAngleID, none);
    r.tolerant("colorVersionID", d.colorVersionID, none);
    r.tolerant("lutStackID", d.lutStackID, none);
    r.tolerant("generativeJobID", d.generativeJobID, none);
    r.tolerant("audioDetached", d.audioDetached, none);
    r.tolerant("audioEditOffset", d.audioEditOffset, none);
    r.tolerant("auditionGroupID", d.auditionGroupID, none);
    r.tolerant("auditionPickIndex", d.auditionPickIndex, none);
    r.tolerant("keywords", d.keywords, none);
    r.tolerant("colorLabel", d.colorLabel, none);
    r.tolerant("notes", d.notes, none);
    r.tolerant("rating", d.rating, none);
    r.tolerant("compoundTimelineId", d.compoundTimelineId, none);
    r.tolerant("transitionOut", d.transitionOut, none);
    r.tolerant("objectTrackerData", d.objectTrackerData, none);
    r.tolerant("speedKeyframes", d.speedKeyframes, QList<SpeedKeyframe>());
    r.tolerant("retimerQuality", d.retimerQuality, none);
    r.tolerant("storyGroupID", d.storyGroupID, none);

    if (!(d == c.details()))
        c.editDetails() = std::move(d);
    out = std::move(c);
    return {};
}

} // namespace oryn
