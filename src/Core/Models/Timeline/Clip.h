#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/AudioSettings.h"
#include "Core/Models/Timeline/ClipConstraints.h"
#include "Core/Models/Timeline/NLEClipType.h"
#include "Core/Models/Timeline/ObjectTrackerData.h"
#include "Core/Models/Timeline/SpeedKeyframe.h"
#include "Core/Models/Timeline/Transform.h"
#include "Core/Models/Timeline/TransitionEffect.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QString>

#include <optional>

namespace oryn {

/// How a connected clip is tied to its parent.
enum class ClipRelationshipType { connected, anchored, syncLocked, freeform };

/// Frame-interpolation quality for retimed playback.
enum class RetimerQuality { none, frameBlend, opticalFlow };

template <>
struct EnumTraits<ClipRelationshipType> {
    static constexpr std::array<EnumCase<ClipRelationshipType>, 4> cases{{
        {ClipRelationshipType::connected, "connected"},
        {ClipRelationshipType::anchored, "anchored"},
        {ClipRelationshipType::syncLocked, "syncLocked"},
        {ClipRelationshipType::freeform, "freeform"},
    }};
};

// The stored strings differ from the case names.
template <>
struct EnumTraits<RetimerQuality> {
    static constexpr std::array<EnumCase<RetimerQuality>, 3> cases{{
        {RetimerQuality::none, "none"},
        {RetimerQuality::frameBlend, "frame_blend"},
        {RetimerQuality::opticalFlow, "optical_flow"},
    }};
};

/// Everything about a clip but where it sits and what it plays: its looks, its
/// sound, its retiming and its metadata. Clips share one such value between
/// copies until one of them changes it (see Clip::details()).
struct ClipDetails {
    QList<Effect> effects;
    Transform transform;
    AudioSettings audio;
    std::optional<ClipRelationshipType> relationshipType;
    std::optional<QString> syncGroupID;
    std::optional<qint64> lanePriority;
    std::optional<ClipConstraints> constraints;
    std::optional<bool> aiGenerated;
    std::optional<QString> semanticRole;
    std::optional<QString> subrole;
    std::optional<QString> titleText;
    std::optional<double> speed;
    std::optional<bool> reversed;
    /// Free text; not the same field as `retimerQuality`.
    std::optional<QString> retimeQuality;
    std::optional<QString> multicamGroupID;
    std::optional<QString> multicamAngleID;
    std::optional<QString> colorVersionID;
    std::optional<QString> lutStackID;
    std::optional<QString> generativeJobID;
    std::optional<bool> audioDetached;
    std::optional<qint64> audioEditOffset;
    std::optional<QString> auditionGroupID;
    std::optional<qint64> auditionPickIndex;
    /// An absent list differs from an empty one.
    std::optional<QList<QString>> keywords;
    std::optional<QString> colorLabel;
    std::optional<QString> notes;
    std::optional<qint64> rating;
    std::optional<QString> compoundTimelineId;
    std::optional<TransitionEffect> transitionOut;
    std::optional<ObjectTrackerData> objectTrackerData;
    QList<SpeedKeyframe> speedKeyframes;
    std::optional<RetimerQuality> retimerQuality;
    std::optional<QString> storyGroupID;

    bool operator==(const ClipDetails&) const = default;
};

/// One placed item of a timeline.
///
/// Frames count at the owning timeline's rate; the clip covers
/// [timelineStartFrame, timelineStartFrame + durationFrames) and uses the source
/// range [sourceInFrame, sourceOutFrame). `layerIndex` 0 is the primary storyline,
/// positive lanes hold pictures above it and negative lanes sound below it. A
/// connected clip names its parent in `parentClipId` and its attachment point, an
/// absolute timeline frame, in `connectionFrame`. `id` is the only identity and is
/// unique across both clip lists of a timeline.
///
/// What places and names the clip is held inline; the rest is in details(), one
/// value that copies of the clip share until one of them changes it (a clip with
/// the defaults holds no value at all). A ripple
/// that moves 50,000 clips so copies each clip's few placement fields and a
/// pointer, not its effects, sound and metadata. details() reads without copying
/// anything; editDetails() makes this clip's details its own first.
///
/// Every field, `selected` and the details included, takes part in equality and
/// hashing, so selecting a clip changes its timeline's value.
struct Clip {
    // In the order the passes over long lists read them: what places a clip on
    // its lane shares the first cache line of its list node with the node's
    // count; what ties it to a parent and its source range fill the second.
    QString id;
    qint64 timelineStartFrame = 0;
    qint64 durationFrames = 0;
    qint64 layerIndex = 0;
    NLEClipType type = NLEClipType::video;
    bool selected = false;
    bool disabled = false;
    bool locked = false;
    std::optional<QString> parentClipId;
    std::optional<qint64> connectionFrame;
    qint64 sourceInFrame = 0;
    qint64 sourceOutFrame = 0;
    std::optional<QString> assetId;
    QString name;

    Clip() = default;

    const ClipDetails& details() const { return m_details ? m_details->fields : defaultDetails(); }
    ClipDetails& editDetails()
    {
        if (!m_details)
            m_details = new SharedDetails;
        return m_details->fields; // made this clip's own if copies share it
    }
    /// True when the two clips hold one shared details value (two clips that
    /// hold none both have the defaults).
    bool sharesDetails(const Clip& other) const { return m_details.constData() == other.m_details.constData(); }
    /// False for a clip that has the default details without a value of its own:
    /// copying or freeing it takes or gives back no share of one.
    bool holdsDetails() const { return bool(m_details); }

    bool operator==(const Clip& other) const;

private:
    struct SharedDetails : QSharedData {
        ClipDetails fields;
    };
    // Never destroyed: clips of static objects are read after main returns.
    static const ClipDetails& defaultDetails()
    {
        static const ClipDetails* const fields = new ClipDetails;
        return *fields;
    }
    /// Null while the clip has the defaults. Most clips of a long timeline do, and
    /// one value shared by all of them would make its count the one cache line
    /// that every copy and every free of a clip changes, from whichever thread
    /// copies (an edit) or frees (the history letting go of old steps).
    QSharedDataPointer<SharedDetails> m_details;
};

/// Equal ids. A copied clip's id shares its characters with the original's,
/// which settles it without reading them; the passes that line up two states
/// of a long clip list compare thousands of ids.
inline bool sameId(const QString& a, const QString& b)
{
    return (a.size() == b.size() && a.constData() == b.constData()) || a == b;
}

size_t qHash(const Clip& clip, size_t seed = 0);

Json toJson(const Clip& clip);
/// The tolerant clip reader. The eight structural keys (id, type, name, the four
/// frame fields, layerIndex) are required and the first failing one is reported;
/// every other key falls back on its own when missing, null or unreadable: absent
/// for optionals, false for the flags, no effects or speed keyframes, the identity
/// transform and the neutral audio settings. A nested value falls back as a whole.
JsonStatus fromJson(const Json& j, Clip& out);

} // namespace oryn
