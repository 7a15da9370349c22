#pragma once

#include "Export/DeliveryJob.h"
#include "Export/DeliveryQueueStats.h"
#include "Export/QueuedExportSettings.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

class EditorStore;
class RenderQueue;

/// The delivery queue: exports of the timeline in ten delivery presets, lined
/// up in the render queue (origin "delivery") and worked through on "Start
/// Queue". New jobs wait, held, until the queue is started; pausing stops the
/// delivery being rendered (it starts over when resumed) and holds the rest.
/// Progress, times and sizes are the render queue's measurements.
///
/// Main thread only.
class DeliveryQueueStore : public QObject {
    Q_OBJECT
public:
    static constexpr auto kOrigin = "delivery";

    DeliveryQueueStore(RenderQueue& queue, const EditorStore& store, QObject* parent = nullptr);

    const QList<DeliveryJob>& jobs() const { return m_jobs; }
    const std::optional<QString>& selectedJobId() const { return m_selectedJobId; }
    void setSelectedJobId(const QString& id);
    DeliveryPreset selectedPreset() const { return m_selectedPreset; }
    void setSelectedPreset(DeliveryPreset preset);
    /// The folder new deliveries go to, "~" expanded ("~/Desktop/Exports" at first).
    const QString& outputPath() const { return m_outputPath; }
    void setOutputPath(const QString& folder);
    bool isQueueRunning() const;
    DeliveryQueueStats queueStats() const;
    /// Why the last addition queued nothing; empty after one that did.
    const QString& message() const { return m_message; }

    /// Queues the timeline the editor shows in the selected preset; the name is
    /// "Export_001" and on when none is given.
    bool addJob(const std::optional<QString>& name = std::nullopt);
    void startQueue();
    void pauseQueue();
    void cancelJob(const QString& id);
    void retryJob(const QString& id);
    void removeJob(const QString& id);

    /// Whether this machine can write the preset (its encoder exists and the
    /// exporter makes its kind of file).
    static bool isAvailable(DeliveryPreset preset);
    /// The encoding of a preset.
    static QueuedExportSettings settingsOf(DeliveryPreset preset);
    /// The file extension of a preset's deliveries ("mp4", "mov", "m4a").
    static QString extensionOf(DeliveryPreset preset);
    /// The loudness podcast deliveries are brought to.
    static constexpr double kPodcastLUFS = -16.0;
    void setHome(QString home);

Q_SIGNALS:
    void changed();

private:
    void rebuild();

    RenderQueue& m_queue;
    const EditorStore& m_store;
    QList<DeliveryJob> m_jobs;
    std::optional<QString> m_selectedJobId;
    DeliveryPreset m_selectedPreset = DeliveryPreset::youtube1080;
    QString m_home;
    QString m_outputPath;
    QString m_message;
    bool m_running = false;
};

} // namespace oryn
