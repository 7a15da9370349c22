/*
 * Supplies the mixer model's starting buses, its lookups and its JSON form, along with the
 * colours, clip role matching and loudness figures of the audio enums. Each stored type has a
 * field list that RecordJson uses for both writing and reading, and the types nest: the model
 * holds buses, a master and automation lanes, buses hold sends, and lanes hold keyframes. A change
 * to one list therefore changes the JSON of whatever contains that type.
 */
#include "Core/Models/Audio/AudioPostModel.h"

#include "Core/Models/Audio/APSAudioRole.h"
#include "Core/Models/Audio/APSLoudnessTarget.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

QColor defaultColor(APSAudioRole role)
{
    switch (role) {
    case APSAudioRole::dialogue: return QColor::fromRgbF(0.18f, 0.44f, 0.68f);
    case APSAudioRole::music: return QColor::fromRgbF(0.16f, 0.46f, 0.36f);
    case APSAudioRole::effects: return QColor::fromRgbF(0.24f, 0.40f, 0.44f);
    case APSAudioRole::ambience: return QColor::fromRgbF(0.32f, 0.44f, 0.26f);
    case APSAudioRole::narration: return QColor::fromRgbF(0.42f, 0.32f, 0.58f);
    // Leaves the switch for the neutral grey below, which also serves a value outside the enum.
    case APSAudioRole::custom: break;
    }
    return QColor::fromRgbF(0.40f, 0.40f, 0.40f);
}

// Tries the roles' own names before the alternative spellings, so "MUSIC" gives music and "SFX"
// gives effects. Only case is ignored: a text with surrounding spaces finds no role.
std::optional<APSAudioRole> roleFromClipRole(const QString& clipRole)
{
    for (const APSAudioRole role : allCases<APSAudioRole>()) {
        if (clipRole.compare(rawValue(role), Qt::CaseInsensitive) == 0)
            return role;
    }
    // The clip vocabulary has a few other spellings of the same roles.
    if (clipRole.compare(QLatin1String("sfx"), Qt::CaseInsensitive) == 0)
        return APSAudioRole::effects;
    if (clipRole.compare(QLatin1String("voiceover"), Qt::CaseInsensitive) == 0)
        return APSAudioRole::narration;
    return std::nullopt;
}

// The figures repeat those inside the enum's labels, such as -23 for broadcast, so a change to one
// needs the same change in the other.
double targetLUFS(APSLoudnessTarget target)
{
    switch (target) {
    case APSLoudnessTarget::broadcast: return -23;
    case APSLoudnessTarget::streaming: return -14;
    case APSLoudnessTarget::youtube: return -13;
    // Custom has no figure in its label and shares the podcast's -16.
    case APSLoudnessTarget::podcast:
    case APSLoudnessTarget::custom: return -16;
    case APSLoudnessTarget::cinema: return -27;
    }
    return -16;
}

// Gives the same three buses with the same fixed ids on every call, so these ids are unique within
// one model but not between models. The master keeps its member defaults and no automation is
// added.
AudioPostModel AudioPostModel::defaults()
{
    // Sets only what differs between the starting buses; pan, mute, sends and the rest keep
    // SubmixBus's own defaults.
    const auto make = [](const char* id, const char* name, QList<APSAudioRole> roles, double volume) {
        SubmixBus bus;
        bus.id = QString::fromLatin1(id);
        bus.name = QString::fromLatin1(name);
        bus.roles = std::move(roles);
        bus.volume = volume;
        return bus;
    };
    AudioPostModel model;
    // Narration shares the dialogue bus and ambience the music bus, which starts lower at 0.8. The
    // custom role is given to none of the three.
    model.buses = {make("bus_dia", "Dialogue", {APSAudioRole::dialogue, APSAudioRole::narration}, 1.0),
                   make("bus_mus", "Music", {APSAudioRole::music, APSAudioRole::ambience}, 0.8),
                   make("bus_sfx", "Effects", {APSAudioRole::effects}, 1.0)};
    return model;
}

// Searches the submix buses only, not the master, and returns the first match or null. The pointer
// refers into the list, so don't keep it once buses has been changed or the model is gone.
const SubmixBus* AudioPostModel::bus(const QString& id) const
{
    for (const SubmixBus& b : buses) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

constexpr auto recordFields(std::type_identity<APSBusSend>)
{
    using R = APSBusSend;
    return std::tuple{field("id", &R::id), field("targetBusID", &R::targetBusID), field("sendLevel", &R::sendLevel),
                      field("preFader", &R::preFader)};
}

Json toJson(const APSBusSend& send)
{
    return RecordJson::write(send);
}

JsonStatus fromJson(const Json& j, APSBusSend& out)
{
    return RecordJson::read(j, out);
}

// Keys given with fieldOrDefault may be missing from the JSON, in which case the member takes its
// default; those given with field must be present. A bus stored without a chain or limiter keys
// can therefore still be read.
constexpr auto recordFields(std::type_identity<SubmixBus>)
{
    using R = SubmixBus;
    return std::tuple{field("id", &R::id),
                      field("name", &R::name),
                      field("roles", &R::roles),
                      fieldOrDefault("customRoles", &R::customRoles),
                      field("volume", &R::volume),
                      field("pan", &R::pan),
                      field("muted", &R::muted),
                      field("soloed", &R::soloed),
                      field("outputBusID", &R::outputBusID),
                      field("sends", &R::sends),
                      fieldOrDefault("chain", &R::chain),
                      fieldOrDefault("limiterEnabled", &R::limiterEnabled),
                      fieldOrDefault("limiterCeiling", &R::limiterCeiling)};
}

Json toJson(const SubmixBus& bus)
{
    return RecordJson::write(bus);
}

JsonStatus fromJson(const Json& j, SubmixBus& out)
{
    return RecordJson::read(j, out);
}

// All keys are required here, including the two limiter keys that a submix bus may leave out.
constexpr auto recordFields(std::type_identity<MasterBus>)
{
    using R = MasterBus;
    return std::tuple{field("id", &R::id),
                      field("volume", &R::volume),
                      field("loudnessTarget", &R::loudnessTarget),
                      field("limiterEnabled", &R::limiterEnabled),
                      field("limiterCeiling", &R::limiterCeiling),
                      field("limiterSettings", &R::limiterSettings)};
}

Json toJson(const MasterBus& bus)
{
    return RecordJson::write(bus);
}

JsonStatus fromJson(const Json& j, MasterBus& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AutomationKeyframe>)
{
    using R = AutomationKeyframe;
    return std::tuple{field("id", &R::id), field("frame", &R::frame), field("value", &R::value),
                      field("interpolation", &R::interpolation)};
}

Json toJson(const AutomationKeyframe& key)
{
    return RecordJson::write(key);
}

JsonStatus fromJson(const Json& j, AutomationKeyframe& out)
{
    return RecordJson::read(j, out);
}

// Only the visible flag may be missing; a lane without its keyframes key is refused, though the
// list itself can be empty.
constexpr auto recordFields(std::type_identity<AutomationLane>)
{
    using R = AutomationLane;
    return std::tuple{field("id", &R::id), field("parameter", &R::parameter), field("keyframes", &R::keyframes),
                      fieldOrDefault("visible", &R::visible)};
}

Json toJson(const AutomationLane& lane)
{
    return RecordJson::write(lane);
}

JsonStatus fromJson(const Json& j, AutomationLane& out)
{
    return RecordJson::read(j, out);
}

// A mixer stored without automation lanes still reads, but one without buses or a master does not.
constexpr auto recordFields(std::type_identity<AudioPostModel>)
{
    using R = AudioPostModel;
    return std::tuple{field("buses", &R::buses), field("masterBus", &R::masterBus),
                      fieldOrDefault("automationLanes", &R::automationLanes)};
}

Json toJson(const AudioPostModel& model)
{
    return RecordJson::write(model);
}

JsonStatus fromJson(const Json& j, AudioPostModel& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
