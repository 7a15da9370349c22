#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

namespace oryn {

/// One creator tier of the shipped pricing file. JSON: the six keys by name, all
/// required; `entryThreshold` and `graceBandFloor` must be whole numbers.
struct ORYNCreatorTierConfig {
    QString id;
    QString name;
    QString displayLabel;
    double multiplier = 1;
    qint64 entryThreshold = 0;
    qint64 graceBandFloor = 0;

    bool operator==(const ORYNCreatorTierConfig&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &ORYNCreatorTierConfig::id),
                          field("name", &ORYNCreatorTierConfig::name),
                          field("displayLabel", &ORYNCreatorTierConfig::displayLabel),
                          field("multiplier", &ORYNCreatorTierConfig::multiplier),
                          field("entryThreshold", &ORYNCreatorTierConfig::entryThreshold),
                          field("graceBandFloor", &ORYNCreatorTierConfig::graceBandFloor)};
    }
};

Json toJson(const ORYNCreatorTierConfig& tier);
JsonStatus fromJson(const Json& j, ORYNCreatorTierConfig& out);
size_t qHash(const ORYNCreatorTierConfig& tier, size_t seed = 0);

} // namespace oryn
