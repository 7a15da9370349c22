#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QList>
#include <QString>

namespace oryn {

/// The past exports a personal learning module is derived from. JSON: key
/// "pastExports", required.
struct StyleCloneInput {
    /// One export as measured when it completed. JSON: the fields by name, all required.
    struct PastExportSnapshot {
        QString projectID;
        QString exportedAtISO8601;
        double avgPacingMultiplier = 1.0;
        double avgExposureBoost = 4.0;
        double avgSaturationBoost = 6.0;
        QString preferredTransition = QStringLiteral("cut");
        double avgLoudnessTargetDB = -17.0;
        double avgDenoiseFloorDB = -44.0;
        double skinTonePreservation = 0.55;

        bool operator==(const PastExportSnapshot&) const = default;

        static constexpr auto fields()
        {
            using S = PastExportSnapshot;
            return std::tuple{field("projectID", &S::projectID),
                              field("exportedAtISO8601", &S::exportedAtISO8601),
                              field("avgPacingMultiplier", &S::avgPacingMultiplier),
                              field("avgExposureBoost", &S::avgExposureBoost),
                              field("avgSaturationBoost", &S::avgSaturationBoost),
                              field("preferredTransition", &S::preferredTransition),
                              field("avgLoudnessTargetDB", &S::avgLoudnessTargetDB),
                              field("avgDenoiseFloorDB", &S::avgDenoiseFloorDB),
                              field("skinTonePreservation", &S::skinTonePreservation)};
        }
    };

    QList<PastExportSnapshot> pastExports;

    bool operator==(const StyleCloneInput&) const = default;

    static constexpr auto fields() { return std::tuple{field("pastExports", &StyleCloneInput::pastExports)}; }
};

Json toJson(const StyleCloneInput::PastExportSnapshot& snapshot);
JsonStatus fromJson(const Json& j, StyleCloneInput::PastExportSnapshot& out);
size_t qHash(const StyleCloneInput::PastExportSnapshot& snapshot, size_t seed = 0);
Json toJson(const StyleCloneInput& input);
JsonStatus fromJson(const Json& j, StyleCloneInput& out);
size_t qHash(const StyleCloneInput& input, size_t seed = 0);

} // namespace oryn
