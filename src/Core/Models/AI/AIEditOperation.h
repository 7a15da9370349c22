#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/Effects/EffectType.h"
#include "Core/Models/Effects/Keyframe.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <type_traits>
#include <variant>

namespace oryn {

// The payloads of the reviewable operations an AI plan proposes. Frames are
// timeline frames at the plan's timeline rate; every payload starts with its id.

struct TrimOperation {
    QString id;
    QString clipID;
    qint64 startFrame = 0;
    qint64 durationFrames = 0;
    bool operator==(const TrimOperation&) const = default;
};

struct BladeOperation {
    QString id;
    QString clipID;
    qint64 frame = 0;
    bool operator==(const BladeOperation&) const = default;
};

struct MoveOperation {
    QString id;
    QString clipID;
    qint64 targetStartFrame = 0;
    qint64 targetLayerIndex = 0;
    bool operator==(const MoveOperation&) const = default;
};

struct AddCaptionOperation {
    QString id;
    QString text;
    qint64 startFrame = 0;
    qint64 durationFrames = 0;
    bool operator==(const AddCaptionOperation&) const = default;
};

struct ApplyEffectOperation {
    QString id;
    QString clipID;
    /// The effect type to add, such as "ai_color_enhance"; read as written, so a
    /// type this build does not know is refused where the plan is applied.
    EffectType effectType;
    QMap<QString, CodableValue> parameters;
    bool operator==(const ApplyEffectOperation&) const = default;
};

struct AddMarkerOperation {
    QString id;
    qint64 frame = 0;
    QString name;
    std::optional<QString> note;
    bool operator==(const AddMarkerOperation&) const = default;
};

struct ReframeOperation {
    QString id;
    QString clipID;
    /// Width and height joined by a colon: "16:9".
    QString targetAspectRatio;
    QList<Keyframe> keyframes;
    bool operator==(const ReframeOperation&) const = default;
};

struct ColorMatchOperation {
    QString id;
    /// The reference clip whose look the targets take.
    QString sourceClipID;
    QList<QString> targetClipIDs;
    bool operator==(const ColorMatchOperation&) const = default;
};

struct AudioCleanOperation {
    QString id;
    QString clipID;
    /// Noise-reduction strength, 0 to 1.
    double denoiseAmount = 0;
    /// Integrated-loudness target in LUFS.
    std::optional<double> loudnessTargetLUFS;
    bool operator==(const AudioCleanOperation&) const = default;
};

struct AddTitleOperation {
    QString id;
    QString text;
    qint64 startFrame = 0;
    qint64 durationFrames = 0;
    QString style;
    bool operator==(const AddTitleOperation&) const = default;
};

struct AddTransitionOperation {
    QString id;
    QString fromClipID;
    QString toClipID;
    QString transitionType;
    qint64 durationFrames = 0;
    bool operator==(const AddTransitionOperation&) const = default;
};

struct ExportCheckOperation {
    QString id;
    QString targetPreset;
    /// Sentences naming what to do before that export.
    QList<QString> requiredFixes;
    bool operator==(const ExportCheckOperation&) const = default;
};

/// One reviewable operation of an AI plan: exactly one of twelve kinds.
///
/// JSON: an object with one member named after the kind ("trim", "blade", ...,
/// "exportCheck"), holding an object whose member "_0" is the payload. Reading
/// counts only the twelve kind names; none or several fail with
/// "Invalid number of keys found, expected one.".
struct AIEditOperation {
    /// The kinds in their fixed order; the index feeds the hash.
    enum class Kind {
        trim,
        blade,
        move,
        addCaption,
        applyEffect,
        addMarker,
        reframe,
        colorMatch,
        audioClean,
        addTitle,
        addTransition,
        exportCheck
    };
    using Payload = std::variant<TrimOperation, BladeOperation, MoveOperation, AddCaptionOperation,
                                 ApplyEffectOperation, AddMarkerOperation, ReframeOperation, ColorMatchOperation,
                                 AudioCleanOperation, AddTitleOperation, AddTransitionOperation, ExportCheckOperation>;

    Payload payload;

    AIEditOperation() = default;
    template <class P>
    requires(!std::is_same_v<std::remove_cvref_t<P>, AIEditOperation> && std::is_constructible_v<Payload, P&&>)
        AIEditOperation(P&& p)
        : payload(std::forward<P>(p))
    {
    }

    Kind kind() const { return static_cast<Kind>(payload.index()); }
    /// The payload's id.
    QString id() const;
    /// The payload when the operation is of that kind, else null.
    template <class P>
    const P* as() const
    {
        return std::get_if<P>(&payload);
    }

    /// The kind's JSON name, such as "audioClean".
    static QString kindName(Kind kind);

    bool operator==(const AIEditOperation&) const = default;
};

/// The text of the failure when an operation object names no kind or several.
inline constexpr const char* kInvalidOperationKeyCount = "Invalid number of keys found, expected one.";

size_t qHash(const TrimOperation& v, size_t seed = 0);
size_t qHash(const BladeOperation& v, size_t seed = 0);
size_t qHash(const MoveOperation& v, size_t seed = 0);
size_t qHash(const AddCaptionOperation& v, size_t seed = 0);
size_t qHash(const ApplyEffectOperation& v, size_t seed = 0);
size_t qHash(const AddMarkerOperation& v, size_t seed = 0);
size_t qHash(const ReframeOperation& v, size_t seed = 0);
size_t qHash(const ColorMatchOperation& v, size_t seed = 0);
size_t qHash(const AudioCleanOperation& v, size_t seed = 0);
size_t qHash(const AddTitleOperation& v, size_t seed = 0);
size_t qHash(const AddTransitionOperation& v, size_t seed = 0);
size_t qHash(const ExportCheckOperation& v, size_t seed = 0);
size_t qHash(const AIEditOperation& v, size_t seed = 0);

Json toJson(const TrimOperation& v);
Json toJson(const BladeOperation& v);
Json toJson(const MoveOperation& v);
Json toJson(const AddCaptionOperation& v);
Json toJson(const ApplyEffectOperation& v);
Json toJson(const AddMarkerOperation& v);
Json toJson(const ReframeOperation& v);
Json toJson(const ColorMatchOperation& v);
Json toJson(const AudioCleanOperation& v);
Json toJson(const AddTitleOperation& v);
Json toJson(const AddTransitionOperation& v);
Json toJson(const ExportCheckOperation& v);
Json toJson(const AIEditOperation& v);

JsonStatus fromJson(const Json& j, TrimOperation& out);
JsonStatus fromJson(const Json& j, BladeOperation& out);
JsonStatus fromJson(const Json& j, MoveOperation& out);
JsonStatus fromJson(const Json& j, AddCaptionOperation& out);
JsonStatus fromJson(const Json& j, ApplyEffectOperation& out);
JsonStatus fromJson(const Json& j, AddMarkerOperation& out);
JsonStatus fromJson(const Json& j, ReframeOperation& out);
JsonStatus fromJson(const Json& j, ColorMatchOperation& out);
JsonStatus fromJson(const Json& j, AudioCleanOperation& out);
JsonStatus fromJson(const Json& j, AddTitleOperation& out);
JsonStatus fromJson(const Json& j, AddTransitionOperation& out);
JsonStatus fromJson(const Json& j, ExportCheckOperation& out);
JsonStatus fromJson(const Json& j, AIEditOperation& out);

} // namespace oryn
