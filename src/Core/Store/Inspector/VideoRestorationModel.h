#pragma once

#include "Core/Store/Inspector/VideoInspectorCallbacks.h"

#include <QObject>

namespace oryn {

class Scheduler;

/// The video tab's TAPE / VHS RESTORATION and AI UPSCALE & MODERNIZE options for one
/// inspected clip. Each section's button sends one command text with the options as
/// they are; the options themselves send nothing. The upscale button shows a
/// queued state for kQueuedMs after a press, on the given scheduler.
///
/// Main thread only.
class VideoRestorationModel : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kQueuedMs = 1500;

    VideoRestorationModel(bool hasClip, VideoInspectorCallbacks callbacks, Scheduler& scheduler,
                          QObject* parent = nullptr);

    bool canSendCommands() const { return bool(m_callbacks.onAICommand); }

    double tapeDenoise() const { return m_denoise; }
    void setTapeDenoise(double value);
    bool trackingFix() const { return m_tracking; }
    void setTrackingFix(bool on);
    bool chromaRestore() const { return m_chroma; }
    void setChromaRestore(bool on);
    double tapeSharpen() const { return m_sharpen; }
    void setTapeSharpen(double value);
    /// A clip is inspected and at least one option does something.
    bool canApplyTape() const;
    void applyTape();

    /// "720p", "1080p" or "4K".
    const QString& upscaleTarget() const { return m_target; }
    void setUpscaleTarget(const QString& target);
    /// "original" (Keep), "16:9", "9:16" or "1:1".
    const QString& aspectRatioTarget() const { return m_aspect; }
    void setAspectRatioTarget(const QString& aspect);
    bool upscaleRunning() const { return m_running; }
    bool canUpscale() const { return m_hasClip && !m_running; }
    void upscale();

Q_SIGNALS:
    void changed();

private:
    bool m_hasClip;
    VideoInspectorCallbacks m_callbacks;
    Scheduler& m_scheduler;
    double m_denoise = 0;
    bool m_tracking = false;
    bool m_chroma = false;
    double m_sharpen = 0;
    QString m_target = QStringLiteral("1080p");
    QString m_aspect = QStringLiteral("16:9");
    bool m_running = false;
};

} // namespace oryn
