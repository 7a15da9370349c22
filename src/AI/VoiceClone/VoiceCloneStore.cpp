/*
 * Holds the state behind voice capture and script synthesis, and runs each in its own job slot. A
 * capture fills the samples and the median F0; a synthesis takes copies of the script, settings
 * and F0 and hands back a file or an error. The busy flags, progress and message are updated
 * before `changed` is emitted, so listeners read a settled state.
 */
#include "AI/VoiceClone/VoiceCloneStore.h"

#include "AI/VoiceClone/VoiceCloneSynthesis.h"
#include "AI/VoiceClone/VoiceSampleCapture.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/JobSlot.h"
#include "Platform/Speech/SpeechSynthesizer.h"

namespace oryn {

VoiceCloneStore::VoiceCloneStore(QString folder, JobRegistry* captureJobs, JobRegistry* speechJobs, QObject* parent)
    : QObject(parent)
    , m_folder(std::move(folder))
    , m_capture(std::make_unique<JobSlot<VoiceCaptureResult>>(captureJobs ? *captureJobs : JobRegistry::media()))
    , m_synthesis(std::make_unique<JobSlot<std::expected<VoiceCloneRender, QString>>>(
          speechJobs ? *speechJobs : JobRegistry::serial(QStringLiteral("oryn.voice-synthesis"))))
{
    // Progress that arrives when no synthesis is marked as running, such as after `cancel`, is
    // ignored, so it cannot move the shown value.
    m_synthesis->setProgressHandler([this](float fraction) {
        if (!m_isSynthesizing)
            return;
        m_synthProgress = fraction;
        Q_EMIT changed();
    });
}

VoiceCloneStore::~VoiceCloneStore() = default;

qsizetype VoiceCloneStore::wordCount(const QString& script)
{
    return script.split(QLatin1Char(' '), Qt::SkipEmptyParts).size();
}

void VoiceCloneStore::setScriptText(const QString& text)
{
    const qsizetype limit = SpeechSynthesizer::kMaxTextLength;
    const QString kept = text.size() > limit ? text.left(limit) : text;
    std::optional<QString> message;
    if (text.size() > limit)
        message = QStringLiteral("The script was cut to its first %L1 %2.")
                      .arg(limit)
                      .arg(CountText::noun(limit, u"character"));
    // The message is compared as well as the text: setting the same short script again after a
    // failed synthesis clears the old error and counts as a change.
    if (kept == m_scriptText && message == m_message)
        return;
    m_scriptText = kept;
    m_message = message;
    Q_EMIT changed();
}

void VoiceCloneStore::setConfig(const VoiceCloneConfig& config)
{
    if (config == m_config)
        return;
    m_config = config;
    Q_EMIT changed();
}

// Stops a running capture before clearing what it would fill. A synthesis already under way goes
// on with the F0 it was given.
void VoiceCloneStore::reset()
{
    m_capture->cancel();
    m_isCapturing = false;
    m_voiceProfileBuilt = false;
    m_samples.clear();
    m_profileF0.reset();
    Q_EMIT changed();
}

void VoiceCloneStore::captureSamples(const QList<MediaAsset>& assets)
{
    m_isCapturing = true;
    m_samples.clear();
    m_profileF0.reset();
    Q_EMIT changed();
    // `mid` copes with a shorter list, so fewer assets than the limit are all taken.
    const QList<MediaAsset> firstFour = assets.mid(0, VoiceSampleCapture::kMaxAssets);
    m_capture->start([firstFour](JobContext& job) { return VoiceSampleCapture::capture(firstFour, &job); },
                     [this](const VoiceCaptureResult& result) {
                         m_samples = result.samples;
                         m_profileF0 = result.medianF0;
                         // A capture that finds no samples leaves the profile unbuilt, even though
                         // the job itself finished.
                         m_voiceProfileBuilt = !m_samples.isEmpty();
                         m_isCapturing = false;
                         Q_EMIT changed();
                     });
}

void VoiceCloneStore::synthesize(Completion onComplete)
{
    // A call made while a synthesis runs is dropped, not queued, and its `onComplete` is never
    // called.
    if (m_scriptText.isEmpty() || m_isSynthesizing)
        return;
    m_isSynthesizing = true;
    m_synthProgress = 0;
    m_message.reset();
    Q_EMIT changed();
    // The job works on copies, so edits made on the main thread meanwhile neither race with it nor
    // alter the speech. The same script copy later becomes the preview and the completion's
    // argument.
    const QString script = m_scriptText;
    const VoiceCloneConfig config = m_config;
    const std::optional<double> f0 = m_profileF0;
    const QString folder = m_folder;
    m_synthesis->start(
        [script, config, f0, folder](JobContext& job) {
            return VoiceCloneSynthesis::render(script, config, f0, folder, &job);
        },
        [this, script, onComplete = std::move(onComplete)](const std::expected<VoiceCloneRender, QString>& result) {
            m_isSynthesizing = false;
            if (result) {
                m_synthProgress = 1.0;
                m_outputPreviewText = script;
            } else {
                m_message = result.error();
            }
            Q_EMIT changed();
            // Runs last, so the callback sees the finished state; on failure only `message` tells
            // the caller.
            if (result && onComplete)
                onComplete(script, *result);
        });
}

void VoiceCloneStore::cancel()
{
    // Both slots are cancelled regardless of the flags, but `changed` is emitted only if one of
    // them was set.
    m_capture->cancel();
    m_synthesis->cancel();
    if (!m_isCapturing && !m_isSynthesizing)
        return;
    m_isCapturing = false;
    m_isSynthesizing = false;
    Q_EMIT changed();
}

} // namespace oryn
