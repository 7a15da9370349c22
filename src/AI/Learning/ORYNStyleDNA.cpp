#include "AI/Learning/ORYNStyleDNA.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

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
    return RecordJson::hash(v, seed);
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
