/*
 * Stores timecode settings on clips as effects, reads them back, and puts a countdown leader in
 * front of a timeline. Settings pass through their JSON form in both directions: parametersOf
 * flattens it into effect parameters and readBack rebuilds the record from them. Every edit works
 * on a copy and returns it, so the timeline passed in never changes. For a leader,
 * leaderLengthFrames turns seconds into the frame count that withCountdownLeader takes.
 */
#include "Core/Engine/Timeline/TimecodeEffectEdits.h"

#include "Core/Engine/FrameMath.h"
#include "Core/Engine/Timeline/TimelineEngine.h"
#include "Core/Models/RationalFrameRate.h"
#include "Core/Models/Timeline/AudioSettings.h"
#include "Core/Models/Titles/CountdownLeaderSettings.h"
#include "Core/Models/Titles/TimecodeBurnInSettings.h"
#include "Core/Models/Titles/TimecodeOverlayConfig.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn::TimecodeEffectEdits {

namespace {

// Keeps just the text, number and Boolean members. Nulls, arrays and nested objects are left out,
// and JSON that is not an object gives an empty map. Integers become doubles, so they stay exact
// only up to 2^53.
QMap<QString, CodableValue> parametersOf(const Json& object)
{
    QMap<QString, CodableValue> result;
    if (!object.is_object())
        return result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const Json& value = it.value();
        if (value.is_string())
            result.insert(key, CodableValue(QString::fromStdString(value.get<std::string>())));
        else if (value.is_number())
            result.insert(key, CodableValue(value.get<double>()));
        else if (value.is_boolean())
            result.insert(key, CodableValue(value.get<bool>()));
    }
    return result;
}

// Rebuilds a settings record from effect parameters. A default-made T serves as the pattern that
// tells which members are Booleans; keys it does not have pass through untouched, and fromJson has
// the last word on whether the whole reads back.
template <class T>
std::optional<T> readBack(const Effect& effect)
{
    Json stored = toJson(effect.parameters);
    // A writer that keeps every value as a plain number (the panels' effect rows)
    // stores a switch as 0 or 1: it is read back as the switch the record holds.
    const Json shape = toJson(T{});
    if (stored.is_object() && shape.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const auto field = shape.find(it.key());
            // Any number other than 0 counts as on: 1 and 0.5 become true, 0 becomes false. A
            // number stored for a numeric member is left alone.
            if (field != shape.end() && field->is_boolean() && it->is_number())
                *it = it->template get<double>() != 0;
        }
    }
    T value;
    if (!fromJson(stored, value))
        return std::nullopt;
    return value;
}

// The pointer leads into the given timeline and holds only while its lists stay unchanged. An
// empty id finds nothing, even if some clip has an empty id.
Clip* findClip(Timeline& timeline, const QString& clipID)
{
    if (clipID.isEmpty())
        return nullptr;
    for (ClipList* list : {&timeline.primaryStoryline, &timeline.connectedClips}) {
        for (Clip& clip : *list) {
            if (clip.id == clipID)
                return &clip;
        }
    }
    return nullptr;
}

// Sets the parameters of the clip's first effect of the type, or appends a new effect when it has
// none.
std::optional<Timeline> withEffect(const Timeline& timeline, const QString& clipID, EffectType type,
                                   QMap<QString, CodableValue> params, const QString& newEffectID)
{
    Timeline result = timeline;
    Clip* clip = findClip(result, clipID);
    if (!clip)
        return std::nullopt;
    for (Effect& effect : clip->editDetails().effects) {
        if (effect.type == type) {
            // The effect found keeps its id, its place in the list and its enabled flag, so one
            // that was switched off stays off; newEffectID goes unused.
            effect.parameters = std::move(params);
            return result;
        }
    }
    Effect effect;
    effect.id = newEffectID;
    effect.type = type;
    effect.enabled = true;
    effect.parameters = std::move(params);
    clip->editDetails().effects.append(std::move(effect));
    return result;
}

} // namespace

QMap<QString, CodableValue> parameters(const TimecodeBurnInSettings& settings)
{
    return parametersOf(toJson(settings));
}

QMap<QString, CodableValue> parameters(const TimecodeOverlayConfig& config)
{
    return parametersOf(toJson(config));
}

std::optional<TimecodeBurnInSettings> burnInSettings(const Effect& effect)
{
    return readBack<TimecodeBurnInSettings>(effect);
}

std::optional<TimecodeOverlayConfig> overlayConfig(const Effect& effect)
{
    return readBack<TimecodeOverlayConfig>(effect);
}

std::optional<Timeline> withBurnIn(const Timeline& timeline, const QString& clipID,
                                   const TimecodeBurnInSettings& settings)
{
    constexpr EffectType type = kBurnInType;
    // The id is made from the type name and the clip id, so the same clip gets the same burn-in id
    // each time, whereas an overlay gets a fresh UUID.
    return withEffect(timeline, clipID, type, parameters(settings), type.name() + QLatin1Char('_') + clipID);
}

std::optional<Timeline> withOverlay(const Timeline& timeline, const QString& clipID,
                                    const TimecodeOverlayConfig& config)
{
    return withEffect(timeline, clipID, kOverlayType, parameters(config), newUuidString());
}

qint64 leaderLengthFrames(const Timeline& timeline, qint64 durationSeconds)
{
    if (durationSeconds <= 0)
        return 0;
    const RationalFrameRate rate = RationalFrameRate::fromFramesPerSecond(timeline.frameRate).normalized();
    // Multiplies before dividing, in 128 bits so the product cannot overflow. At 30000/1001 frames
    // per second, 10 seconds give 300000 / 1001 = 299.7, cut to 299.
    const unsigned __int128 frames = static_cast<unsigned __int128>(durationSeconds)
        * static_cast<unsigned __int128>(rate.numerator) / static_cast<unsigned __int128>(rate.denominator);
    // A leader longer than a year of frames is no leader; the cap keeps sums in range.
    constexpr qint64 kCap = qint64(1) << 40;
    return frames > static_cast<unsigned __int128>(kCap) ? kCap : static_cast<qint64>(frames);
}

// Shifts everything first and adds the leader afterwards, so the leader itself stays at frame 0.
Timeline withCountdownLeader(const Timeline& timeline, const CountdownLeaderSettings& settings, qint64 lengthFrames,
                             const QString& clipID, const QString& effectID)
{
    Timeline result = timeline;
    for (Clip& clip : result.primaryStoryline)
        clip.timelineStartFrame = frames::plus(clip.timelineStartFrame, lengthFrames);
    for (Clip& clip : result.connectedClips) {
        clip.timelineStartFrame = frames::plus(clip.timelineStartFrame, lengthFrames);
        // A clip without a connection frame keeps none; one that has it must shift by the same
        // amount as its start, or it would point at a different moment of the storyline.
        if (clip.connectionFrame)
            clip.connectionFrame = frames::plus(*clip.connectionFrame, lengthFrames);
    }
    for (Marker& marker : result.markers)
        marker.frame = frames::plus(marker.frame, lengthFrames);

    const QString style = rawValue(settings.style);
    Clip leader;
    leader.id = clipID;
    leader.type = NLEClipType::generated;
    leader.name = style;
    leader.timelineStartFrame = 0;
    leader.durationFrames = lengthFrames;
    leader.sourceInFrame = 0;
    // The source range is as long as the clip: a leader of 150 frames runs from source frame 0 to
    // 150.
    leader.sourceOutFrame = lengthFrames;
    leader.editDetails().semanticRole = QString::fromLatin1(kLeaderRole);
    leader.editDetails().audio = AudioSettings::neutral();
    Effect effect;
    effect.id = effectID;
    effect.type = kLeaderType;
    effect.enabled = true;
    effect.parameters.insert(QStringLiteral("style"), CodableValue(style));
    effect.parameters.insert(QStringLiteral("durationSeconds"), CodableValue(double(settings.durationSeconds)));
    leader.editDetails().effects.append(std::move(effect));
    result.primaryStoryline.prepend(std::move(leader));

    // Packing follows the prepend so that it sees the leader as the first clip, and the duration
    // is read from the packed result.
    result.primaryStoryline = TimelineEngine::constrainedPrimaryStoryline(result.primaryStoryline);
    result.durationFrames = TimelineEngine::timelineDurationFrames(result);
    return result;
}

} // namespace oryn::TimecodeEffectEdits
