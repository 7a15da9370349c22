/*
 * Gives learning modules and their seed events value hashing and JSON conversion. Each type pairs
 * JSON names with member pointers in its recordFields overload, and RecordJson does the reading
 * and writing from there. The hashes name their members separately, so a new member needs an entry
 * in both places to count in both.
 */
#include "Core/Learning/LearningModule.h"

#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// QMap iterates in key order, so the adjustments hash alike whatever order they
// were inserted in, as equality demands.
size_t qHash(const LearningModule::SeedEvent& e, size_t seed)
{
    return hashFields(seed, e.kind, e.summary, e.thresholdAdjustments);
}

size_t qHash(const LearningModule& m, size_t seed)
{
    // Covers the same six members as the defaulted equality; hashing anything that equality
    // ignores would let equal modules hash differently.
    return hashFields(seed, m.key, m.displayName, m.icon, m.description, m.thresholds, m.seedEvents);
}

constexpr auto recordFields(std::type_identity<LearningModule::SeedEvent>)
{
    using S = LearningModule::SeedEvent;
    return std::tuple{field("kind", &S::kind), field("summary", &S::summary),
                      field("thresholdAdjustments", &S::thresholdAdjustments)};
}

Json toJson(const LearningModule::SeedEvent& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LearningModule::SeedEvent& out)
{
    return RecordJson::read(j, out);
}

constexpr auto recordFields(std::type_identity<LearningModule>)
{
    using L = LearningModule;
    return std::tuple{field("key", &L::key),
                      field("displayName", &L::displayName),
                      field("icon", &L::icon),
                      field("description", &L::description),
                      field("thresholds", &L::thresholds),
                      field("seedEvents", &L::seedEvents)};
}

Json toJson(const LearningModule& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, LearningModule& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
