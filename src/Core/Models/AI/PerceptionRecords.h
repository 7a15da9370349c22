#pragma once

#include "Core/Models/AI/PerceptionEnums.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

#include <optional>

namespace oryn {

// The small records a perception graph is made of. All frames are timeline frames
// of the analysed timeline; scores and confidences are fractions from 0 to 1.
// JSON: one member per field, named as the field; every member is required except
// the optional ones, which are left out when absent and read a missing key or null
// as none. Unknown members are ignored.

/// One stretch in which a speaker talks.
struct SpeakerSegment {
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    double confidence = 0;
    /// The clip the segment starts in.
    std::optional<QString> clipID;

    bool operator==(const SpeakerSegment&) const = default;
};

/// A voice found in the transcript.
struct PerceptionSpeaker {
    QString id;
    QString label;
    double confidence = 0;
    QList<SpeakerSegment> segments;
    std::optional<QString> gender;
    /// Average voice pitch in hertz, when estimated.
    std::optional<double> avgPitchHz;

    bool operator==(const PerceptionSpeaker&) const = default;
};

/// A face, person or object seen over a stretch of frames.
struct PerceptionSubject {
    QString id;
    QString label;
    qint64 startFrame = 0;
    /// The frame after the stretch.
    qint64 endFrame = 0;
    double confidence = 0;
    /// Centre of the detection, 0 at the left and top edges, 1 at the right and bottom.
    double normalizedCenterX = 0;
    double normalizedCenterY = 0;
    /// The track the subject belongs to.
    std::optional<QString> trackID;

    bool operator==(const PerceptionSubject&) const = default;
};

/// Subjects of several shots taken as one.
struct PerceptionSubjectTrack {
    using TrackKind = PerceptionTrackKind;

    QString id;
    QString label;
    TrackKind kind = TrackKind::face;
    qint64 firstSeenFrame = 0;
    qint64 lastSeenFrame = 0;
    QList<QString> subjectIDs;
    double aggregateConfidence = 0;

    bool operator==(const PerceptionSubjectTrack&) const = default;
};

/// A rhythmic point: "cut", "midpoint" or "marker" as the local analysis writes them.
struct PerceptionBeat {
    QString id;
    qint64 frame = 0;
    QString kind;
    double strength = 0;

    bool operator==(const PerceptionBeat&) const = default;
};

/// Four scores, higher is better, and the analyses that produced nothing.
struct PerceptionQualitySummary {
    double pacingScore = 0;
    double audioScore = 0;
    double colorScore = 0;
    double framingScore = 0;
    QList<PerceptionSignal> missingSignals;

    bool operator==(const PerceptionQualitySummary&) const = default;
};

/// The tension of one scene.
struct PerceptionTensionScore {
    QString id;
    qint64 startFrame = 0;
    qint64 endFrame = 0;
    double tension = 0;
    double pacing = 0;
    SceneMood mood = SceneMood::neutral;

    bool operator==(const PerceptionTensionScore&) const = default;
};

/// Tension per scene, in scene order; the empty curve has no scores.
struct PerceptionTensionCurve {
    QList<PerceptionTensionScore> scores;

    static PerceptionTensionCurve empty() { return {}; }
    bool operator==(const PerceptionTensionCurve&) const = default;
};

size_t qHash(const SpeakerSegment& value, size_t seed = 0);
size_t qHash(const PerceptionSpeaker& value, size_t seed = 0);
size_t qHash(const PerceptionSubject& value, size_t seed = 0);
size_t qHash(const PerceptionSubjectTrack& value, size_t seed = 0);
size_t qHash(const PerceptionBeat& value, size_t seed = 0);
size_t qHash(const PerceptionQualitySummary& value, size_t seed = 0);
size_t qHash(const PerceptionTensionScore& value, size_t seed = 0);
size_t qHash(const PerceptionTensionCurve& value, size_t seed = 0);

Json toJson(const SpeakerSegment& value);
Json toJson(const PerceptionSpeaker& value);
Json toJson(const PerceptionSubject& value);
Json toJson(const PerceptionSubjectTrack& value);
Json toJson(const PerceptionBeat& value);
Json toJson(const PerceptionQualitySummary& value);
Json toJson(const PerceptionTensionScore& value);
Json toJson(const PerceptionTensionCurve& value);

JsonStatus fromJson(const Json& j, SpeakerSegment& out);
JsonStatus fromJson(const Json& j, PerceptionSpeaker& out);
JsonStatus fromJson(const Json& j, PerceptionSubject& out);
JsonStatus fromJson(const Json& j, PerceptionSubjectTrack& out);
JsonStatus fromJson(const Json& j, PerceptionBeat& out);
JsonStatus fromJson(const Json& j, PerceptionQualitySummary& out);
JsonStatus fromJson(const Json& j, PerceptionTensionScore& out);
JsonStatus fromJson(const Json& j, PerceptionTensionCurve& out);

} // namespace oryn
