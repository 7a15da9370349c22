/*
 * Hashes the small perception records and converts them to and from JSON. Each record has a
 * `qHash` over the members its `==` compares and a `recordFields` list of key and member pairs,
 * which `RecordJson` uses for both directions. The lists are local to this file, so other code
 * reaches them through the `toJson` and `fromJson` overloads the header declares. Records nest: a
 * speaker holds segments and a curve holds scores, so a change to an inner record's keys also
 * changes the JSON of the outer one.
 */
#include "Core/Models/AI/PerceptionRecords.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const SpeakerSegment& v, size_t seed)
{
    // An absent `clipID` and an empty one are different values to `==`, so they are different keys
    // as well.
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.confidence, v.clipID);
}

size_t qHash(const PerceptionSpeaker& v, size_t seed)
{
    // The segments count by content and order: the same two segments swapped make an unequal
    // speaker.
    return hashFields(seed, v.id, v.label, v.confidence, v.segments, v.gender, v.avgPitchHz);
}

size_t qHash(const PerceptionSubject& v, size_t seed)
{
    return hashFields(seed, v.id, v.label, v.startFrame, v.endFrame, v.confidence, v.normalizedCenterX,
                      v.normalizedCenterY, v.trackID);
}

size_t qHash(const PerceptionSubjectTrack& v, size_t seed)
{
    return hashFields(seed, v.id, v.label, v.kind, v.firstSeenFrame, v.lastSeenFrame, v.subjectIDs,
                      v.aggregateConfidence);
}

size_t qHash(const PerceptionBeat& v, size_t seed)
{
    return hashFields(seed, v.id, v.frame, v.kind, v.strength);
}

size_t qHash(const PerceptionQualitySummary& v, size_t seed)
{
    return hashFields(seed, v.pacingScore, v.audioScore, v.colorScore, v.framingScore, v.missingSignals);
}

size_t qHash(const PerceptionTensionScore& v, size_t seed)
{
    return hashFields(seed, v.id, v.startFrame, v.endFrame, v.tension, v.pacing, v.mood);
}

size_t qHash(const PerceptionTensionCurve& v, size_t seed)
{
    return hashFields(seed, v.scores);
}

// The parameter carries only a type and picks the overload; its value is never used.
constexpr auto recordFields(std::type_identity<SpeakerSegment>)
{
    using R = SpeakerSegment;
    // A renamed `clipID` key would not fail on older data as the other four would: the missing
    // optional reads as none, and the clip is silently lost.
    return std::tuple{field("id", &R::id), field("startFrame", &R::startFrame), field("endFrame", &R::endFrame),
                      field("confidence", &R::confidence), field("clipID", &R::clipID)};
}

Json toJson(const SpeakerSegment& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, SpeakerSegment& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PerceptionSpeaker>)
{
    using R = PerceptionSpeaker;
    // A speaker with neither gender nor pitch is written with four members. `segments` is not
    // optional, so a speaker without any still needs an empty array there.
    return std::tuple{field("id", &R::id),
                      field("label", &R::label),
                      field("confidence", &R::confidence),
                      field("segments", &R::segments),
                      field("gender", &R::gender),
                      field("avgPitchHz", &R::avgPitchHz)};
}

Json toJson(const PerceptionSpeaker& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PerceptionSpeaker& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PerceptionSubject>)
{
    using R = PerceptionSubject;
    // The link between subject and track is stored on both sides, as `trackID` here and in the
    // track's `subjectIDs`, so code that changes one has to change the other.
    return std::tuple{field("id", &R::id),
                      field("label", &R::label),
                      field("startFrame", &R::startFrame),
                      field("endFrame", &R::endFrame),
                      field("confidence", &R::confidence),
                      field("normalizedCenterX", &R::normalizedCenterX),
                      field("normalizedCenterY", &R::normalizedCenterY),
                      field("trackID", &R::trackID)};
}

Json toJson(const PerceptionSubject& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PerceptionSubject& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PerceptionSubjectTrack>)
{
    using R = PerceptionSubjectTrack;
    // `kind` goes through the enumeration's exact match: "face" reads, "Face" fails the track.
    return std::tuple{field("id", &R::id),
                      field("label", &R::label),
                      field("kind", &R::kind),
                      field("firstSeenFrame", &R::firstSeenFrame),
                      field("lastSeenFrame", &R::lastSeenFrame),
                      field("subjectIDs", &R::subjectIDs),
                      field("aggregateConfidence", &R::aggregateConfidence)};
}

Json toJson(const PerceptionSubjectTrack& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PerceptionSubjectTrack& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PerceptionBeat>)
{
    using R = PerceptionBeat;
    // Unlike a track's kind, a beat's `kind` is plain text, so a word other than "cut", "midpoint"
    // or "marker" reads too.
    return std::tuple{field("id", &R::id), field("frame", &R::frame), field("kind", &R::kind),
                      field("strength", &R::strength)};
}

Json toJson(const PerceptionBeat& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PerceptionBeat& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PerceptionQualitySummary>)
{
    using R = PerceptionQualitySummary;
    // The signals are stored by name, for example ["beats", "color"]; one unknown name fails the
    // summary, and so does a missing list.
    return std::tuple{field("pacingScore", &R::pacingScore), field("audioScore", &R::audioScore),
                      field("colorScore", &R::colorScore), field("framingScore", &R::framingScore),
                      field("missingSignals", &R::missingSignals)};
}

Json toJson(const PerceptionQualitySummary& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PerceptionQualitySummary& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PerceptionTensionScore>)
{
    using R = PerceptionTensionScore;
    // `mood` is a required `SceneMood` here, whereas a scene keeps its mood as optional text. A
    // name that is fine in a scene can therefore fail in a score.
    return std::tuple{
        field("id", &R::id),           field("startFrame", &R::startFrame), field("endFrame", &R::endFrame),
        field("tension", &R::tension), field("pacing", &R::pacing),         field("mood", &R::mood)};
}

Json toJson(const PerceptionTensionScore& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PerceptionTensionScore& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<PerceptionTensionCurve>)
{
    using R = PerceptionTensionCurve;
    // With its single field the curve is still an object, not a bare array: the empty curve is
    // {"scores": []}.
    return std::tuple{field("scores", &R::scores)};
}

Json toJson(const PerceptionTensionCurve& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, PerceptionTensionCurve& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
