/*
 * Holds the mixdown panel's choices and runs two background jobs on them: the bounce to files and
 * the measuring of stem levels. A caller takes a snapshot of the editor store, and startExport or
 * suggestLevels copies the current settings into it and moves the result into the job, so later
 * changes in the panel do not reach a running job. Results come back through callbacks that update
 * the members and emit changed. The order of m_stems matters, since suggested levels are matched
 * to stems by position.
 */
#include "Core/Store/Audio/AudioMixdownStore.h"

#include "Core/Engine/Picture/FramePlan.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/EditorStore.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <cmath>

namespace oryn {

const QList<AudioMixdownStore::Format>& AudioMixdownStore::formats()
{
    // These are the choices offered; formatName also knows AAC at 128 and 192 Kbps, which are not
    // among them.
    static const QList<Format> list{Format::wav24,  Format::wav32f, Format::aiff24,
                                    Format::aac256, Format::mp3320, Format::flac};
    return list;
}

const QList<MixOutputLayout>& AudioMixdownStore::layouts()
{
    static const QList<MixOutputLayout> list{MixOutputLayout::stereo, MixOutputLayout::mono,
                                             MixOutputLayout::surround51};
    return list;
}

const QList<int>& AudioMixdownStore::sampleRates()
{
    static const QList<int> list{44100, 48000, 88200, 96000};
    return list;
}

QString AudioMixdownStore::formatName(Format format)
{
    // Without a default case the compiler can warn when a new format has no name here; a value
    // outside the enum gives an empty string.
    switch (format) {
    case Format::wav24: return QStringLiteral("WAV 24-bit");
    case Format::wav32f: return QStringLiteral("WAV 32-bit Float");
    case Format::aiff24: return QStringLiteral("AIFF 24-bit");
    case Format::aac256: return QStringLiteral("AAC 256 Kbps");
    case Format::mp3320: return QStringLiteral("MP3 320 Kbps");
    case Format::flac: return QStringLiteral("FLAC");
    case Format::aac128: return QStringLiteral("AAC 128 Kbps");
    case Format::aac192: return QStringLiteral("AAC 192 Kbps");
    }
    return {};
}

QString AudioMixdownStore::layoutName(MixOutputLayout layout)
{
    switch (layout) {
    case MixOutputLayout::stereo: return QStringLiteral("Stereo");
    case MixOutputLayout::mono: return QStringLiteral("Mono");
    case MixOutputLayout::surround51: return QStringLiteral("5.1 Surround");
    }
    return {};
}

AudioMixdownStore::AudioMixdownStore(QObject* parent)
    : QObject(parent)
{
    // One stem per enum case, in the order of the cases.
    for (const auto& c : EnumTraits<StemType>::cases)
        m_stems.append(AudioMixdownStem{.stemType = c.value});
    m_export.setProgressHandler([this](float fraction) {
        m_progress = fraction;
        Q_EMIT changed();
    });
}

AudioMixdownStore::~AudioMixdownStore() = default;

std::optional<AudioMixdownRequest> AudioMixdownStore::snapshot(const EditorStore& store, const AudioPostModel& mixer)
{
    const std::optional<Timeline> timeline = store.currentTimeline();
    if (!timeline)
        return std::nullopt;
    AudioMixdownRequest request;
    request.timeline = *timeline;
    if (const auto& project = store.project())
        request.nested = project->compoundTimelines.value_or(QMap<QString, Timeline>{});
    for (const MediaAsset& asset : store.mediaAssets()) {
        // An asset without a path has no file to read, so it gets neither a path nor a length in
        // the request.
        if (asset.filePath.isEmpty())
            continue;
        request.assetPaths.insert(asset.id, asset.filePath);
        if (const auto frames = FramePlan::mediaFrames(asset, request.timeline.frameRate))
            request.assetFrames.insert(asset.id, *frames);
    }
    request.post = mixer;
    return request;
}

// The pointer leads into m_stems, so use it at once and don't keep it across changes to the list.
AudioMixdownStem* AudioMixdownStore::stem(StemType type)
{
    for (AudioMixdownStem& s : m_stems)
        if (s.stemType == type)
            return &s;
    return nullptr;
}

bool AudioMixdownStore::hasSolo() const
{
    return std::any_of(m_stems.cbegin(), m_stems.cend(), [](const AudioMixdownStem& s) { return s.isSoloed; });
}

bool AudioMixdownStore::isSilenced(StemType type) const
{
    for (const AudioMixdownStem& s : m_stems)
        if (s.stemType == type)
            return s.isMuted || (hasSolo() && !s.isSoloed);
    return false;
}

void AudioMixdownStore::toggleMute(StemType type)
{
    if (AudioMixdownStem* s = stem(type)) {
        s->isMuted = !s->isMuted;
        Q_EMIT changed();
    }
}

void AudioMixdownStore::toggleSolo(StemType type)
{
    if (AudioMixdownStem* s = stem(type)) {
        s->isSoloed = !s->isSoloed;
        Q_EMIT changed();
    }
}

void AudioMixdownStore::toggleEnabled(StemType type)
{
    if (AudioMixdownStem* s = stem(type)) {
        s->isEnabled = !s->isEnabled;
        Q_EMIT changed();
    }
}

void AudioMixdownStore::setLevel(StemType type, double levelDB)
{
    AudioMixdownStem* s = stem(type);
    // The finite test has to come before the clamp, because std::clamp lets NaN through.
    if (!s || !std::isfinite(levelDB))
        return;
    levelDB = std::clamp(levelDB, -30.0, 6.0);
    // Comparing after the clamp keeps a drag past the end quiet: at 6 dB, a request for 9 becomes
    // 6 and emits nothing.
    if (s->levelDB == levelDB)
        return;
    s->levelDB = levelDB;
    Q_EMIT changed();
}

void AudioMixdownStore::resetAllLevels()
{
    // Pan is reset along with the level; mute, solo and enable stay as they are.
    for (AudioMixdownStem& s : m_stems) {
        s.levelDB = 0;
        s.pan = 0;
    }
    Q_EMIT changed();
}

template <class T>
static bool assign(T& field, T value)
{
    // Returns whether the value differed, so the setters emit changed only for a real change.
    if (field == value)
        return false;
    field = value;
    return true;
}

void AudioMixdownStore::setFormat(Format format)
{
    if (assign(m_format, format))
        Q_EMIT changed();
}

void AudioMixdownStore::setLayout(MixOutputLayout layout)
{
    if (assign(m_layout, layout))
        Q_EMIT changed();
}

void AudioMixdownStore::setSampleRate(int rate)
{
    // The membership test runs first, so a rate outside the list never reaches the field.
    if (sampleRates().contains(rate) && assign(m_sampleRate, rate))
        Q_EMIT changed();
}

void AudioMixdownStore::setExportFullMix(bool on)
{
    if (assign(m_exportFullMix, on))
        Q_EMIT changed();
}

void AudioMixdownStore::setExportStems(bool on)
{
    if (assign(m_exportStems, on))
        Q_EMIT changed();
}

void AudioMixdownStore::setNormalizeOutput(bool on)
{
    if (assign(m_normalize, on))
        Q_EMIT changed();
}

void AudioMixdownStore::setTargetLUFS(double lufs)
{
    // Rounds to whole LUFS, then limits: -14.4 becomes -14, and -30 becomes -23.
    if (std::isfinite(lufs) && assign(m_targetLUFS, std::clamp(std::round(lufs), -23.0, -9.0)))
        Q_EMIT changed();
}

QString AudioMixdownStore::exportTitle() const
{
    return m_exportStems ? QStringLiteral("Export Mix + Stems") : QStringLiteral("Export Mix");
}

QString AudioMixdownStore::suggestedFileName(const QString& projectName) const
{
    // A name of nothing but spaces counts as empty and gives "Untitled_Mixdown" with the format's
    // extension.
    const QString name = projectName.trimmed().isEmpty() ? QStringLiteral("Untitled") : projectName.trimmed();
    return ProposedFileName::withExtension(name + QStringLiteral("_Mixdown"), AudioStreamEncoder::extension(m_format));
}

AudioMixdownRequest AudioMixdownStore::withSettings(AudioMixdownRequest base) const
{
    // Fills in only what the panel decides; the timeline, media paths and mixer stay as the
    // snapshot took them, and startExport sets the destination.
    base.format = m_format;
    base.layout = m_layout;
    base.sampleRate = m_sampleRate;
    base.exportFullMix = m_exportFullMix;
    base.exportStems = m_exportStems;
    base.stems = m_stems;
    base.normalize = m_normalize;
    base.targetLUFS = m_targetLUFS;
    return base;
}

AudioMixdownStore::ExportStart AudioMixdownStore::startExport(std::optional<AudioMixdownRequest> base,
                                                              const QString& destination, bool replaceStems)
{
    if (!canExport())
        return {};
    // Cleared before the checks, so a failed start shows no old result and finish cannot announce
    // the path of an earlier export.
    m_error.reset();
    m_lastPath.reset();
    if (!base) {
        m_error = QStringLiteral("No active timeline — open a project before exporting.");
        Q_EMIT changed();
        return {};
    }
    AudioMixdownRequest request = withSettings(std::move(*base));
    request.destination = destination;
    // Needs the destination, so it runs after that has been set.
    if (std::optional<QString> clash = AudioMixdown::sourceClash(request)) {
        m_error = std::move(clash);
        Q_EMIT changed();
        return {};
    }
    if (!replaceStems) {
        ExportStart answer;
        for (const QString& file : AudioMixdown::stemFiles(request)) {
            const QFileInfo info(file);
            // The link test catches dangling links, for which exists() is false. The destination
            // itself is left out of the question.
            if ((info.exists() || info.isSymLink()) && file != destination)
                answer.wouldReplace.append(info.fileName());
        }
        if (!answer.wouldReplace.isEmpty()) {
            // Nothing started, but the error and last path were cleared above, so listeners still
            // need the signal.
            Q_EMIT changed();
            return answer;
        }
    }
    // Set before the signal and the start, so canExport is already false for whoever reacts to
    // changed.
    m_isExporting = true;
    m_progress = 0;
    Q_EMIT changed();
    // The job owns its request and works without touching the store's members; progress and
    // outcome return through the handlers.
    m_export.start(
        [request = std::move(request)](JobContext& job) {
            const auto cancel = job.cancelFlag();
            return AudioMixdown::run(
                request, [&job](double f) { job.setProgress(float(f)); }, *cancel);
        },
        [this](const AudioMixdown::MixdownOutcome& outcome) { finish(outcome); });
    return {true, {}};
}

void AudioMixdownStore::finish(const AudioMixdown::MixdownOutcome& outcome)
{
    m_isExporting = false;
    m_progress = 1;
    // Success keeps the first file written, a failure sets an error text, and a cancelled run sets
    // neither.
    if (outcome) {
        if (!outcome->files.isEmpty())
            m_lastPath = outcome->files.first();
    } else if (!outcome.error().cancelled) {
        m_error = outcome.error().message.isEmpty()
            ? QStringLiteral("Export failed — check disk space and folder permissions.")
            : outcome.error().message;
    }
    Q_EMIT changed();
    // Comes after changed, so a listener of exported finds isExporting already false.
    if (m_lastPath)
        Q_EMIT exported(*m_lastPath);
}

void AudioMixdownStore::cancelExport()
{
    if (!m_isExporting)
        return;
    m_export.cancel();
    // The state is reset here at once, without waiting for the worker to stop.
    m_isExporting = false;
    m_progress = 0;
    Q_EMIT changed();
}

void AudioMixdownStore::suggestLevels(std::optional<AudioMixdownRequest> base)
{
    if (!base)
        return;
    AudioMixdownRequest request = withSettings(std::move(*base));
    m_isSuggesting = true;
    Q_EMIT changed();
    m_suggest.start(
        [request = std::move(request)](JobContext& job) {
            const auto cancel = job.cancelFlag();
            return AudioMixdown::suggestedStemLevels(
                request, [&job](double f) { job.setProgress(float(f)); }, *cancel);
        },
        [this](const std::expected<QList<std::optional<double>>, AudioMixdown::Error>& levels) {
            // Cleared on failure as well; the levels then stay as they were and no error is shown.
            m_isSuggesting = false;
            if (levels)
                for (qsizetype i = 0; i < std::min(levels->size(), m_stems.size()); ++i)
                    if (const std::optional<double>& level = levels->at(i))
                        m_stems[i].levelDB = std::clamp(*level, -30.0, 6.0);
            Q_EMIT changed();
        });
}

} // namespace oryn
