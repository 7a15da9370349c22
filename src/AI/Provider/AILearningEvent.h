#pragma once

#include "Core/Models/CodableValue.h"
#include "Core/Models/ModelHash.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// What the user did with AI output.
enum class AILearningEventType { draftAccepted, draftRejected, editCorrected, exportCompleted, qualityRated };

template <>
struct EnumTraits<AILearningEventType> {
    static constexpr std::array<EnumCase<AILearningEventType>, 5> cases{{
        {AILearningEventType::draftAccepted, "draftAccepted"},
        {AILearningEventType::draftRejected, "draftRejected"},
        {AILearningEventType::editCorrected, "editCorrected"},
        {AILearningEventType::exportCompleted, "exportCompleted"},
        {AILearningEventType::qualityRated, "qualityRated"},
    }};
};

/// One logged AI decision. JSON: every member is required but `draftID`, which is
/// left out when absent; `compactSignal` is an object of plain JSON values.
struct AILearningEvent {
    QString id;
    QString projectID;
    /// UTC, whole seconds, as emitters write it.
    QString createdAtISO8601;
    AILearningEventType eventType = AILearningEventType::draftAccepted;
    std::optional<QString> draftID;
    QList<QString> operationIDs;
    /// A few facts chosen by the emitter, such as the active learning module.
    QMap<QString, CodableValue> compactSignal;

    bool operator==(const AILearningEvent&) const = default;
};

size_t qHash(const AILearningEvent& value, size_t seed = 0);

Json toJson(const AILearningEvent& value);
JsonStatus fromJson(const Json& j, AILearningEvent& out);

} // namespace oryn
