/*
 * Hashes an edit plan and converts it to and from JSON. The three functions each list the same six
 * fields by hand, so a new field has to be added to all of them.
 */
#include "Core/Models/AIEditPlan.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

namespace oryn {

size_t qHash(const AIEditPlan& v, size_t seed)
{
    return hashFields(seed, v.id, v.title, v.summary, v.operations, v.warnings, v.provider);
}

Json toJson(const AIEditPlan& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("title", v.title)
        .put("summary", v.summary)
        .put("operations", v.operations)
        .put("warnings", v.warnings)
        .put("provider", v.provider)
        .take();
}

JsonStatus fromJson(const Json& j, AIEditPlan& out)
{
    // The keys must match those toJson writes, since each is asked for as required and a renamed
    // one would not be found.
    return readRecord(j, out, [](JsonObjectReader& r, AIEditPlan& v) {
        r.required("id", v.id)
            .required("title", v.title)
            .required("summary", v.summary)
            .required("operations", v.operations)
            .required("warnings", v.warnings)
            .required("provider", v.provider);
    });
}

} // namespace oryn
