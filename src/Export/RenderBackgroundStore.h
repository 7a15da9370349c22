#pragma once

#include "Export/BackgroundRenderSettings.h"
#include "Export/RenderTask.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace oryn {

class EditorStore;
class RenderQueue;
struct RenderQueueJob;

/// Where background tasks keep what they make.
struct RenderBackgroundFolders {
    /// The open project's package; empty when it has none (optimized media needs one).
    QString package;
    QString renderCache;
    QString proxies;
};

/// The background tasks panel's model: the render queue's background jobs
/// (optimized media, renders into the render cache, clearing it, thumbnails and
/// proxies) as tasks, and the four options, which steer the work:
/// - "Background Rendering": a task added while on starts the queue at once;
///   while off, tasks wait for Start;
/// - "Pause on Battery": the queue starts nothing while the machine runs on battery;
/// - "CPU Cores": the threads each encoder of a new task may use;
/// - "Quality": the encoders' presets of a new task.
/// Progress comes from the jobs' own work; the remaining time from the pace
/// measured so far; a finished task's size from its files on disk.
///
/// Main thread only.
class RenderBackgroundStore : public QObject {
    Q_OBJECT
public:
    struct QueueStats {
        int waiting = 0;
        int processing = 0;
        int complete = 0;
        bool operator==(const QueueStats&) const = default;
    };

    /// `editor` is the timeline the tasks are made from (none: adding fails with a
    /// message). `nowMs` is the queue's clock, for the remaining time.
    RenderBackgroundStore(RenderQueue& queue, EditorStore* editor, RenderBackgroundFolders folders,
                          std::function<qint64()> nowMs = {}, QObject* parent = nullptr);

    const QList<RenderTask>& tasks() const { return m_tasks; }
    bool isRunning() const;
    QueueStats queueStats() const;
    const QString& status() const { return m_status; }

    bool backgroundRenderEnabled() const { return m_backgroundRender; }
    void setBackgroundRenderEnabled(bool on);
    bool pauseOnBattery() const;
    void setPauseOnBattery(bool on);
    int renderCPUCores() const { return m_settings.encoderThreads; }
    /// Clamped to 1…16.
    void setRenderCPUCores(int cores);
    const QString& renderQuality() const { return m_settings.quality; }
    /// One of "Draft", "Normal", "High", "Best"; anything else is ignored.
    void setRenderQuality(const QString& quality);

    /// Queues the jobs of one task kind; the status says what happened.
    void addTask(RenderTaskType type);
    /// Removes a task that is not processing.
    void removeTask(const QString& id);
    /// Starts the queue.
    void start();
    /// Stops the queue: processing tasks become paused, held where they are until
    /// Start resumes them.
    void pauseQueue();
    /// Removes complete and failed tasks.
    void clearCompleted();

    static QString symbolOf(RenderTaskType type);
    static RenderTaskType typeOf(const RenderQueueJob& job);

Q_SIGNALS:
    void changed();

private:
    void rebuild();
    void setStatus(const QString& status);
    void onJobEnded(const QString& id);

    RenderQueue& m_queue;
    QPointer<EditorStore> m_editor;
    RenderBackgroundFolders m_folders;
    std::function<qint64()> m_now;
    BackgroundRenderSettings m_settings;
    bool m_backgroundRender = true;
    QList<RenderTask> m_tasks;
    QString m_status;
};

} // namespace oryn
