#include "Core/Models/Audio/AudioPostModel.h"

#include "Core/Models/Audio/APSAudioRole.h"
#include "Core/Models/Audio/APSLoudnessTarget.h"
#include "Core/Models/JsonRecord.h"

namespace oryn {

QColor defaultColor(APSAudioRole role)
{
    switch (role) {
    case APSAudioRole::dialogue: return QColor::fromRgbF(0.18f, 0.44f, 0.68f);
    case APSAudioRole::music: return QColor::fromRgbF(0.16f, 0.46f, 0.36f);
    case APSAudioRole::effects: return QColor::fromRgbF(0.24f, 0.40f, 0.44f);
    case APSAudioRole::ambience: return QColor::fromRgbF(0.32f, 0.44f, 0.26f);
    case APSAudioRole::narration: return QColor::fromRgbF(0.42f, 0.32f, 0.58f);
    case APSAudioRole::custom: break;
    }
    return QColor::fromRgbF(0.40f, 0.40f, 0.40f);
}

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

double targetLUFS(APSLoudnessTarget target)
{
    switch (target) {
    case APSLoudnessTarget::broadcast: return -23;
    case APSLoudnessTarget::streaming: return -14;
    case APSLoudnessTarget::youtube: return -13;
    case APSLoudnessTarget::podcast:
    case APSLoudnessTarget::custom: return -16;
    case APSLoudnessTarget::cinema: return -27;
    }
    return -16;
}

AudioPostModel AudioPostModel::defaults()
{
    const auto make = [](const char* id, const char* name, QList<APSAudioRole> roles, double volume) {
        SubmixBus bus;
        bus.id = QString::fromLatin1(id);
        bus.name = QString::fromLatin1(name);
        bus.roles = std::move(roles);
        bus.volume = volume;
        return bus;
    };
    AudioPostModel model;
    model.buses = {make("bus_dia", "Dialogue", {APSAudioRole::dialogue, APSAudioRole::narration}, 1.0),
                   make("bus_mus", "Music", {APSAudioRole::music, APSAudioRole::ambience}, 0.8),
                   make("bus_sfx", "Effects", {APSAudioRole::effects}, 1.0)};
    return model;
}

const SubmixBus* AudioPostModel::bus(const QString& id) const
{
    for (const SubmixBus& b : buses) {
        if (b.id == id)
            return &b;
    }
    return nullptr;
}

Json toJson(const APSBusSend& send)
{
    return JsonObjectWriter()
        .put("id", send.id)
        .put("targetBusID", send.targetBusID)
        .put("sendLevel", send.sendLevel)
        .put("preFader", send.preFader)
        .take();
}

JsonStatus fromJson(const Json& j, APSBusSend& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, APSBusSend& s) {
        r.required("id", s.id)
            .required("targetBusID", s.targetBusID)
            .required("sendLevel", s.sendLevel)
            .required("preFader", s.preFader);
    });
}

Json toJson(const SubmixBus& bus)
{
    return JsonObjectWriter()
        .put("id", bus.id)
        .put("name", bus.name)
        .put("roles", bus.roles)
        .put("customRoles", bus.customRoles)
        .put("volume", bus.volume)
        .put("pan", bus.pan)
        .put("muted", bus.muted)
        .put("soloed", bus.soloed)
        .put("outputBusID", bus.outputBusID)
        .put("sends", bus.sends)
        .put("chain", bus.chain)
        .put("limiterEnabled", bus.limiterEnabled)
        .put("limiterCeiling", bus.limiterCeiling)
        .take();
}

JsonStatus fromJson(const Json& j, SubmixBus& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, SubmixBus& b) {
        r.required("id", b.id)
            .required("name", b.name)
            .required("roles", b.roles)
            .orDefault("customRoles", b.customRoles, QList<QString>())
            .required("volume", b.volume)
            .required("pan", b.pan)
            .required("muted", b.muted)
            .required("soloed", b.soloed)
            .optional("outputBusID", b.outputBusID)
            .required("sends", b.sends)
            .orDefault("chain", b.chain, QList<Effect>())
            .orDefault("limiterEnabled", b.limiterEnabled, false)
            .orDefault("limiterCeiling", b.limiterCeiling, -0.3);
    });
}

Json toJson(const MasterBus& bus)
{
    return JsonObjectWriter()
        .put("id", bus.id)
        .put("volume", bus.volume)
        .put("loudnessTarget", bus.loudnessTarget)
        .put("limiterEnabled", bus.limiterEnabled)
        .put("limiterCeiling", bus.limiterCeiling)
        .put("limiterSettings", bus.limiterSettings)
        .take();
}

JsonStatus fromJson(const Json& j, MasterBus& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, MasterBus& b) {
        r.required("id", b.id)
            .required("volume", b.volume)
            .required("loudnessTarget", b.loudnessTarget)
            .required("limiterEnabled", b.limiterEnabled)
            .required("limiterCeiling", b.limiterCeiling)
            .optional("limiterSettings", b.limiterSettings);
    });
}

Json toJson(const AutomationKeyframe& key)
{
    return JsonObjectWriter()
        .put("id", key.id)
        .put("frame", key.frame)
        .put("value", key.value)
        .put("interpolation", key.interpolation)
        .take();
}

JsonStatus fromJson(const Json& j, AutomationKeyframe& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AutomationKeyframe& k) {
        r.required("id", k.id)
            .required("frame", k.frame)
            .required("value", k.value)
            .required("interpolation", k.interpolation);
    });
}

Json toJson(const AutomationLane& lane)
{
    return JsonObjectWriter()
        .put("id", lane.id)
        .put("parameter", lane.parameter)
        .put("keyframes", lane.keyframes)
        .put("visible", lane.visible)
        .take();
}

JsonStatus fromJson(const Json& j, AutomationLane& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AutomationLane& l) {
        r.required("id", l.id)
            .required("parameter", l.parameter)
            .required("keyframes", l.keyframes)
            .orDefault("visible", l.visible, true);
    });
}

Json toJson(const AudioPostModel& model)
{
    return JsonObjectWriter()
        .put("buses", model.buses)
        .put("masterBus", model.masterBus)
        .put("automationLanes", model.automationLanes)
        .take();
}

JsonStatus fromJson(const Json& j, AudioPostModel& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AudioPostModel& m) {
        r.required("buses", m.buses)
            .required("masterBus", m.masterBus)
            .orDefault("automationLanes", m.automationLanes, QMap<QString, QList<AutomationLane>>());
    });
}

} // namespace oryn
