#pragma once

#include "AI/VoiceClone/VoiceCaptureResult.h"
#include "AI/VoiceClone/VoiceCloneConfig.h"
#include "AI/VoiceClone/VoiceCloneRender.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class JobRegistry;
struct MediaAsset;
template <class T>
class JobSlot;

/// The voice clone panel's state: the voice profile captured from the project's
/// media (VoiceSampleCapture, a job on the media pool), the voice settings, the
/// script, and its synthesis into a file (VoiceCloneSynthesis, a job on the
/// speech queue) with real progress. Hiding the panel (the store's end) or
/// `cancel` stops both. Nothing is saved but the synthesised file.
///
/// Main thread only; `changed` follows every change.
class VoiceCloneStore : public QObject {
    Q_OBJECT
public:
    /// Called once a synthesis wrote its file: the script as it was spoken and the file.
    using Completion = std::function<void(const QString& script, const VoiceCloneRender& file)>;

    /// Files are written into `folder`. Null registries: the media pool and the
    /// speech queue.
    explicit VoiceCloneStore(QString folder, JobRegistry* captureJobs = nullptr, JobRegistry* speechJobs = nullptr,
                             QObject* parent = nullptr);
    ~VoiceCloneStore() override;

    const QList<VoiceSample>& samples() const { return m_samples; }
    bool isCapturing() const { return m_isCapturing; }
    bool isSynthesizing() const { return m_isSynthesizing; }
    const QString& scriptText() const { return m_scriptText; }
    const QString& outputPreviewText() const { return m_outputPreviewText; }
    const VoiceCloneConfig& config() const { return m_config; }
    double synthProgress() const { return m_synthProgress; }
    bool voiceProfileBuilt() const { return m_voiceProfileBuilt; }
    bool useVoiceMatch() const { return m_useVoiceMatch; }
    std::optional<double> profileF0() const { return m_profileF0; }
    /// Why the last synthesis made no file, or that the script was cut; none otherwise.
    const std::optional<QString>& message() const { return m_message; }

    /// Kept to its first 20,000 characters, with a message when cut.
    void setScriptText(const QString& text);
    void setConfig(const VoiceCloneConfig& config);
    /// Back to no profile; the script and the settings stay.
    void reset();

    void captureSamples(const QList<MediaAsset>& assets);
    /// Nothing for an empty script; otherwise speaks it and calls `onComplete`
    /// with the file once written.
    void synthesize(Completion onComplete);
    void cancel();

    /// Words between space characters (line breaks and tabs do not separate).
    static qsizetype wordCount(const QString& script);

Q_SIGNALS:
    void changed();

private:
    QString m_folder;
    std::unique_ptr<JobSlot<VoiceCaptureResult>> m_capture;
    std::unique_ptr<JobSlot<std::expected<VoiceCloneRender, QString>>> m_synthesis;
    QList<VoiceSample> m_samples;
    std::optional<double> m_profileF0;
    bool m_isCapturing = false;
    bool m_isSynthesizing = false;
    QString m_scriptText;
    QString m_outputPreviewText;
    VoiceCloneConfig m_config;
    double m_synthProgress = 0;
    bool m_voiceProfileBuilt = false;
    bool m_useVoiceMatch = true;
    std::optional<QString> m_message;
};

} // namespace oryn
