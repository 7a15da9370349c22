/*
 * Keeps the dashboard's values as they are handed in and emits changed() after the new value is
 * stored, so a listener reads the new state.
 */
#include "Creator/CreatorDashboardStore.h"

namespace oryn {

CreatorDashboardStore::CreatorDashboardStore(QStringList profileOptions, QMap<QString, ProfileTargets> profileTargets,
                                             QObject* parent)
    : QObject(parent)
    , m_profileOptions(std::move(profileOptions))
    , m_profileTargets(std::move(profileTargets))
{
}

void CreatorDashboardStore::setMetrics(QList<DashboardMetric> metrics)
{
    m_metrics = std::move(metrics);
    Q_EMIT changed();
}

// No comparison is made here, so passing an equal score, or nullopt again, still notifies.
void CreatorDashboardStore::setStyleScore(std::optional<StyleComplianceScore> score)
{
    m_styleScore = std::move(score);
    Q_EMIT changed();
}

// Reselecting the current profile stays silent; the name is not checked against profileOptions().
void CreatorDashboardStore::setSelectedProfile(const QString& profile)
{
    if (m_selectedProfile == profile)
        return;
    m_selectedProfile = profile;
    Q_EMIT changed();
}

void CreatorDashboardStore::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    Q_EMIT changed();
}

void CreatorDashboardStore::setOptimizationTips(QStringList tips)
{
    m_optimizationTips = std::move(tips);
    Q_EMIT changed();
}

} // namespace oryn
