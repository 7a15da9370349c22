#pragma once

#include "AI/Learning/GraduationStage.h"
#include "AI/Learning/InHouseModel.h"
#include "AI/Learning/QualityGateSpec.h"
#include "AI/Learning/TeacherSource.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>

#include <optional>

namespace oryn {

/// One AI feature's move from its teacher to an in-house model: who answers now,
/// the model to take over, the stage reached, the gate to pass, the last
/// evaluation and a stage the user may pin. Identity: `featureKey`.
struct ModelGraduationContract {
    QString featureKey;
    QString displayName;
    TeacherSource teacher;
    std::optional<InHouseModel> inhouseModel;
    GraduationStage currentStage;
    QualityGateSpec qualityGate;
    std::optional<GraduationStage> userPin;
    qint64 sampleCount = 0;
    double lastAgreementScore = 0;
    std::optional<QString> lastEvalISO8601;
    QString notes;

    const QString& id() const { return featureKey; }
    /// The pin when one is set, else the current stage.
    GraduationStage effectiveStage() const { return userPin.value_or(currentStage); }

    bool operator==(const ModelGraduationContract&) const = default;

    static constexpr auto fields()
    {
        using R = ModelGraduationContract;
        return std::tuple{field("featureKey", &R::featureKey),
                          field("displayName", &R::displayName),
                          field("teacher", &R::teacher),
                          field("inhouseModel", &R::inhouseModel),
                          field("currentStage", &R::currentStage),
                          field("qualityGate", &R::qualityGate),
                          field("userPin", &R::userPin),
                          field("sampleCount", &R::sampleCount),
                          field("lastAgreementScore", &R::lastAgreementScore),
                          field("lastEvalISO8601", &R::lastEvalISO8601),
                          field("notes", &R::notes)};
    }
};

Json toJson(const ModelGraduationContract& contract);
JsonStatus fromJson(const Json& j, ModelGraduationContract& out);

} // namespace oryn
