/*
 * Looks up models by capability, holds the one built-in list, and hashes and serialises both
 * record types. A lookup scans the list in order, so the order of the entries decides which model
 * wins. The two recordFields lists name the JSON keys, and toJson and fromJson only hand over to
 * RecordJson, so a change to the stored form belongs in those lists.
 */
#include "AI/Provider/AIModelRegistry.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

std::optional<AIModelDescriptor> AIModelRegistry::model(AIModelCapability capability) const
{
    // With two enabled models for the same capability, the earlier entry is returned and the later
    // one is never reached. The built-in list gives none for draftGeneration, because its only
    // entry for it is disabled.
    for (const AIModelDescriptor& descriptor : models)
        if (descriptor.capability == capability && descriptor.enabled)
            return descriptor;
    return std::nullopt;
}

const AIModelRegistry& AIModelRegistry::initialInHouse()
{
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // Initialisation of a function-local static is thread-safe.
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
    // Takes in the same fields that the defaulted operator== compares, so equal descriptors hash
    // alike under the same seed.
    return hashFields(seed, v.id, v.displayName, v.version, v.provider, v.capability, v.enabled, v.fallbackModelID);
}

size_t qHash(const AIModelRegistry& v, size_t seed)
{
    return hashFields(seed, v.models);
}

constexpr auto recordFields(std::type_identity<AIModelDescriptor>)
{
    return std::tuple{field("id", &AIModelDescriptor::id),
                      field("displayName", &AIModelDescriptor::displayName),
                      field("version", &AIModelDescriptor::version),
                      field("provider", &AIModelDescriptor::provider),
                      field("capability", &AIModelDescriptor::capability),
                      field("enabled", &AIModelDescriptor::enabled),
                      field("fallbackModelID", &AIModelDescriptor::fallbackModelID)};
}

Json toJson(const AIModelDescriptor& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AIModelDescriptor& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<AIModelRegistry>)
{
    return std::tuple{field("models", &AIModelRegistry::models)};
}

Json toJson(const AIModelRegistry& v)
{
    return RecordJson::write(v);
}

JsonStatus fromJson(const Json& j, AIModelRegistry& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
