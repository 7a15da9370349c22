#pragma once

#include "AI/Director/BrandDeviation.h"
#include "Core/CreatorStyle/ChannelStyleProfile.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace oryn {

struct MediaAsset;
struct PerceptionGraph;
struct Timeline;
template <class T>
class JobSlot;
namespace BrandMeasurement {
struct BrandMediaMeasures;
}

/// The brand guard: checks an edit against the creator's established style on ten
/// metrics measured from the perception graph, the timeline and its media, and
/// publishes the metrics that stray (beyond 2σ of the metric's spread) and an
/// overall consistency. The media are read on a worker; a new check cancels the
/// one running. A metric that cannot be measured is left out, never counted as a
/// match. Used on the main thread.
class CreatorFingerprintProtection : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<oryn::BrandDeviation> deviations READ deviations NOTIFY deviationsChanged)
    Q_PROPERTY(double overallConsistency READ overallConsistency NOTIFY overallConsistencyChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)
    Q_PROPERTY(bool isEnabled READ isEnabled WRITE setIsEnabled NOTIFY isEnabledChanged)
    Q_PROPERTY(QStringList skippedMedia READ skippedMedia NOTIFY skippedMediaChanged)
    Q_PROPERTY(QList<oryn::BrandMetric> unmeasuredMetrics READ unmeasuredMetrics NOTIFY unmeasuredMetricsChanged)

public:
    explicit CreatorFingerprintProtection(QObject* parent = nullptr);
    ~CreatorFingerprintProtection() override;

    static CreatorFingerprintProtection& shared();

    /// The text of `lastError` until a check has published a result, and whenever a
    /// check has no profile to compare with or brand protection is off.
    static QString notCheckedText();

    const QList<BrandDeviation>& deviations() const { return m_deviations; }
    double overallConsistency() const { return m_overallConsistency; }
    bool isChecking() const { return m_isChecking; }
    /// Empty once a check has published its result.
    const QString& lastError() const { return m_lastError; }
    bool isEnabled() const { return m_isEnabled; }
    void setIsEnabled(bool enabled);
    /// The media files the last check could not open.
    const QStringList& skippedMedia() const { return m_skippedMedia; }
    /// The metrics the last check could not measure.
    const QList<BrandMetric>& unmeasuredMetrics() const { return m_unmeasuredMetrics; }

    /// Starts a check of the edit against `profile` (the library's active one).
    void check(const PerceptionGraph& graph, const Timeline& timeline,
               const std::optional<ChannelStyleProfile>& profile, const QHash<QString, MediaAsset>& assets);
    void cancel();

    /// The deviations of measured values from a profile, in metric order.
    static QList<BrandDeviation> deviationsFor(const BrandMetricValues& measured, const ChannelStyleProfile& profile);
    /// The mean of exp(−σ²/8) over the measured metrics; none when nothing was measured.
    static std::optional<double> consistencyOf(const BrandMetricValues& measured, const ChannelStyleProfile& profile);

Q_SIGNALS:
    void deviationsChanged();
    void overallConsistencyChanged();
    void isCheckingChanged();
    void lastErrorChanged();
    void isEnabledChanged();
    void skippedMediaChanged();
    void unmeasuredMetricsChanged();
    /// A check ended: it published a result or an error, or was cancelled.
    void checkFinished();

private:
    void setLastError(const QString& error);
    void setIsChecking(bool checking);
    void publish(const BrandMetricValues& measured, const QStringList& skipped, const ChannelStyleProfile& profile);

    std::unique_ptr<JobSlot<BrandMeasurement::BrandMediaMeasures>> m_slot;
    QList<BrandDeviation> m_deviations;
    double m_overallConsistency = 1.0;
    bool m_isChecking = false;
    QString m_lastError;
    bool m_isEnabled = true;
    QStringList m_skippedMedia;
    QList<BrandMetric> m_unmeasuredMetrics;
};

} // namespace oryn
