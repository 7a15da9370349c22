#pragma once

#include "Core/Models/Export/SendToApp.h"
#include "Export/SendScope.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class EditorStore;
class JobContext;
class JobRegistry;
class RenderQueue;
struct HandoffBundleRequest;

/// What the send-to-application panel shows of one target.
struct SendToAppInfo {
    QString icon;
    /// What the hand-off holds, as written ("ORYNXML + audio files").
    QString formatLabel;
    QString summary;
};

/// The send-to-application panel's model: the target, the options, the progress
/// of a send and the outcome of the last one.
///
/// A send copies the editor's current timeline, builds its interchange document
/// and writes the hand-off (HandoffBundle) on a pool thread, so the window stays
/// responsive while sound is decoded; with "Render Before Sending" a grading or
/// encoder target first gets the timeline rendered through the render queue at
/// the chosen quality. Then the main file is opened with the application the
/// desktop has for it, or shown in the file manager. One send runs at a time.
///
/// Main thread only.
class SendToApplicationStore : public QObject {
    Q_OBJECT
public:
    /// Opens a file with the desktop's application for it; false when none could be started.
    using Opener = std::function<bool(const QString& file)>;
    using Revealer = std::function<void(const QString& file)>;
    using Completion = std::function<void(SendToApp target, const QString& mainFile)>;

    /// Hand-offs go in `folder` (HandoffBundle::defaultFolder() when empty); the
    /// writing runs on `jobs`; renders go through `queue`.
    SendToApplicationStore(RenderQueue& queue, JobRegistry& jobs, Opener open, Revealer reveal, QString folder = {},
                           QObject* parent = nullptr);
    ~SendToApplicationStore() override;

    static const QStringList& renderQualities();
    static SendToAppInfo info(SendToApp target);
    /// Whether the target can carry a render of the timeline.
    static bool takesRender(SendToApp target);
    /// Cancels hand-off renders left unfinished by an earlier run of the
    /// application: the send they were made for ended with it. Call at launch.
    static void cancelOrphanedRenders(RenderQueue& queue);

    SendToApp selectedApp() const { return m_selectedApp; }
    void setSelectedApp(SendToApp app);
    SendScope scope() const { return m_scope; }
    void setScope(SendScope scope);
    bool renderBeforeSend() const { return m_renderBeforeSend; }
    void setRenderBeforeSend(bool on);
    const QString& renderQuality() const { return m_renderQuality; }
    void setRenderQuality(const QString& quality);
    bool openAfterExport() const { return m_openAfterExport; }
    void setOpenAfterExport(bool on);

    bool isSending() const { return m_isSending; }
    double sendProgress() const { return m_sendProgress; }
    const std::optional<QString>& lastSentPath() const { return m_lastSentPath; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    /// Sends the store's current timeline to the selected target; `onComplete` is
    /// called once, after a successful send only.
    void send(const EditorStore& store, Completion onComplete);
    /// Stops the running send; it leaves nothing behind.
    void cancel();

Q_SIGNALS:
    void changed();

private:
    void write(std::shared_ptr<HandoffBundleRequest> request, Completion onComplete);
    void finish(const std::optional<QString>& mainFile, const QString& error, const Completion& onComplete,
                SendToApp target = SendToApp::audioDAW);
    void setProgress(double progress);

    RenderQueue& m_queue;
    JobRegistry& m_jobs;
    Opener m_open;
    Revealer m_reveal;
    QString m_folder;
    SendToApp m_selectedApp = SendToApp::audioDAW;
    SendScope m_scope = SendScope::timeline;
    bool m_renderBeforeSend = false;
    QString m_renderQuality;
    bool m_openAfterExport = true;
    bool m_isSending = false;
    double m_sendProgress = 0;
    std::optional<QString> m_lastSentPath;
    std::optional<QString> m_errorMessage;
    QString m_renderJobId;
    std::shared_ptr<JobContext> m_running;
    QMetaObject::Connection m_renderWatch;
    QMetaObject::Connection m_renderProgress;
};

} // namespace oryn
