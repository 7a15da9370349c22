#pragma once

#include "Core/Learning/LearningThresholds.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QMap>
#include <QString>

namespace oryn {

/// A named genre preset: one full set of thresholds and the module's seed
/// history of accepted, rejected, corrected and exported edits, each with the
/// threshold adjustments it implies. Its identity is `key`, but equality compares
/// every field, so two modules with one key and different thresholds differ.
struct LearningModule {
    struct SeedEvent {
        /// "draft_applied", "draft_rejected", "corrected" or "exported"; for people only.
        QString kind;
        QString summary;
        /// Threshold field name to signed delta. Names that are not numeric
        /// threshold fields are carried along but never applied.
        QMap<QString, double> thresholdAdjustments;

        bool operator==(const SeedEvent&) const = default;
    };

    QString key;
    QString displayName;
    /// Name of a built-in symbol image.
    QString icon;
    QString description;
    LearningThresholds thresholds;
    QList<SeedEvent> seedEvents;

    const QString& id() const { return key; }

    bool operator==(const LearningModule&) const = default;
};

size_t qHash(const LearningModule::SeedEvent& event, size_t seed = 0);
size_t qHash(const LearningModule& module, size_t seed = 0);

/// Every field under its own name; all keys are required when read.
Json toJson(const LearningModule::SeedEvent& event);
JsonStatus fromJson(const Json& j, LearningModule::SeedEvent& out);
Json toJson(const LearningModule& module);
JsonStatus fromJson(const Json& j, LearningModule& out);

} // namespace oryn
