#pragma once

#include "Creator/DashboardMetric.h"
#include "Creator/StyleComplianceScore.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// A creator dashboard of measured metrics and a style-compliance score against a
/// chosen creator profile. Data only: it computes nothing, stores nothing and
/// nothing fills it yet; it starts empty, with no profiles to choose from.
/// Main thread only; changed() follows every change.
class CreatorDashboardStore : public QObject {
    Q_OBJECT

public:
    /// A profile's target pacing, loudness (LUFS) and colour warmth.
    struct ProfileTargets {
        double pacing = 0;
        double lufs = 0;
        double warmth = 0;
    };

    explicit CreatorDashboardStore(QStringList profileOptions = {}, QMap<QString, ProfileTargets> profileTargets = {},
                                   QObject* parent = nullptr);

    const QList<DashboardMetric>& metrics() const { return m_metrics; }
    void setMetrics(QList<DashboardMetric> metrics);
    const std::optional<StyleComplianceScore>& styleScore() const { return m_styleScore; }
    void setStyleScore(std::optional<StyleComplianceScore> score);
    const QString& selectedProfile() const { return m_selectedProfile; }
    void setSelectedProfile(const QString& profile);
    bool isLoading() const { return m_isLoading; }
    void setLoading(bool loading);
    const QStringList& optimizationTips() const { return m_optimizationTips; }
    void setOptimizationTips(QStringList tips);

    const QStringList& profileOptions() const { return m_profileOptions; }
    const QMap<QString, ProfileTargets>& profileTargets() const { return m_profileTargets; }

Q_SIGNALS:
    void changed();

private:
    QList<DashboardMetric> m_metrics;
    std::optional<StyleComplianceScore> m_styleScore;
    QString m_selectedProfile;
    bool m_isLoading = false;
    QStringList m_optimizationTips;
    const QStringList m_profileOptions;
    const QMap<QString, ProfileTargets> m_profileTargets;
};

} // namespace oryn
