/*
 * Keeps the gate settings and the clip's record in step, and runs the level measurement beside
 * them. An accepted change goes through setSettings(), which stores it, calls write() and then
 * emits changed(). The measurement is a separate path: analyze() starts a job whose completion
 * fills either the reading or the error, and touches no setting. The two meet in useSuggested(),
 * which feeds the measured threshold back through setSettings().
 */
#include "Core/Store/Audio/AudioGateStore.h"

#include "Core/Engine/Audio/Dynamics/GateAnalysis.h"
#include "Core/Engine/Timeline/TimelineAccess.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Clip.h"
#include "Core/Store/Audio/ClipEffectRecordEdits.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/JsonCodec.h"

#include <cmath>

namespace oryn {

namespace {

EffectType type()
{
    return AudioGateStore::kEffectType;
}

} // namespace

AudioGateStore::AudioGateStore(QObject* parent)
    : QObject(parent)
{
}

AudioGateStore::AudioGateStore(EditorStore& store, QString clipID, QObject* parent)
    : QObject(parent)
    , m_store(&store)
    , m_clipID(std::move(clipID))
{
    m_job.setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
    const ClipEffectRecordEdits::Stored stored = ClipEffectRecordEdits::stored(store, m_clipID, type());
    GateSettings read;
    // Nothing is written here, so opening the panel on an unreadable record does not alter the
    // clip; that waits for a changed setting or writeToClip().
    if (stored.record && fromJson(*stored.record, read))
        m_settings = read;
    else if (stored.present)
        m_notice = QStringLiteral("The clip's gate could not be read; editing starts from the initial settings.");
}

AudioGateStore::~AudioGateStore() = default;

void AudioGateStore::setSettings(const GateSettings& settings, const QString& mergeKey)
{
    GateSettings next = settings;
    // Each pair joins a field of `next` to its present value, so one bad number costs only itself:
    // a NaN threshold sent with a valid range keeps the old threshold and takes the new range.
    // JSON has no notation for NaN or infinity, and the settings are stored as JSON. A new
    // floating-point setting needs a pair here.
    for (auto [field, old] :
         {std::pair{&next.thresholdDB, m_settings.thresholdDB}, std::pair{&next.rangeDB, m_settings.rangeDB},
          std::pair{&next.attackMs, m_settings.attackMs}, std::pair{&next.holdMs, m_settings.holdMs},
          std::pair{&next.releaseMs, m_settings.releaseMs}, std::pair{&next.ratio, m_settings.ratio},
          std::pair{&next.hysteresis, m_settings.hysteresis}, std::pair{&next.lookAheadMs, m_settings.lookAheadMs}})
        if (!std::isfinite(*field))
            *field = old;
    if (next == m_settings)
        return;
    // Has to precede write(), which takes its values from m_settings. Without a clip write() does
    // nothing, yet the new settings stay.
    m_settings = next;
    m_notice.clear();
    write(mergeKey);
    Q_EMIT changed();
}

bool AudioGateStore::write(const QString& mergeKey)
{
    if (!m_store || m_clipID.isEmpty())
        return false;
    const auto json = encodeJson(toJson(m_settings));
    // Threshold and range go into the record twice, within the JSON and as values of their own;
    // both come from m_settings and so agree.
    ClipEffectRecordEdits::write(
        *m_store, m_clipID, type(),
        {{QStringLiteral("settingsJSON"), CodableValue(json ? QString::fromUtf8(*json) : QStringLiteral("{}"))},
         {QStringLiteral("thresholdDB"), CodableValue(m_settings.thresholdDB)},
         {QStringLiteral("rangeDB"), CodableValue(m_settings.rangeDB)}},
        QStringLiteral("Audio Gate"), mergeKey);
    // Looked up after the write: the result tells whether the clip is on the timeline, not whether
    // a step was made.
    const std::optional<Timeline> timeline = m_store->currentTimeline();
    return timeline && findClip(*timeline, m_clipID);
}

bool AudioGateStore::writeToClip()
{
    return write({});
}

void AudioGateStore::useSuggested()
{
    if (!m_reading)
        return;
    // Changes a copy and hands it over whole, so the suggestion gets the same checks, write and
    // signal as a change made by hand.
    GateSettings s = m_settings;
    s.thresholdDB = m_reading->suggestedThreshold;
    setSettings(s);
}

void AudioGateStore::analyze(const MediaAsset& asset, std::optional<double> fromSeconds,
                             std::optional<double> toSeconds)
{
    m_isAnalyzing = true;
    m_progress = 0.0;
    m_analysisError.clear();
    Q_EMIT changed();
    // The work uses copies and its context, never this store; only the completion sets the
    // members.
    m_job.start(
        [path = asset.filePath, fromSeconds, toSeconds](JobContext& context) {
            // Kept in a local so that the raw pointer given to measure() stays valid for the whole
            // call.
            const auto cancel = context.cancelFlag();
            return GateAnalysis::measure(path, fromSeconds, toSeconds, cancel.get(),
                                         [&context](double p) { context.setProgress(float(p)); });
        },
        [this](const std::expected<GateLevelReading, QString>& measured) {
            m_isAnalyzing = false;
            if (measured) {
                m_reading = *measured;
            } else {
                m_reading.reset();
                m_analysisError = measured.error();
            }
            Q_EMIT changed();
        });
}

void AudioGateStore::analysisUnavailable(const QString& why)
{
    // Cancelled first, since the completion of a running measurement would set the reading and the
    // error itself.
    m_job.cancel();
    m_isAnalyzing = false;
    m_reading.reset();
    m_analysisError = why;
    Q_EMIT changed();
}

} // namespace oryn
