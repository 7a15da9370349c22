/*
 * Hashes the twelve operation payloads and the operation that holds one of them, and converts both
 * to and from JSON. Each payload has a field list pairing its JSON keys with its members, and its
 * toJson and fromJson leave the work to RecordJson. The operation's own codec is built on top:
 * writing visits the held payload and files it under its kind's name, while reading finds that
 * name, turns its position into a payload type and reads that type. Both directions depend on the
 * name table, Kind and Payload keeping the same order.
 */
#include "Core/Models/AI/AIEditOperation.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

#include <array>

namespace oryn {

namespace {

// Indexed by Kind and by Payload::index() alike, so a new kind goes at the same position in all
// three: 8 is Kind::audioClean, AudioCleanOperation and "audioClean". The strings are also the
// stored JSON keys, so renaming one would make operations written under the old name unreadable.
constexpr std::array<const char*, 12> kKindNames{"trim",        "blade",     "move",          "addCaption",
                                                 "applyEffect", "addMarker", "reframe",       "colorMatch",
                                                 "audioClean",  "addTitle",  "addTransition", "exportCheck"};

// Turns a run-time index into a compile-time type by recursion: for index 2 the steps I = 0 and I
// = 1 pass the call on, and I = 2 reads a MoveOperation.
template <std::size_t I = 0>
JsonStatus readPayload(std::size_t index, const Json& j, AIEditOperation::Payload& out)
{
    if constexpr (I < std::variant_size_v<AIEditOperation::Payload>) {
        if (index != I)
            return readPayload<I + 1>(index, j, out);
        // Read into a local first, so a failed read leaves `out` as it was.
        std::variant_alternative_t<I, AIEditOperation::Payload> value;
        if (auto status = fromJson(j, value); !status)
            return status;
        out = std::move(value);
        return {};
    } else {
        return std::unexpected(jsonError(QString::fromLatin1(kInvalidOperationKeyCount)));
    }
}

} // namespace

QString AIEditOperation::id() const
{
    // Compiles only while every payload has an `id` of the same type, since all branches of a
    // visit must return one type.
    return std::visit([](const auto& p) { return p.id; }, payload);
}

QString AIEditOperation::kindName(Kind kind)
{
    // `at` checks the bounds, so a Kind cast from a number outside 0 to 11 does not read past the
    // table.
    return QString::fromLatin1(kKindNames.at(static_cast<std::size_t>(kind)));
}

// Each payload hash takes the same members its defaulted operator== compares. A member added to a
// struct belongs here too; left out, records differing only in it would compare unequal but hash
// alike.
size_t qHash(const TrimOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.startFrame, v.durationFrames);
}
size_t qHash(const BladeOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.frame);
}
size_t qHash(const MoveOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.targetStartFrame, v.targetLayerIndex);
}
size_t qHash(const AddCaptionOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.text, v.startFrame, v.durationFrames);
}
size_t qHash(const ApplyEffectOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.effectType, v.parameters);
}
size_t qHash(const AddMarkerOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.frame, v.name, v.note);
}
size_t qHash(const ReframeOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.targetAspectRatio, v.keyframes);
}
size_t qHash(const ColorMatchOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.sourceClipID, v.targetClipIDs);
}
size_t qHash(const AudioCleanOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.clipID, v.denoiseAmount, v.loudnessTargetLUFS);
}
size_t qHash(const AddTitleOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.text, v.startFrame, v.durationFrames, v.style);
}
size_t qHash(const AddTransitionOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.fromClipID, v.toClipID, v.transitionType, v.durationFrames);
}
size_t qHash(const ExportCheckOperation& v, size_t seed)
{
    return hashFields(seed, v.id, v.targetPreset, v.requiredFixes);
}
size_t qHash(const AIEditOperation& v, size_t seed)
{
    // The kind goes in first because payloads can have the same member types in the same order: a
    // trim and a caption are both two strings and two integers, and would hash alike if their
    // values matched.
    seed = hashFields(seed, static_cast<qint64>(v.payload.index()));
    return std::visit([seed](const auto& p) { return qHash(p, seed); }, v.payload);
}

// The unnamed std::type_identity argument only selects the overload for a record type; it carries
// no value. The return type is deduced, so each list must be defined ahead of the code that uses
// it.
constexpr auto recordFields(std::type_identity<TrimOperation>)
{
    using R = TrimOperation;
    // Keys are spelled out separately from the members, so a member can be renamed in C++ without
    // changing the stored JSON.
    return std::tuple{field("id", &R::id), field("clipID", &R::clipID), field("startFrame", &R::startFrame),
                      field("durationFrames", &R::durationFrames)};
}

Json toJson(const TrimOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, TrimOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<BladeOperation>)
{
    using R = BladeOperation;
    return std::tuple{field("id", &R::id), field("clipID", &R::clipID), field("frame", &R::frame)};
}

Json toJson(const BladeOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, BladeOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<MoveOperation>)
{
    using R = MoveOperation;
    return std::tuple{field("id", &R::id), field("clipID", &R::clipID), field("targetStartFrame", &R::targetStartFrame),
                      field("targetLayerIndex", &R::targetLayerIndex)};
}

Json toJson(const MoveOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, MoveOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AddCaptionOperation>)
{
    using R = AddCaptionOperation;
    // Differs from a trim's keys only in "text" for "clipID". A payload does not state its kind;
    // that comes from the key around it in the operation object.
    return std::tuple{field("id", &R::id), field("text", &R::text), field("startFrame", &R::startFrame),
                      field("durationFrames", &R::durationFrames)};
}

Json toJson(const AddCaptionOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AddCaptionOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<ApplyEffectOperation>)
{
    using R = ApplyEffectOperation;
    return std::tuple{field("id", &R::id), field("clipID", &R::clipID), field("effectType", &R::effectType),
                      field("parameters", &R::parameters)};
}

Json toJson(const ApplyEffectOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ApplyEffectOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AddMarkerOperation>)
{
    using R = AddMarkerOperation;
    return std::tuple{field("id", &R::id), field("frame", &R::frame), field("name", &R::name), field("note", &R::note)};
}

Json toJson(const AddMarkerOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AddMarkerOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<ReframeOperation>)
{
    using R = ReframeOperation;
    return std::tuple{field("id", &R::id), field("clipID", &R::clipID),
                      field("targetAspectRatio", &R::targetAspectRatio), field("keyframes", &R::keyframes)};
}

Json toJson(const ReframeOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ReframeOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<ColorMatchOperation>)
{
    using R = ColorMatchOperation;
    return std::tuple{field("id", &R::id), field("sourceClipID", &R::sourceClipID),
                      field("targetClipIDs", &R::targetClipIDs)};
}

Json toJson(const ColorMatchOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ColorMatchOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AudioCleanOperation>)
{
    using R = AudioCleanOperation;
    // The loudness target is the one optional member here, yet it is listed like the others; its
    // std::optional type is what tells it apart.
    return std::tuple{field("id", &R::id), field("clipID", &R::clipID), field("denoiseAmount", &R::denoiseAmount),
                      field("loudnessTargetLUFS", &R::loudnessTargetLUFS)};
}

Json toJson(const AudioCleanOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AudioCleanOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AddTitleOperation>)
{
    using R = AddTitleOperation;
    return std::tuple{field("id", &R::id), field("text", &R::text), field("startFrame", &R::startFrame),
                      field("durationFrames", &R::durationFrames), field("style", &R::style)};
}

Json toJson(const AddTitleOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AddTitleOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AddTransitionOperation>)
{
    using R = AddTransitionOperation;
    // Both clip ids are strings, so exchanging the two member pointers would still compile and
    // would reverse the transition's ends in the JSON.
    return std::tuple{field("id", &R::id), field("fromClipID", &R::fromClipID), field("toClipID", &R::toClipID),
                      field("transitionType", &R::transitionType), field("durationFrames", &R::durationFrames)};
}

Json toJson(const AddTransitionOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AddTransitionOperation& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<ExportCheckOperation>)
{
    using R = ExportCheckOperation;
    return std::tuple{field("id", &R::id), field("targetPreset", &R::targetPreset),
                      field("requiredFixes", &R::requiredFixes)};
}

Json toJson(const ExportCheckOperation& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ExportCheckOperation& out)
{
    return RecordJson::read(j, out);
}

// Hand-written codec: an operation is stored as a one-case object, the kind's name
// as the only key and the payload under "_0" ({"trim":{"_0":{...}}}), the layout
// the plans already written and the planning service's replies have; a field
// description lists one record's keys and cannot say that the key is the kind.
Json toJson(const AIEditOperation& v)
{
    // The visit picks the toJson overload of the held payload type, and the key below comes from
    // the same variant's index, so name and payload agree.
    Json payload = std::visit([](const auto& p) { return toJson(p); }, v.payload);
    std::vector<JsonMember> inner;
    inner.emplace_back("_0", std::move(payload));
    std::vector<JsonMember> outer;
    outer.emplace_back(kKindNames.at(v.payload.index()), jsonObjectFrom(std::move(inner)));
    return jsonObjectFrom(std::move(outer));
}

// Hand-written codec: reads the one-case object toJson above writes, refusing an object with
// no known kind or with two; a field description cannot say that the key is the kind.
JsonStatus fromJson(const Json& j, AIEditOperation& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    // One past the last kind, meaning none found yet.
    std::size_t found = kKindNames.size();
    int count = 0;
    // Runs through all names instead of stopping at the first hit, so a second kind is noticed. An
    // object with "trim" and an unknown key counts 1 and goes on; "trim" with "blade" counts 2,
    // and an empty object 0, and both are refused.
    for (std::size_t i = 0; i < kKindNames.size(); ++i) {
        if (j.contains(kKindNames[i])) {
            found = i;
            ++count;
        }
    }
    // Past this check `found` is a valid position in kKindNames and in Payload.
    if (count != 1)
        return std::unexpected(jsonError(QString::fromLatin1(kInvalidOperationKeyCount)));
    const char* name = kKindNames[found];
    const Json& wrapper = j.at(name);
    if (!wrapper.is_object())
        return std::unexpected(jsonTypeMismatch("object", wrapper).within(QString::fromLatin1(name)));
    // Looked up with `find`, so a missing "_0" becomes a failure that names its place in the
    // object.
    const auto inner = wrapper.find("_0");
    if (inner == wrapper.end())
        return std::unexpected(
            jsonError(QStringLiteral("missing key")).within(QStringLiteral("_0")).within(QString::fromLatin1(name)));
    AIEditOperation::Payload payload;
    // The path is added from the inside out, first "_0" and then the kind, so a fault in a trim's
    // payload is reported as lying under "trim", then "_0".
    if (auto status = readPayload(found, *inner, payload); !status)
        return std::unexpected(status.error().within(QStringLiteral("_0")).within(QString::fromLatin1(name)));
    // The only write to `out`; every failure above returns with the caller's operation unchanged.
    out.payload = std::move(payload);
    return {};
}

} // namespace oryn
