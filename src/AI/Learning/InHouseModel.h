/*
 * Describes a trained in-house model by its identity, checkpoint, training details and evaluation
 * scores, as a record that can be compared and stored as JSON.
 */
#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QMap>
#include <QString>

#include <optional>

namespace oryn {

/// The in-house model meant to replace a feature's teacher.
struct InHouseModel {
    QString modelID;
    QString checkpointPath;
    QString versionSemver;
    // Kept as text and not parsed here, so equality compares the spelling: the same instant
    // written in two ways counts as different.
    QString trainedAtISO8601;
    qint64 trainingPairsCount = 0;
    QMap<QString, double> evalScores;
    // Optional, so that a model without this hash can be told apart from one with an empty string.
    std::optional<QString> coreMLBundleSHA256;

    bool operator==(const InHouseModel&) const = default;

    // The keys RecordJson uses for storage; a member left out would not survive a round trip.
    static constexpr auto fields()
    {
        using R = InHouseModel;
        return std::tuple{field("modelID", &R::modelID),
                          field("checkpointPath", &R::checkpointPath),
                          field("versionSemver", &R::versionSemver),
                          field("trainedAtISO8601", &R::trainedAtISO8601),
                          field("trainingPairsCount", &R::trainingPairsCount),
                          field("evalScores", &R::evalScores),
                          field("coreMLBundleSHA256", &R::coreMLBundleSHA256)};
    }
};

Json toJson(const InHouseModel& model);
JsonStatus fromJson(const Json& j, InHouseModel& out);

} // namespace oryn
