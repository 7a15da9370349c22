#pragma once

#include "AI/Director/EnergyDimension.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

namespace oryn {

/// How closely a cut spends its energy where its budget says.
struct EnergyComplianceReport {
    /// One dimension of one allocation: its target, the measured value and how close
    /// they are (1 minus their difference, at least 0).
    struct DimensionReport {
        double target = 0;
        double actual = 0;
        double compliance = 0;
        bool operator==(const DimensionReport&) const = default;
    };

    /// One allocation that holds at least one shot start.
    struct EnergyAllocationReport {
        QString id;
        double startPct = 0;
        double endPct = 0;
        double targetIntensity = 0;
        /// The mean of the measured dimensions.
        double actualIntensity = 0;
        double compliance = 0;
        /// Every measured dimension; text density only where a timeline was measured.
        QMap<EnergyDimension, DimensionReport> dimensionCompliance;
        bool operator==(const EnergyAllocationReport&) const = default;
    };

    /// An allocation whose energy runs more than 0.3 over its target.
    struct EnergyHotspot {
        QUuid id;
        qint64 startFrame = 0;
        qint64 endFrame = 0;
        double excessEnergy = 0;
        QString description;
        bool operator==(const EnergyHotspot&) const = default;
    };

    /// A correction for one dimension that misses its target by more than 0.4.
    struct EnergySuggestion {
        QUuid id;
        QString segment;
        EnergyDimension dimension = EnergyDimension::cutFrequency;
        /// "Increase Cut Frequency", "Decrease Motion Effects", …
        QString action;
        QString description;
        /// 1 (most urgent) or 2.
        int priority = 2;
        bool operator==(const EnergySuggestion&) const = default;
    };

    /// In budget order.
    QList<EnergyAllocationReport> allocations;
    /// The mean of the allocations' compliance; 1 without any.
    double overallCompliance = 1;
    QList<EnergyHotspot> hotspots;
    /// Most urgent first; equal ones in budget order, then dimension order.
    QList<EnergySuggestion> suggestions;

    bool operator==(const EnergyComplianceReport&) const = default;
};

} // namespace oryn
