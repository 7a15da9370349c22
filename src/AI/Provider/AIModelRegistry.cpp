#include "AI/Provider/AIModelRegistry.h"

#include "Core/Models/JsonRecord.h"
#include "Core/Models/ModelHash.h"

namespace oryn {

std::optional<AIModelDescriptor> AIModelRegistry::model(AIModelCapability capability) const
{
    for (const AIModelDescriptor& descriptor : models)
        if (descriptor.capability == capability && descriptor.enabled)
            return descriptor;
    return std::nullopt;
}

const AIModelRegistry& AIModelRegistry::initialInHouse()
{
    static const AIModelRegistry registry{{
        {QStringLiteral("oryn-edit-planner-local-v1"), QStringLiteral("ORYN Edit Planner Local"),
         QStringLiteral("0.1.0"), ORYNAIProviderKind::inHouseLocal, AIModelCapability::editPlanning, true,
         QStringLiteral("oryn-legacy-keyword-planner")},
        {QStringLiteral("oryn-perception-local-v1"), QStringLiteral("ORYN Perception Local"), QStringLiteral("0.1.0"),
         ORYNAIProviderKind::inHouseLocal, AIModelCapability::videoUnderstanding, true,
         QStringLiteral("apple-vision-fallback")},
        {QStringLiteral("oryn-full-studio-cloud-v1"), QStringLiteral("ORYN Full Studio Cloud"), QStringLiteral("0.1.0"),
         ORYNAIProviderKind::inHouseCloud, AIModelCapability::draftGeneration, false,
         QStringLiteral("oryn-edit-planner-local-v1")},
    }};
    return registry;
}

size_t qHash(const AIModelDescriptor& v, size_t seed)
{
    return hashFields(seed, v.id, v.displayName, v.version, v.provider, v.capability, v.enabled, v.fallbackModelID);
}

size_t qHash(const AIModelRegistry& v, size_t seed)
{
    return hashFields(seed, v.models);
}

Json toJson(const AIModelDescriptor& v)
{
    return JsonObjectWriter()
        .put("id", v.id)
        .put("displayName", v.displayName)
        .put("version", v.version)
        .put("provider", v.provider)
        .put("capability", v.capability)
        .put("enabled", v.enabled)
        .put("fallbackModelID", v.fallbackModelID)
        .take();
}

JsonStatus fromJson(const Json& j, AIModelDescriptor& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AIModelDescriptor& v) {
        r.required("id", v.id)
            .required("displayName", v.displayName)
            .required("version", v.version)
            .required("provider", v.provider)
            .required("capability", v.capability)
            .required("enabled", v.enabled)
            .optional("fallbackModelID", v.fallbackModelID);
    });
}

Json toJson(const AIModelRegistry& v)
{
    return JsonObjectWriter().put("models", v.models).take();
}

JsonStatus fromJson(const Json& j, AIModelRegistry& out)
{
    return readRecord(j, out, [](JsonObjectReader& r, AIModelRegistry& v) { r.required("models", v.models); });
}

} // namespace oryn
