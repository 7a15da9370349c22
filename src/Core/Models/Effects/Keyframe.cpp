/*
 * Hashes keyframes and converts them to and from JSON. Both JSON directions run through the one
 * field table, so a key is named in a single place.
 */
#include "Core/Models/Effects/Keyframe.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

/// The value is itself JSON-like, so a null is a legitimate keyframe value; only
/// a missing key fails.
struct ValueOrNull {
    // Passes on the caller's own value by reference, so it must outlive the use of the result.
    static const CodableValue& write(const CodableValue& value) { return value; }
    static JsonStatus read(const Json& j, CodableValue& out) { return fromJson(j, out); }
    static size_t hashKey(const CodableValue& value) { return qHash(value); }
};

} // namespace

size_t qHash(const Keyframe& k, size_t seed)
{
    // Takes in the same five fields that equality compares, so equal keyframes hash alike.
    return hashFields(seed, k.id, k.parameter, k.frame, k.value, k.interpolation);
}

constexpr auto recordFields(std::type_identity<Keyframe>)
{
    return std::tuple{field("id", &Keyframe::id), field("parameter", &Keyframe::parameter),
                      field("frame", &Keyframe::frame), fieldAs<ValueOrNull>("value", &Keyframe::value),
                      field("interpolation", &Keyframe::interpolation)};
}

Json toJson(const Keyframe& k)
{
    return RecordJson::write(k);
}

JsonStatus fromJson(const Json& j, Keyframe& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
