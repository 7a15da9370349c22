#pragma once

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Models/Audio/LoudnessMeasurement.h"
#include "Platform/Foundation/JobSlot.h"

#include <QHash>
#include <QObject>
#include <QString>

namespace oryn {

/// The mixer's offline "measure" pass: the loudness of every bus and the master
/// over the whole timeline, rendered off the GUI thread with progress and cancel.
/// (While the timeline plays, the views read the live meters through
/// MixMeterFeed instead.) Widget-free; lives on the GUI thread.
class AudioMixMeasurement : public QObject {
    Q_OBJECT
public:
    /// Passes run on `jobs` (the shared registry when null; not owned).
    explicit AudioMixMeasurement(JobRegistry* jobs = nullptr, QObject* parent = nullptr);
    ~AudioMixMeasurement() override;

    /// Measures every bus and the master; a newer run replaces an older one.
    void measure(const AudioMixdownRequest& request);
    void cancelMeasure();
    bool isMeasuring() const { return m_measuring; }
    double measureProgress() const { return m_measureProgress; }
    /// The last pass's results by bus id and "master"; empty before one finished.
    const QHash<QString, LoudnessMeasurement>& measurements() const { return m_measurements; }
    /// Why the last pass gave nothing (empty when it worked or was cancelled).
    const QString& measureError() const { return m_measureError; }

Q_SIGNALS:
    /// A measurement started, progressed, finished or failed.
    void measurementChanged();

private:
    using Measured = std::expected<QHash<QString, LoudnessMeasurement>, AudioMixdown::Error>;
    JobSlot<Measured> m_measureJobs;
    bool m_measuring = false;
    double m_measureProgress = 0;
    QHash<QString, LoudnessMeasurement> m_measurements;
    QString m_measureError;
};

} // namespace oryn
