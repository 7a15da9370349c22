/*
 * Hashes AI edit plans and converts them to and from JSON through one field list.
 */
#include "Core/Models/AI/AIEditPlan.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

size_t qHash(const AIEditPlan& v, size_t seed)
{
    // Takes all six members that operator== compares.
    return hashFields(seed, v.id, v.title, v.summary, v.operations, v.warnings, v.provider);
}

constexpr auto recordFields(std::type_identity<AIEditPlan>)
{
    // The operations member relies on AIEditOperation's own codec, so each list element is an
    // object keyed by its kind.
    return std::tuple{field("id", &AIEditPlan::id),
                      field("title", &AIEditPlan::title),
                      field("summary", &AIEditPlan::summary),
                      field("operations", &AIEditPlan::operations),
                      field("warnings", &AIEditPlan::warnings),
                      field("provider", &AIEditPlan::provider)};
}

Json toJson(const AIEditPlan& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AIEditPlan& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
