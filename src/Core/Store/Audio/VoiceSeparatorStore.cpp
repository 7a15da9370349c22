#include "Core/Store/Audio/VoiceSeparatorStore.h"

#include "Core/Engine/Audio/Repair/StemSeparation.h"
#include "Platform/Media/AudioPcmReader.h"
#include "Platform/Media/CafStream.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

Q_LOGGING_CATEGORY(lcVoiceSeparator, "oryn.voiceseparator")

namespace oryn {

namespace {

using Output = VoiceSeparatorStore::VoiceStemOutput;

StemSeparation::Stem stemOf(Output o)
{
    switch (o) {
    case Output::vocals: return StemSeparation::Stem::vocals;
    case Output::instrumental: return StemSeparation::Stem::instrumental;
    case Output::drums: return StemSeparation::Stem::drums;
    case Output::bass: return StemSeparation::Stem::bass;
    case Output::other: return StemSeparation::Stem::other;
    }
    return StemSeparation::Stem::other;
}

/// `from` scaled by `gainDB` into `to` (a temporary file until complete).
std::expected<void, QString> writeScaled(const QString& from, const QString& to, double gainDB)
{
    auto reader = AudioPcmReader::open(from);
    if (!reader)
        return std::unexpected(description(reader.error()));
    const int channels = (*reader)->channelCount();
    auto writer = AudioFileWriter::CafStream::open(to, (*reader)->sampleRate(), channels);
    if (!writer)
        return std::unexpected(writer.error());
    const auto gain = float(std::pow(10.0, gainDB / 20.0));
    std::vector<float> interleaved;
    QString failure;
    const auto done = (*reader)->readPlanarFloat([&](const QList<std::span<const float>>& planes) {
        const size_t n = planes.front().size();
        interleaved.resize(n * size_t(channels));
        for (size_t i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c)
                interleaved[i * size_t(channels) + size_t(c)] = planes[c][i] * gain;
        if (auto w = (*writer)->append(interleaved.data(), int(n)); !w) {
            failure = w.error();
            return false;
        }
        return true;
    });
    if (!failure.isEmpty())
        return std::unexpected(failure);
    if (!done)
        return std::unexpected(description(done.error()));
    return (*writer)->finish();
}

} // namespace

QList<VoiceSeparatorStore::VoiceSeparationAlgorithm> VoiceSeparatorStore::allAlgorithms()
{
    using A = VoiceSeparationAlgorithm;
    return {A::demucs, A::spleeter, A::mdx, A::htdemucs};
}

QList<VoiceSeparatorStore::VoiceStemOutput> VoiceSeparatorStore::allOutputs()
{
    return {Output::vocals, Output::instrumental, Output::drums, Output::bass, Output::other};
}

QString VoiceSeparatorStore::rawValue(VoiceSeparationAlgorithm a)
{
    switch (a) {
    case VoiceSeparationAlgorithm::demucs: return QStringLiteral("Balanced Quality (Recommended)");
    case VoiceSeparationAlgorithm::spleeter: return QStringLiteral("Fast Preview");
    case VoiceSeparationAlgorithm::mdx: return QStringLiteral("Drums + Bass Focus");
    case VoiceSeparationAlgorithm::htdemucs: return QStringLiteral("Ultra Quality");
    }
    return {};
}

QString VoiceSeparatorStore::rawValue(VoiceStemOutput o)
{
    switch (o) {
    case Output::vocals: return QStringLiteral("Vocals");
    case Output::instrumental: return QStringLiteral("Instrumental (No Vocals)");
    case Output::drums: return QStringLiteral("Drums");
    case Output::bass: return QStringLiteral("Bass");
    case Output::other: return QStringLiteral("Other Instruments");
    }
    return {};
}

VoiceSeparatorStore::VoiceSeparatorStore(QObject* parent)
    : QObject(parent)
{
    for (Output o : allOutputs())
        m_stems.append(SeparatedStem{o});
    m_job.setProgressHandler([this](float fraction) {
        if (!m_isSeparating)
            return;
        m_progress = fraction;
        Q_EMIT changed();
    });
}

VoiceSeparatorStore::~VoiceSeparatorStore() = default;

VoiceSeparatorStore::SeparatedStem* VoiceSeparatorStore::find(VoiceStemOutput output)
{
    for (SeparatedStem& s : m_stems)
        if (s.output == output)
            return &s;
    return nullptr;
}

void VoiceSeparatorStore::setStatus(const QString& text, bool error)
{
    m_status = text;
    m_statusIsError = error;
}

void VoiceSeparatorStore::setAlgorithm(VoiceSeparationAlgorithm algorithm)
{
    if (algorithm == m_algorithm)
        return;
    m_algorithm = algorithm;
    Q_EMIT changed();
}

void VoiceSeparatorStore::toggleStem(VoiceStemOutput output)
{
    if (SeparatedStem* s = find(output)) {
        s->isEnabled = !s->isEnabled;
        Q_EMIT changed();
    }
}

void VoiceSeparatorStore::setVolume(VoiceStemOutput output, double db)
{
    SeparatedStem* s = find(output);
    if (!s || !std::isfinite(db))
        return;
    db = std::clamp(db, -30.0, 6.0);
    if (db == s->volume)
        return;
    s->volume = db;
    Q_EMIT changed();
}

void VoiceSeparatorStore::setReplaceOriginal(bool on)
{
    if (on == m_replaceOriginal)
        return;
    m_replaceOriginal = on;
    Q_EMIT changed();
}

void VoiceSeparatorStore::setAddToTimeline(bool on)
{
    if (on == m_addToTimeline)
        return;
    m_addToTimeline = on;
    Q_EMIT changed();
}

void VoiceSeparatorStore::separate(const QString& sourcePath)
{
    if (sourcePath.isEmpty()) {
        setStatus(QStringLiteral("Select a clip in the timeline first."), true);
        Q_EMIT changed();
        return;
    }
    StemSeparation::SeparationOptions options;
    for (const SeparatedStem& s : m_stems)
        if (s.isEnabled)
            options.stems.append(stemOf(s.output));
    if (options.stems.isEmpty()) {
        setStatus(QStringLiteral("Choose at least one output stem."), true);
        Q_EMIT changed();
        return;
    }
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        setStatus(QStringLiteral("Separation failed: no room for the stems in the temporary folder."), true);
        Q_EMIT changed();
        return;
    }
    switch (m_algorithm) {
    case VoiceSeparationAlgorithm::spleeter: options.fftSize = 1024; break;
    case VoiceSeparationAlgorithm::htdemucs: options.fftSize = 4096; break;
    default: options.fftSize = 0; break;
    }
    const QString algorithm = rawValue(m_algorithm);
    m_sourcePath = sourcePath;
    m_isSeparating = true;
    m_progress = 0.0;
    for (SeparatedStem& s : m_stems)
        s.separatedPath.clear();
    setStatus(QStringLiteral("Separating with ") + algorithm + QStringLiteral("…"), false);
    Q_EMIT changed();
    qCInfo(lcVoiceSeparator) << "Separating" << QFileInfo(sourcePath).fileName() << "with" << algorithm;
    m_job.start(
        [sourcePath, folder = m_folder->path(), options](JobContext& context) {
            const auto cancel = context.cancelFlag();
            auto result = StemSeparation::separate(sourcePath, folder, options, cancel.get(),
                                                   [&context](double p) { context.setProgress(float(p)); });
            Separated out;
            if (!result) {
                out.error = result.error();
                return out;
            }
            out.mono = result->monoSource;
            for (const StemSeparation::StemResult& r : result->stems)
                for (Output o : allOutputs())
                    if (stemOf(o) == r.stem)
                        out.paths.append({o, r.path});
            return out;
        },
        [this, algorithm](const Separated& separated) {
            m_isSeparating = false;
            if (!separated.error.isEmpty()) {
                setStatus(QStringLiteral("Separation failed: ") + separated.error, true);
            } else {
                for (const auto& [output, path] : separated.paths)
                    if (SeparatedStem* s = find(output))
                        s->separatedPath = path;
                m_separated = true;
                m_progress = 1.0;
                setStatus(
                    QStringLiteral("Separation complete (") + algorithm + QLatin1Char(')')
                        + (separated.mono ? QStringLiteral(": mono audio has no centre, so no vocals") : QString()),
                    false);
            }
            Q_EMIT changed();
        });
}

void VoiceSeparatorStore::exportStem(VoiceStemOutput output)
{
    SeparatedStem* s = find(output);
    if (!s || s->separatedPath.isEmpty()) {
        setStatus(QStringLiteral("Separate the audio first."), true);
        Q_EMIT changed();
        return;
    }
    const QFileInfo source(m_sourcePath);
    const QString to = QDir(source.absolutePath())
                           .filePath(source.completeBaseName() + QLatin1Char('.')
                                     + StemSeparation::fileTag(stemOf(output)) + QStringLiteral(".caf"));
    m_exportJob.add(
        [from = s->separatedPath, to, volume = s->volume](JobContext&) {
            auto written = writeScaled(from, to, volume);
            return written ? Exported{to, {}} : Exported{{}, written.error()};
        },
        [this, output](const Exported& exported) {
            if (exported.path.isEmpty()) {
                setStatus(QStringLiteral("Export failed: ") + exported.error, true);
            } else {
                if (SeparatedStem* st = find(output))
                    st->isExported = true;
                setStatus(QStringLiteral("Exported ") + QFileInfo(exported.path).fileName(), false);
                qCInfo(lcVoiceSeparator) << "Exported stem" << exported.path;
            }
            Q_EMIT changed();
        });
}

} // namespace oryn
