#include "Core/Store/Audio/StemSeparatorStore.h"

#include "Core/Engine/Audio/Repair/StemSeparation.h"
#include "Core/Models/Media/MediaAsset.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace oryn {

QString StemSepTypes::rawValue(StemSepType type)
{
    switch (type) {
    case StemSepType::vocals: return QStringLiteral("Vocals");
    case StemSepType::music: return QStringLiteral("Music / Instruments");
    case StemSepType::sfx: return QStringLiteral("SFX / Ambience");
    case StemSepType::drums: return QStringLiteral("Drums / Percussion");
    }
    return {};
}

QList<StemSeparatorStore::SeparationMode> StemSeparatorStore::allModes()
{
    return {SeparationMode::twoStem, SeparationMode::standard, SeparationMode::fine};
}

QString StemSeparatorStore::rawValue(SeparationMode mode)
{
    switch (mode) {
    case SeparationMode::twoStem: return QStringLiteral("2-Stem (Vocal/Music)");
    case SeparationMode::standard: return QStringLiteral("4-Stem (V/M/D/SFX)");
    case SeparationMode::fine: return QStringLiteral("6-Stem (Fine)");
    }
    return {};
}

StemSeparatorStore::StemSeparatorStore(QObject* parent)
    : QObject(parent)
{
    m_job.setProgressHandler([this](float fraction) {
        if (!m_isAnalyzing)
            return;
        m_progress = fraction;
        Q_EMIT changed();
    });
}

StemSeparatorStore::~StemSeparatorStore() = default;

void StemSeparatorStore::setSeparationMode(SeparationMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    Q_EMIT changed();
}

void StemSeparatorStore::setStem(StemSepAudioStem stem)
{
    stem.gain = std::isfinite(stem.gain) ? std::clamp(stem.gain, 0.0, 2.0) : 1.0;
    for (StemSepAudioStem& s : m_stems) {
        if (s.id != stem.id || s == stem)
            continue;
        s = stem;
        Q_EMIT changed();
        return;
    }
}

QList<StemSepAudioStem> StemSeparatorStore::exportedStems() const
{
    QList<StemSepAudioStem> out;
    for (const StemSepAudioStem& s : m_stems)
        if (s.willExport)
            out.append(s);
    return out;
}

void StemSeparatorStore::analyze(const MediaAsset& asset)
{
    m_isAnalyzing = true;
    m_complete = false;
    m_stems.clear();
    m_progress = 0.0;
    m_note.clear();
    m_noteIsError = false;
    Q_EMIT changed();
    const bool four = m_mode != SeparationMode::twoStem;
    m_job.start(
        [path = asset.filePath, folder = m_outputFolder, four](JobContext& context) {
            const auto cancel = context.cancelFlag();
            const QString into = folder.isEmpty() ? QFileInfo(path).absolutePath() : folder;
            if (!folder.isEmpty())
                QDir().mkpath(folder);
            auto result = StemSeparation::separate(path, into, {four, 0}, cancel.get(),
                                                   [&context](double p) { context.setProgress(float(p)); });
            Separated out;
            if (!result) {
                out.error = result.error();
                return out;
            }
            out.mono = result->monoSource;
            for (const StemSeparation::StemResult& r : result->stems) {
                StemSepAudioStem s;
                s.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
                switch (r.stem) {
                case StemSeparation::Stem::vocals: s.type = StemSepType::vocals; break;
                case StemSeparation::Stem::music:
                case StemSeparation::Stem::bass:
                case StemSeparation::Stem::instrumental:
                case StemSeparation::Stem::other: s.type = StemSepType::music; break;
                case StemSeparation::Stem::drums: s.type = StemSepType::drums; break;
                case StemSeparation::Stem::sfx: s.type = StemSepType::sfx; break;
                }
                s.waveformSamples = r.envelope;
                s.extractionQuality = std::clamp(r.energyShare, 0.0, 1.0);
                s.filePath = r.path;
                out.stems.append(s);
            }
            return out;
        },
        [this](const Separated& separated) {
            m_isAnalyzing = false;
            m_stems = separated.stems;
            if (!separated.error.isEmpty()) {
                m_note = QStringLiteral("Separation failed: ") + separated.error;
                m_noteIsError = true;
            } else {
                m_complete = true;
                m_progress = 1.0;
                if (separated.mono)
                    m_note = QStringLiteral("Mono audio has no stereo centre to find a voice in: only harmonic and "
                                            "percussive stems.");
            }
            Q_EMIT changed();
        });
}

void StemSeparatorStore::cancel()
{
    m_job.cancel();
    if (!m_isAnalyzing)
        return;
    m_isAnalyzing = false;
    m_progress = 0.0;
    Q_EMIT changed();
}

} // namespace oryn
