#pragma once

#include <QColor>
#include <QString>

namespace oryn {

/// One measured video metric of a creator dashboard, with its target and trend.
struct DashboardMetric {
    QString id;
    QString label;
    double value = 0;
    QString rawLabel;
    double target = 0;
    double trend = 0;
    /// A colour of the kit's palette (ZODColor).
    QColor color;
    /// A symbol name.
    QString icon;

    bool operator==(const DashboardMetric&) const = default;
};

} // namespace oryn
