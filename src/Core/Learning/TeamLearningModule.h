#pragma once

#include "Core/Learning/LearningThresholds.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// A learning module shared by an organisation: the team's thresholds, how many
/// events fed them, when they were last synchronised and who contributed. JSON:
/// every field by name, all required; a missing key fails the whole record.
struct TeamLearningModule {
    QString id;
    QString orgID;
    QString displayName;
    QString description;
    LearningThresholds thresholds;
    qint64 sharedEventCount = 0;
    QString lastSyncISO8601;
    /// In order: two lists that differ only in order are different records.
    QList<QString> contributors;

    bool operator==(const TeamLearningModule&) const = default;

    static constexpr auto fields()
    {
        using T = TeamLearningModule;
        return std::tuple{field("id", &T::id),
                          field("orgID", &T::orgID),
                          field("displayName", &T::displayName),
                          field("description", &T::description),
                          field("thresholds", &T::thresholds),
                          field("sharedEventCount", &T::sharedEventCount),
                          field("lastSyncISO8601", &T::lastSyncISO8601),
                          field("contributors", &T::contributors)};
    }
};

Json toJson(const TeamLearningModule& module);
JsonStatus fromJson(const Json& j, TeamLearningModule& out);
size_t qHash(const TeamLearningModule& module, size_t seed = 0);

} // namespace oryn
