#pragma once

#include "AI/Learning/ModelKind.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QString>
#include <QStringList>

namespace oryn {

/// What to train and how.
struct TrainingConfig {
    ModelKind baseModelKind = ModelKind::localLLM;
    /// The export id of a dataset export manifest; empty when none is chosen yet.
    QString datasetExportID;
    double learningRate = 0.00002;
    qint64 epochs = 3;
    qint64 batchSize = 16;
    qint64 evalFrequency = 100;
    QStringList targetLanguages{QStringLiteral("hindi"), QStringLiteral("hinglish"), QStringLiteral("english")};
    QString notes;

    static TrainingConfig defaultConfig(ModelKind kind)
    {
        TrainingConfig config;
        config.baseModelKind = kind;
        return config;
    }
    /// The shortest text that reads back as the same double: "2e-05", "2.5e-05",
    /// "0.001", "1.0".
    static QString learningRateText(double rate);

    bool operator==(const TrainingConfig&) const = default;

    static constexpr auto fields()
    {
        using R = TrainingConfig;
        return std::tuple{field("baseModelKind", &R::baseModelKind),
                          field("datasetExportID", &R::datasetExportID),
                          field("learningRate", &R::learningRate),
                          field("epochs", &R::epochs),
                          field("batchSize", &R::batchSize),
                          field("evalFrequency", &R::evalFrequency),
                          field("targetLanguages", &R::targetLanguages),
                          field("notes", &R::notes)};
    }
};

Json toJson(const TrainingConfig& config);
JsonStatus fromJson(const Json& j, TrainingConfig& out);

} // namespace oryn
