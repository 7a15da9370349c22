/*
 * Holds a stack of ambient layers and has it rendered in two ways, as a short preview and as a
 * file for an insert, while room tone comes from a separate recorder. The setters update the state
 * and emit `changed`, upon which listeners read the getters again. Renders get closures over
 * copies of the layers and the master level, so edits made meanwhile do not reach a render under
 * way. Preview, mix and take each keep their own state but share one status line.
 */
#include "Core/Store/Audio/AmbientSoundStore.h"

#include "Core/Engine/Audio/AmbientMixRenderer.h"
#include "Core/Store/Audio/LibrarySoundMaker.h"
#include "Core/Store/Audio/VoiceoverRecordingEngine.h"
#include "Platform/Foundation/Uuid.h"

#include <algorithm>
#include <cmath>

namespace oryn {

AmbientSoundStore::AmbientSoundStore(QObject* parent)
    : QObject(parent)
{
}

AmbientSoundStore::AmbientSoundStore(JobRegistry& jobs, Scheduler& clock, QString cacheFolder, QObject* parent)
    : QObject(parent)
    , m_maker(new LibrarySoundMaker(jobs, clock, std::move(cacheFolder), this))
{
    connect(m_maker, &LibrarySoundMaker::changed, this, &AmbientSoundStore::changed);
    // Clearing the flag here lets the next `togglePlay` start a preview instead of stopping one
    // that has ended.
    connect(m_maker, &LibrarySoundMaker::finished, this, [this] {
        m_playing = false;
        Q_EMIT changed();
    });
}

AmbientSoundStore::~AmbientSoundStore() = default;

QList<AmbientPreset> AmbientSoundStore::pickable()
{
    QList<AmbientPreset> presets = allCases<AmbientPreset>();
    presets.removeAll(AmbientPreset::custom);
    return presets;
}

QList<float> AmbientSoundStore::waveformFor(AmbientPreset preset)
{
    // FNV-1a over the name: any hash will do; this one is the same on every run.
    quint64 hash = 0xCBF29CE484222325ull;
    for (const char c : rawValue(preset).toUtf8()) {
        hash ^= quint8(c);
        hash *= 0x100000001B3ull;
    }
    // The hash only picks a phase from 0 to 9.99 for a rectified sine. With a remainder of 250 the
    // phase is 2.5, and the first sample is |sin 2.5| * 0.35 + 0.15, about 0.36.
    const double s = double(hash % 1000);
    QList<float> samples;
    samples.reserve(60);
    for (int i = 0; i < 60; ++i)
        samples.append(float(std::abs(std::sin(s * 0.01 + i * 0.22)) * 0.35 + 0.15));
    return samples;
}

QList<AmbientLayer> AmbientSoundStore::enabledLayers() const
{
    QList<AmbientLayer> enabled;
    for (const AmbientLayer& layer : m_layers) {
        if (layer.enabled)
            enabled.append(layer);
    }
    return enabled;
}

double AmbientSoundStore::previewProgress() const
{
    return m_maker && m_playing ? m_maker->progress() : 0.0;
}

void AmbientSoundStore::addLayer(AmbientPreset preset)
{
    AmbientLayer layer;
    layer.id = newUuidString();
    layer.preset = preset;
    layer.waveformSamples = waveformFor(preset);
    m_layers.append(layer);
    m_selected = layer.id;
    Q_EMIT changed();
}

void AmbientSoundStore::removeLayer(const QString& id)
{
    const qsizetype removed = m_layers.removeIf([&id](const AmbientLayer& layer) { return layer.id == id; });
    // The selection moves before `changed` is emitted, so listeners do not find the removed id
    // still selected. Removing the selected B from A, B, C selects A.
    if (m_selected == id) {
        if (m_layers.isEmpty())
            m_selected.reset();
        else
            m_selected = m_layers.first().id;
    }
    if (removed > 0)
        Q_EMIT changed();
}

void AmbientSoundStore::selectLayer(const QString& id)
{
    if (find(id) && m_selected != id) {
        m_selected = id;
        Q_EMIT changed();
    }
}

// The pointer leads into `m_layers` and holds only until the list next changes. Iterating the
// non-const list detaches it from shared copies, so writing through the pointer leaves the layers
// already given to a render alone.
AmbientLayer* AmbientSoundStore::find(const QString& id)
{
    for (AmbientLayer& layer : m_layers) {
        if (layer.id == id)
            return &layer;
    }
    return nullptr;
}

void AmbientSoundStore::setLayerVolume(const QString& id, double volume)
{
    // NaN has to be stopped here because it fails both comparisons in `clamp` and would come out
    // unchanged. Infinities are ignored too, not held to the nearest bound.
    if (AmbientLayer* layer = find(id); layer && std::isfinite(volume)) {
        layer->volume = std::clamp(volume, 0.0, 1.0);
        Q_EMIT changed();
    }
}

void AmbientSoundStore::setLayerPan(const QString& id, double pan)
{
    if (AmbientLayer* layer = find(id); layer && std::isfinite(pan)) {
        layer->pan = std::clamp(pan, -1.0, 1.0);
        Q_EMIT changed();
    }
}

void AmbientSoundStore::setLayerEnabled(const QString& id, bool enabled)
{
    if (AmbientLayer* layer = find(id); layer && layer->enabled != enabled) {
        layer->enabled = enabled;
        Q_EMIT changed();
    }
}

void AmbientSoundStore::setMasterVolume(double volume)
{
    if (std::isfinite(volume)) {
        m_master = std::clamp(volume, 0.0, 1.0);
        Q_EMIT changed();
    }
}

void AmbientSoundStore::setRoomToneEnabled(bool on)
{
    m_roomTone = on;
    Q_EMIT changed();
}

void AmbientSoundStore::setRoomToneDurationSeconds(double seconds)
{
    if (std::isfinite(seconds)) {
        // Rounds first, then holds to the range: 4.6 becomes 5, while 0.2 rounds to 0 and is
        // raised to 1.
        m_roomToneSeconds = std::clamp(std::round(seconds), 1.0, 30.0);
        Q_EMIT changed();
    }
}

void AmbientSoundStore::setInsertAtGaps(bool on)
{
    m_insertAtGaps = on;
    Q_EMIT changed();
}

void AmbientSoundStore::setStatus(const QString& status)
{
    m_status = status;
    Q_EMIT changed();
}

void AmbientSoundStore::stopPlaying()
{
    if (m_maker)
        m_maker->stop();
    m_playing = false;
    Q_EMIT changed();
}

void AmbientSoundStore::togglePlay()
{
    if (m_playing) {
        stopPlaying();
        return;
    }
    // Set before the maker is called, so a failure reported from inside `previewFile` is not
    // overwritten. Without a maker the flag alone changes.
    m_playing = true;
    Q_EMIT changed();
    if (!m_maker)
        return;
    const QList<AmbientLayer> layers = enabledLayers();
    const double master = m_master;
    const QString folder = m_maker->cacheFolder();
    m_maker->previewFile(
        [layers, master, folder] { return AmbientMixRenderer::fileFor(layers, master, kPreviewSeconds, folder); },
        [this](const QString& reason) {
            m_playing = false;
            setStatus(reason);
        });
}

void AmbientSoundStore::makeMix(double seconds, std::function<void(const QString& path)> ready)
{
    if (!m_maker || m_making)
        return;
    const QList<AmbientLayer> layers = enabledLayers();
    const double master = m_master;
    const QString folder = m_maker->cacheFolder();
    // Blocks a second mix until one of the two callbacks clears it. Both clear it first, so
    // `ready` may ask for the next mix itself.
    m_making = true;
    setStatus(QStringLiteral("Making the ambience…"));
    m_maker->makeFile(
        [layers, master, seconds, folder] { return AmbientMixRenderer::fileFor(layers, master, seconds, folder); },
        [this, ready = std::move(ready)](const QString& path) {
            m_making = false;
            setStatus(QString());
            if (ready)
                ready(path);
        },
        [this](const QString& reason) {
            m_making = false;
            setStatus(reason);
        });
}

void AmbientSoundStore::setRoomToneRecorder(VoiceoverRecordingEngine* recorder)
{
    delete m_recorder;
    m_recorder = recorder;
    if (!m_recorder)
        return;
    // Parenting hands the recorder's lifetime to this store.
    m_recorder->setParent(this);
    m_recorder->keepTakesAsWav(QStringLiteral("Room Tone "));
    m_recorder->setCountdownEnabled(false);
    // The status is assigned directly here because the handler ends with one `changed` of its own;
    // `setStatus` would emit a second one.
    connect(m_recorder, &VoiceoverRecordingEngine::changed, this, [this] {
        if (m_recorder->isRecording()) {
            m_status = QStringLiteral("Recording room tone\u2026 %1 of %2 s")
                           .arg(QString::asprintf("%.1f", m_recorder->recordingSeconds()))
                           .arg(QString::asprintf("%.0f", m_recorder->takeLimitSeconds()));
        } else if (m_recorder->isEncoding()) {
            m_status = QStringLiteral("Saving the room tone\u2026");
        } else if (m_roomToneReady && !m_recorder->errorMessage().isEmpty()) {
            // The take stopped by itself (a full disk): what reached the disk is kept.
            m_roomToneReady = {};
            m_status = m_recorder->errorMessage();
        }
        Q_EMIT changed();
    });
    connect(m_recorder, &VoiceoverRecordingEngine::takeFinished, this, [this](const QString& path) {
        // Emptying the member before the call means a callback that starts another take keeps the
        // new callback it stores. An empty path drops the callback uncalled.
        auto ready = std::exchange(m_roomToneReady, {});
        if (path.isEmpty()) {
            setStatus(QStringLiteral("The room tone could not be saved: ") + m_recorder->errorMessage());
            return;
        }
        setStatus(QString());
        if (ready)
            ready(path, m_roomToneTaken);
    });
}

bool AmbientSoundStore::canRecordRoomTone() const
{
    return m_recorder && m_recorder->canRecord();
}

QString AmbientSoundStore::roomToneUnavailableReason() const
{
    if (!m_recorder)
        return QStringLiteral("Recording room tone is not available here.");
    return m_recorder->canRecord() ? QString() : m_recorder->errorMessage();
}

bool AmbientSoundStore::isRecordingRoomTone() const
{
    return m_recorder && m_recorder->isRecording();
}

double AmbientSoundStore::roomToneRecordedSeconds() const
{
    return m_recorder ? m_recorder->recordingSeconds() : 0.0;
}

// The same call starts a take or drops the running one; in the second case the new `ready` is not
// used. `m_roomToneReady` also marks that a take is still awaited, which the recorder's handlers
// rely on.
void AmbientSoundStore::recordRoomTone(std::function<void(const QString& path, double seconds)> ready)
{
    if (!m_recorder)
        return;
    if (m_recorder->isRecording()) {
        // Dropped before the discard, so a signal emitted while discarding finds no callback to
        // call.
        m_roomToneReady = {};
        m_recorder->discardRecording();
        setStatus(QStringLiteral("Room tone recording stopped; nothing was kept."));
        return;
    }
    if (!m_recorder->canRecord()) {
        setStatus(m_recorder->errorMessage());
        return;
    }
    stopPlaying();
    // Remembers the length asked for at the start, so moving the setting during the take does not
    // alter the seconds passed to `ready`. It is not a measured length.
    m_roomToneTaken = m_roomToneSeconds;
    m_recorder->setTakeLimitSeconds(m_roomToneSeconds);
    // Stored before the start so that signals sent during `startRecording` already find it; a
    // failed start takes it back.
    m_roomToneReady = std::move(ready);
    if (!m_recorder->startRecording(0)) {
        m_roomToneReady = {};
        setStatus(m_recorder->errorMessage());
    }
}

} // namespace oryn
