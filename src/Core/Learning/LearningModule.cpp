#include "Core/Learning/LearningModule.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

// QMap iterates in key order, so the adjustments hash alike whatever order they
// were inserted in, as equality demands.
size_t qHash(const LearningModule::SeedEvent& e, size_t seed)
{
    return hashFields(seed, e.kind, e.summary, e.thresholdAdjustments);
}

size_t qHash(const LearningModule& m, size_t seed)
{
    return hashFields(seed, m.key, m.displayName, m.icon, m.description, m.thresholds, m.seedEvents);
}

Json toJson(const LearningModule::SeedEvent& e)
{
    return JsonObjectWriter()
        .put("kind", e.kind)
        .put("summary", e.summary)
        .put("thresholdAdjustments", e.thresholdAdjustments)
        .take();
}

JsonStatus fromJson(const Json& j, LearningModule::SeedEvent& out)
{
    LearningModule::SeedEvent e;
    JsonObjectReader reader(j);
    reader.required("kind", e.kind)
        .required("summary", e.summary)
        .required("thresholdAdjustments", e.thresholdAdjustments);
    if (!reader.ok())
        return reader.status();
    out = std::move(e);
    return {};
}

Json toJson(const LearningModule& m)
{
    return JsonObjectWriter()
        .put("key", m.key)
        .put("displayName", m.displayName)
        .put("icon", m.icon)
        .put("description", m.description)
        .put("thresholds", m.thresholds)
        .put("seedEvents", m.seedEvents)
        .take();
}

JsonStatus fromJson(const Json& j, LearningModule& out)
{
    LearningModule m;
    JsonObjectReader reader(j);
    reader.required("key", m.key)
        .required("displayName", m.displayName)
        .required("icon", m.icon)
        .required("description", m.description)
        .required("thresholds", m.thresholds)
        .required("seedEvents", m.seedEvents);
    if (!reader.ok())
        return reader.status();
    out = std::move(m);
    return {};
}

} // namespace oryn
