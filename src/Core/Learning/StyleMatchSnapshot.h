#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// How closely one cut matched the learning modules and curated creators when it
/// was measured. Every JSON key is required.
struct StyleMatchSnapshot {
    /// ISO 8601 date-time in local time; its first 10 characters are the day.
    QString dateISO8601;
    QString moduleKey;
    double matchScore = 0;
    /// Empty when no curated creator was close.
    QString closestCreatorId;
    double cutsPerMin = 0;
    double loudnessDB = 0;

    /// The date text followed directly by the module key.
    QString id() const { return dateISO8601 + moduleKey; }

    bool operator==(const StyleMatchSnapshot&) const = default;
};

size_t qHash(const StyleMatchSnapshot& snapshot, size_t seed = 0);

Json toJson(const StyleMatchSnapshot& snapshot);
JsonStatus fromJson(const Json& j, StyleMatchSnapshot& out);

} // namespace oryn
