#include "AI/Learning/ORYNStyleDNA.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

#include <tuple>

namespace oryn {

namespace {

// Every described field, in order (optional ones included, which the record
// hash of RecordJson does not take).
template <class R>
size_t hashDescribed(const R& record, size_t seed)
{
    return std::apply([&](const auto&... f) { return hashFields(seed, record.*(f.member)...); }, R::fields());
}

} // namespace

size_t qHash(const ORYNFormatDistribution& v, size_t seed)
{
    return hashDescribed(v, seed);
}

size_t qHash(const ORYNTitlePatterns& v, size_t seed)
{
    return hashDescribed(v, seed);
}

size_t qHash(const ORYNStyleDNA& v, size_t seed)
{
    return hashDescribed(v, seed);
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
