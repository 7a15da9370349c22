/*
 * Gives the style records their hashes and JSON conversions, mostly by forwarding to RecordJson.
 * The full record is hashed by the local helpers instead, because it has optional members.
 */
#include "AI/Learning/ORYNStyleDNA.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

// Qt has no qHash for std::optional: an absent value and a present one hash apart.
template <class T>
size_t hashValue(size_t seed, const T& value)
{
    return QtPrivate::QHashCombine{}(seed, value);
}

// Overload resolution prefers this version for optionals. The presence flag is mixed in first, so
// an absent cadence and a present 0.0 take different paths; an absent value adds nothing more.
template <class T>
size_t hashValue(size_t seed, const std::optional<T>& value)
{
    seed = QtPrivate::QHashCombine{}(seed, value.has_value());
    return value ? hashValue(seed, *value) : seed;
}

template <class R>
size_t hashFields(const R& record, size_t seed)
{
    // The comma fold runs left to right and each result seeds the next step, so the order of
    // fields() affects the hash.
    std::apply([&](const auto&... f) { ((seed = hashValue(seed, record.*(f.member))), ...); }, R::fields());
    return seed;
}

} // namespace

size_t qHash(const ORYNFormatDistribution& v, size_t seed)
{
    return RecordJson::hash(v, seed);
}

size_t qHash(const ORYNTitlePatterns& v, size_t seed)
{
    return RecordJson::hash(v, seed);
}

size_t qHash(const ORYNStyleDNA& v, size_t seed)
{
    return hashFields(v, seed);
}

Json toJson(const ORYNFormatDistribution& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ORYNFormatDistribution& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const ORYNTitlePatterns& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ORYNTitlePatterns& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const ORYNStyleDNA& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, ORYNStyleDNA& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
