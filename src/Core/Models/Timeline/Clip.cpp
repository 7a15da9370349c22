/*
 * Compares, hashes and stores clips, treating a clip's inline fields and its shared details as one
 * value. Two field tables drive the JSON in both directions: writing merges them into one flat
 * object, and reading runs each table over that same object. Whether a bad key fails the clip is
 * decided in the tables alone, by the choice of field or fieldTolerant. Reading fills local values
 * and reaches the caller's clip only after both passes succeed.
 */
#include "Core/Models/Timeline/Clip.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// For the optional ids, presence is compared first, so both hold a value by the time they are
// dereferenced, and an absent id differs from an empty one. Details come last because they cost
// the most: one shared value, or none on either side, settles them by pointer. Otherwise the
// contents decide, so a clip holding its own copy of the defaults still equals one holding none.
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
    // Read through details(), so a clip without a value of its own hashes like one whose own value
    // equals the defaults. Equality calls those two the same, and their hashes must agree.
    const ClipDetails& d = c.details();
    // Each call's result seeds the next. These lists are kept by hand: a new field of either
    // struct has to be added here, and one of Clip also in operator==, while ClipDetails compares
    // new fields by itself.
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

// A clip is stored as one object: its own fields, then its details'. Everything
// but what places the clip is read key by key and never fails the clip: a value
// that does not read is its default.
constexpr auto recordFields(std::type_identity<Clip>)
{
    using C = Clip;
    // The strings are the stored format, independent of the member names. Renaming a strict key
    // makes existing clips fail to read; renaming a tolerant one silently drops their value. A
    // missing "layerIndex" fails the clip, while an unreadable "connectionFrame" just leaves it
    // absent.
    return std::tuple{field("id", &C::id),
                      fieldTolerant("assetId", &C::assetId),
                      field("type", &C::type),
                      field("name", &C::name),
                      field("timelineStartFrame", &C::timelineStartFrame),
                      field("durationFrames", &C::durationFrames),
                      field("sourceInFrame", &C::sourceInFrame),
                      field("sourceOutFrame", &C::sourceOutFrame),
                      field("layerIndex", &C::layerIndex),
                      fieldTolerant("parentClipId", &C::parentClipId),
                      fieldTolerant("connectionFrame", &C::connectionFrame),
                      fieldTolerant("selected", &C::selected),
                      fieldTolerant("disabled", &C::disabled),
                      fieldTolerant("locked", &C::locked)};
}

constexpr auto recordFields(std::type_identity<ClipDetails>)
{
    using D = ClipDetails;
    // These keys sit beside the clip's own in one object, so none may repeat a key of the table
    // above.
    return std::tuple{fieldTolerant("effects", &D::effects),
                      fieldTolerant("transform", &D::transform),
                      fieldTolerant("audio", &D::audio),
                      fieldTolerant("relationshipType", &D::relationshipType),
                      fieldTolerant("syncGroupID", &D::syncGroupID),
                      fieldTolerant("lanePriority", &D::lanePriority),
                      fieldTolerant("constraints", &D::constraints),
                      fieldTolerant("aiGenerated", &D::aiGenerated),
                      fieldTolerant("semanticRole", &D::semanticRole),
                      fieldTolerant("subrole", &D::subrole),
                      fieldTolerant("titleText", &D::titleText),
                      fieldTolerant("speed", &D::speed),
                      fieldTolerant("reversed", &D::reversed),
                      fieldTolerant("retimeQuality", &D::retimeQuality),
                      fieldTolerant("multicamGroupID", &D::multicamGroupID),
                      fieldTolerant("multicamAngleID", &D::multicamAngleID),
                      fieldTolerant("colorVersionID", &D::colorVersionID),
                      fieldTolerant("lutStackID", &D::lutStackID),
                      fieldTolerant("generativeJobID", &D::generativeJobID),
                      fieldTolerant("audioDetached", &D::audioDetached),
                      fieldTolerant("audioEditOffset", &D::audioEditOffset),
                      fieldTolerant("auditionGroupID", &D::auditionGroupID),
                      fieldTolerant("auditionPickIndex", &D::auditionPickIndex),
                      fieldTolerant("keywords", &D::keywords),
                      fieldTolerant("colorLabel", &D::colorLabel),
                      fieldTolerant("notes", &D::notes),
                      fieldTolerant("rating", &D::rating),
                      fieldTolerant("compoundTimelineId", &D::compoundTimelineId),
                      fieldTolerant("transitionOut", &D::transitionOut),
                      fieldTolerant("objectTrackerData", &D::objectTrackerData),
                      fieldTolerant("speedKeyframes", &D::speedKeyframes),
                      fieldTolerant("retimerQuality", &D::retimerQuality),
                      fieldTolerant("storyGroupID", &D::storyGroupID)};
}

Json toJson(const Clip& c)
{
    return RecordJson::writeTogether(c, c.details());
}

JsonStatus fromJson(const Json& j, Clip& out)
{
    Clip c;
    if (auto status = RecordJson::read(j, c); !status)
        return status;
    // Read apart and taken only when it differs from the defaults: a clip without
    // looks, sound changes or metadata of its own then shares the one default value,
    // as a clip made in the editor does, instead of holding a copy per clip.
    ClipDetails d;
    if (auto status = RecordJson::read(j, d); !status)
        return status;
    // Nothing has given c details yet, so this compares with the static defaults. A clip whose
    // only departure is a rating of 3 gets its own value here; one storing just an empty
    // "speedKeyframes" does not.
    if (!(d == c.details()))
        c.editDetails() = std::move(d);
    // Replaces the whole clip, including any details it held before; the earlier returns leave it
    // as it was.
    out = std::move(c);
    return {};
}

} // namespace oryn
