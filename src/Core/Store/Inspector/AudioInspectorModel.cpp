/*
 * Holds a working copy of one clip's audio values between the tab and the callbacks that carry its
 * edits out. Most setters go through assign, which drops unchanged values, starts the group's
 * delay and emits changed(); when the delay ends, the matching send method reports the latest
 * values. Changes made elsewhere come back through clipChanged, which compares them with the
 * settings last seeded or sent to tell them from this tab's own. Sync and loudness are measured by
 * jobs working on copied inputs.
 */
#include "Core/Store/Inspector/AudioInspectorModel.h"

#include "Core/Engine/Audio/AudioSyncOffset.h"
#include "Core/Engine/Audio/Dynamics/CompressorProcessor.h"
#include "Core/Engine/Audio/LoudnessMeter.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/JobSlot.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

// The most a sync check searches either way.
constexpr double kSyncSearchSeconds = 10.0;

// Decides whether the equaliser section opens by itself; recommended noise removal is enough, even
// with flat bands.
bool hasRecommendedEQ(const ClipAudioAnalysis& a)
{
    return a.recNoiseRemoval > 0 || a.recEQLow != 0 || a.recEQMid != 0;
}

EQBandGains recommendedEQ(const ClipAudioAnalysis& a)
{
    return {a.recEQLow, a.recEQLowMid, a.recEQMid, a.recEQHighMid, a.recEQHigh};
}

// std::clamp lets NaN through because every comparison with it is false, so stored values pass
// here before they are clamped.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

/// The clip's dynamics record; a switched-off effect is a stage that is off.
std::optional<CompressorSettings> storedDynamics(const std::optional<Clip>& clip)
{
    if (!clip)
        return std::nullopt;
    // The first compressor effect in the list is the record; later ones are not looked at.
    for (const Effect& effect : clip->details().effects) {
        if (effect.type != EffectTypeName::compressor)
            continue;
        CompressorSettings s = CompressorProcessor::settingsOf(effect);
        s.enabled = s.enabled && effect.enabled;
        return s;
    }
    return std::nullopt;
}

} // namespace

AudioInspectorModel::AudioInspectorModel(std::optional<Clip> clip, std::optional<ClipAudioAnalysis> autoAudio,
                                         AudioInspectorCallbacks callbacks, Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , m_clip(std::move(clip))
    , m_autoAudio(std::move(autoAudio))
    , m_callbacks(std::move(callbacks))
    , m_scheduler(scheduler)
    , m_syncJob(std::make_unique<JobSlot<QString>>())
    , m_loudnessJob(std::make_unique<JobSlot<std::optional<LoudnessMeasurement>>>())
{
    // Seeding writes the fields directly instead of using the setters, so opening a clip schedules
    // no commit.
    if (m_clip)
        seedAudio(m_clip->details().audio);
    seedDynamics(m_clip);
    // Enhancement: the stored effect when it holds values, else the analysis.
    const auto stored = [&](EffectType type, const char* key) {
        return m_clip ? AudioInspectorRules::effectNumber(*m_clip, type, QLatin1String(key)) : 0.0;
    };
    const double storedNoise = stored(EffectTypeName::aiAudioEnhance, "noise_removal");
    const double storedHum = stored(EffectTypeName::aiAudioEnhance, "hum_removal");
    const bool storedLoudness = stored(EffectTypeName::aiAudioEnhance, "loudness_enhance") > 0;
    // One non-zero value makes the pair count as stored: noise 0 with hum 20 shows noise 0, even
    // when the analysis recommends 35.
    const bool holdsValues = storedNoise != 0 || storedHum != 0;
    m_noise = holdsValues ? storedNoise : (m_autoAudio ? m_autoAudio->recNoiseRemoval : 0);
    m_hum = holdsValues ? storedHum : (m_autoAudio ? m_autoAudio->recHumRemoval : 0);
    // Loudness also counts as stored when it alone is on; noise and hum then still come from the
    // analysis.
    m_loudness = holdsValues || storedLoudness ? storedLoudness : (m_autoAudio && m_autoAudio->recLoudness);
    // The equaliser counts as stored when its low or mid band is set.
    const double low = stored(EffectTypeName::audioEq, "low");
    const double mid = stored(EffectTypeName::audioEq, "mid");
    if (low != 0 || mid != 0)
        m_eq = EQBandGains{low, stored(EffectTypeName::audioEq, "low_mid"), mid,
                           stored(EffectTypeName::audioEq, "high_mid"), stored(EffectTypeName::audioEq, "high")};
    else if (m_autoAudio)
        m_eq = recommendedEQ(*m_autoAudio);
}

AudioInspectorModel::~AudioInspectorModel()
{
    // Going away sends what is still waiting: an edit the user made is never dropped.
    *m_alive = false;
    // The callbacks can run from here, so whatever they reach must outlive the model. Waiting
    // groups go out in this table's order, not in the order they were edited.
    const std::pair<PendingCommit*, void (AudioInspectorModel::*)()> pending[] = {
        {&m_audioCommit, &AudioInspectorModel::sendAudio},
        {&m_enhanceCommit, &AudioInspectorModel::sendEnhance},
        {&m_eqCommit, &AudioInspectorModel::sendEQ},
        {&m_dynamicsCommit, &AudioInspectorModel::sendDynamics}};
    for (const auto& [commit, send] : pending) {
        if (!commit->pending)
            continue;
        // The send below replaces the waiting task, so the task is withdrawn first.
        m_scheduler.cancel(commit->task);
        (this->*send)();
    }
}

template <class T>
void AudioInspectorModel::assign(T& field, T value, void (AudioInspectorModel::*schedule)())
{
    // A control that writes back the value it was just given stops here, with no commit and no
    // signal.
    if (field == value)
        return;
    field = std::move(value);
    // View-only fields pass a null schedule. The commit is already waiting when changed() goes
    // out, so a listener that calls back into the model finds it pending.
    if (schedule)
        (this->*schedule)();
    Q_EMIT changed();
}

// Gain becomes an offset from unity in percent: 0.5 gives -50. The level is not clamped here, so a
// stored gain of 1.5 shows as 50 and goes back as 1.5 when only the pan is edited.
void AudioInspectorModel::seedAudio(const AudioSettings& audio)
{
    // A stored value that is not a number reads as unity / centre.
    m_volume = finiteOr(audio.volume, 1.0) * 100 - 100;
    m_pan = std::clamp(finiteOr(audio.pan, 0.0), -1.0, 1.0) * 100;
    m_muted = audio.muted;
    m_solo = audio.solo;
    m_phaseInverted = audio.phaseInverted.value_or(false);
    m_channelConfig = audio.channelConfig.value_or(QStringLiteral("stereo"));
    // Kept exactly as stored, before any clamping, so clipChanged compares document values with
    // document values.
    m_documentAudio = audio;
}

void AudioInspectorModel::clipChanged(const std::optional<Clip>& clip)
{
    // The model stays with one clip id for its whole life; another clip needs another model.
    if (!clip || !m_clip || clip->id != m_clip->id || *clip == *m_clip)
        return;
    // Replaced even while an audio commit waits, so that commit starts from the newest settings
    // and overwrites just the fields this tab edits.
    m_clip = clip;
    // A waiting edit wins over the incoming settings. The clip returning with what sendAudio just
    // sent equals m_documentAudio, so the tab's own commit causes no new seeding.
    if (!m_audioCommit.pending && m_documentAudio && clip->details().audio != *m_documentAudio)
        seedAudio(clip->details().audio);
    // Undo, redo or the compressor panel changed the record: show what the clip holds.
    if (!m_dynamicsCommit.pending && storedDynamics(clip).value_or(CompressorSettings{}) != m_documentDynamics)
        seedDynamics(clip);
    Q_EMIT changed();
}

void AudioInspectorModel::setAnalyzingAudio(bool analyzing)
{
    assign(m_analyzing, analyzing, nullptr);
}

void AudioInspectorModel::setAutoAudio(std::optional<ClipAudioAnalysis> analysis)
{
    if (analysis == m_autoAudio)
        return;
    m_autoAudio = std::move(analysis);
    // Noise 0, hum 0 and loudness off together count as untouched; any other state keeps its
    // values.
    if (m_autoAudio && m_noise == 0 && m_hum == 0 && !m_loudness) {
        const ClipAudioAnalysis& a = *m_autoAudio;
        m_noise = a.recNoiseRemoval;
        m_hum = a.recHumRemoval;
        m_loudness = a.recLoudness;
        m_eq = recommendedEQ(a);
        if (hasRecommendedEQ(a))
            m_showEQ = true;
        // Unlike the constructor, which just shows the recommendations, adopting them here also
        // sends them to the document.
        scheduleEnhanceCommit();
        if (a.recEQLow != 0 || a.recEQMid != 0 || a.recEQHigh != 0)
            scheduleEQCommit();
    }
    // Measuring requires an analysis, so this arrival may be what allows the first reading.
    measureLoudness();
    Q_EMIT changed();
}

void AudioInspectorModel::setVolume(double value)
{
    // The range -96…12 becomes gains of 0.04…1.12 in sendAudio.
    if (std::isfinite(value))
        assign(m_volume, std::clamp(value, -96.0, 12.0), &AudioInspectorModel::scheduleAudioCommit);
}

void AudioInspectorModel::setPan(double value)
{
    if (std::isfinite(value))
        assign(m_pan, std::clamp(value, -100.0, 100.0), &AudioInspectorModel::scheduleAudioCommit);
}

void AudioInspectorModel::setMuted(bool on)
{
    assign(m_muted, on, &AudioInspectorModel::scheduleAudioCommit);
}

void AudioInspectorModel::setSolo(bool on)
{
    assign(m_solo, on, &AudioInspectorModel::scheduleAudioCommit);
}

void AudioInspectorModel::setPhaseInverted(bool on)
{
    assign(m_phaseInverted, on, &AudioInspectorModel::scheduleAudioCommit);
}

// Does not go through assign, so picking the current entry again still schedules a commit.
void AudioInspectorModel::chooseChannelFromMenu(const QString& value)
{
    m_channelConfig = value;
    scheduleAudioCommit();
    Q_EMIT changed();
}

void AudioInspectorModel::chooseChannelConfiguration(const QString& value)
{
    m_channelConfig = value;
    Q_EMIT changed();
    if (!m_clip || !m_callbacks.onAudioChange)
        return;
    // Starts from the clip's stored settings, not the working values: a level edit still waiting
    // is left to its own commit.
    AudioSettings audio = m_clip->details().audio;
    audio.channelConfig = value;
    // Recorded before the callback, which may lead straight back into clipChanged; the returning
    // settings then match and nothing is seeded again.
    m_documentAudio = audio;
    m_callbacks.onAudioChange(audio);
}

void AudioInspectorModel::setNoiseRemoval(double value)
{
    if (std::isfinite(value))
        assign(m_noise, std::clamp(value, 0.0, 100.0), &AudioInspectorModel::scheduleEnhanceCommit);
}

void AudioInspectorModel::setHum(double value)
{
    if (std::isfinite(value))
        assign(m_hum, std::clamp(value, 0.0, 100.0), &AudioInspectorModel::scheduleEnhanceCommit);
}

void AudioInspectorModel::setLoudnessEnhance(bool on)
{
    assign(m_loudness, on, &AudioInspectorModel::scheduleEnhanceCommit);
}

// The values are taken as given, without clamping. An enhancement commit already waiting is left
// alone; it reads the fields when it runs and so repeats the preset instead of undoing it.
void AudioInspectorModel::applyPreset(double noise, double hum, bool loudness)
{
    m_noise = noise;
    m_hum = hum;
    m_loudness = loudness;
    Q_EMIT changed();
    if (m_callbacks.onAudioEnhanceChange)
        m_callbacks.onAudioEnhanceChange(noise, hum, loudness);
}

void AudioInspectorModel::setEQ(const EQBandGains& gains)
{
    const auto ok = [](double v) { return std::isfinite(v); };
    // One band that is not a number rejects the whole set, so the five gains never mix old and new
    // values.
    if (!ok(gains.low) || !ok(gains.lowMid) || !ok(gains.mid) || !ok(gains.highMid) || !ok(gains.high))
        return;
    const auto c = [](double v) { return std::clamp(v, -12.0, 12.0); };
    assign(m_eq, EQBandGains{c(gains.low), c(gains.lowMid), c(gains.mid), c(gains.highMid), c(gains.high)},
           &AudioInspectorModel::scheduleEQCommit);
}

void AudioInspectorModel::setShowEQ(bool shown)
{
    assign(m_showEQ, shown, nullptr);
}

void AudioInspectorModel::resetEQ()
{
    // A band commit still waiting reads m_eq when it runs, so it sends these zeros too, not the
    // gains from before the reset.
    m_eq = EQBandGains{};
    Q_EMIT changed();
    if (m_callbacks.onAudioEQChange)
        m_callbacks.onAudioEQChange(0, 0, 0, 0, 0);
}

void AudioInspectorModel::applyAIRecommendations()
{
    // While the flag is up, for kAIRunningMs, further presses are ignored.
    if (m_aiRunning || !m_clip)
        return;
    m_aiRunning = true;
    if (m_autoAudio) {
        // A copy, because the signal and the callback below may lead to setAutoAudio, which
        // replaces the member while its values are still needed.
        const ClipAudioAnalysis a = *m_autoAudio;
        m_noise = a.recNoiseRemoval;
        m_hum = a.recHumRemoval;
        m_loudness = a.recLoudness;
        m_eq = recommendedEQ(a);
        if (hasRecommendedEQ(a))
            m_showEQ = true;
        Q_EMIT changed();
        if (m_callbacks.onAudioEnhanceChange)
            m_callbacks.onAudioEnhanceChange(a.recNoiseRemoval, a.recHumRemoval, a.recLoudness);
        // The bands take the delayed commit, while the enhancement values above have already been
        // reported.
        scheduleEQCommit();
    } else {
        // Without an analysis the bands stay as they are.
        m_noise = 40;
        m_hum = 15;
        m_loudness = true;
        Q_EMIT changed();
        if (m_callbacks.onAudioEnhanceChange)
            m_callbacks.onAudioEnhanceChange(40, 15, true);
    }
    // The scheduler is not owned by the model and may run the task after it is gone, so the flag
    // is checked before any member is touched.
    std::weak_ptr<bool> alive = m_alive;
    m_scheduler.schedule(kAIRunningMs, [this, alive] {
        if (alive.expired() || !*alive.lock())
            return;
        assign(m_aiRunning, false, nullptr);
    });
}

void AudioInspectorModel::duckMusic()
{
    if (m_callbacks.onAICommand)
        m_callbacks.onAICommand(QStringLiteral("duck music"));
}

void AudioInspectorModel::seedDynamics(const std::optional<Clip>& clip)
{
    const std::optional<CompressorSettings> stored = storedDynamics(clip);
    // The full record is kept beside the view state because dynamicsRecord needs the fields the
    // section does not show.
    m_documentDynamics = stored.value_or(CompressorSettings{});
    if (!stored) {
        // No record yet: the section's own starting values, all switched off.
        m_dynamics = AudioDynamicsViewState{};
        return;
    }
    const CompressorSettings& r = *stored;
    // A default state supplies the fallback for each stored value that is not a number.
    const AudioDynamicsViewState rows;
    AudioDynamicsViewState d;
    // A switched-off record shows all three stages as off, whatever their own switches say.
    d.compressorEnabled = r.enabled && r.compresses();
    d.compressorThreshold = std::clamp(finiteOr(r.threshold, rows.compressorThreshold), -60.0, 0.0);
    // A stored ratio of 30 shows as 20, and the next dynamics commit sends 20 whichever row was
    // edited.
    d.compressorRatio = std::clamp(finiteOr(r.ratio, rows.compressorRatio), 1.0, 20.0);
    d.compressorAttack = std::clamp(finiteOr(r.attack, rows.compressorAttack), 0.1, 200.0);
    d.compressorRelease = std::clamp(finiteOr(r.release, rows.compressorRelease), 10.0, 2000.0);
    d.compressorMakeupGain = std::clamp(finiteOr(r.makeupGain, rows.compressorMakeupGain), -12.0, 24.0);
    d.limiterEnabled = r.enabled && r.enableLimiter;
    d.limiterThreshold = std::clamp(finiteOr(r.limiterCeiling, rows.limiterThreshold), -24.0, 0.0);
    d.noiseGateEnabled = r.enabled && r.enableGate;
    d.noiseGateThreshold = std::clamp(finiteOr(r.gateThreshold, rows.noiseGateThreshold), -80.0, 0.0);
    m_dynamics = d;
}

void AudioInspectorModel::setDynamics(const AudioDynamicsViewState& dynamics)
{
    const double values[] = {dynamics.compressorThreshold, dynamics.compressorRatio,      dynamics.compressorAttack,
                             dynamics.compressorRelease,   dynamics.compressorMakeupGain, dynamics.limiterThreshold,
                             dynamics.noiseGateThreshold};
    if (!std::all_of(std::begin(values), std::end(values), [](double v) { return std::isfinite(v); }))
        return;
    // Clamping comes before the comparison in assign, so dragging on past a limit changes nothing:
    // ratios 25 and then 28 both become 20, and the second schedules no commit.
    AudioDynamicsViewState d = dynamics;
    d.compressorThreshold = std::clamp(d.compressorThreshold, -60.0, 0.0);
    d.compressorRatio = std::clamp(d.compressorRatio, 1.0, 20.0);
    d.compressorAttack = std::clamp(d.compressorAttack, 0.1, 200.0);
    d.compressorRelease = std::clamp(d.compressorRelease, 10.0, 2000.0);
    d.compressorMakeupGain = std::clamp(d.compressorMakeupGain, -12.0, 24.0);
    d.limiterThreshold = std::clamp(d.limiterThreshold, -24.0, 0.0);
    d.noiseGateThreshold = std::clamp(d.noiseGateThreshold, -80.0, 0.0);
    assign(m_dynamics, d, &AudioInspectorModel::scheduleDynamicsCommit);
}

CompressorSettings AudioInspectorModel::dynamicsRecord() const
{
    CompressorSettings r = m_documentDynamics;
    const AudioDynamicsViewState& d = m_dynamics;
    // The stage runs while at least one part is on: with just the limiter on, enabled is true and
    // enableCompressor false.
    r.enabled = d.compressorEnabled || d.limiterEnabled || d.noiseGateEnabled;
    r.enableCompressor = d.compressorEnabled;
    r.threshold = d.compressorThreshold;
    r.ratio = d.compressorRatio;
    r.attack = d.compressorAttack;
    r.release = d.compressorRelease;
    r.makeupGain = d.compressorMakeupGain;
    r.enableLimiter = d.limiterEnabled;
    r.limiterCeiling = d.limiterThreshold;
    r.enableGate = d.noiseGateEnabled;
    r.gateThreshold = d.noiseGateThreshold;
    return r;
}

void AudioInspectorModel::setSyncOffsetFrames(double frames)
{
    if (std::isfinite(frames))
        assign(m_syncOffset, std::clamp(frames, -30.0, 30.0), nullptr);
}

void AudioInspectorModel::applySyncOffset()
{
    // The command is built from the offset, so it must go out before the reset below.
    if (m_callbacks.onAICommand)
        m_callbacks.onAICommand(AudioInspectorRules::syncCommand(m_syncOffset));
    assign(m_syncOffset, 0.0, nullptr);
}

void AudioInspectorModel::autoDetectSync()
{
    if (!m_clip || m_syncRunning)
        return;
    m_lastSyncResult.clear();
    if (!m_media.clipPath || !m_media.pairedPath) {
        m_lastSyncResult = AudioInspectorRules::syncVerdict(std::nullopt, false);
        Q_EMIT changed();
        return;
    }
    m_syncRunning = true;
    Q_EMIT changed();
    // The worker gets its own copy, since setMedia may replace the member while the search runs.
    const AudioInspectorMedia media = m_media;
    m_syncJob->start(
        [media](JobContext& job) {
            // A rate that is zero, negative or not a number falls back to 30, which keeps the
            // frame conversion finite.
            const double fps = std::isfinite(media.frameRate) && media.frameRate > 0 ? media.frameRate : 30.0;
            const auto found = AudioSyncOffset::findInFiles(*media.pairedPath, *media.clipPath, kSyncSearchSeconds,
                                                            job.cancelFlag().get());
            // The result has two levels: an empty outer one is reported with false, an empty inner
            // one with true, so the verdict can tell them apart.
            if (!found)
                return AudioInspectorRules::syncVerdict(std::nullopt, false);
            if (!*found)
                return AudioInspectorRules::syncVerdict(std::nullopt, true);
            // Seconds become whole frames before the base is added: 0.5 s at 30 fps is 15, and a
            // base of -4 gives 11.
            const qint64 frames = qint64(std::llround((*found)->offsetSeconds * fps)) + media.pairBaseFrames;
            return AudioInspectorRules::syncVerdict(frames, true);
        },
        [this](const QString& verdict) {
            // No alive check here: the handler relies on the job slot, which the model owns, to
            // drop results once the model is gone.
            m_syncRunning = false;
            m_lastSyncResult = verdict;
            Q_EMIT changed();
        });
}

void AudioInspectorModel::setLoudnessTarget(APSLoudnessTarget target)
{
    assign(m_target, target, nullptr);
}

void AudioInspectorModel::setMedia(AudioInspectorMedia media)
{
    if (media == m_media)
        return;
    m_media = std::move(media);
    // Must be cleared first, because measureLoudness returns early while a reading exists.
    m_loudnessReading.reset();
    measureLoudness();
    Q_EMIT changed();
}

void AudioInspectorModel::measureLoudness()
{
    // A failed measurement leaves the reading empty, so the next changed analysis or media tries
    // again.
    if (!m_autoAudio || !m_media.clipPath || m_measuringLoudness || m_loudnessReading)
        return;
    m_measuringLoudness = true;
    const QString path = *m_media.clipPath;
    const double from = std::max(m_media.sourceStartSeconds, 0.0);
    const double to = m_media.sourceEndSeconds;
    m_loudnessJob->start(
        [path, from, to](JobContext& job) -> std::optional<LoudnessMeasurement> {
            // An end at or before the start, such as the default 0 and 0, stands for no end: 1e12
            // seconds lies beyond any real file.
            const LoudnessReport r = LoudnessMeter::measureRange(path, from, to > from ? to : 1e12, [&job](double f) {
                job.setProgress(float(f));
                // The progress callback also carries cancellation, returning false once the job is
                // cancelled.
                return !job.isCancelled();
            });
            if (!r.measured())
                return std::nullopt;
            LoudnessMeasurement m;
            m.momentaryLUFS = r.momentaryMax;
            m.shortTermLUFS = r.shortTermMax;
            m.integratedLUFS = r.integrated;
            // The not-measured marker becomes a plain floor of -120, so the view needs no special
            // case.
            m.truePeakDBFS = r.truePeak <= LoudnessReport::kNotMeasured ? -120.0 : r.truePeak;
            m.loudnessRange = std::max(r.range, 0.0);
            return m;
        },
        [this](const std::optional<LoudnessMeasurement>& reading) {
            m_measuringLoudness = false;
            m_loudnessReading = reading;
            Q_EMIT changed();
        });
}

void AudioInspectorModel::restart(PendingCommit& commit, void (AudioInspectorModel::*action)())
{
    // Each change starts the wait again: edits at 0, 100 and 200 ms give one send at 450 ms.
    if (commit.pending)
        m_scheduler.cancel(commit.task);
    commit.pending = true;
    std::weak_ptr<bool> alive = m_alive;
    // The commit is captured by reference; it is a member of the model, so the alive check covers
    // it as well as this.
    commit.task = m_scheduler.schedule(kCommitDelayMs, [this, alive, &commit, action] {
        if (alive.expired() || !*alive.lock())
            return;
        // Cleared before the action, whose callback may re-enter the model: clipChanged must not
        // see a pending edit, and a new edit must start a fresh wait.
        commit.pending = false;
        (this->*action)();
    });
}

void AudioInspectorModel::scheduleAudioCommit()
{
    restart(m_audioCommit, &AudioInspectorModel::sendAudio);
}

void AudioInspectorModel::scheduleEnhanceCommit()
{
    restart(m_enhanceCommit, &AudioInspectorModel::sendEnhance);
}

void AudioInspectorModel::scheduleEQCommit()
{
    restart(m_eqCommit, &AudioInspectorModel::sendEQ);
}

void AudioInspectorModel::scheduleDynamicsCommit()
{
    restart(m_dynamicsCommit, &AudioInspectorModel::sendDynamics);
}

void AudioInspectorModel::sendDynamics()
{
    if (!m_clip || !m_callbacks.onDynamicsChange)
        return;
    // The sent record becomes the base of the next one and the value clipChanged compares with, so
    // it is stored before the callback runs.
    m_documentDynamics = dynamicsRecord();
    m_callbacks.onDynamicsChange(m_documentDynamics);
}

void AudioInspectorModel::sendAudio()
{
    if (!m_clip || !m_callbacks.onAudioChange)
        return;
    // Starting from the clip's current settings keeps the fields this tab does not edit.
    AudioSettings audio = m_clip->details().audio;
    // The inverse of seedAudio: -50 becomes a gain of 0.5.
    audio.volume = (m_volume + 100) / 100;
    audio.pan = m_pan / 100;
    audio.muted = m_muted;
    audio.solo = m_solo;
    audio.phaseInverted = m_phaseInverted;
    audio.channelConfig = m_channelConfig;
    m_documentAudio = audio;
    m_callbacks.onAudioChange(audio);
}

void AudioInspectorModel::sendEnhance()
{
    if (m_callbacks.onAudioEnhanceChange)
        m_callbacks.onAudioEnhanceChange(m_noise, m_hum, m_loudness);
}

void AudioInspectorModel::sendEQ()
{
    // Five plain doubles: the compiler cannot catch a swap, so the order must match the
    // callback's, from low to high.
    if (m_callbacks.onAudioEQChange)
        m_callbacks.onAudioEQChange(m_eq.low, m_eq.lowMid, m_eq.mid, m_eq.highMid, m_eq.high);
}

} // namespace oryn
