#pragma once

#include <QList>
#include <QString>

namespace oryn {

/// The kinds of stem, with their display texts.
enum class StemSepType { vocals, music, sfx, drums };

namespace StemSepTypes {
QString rawValue(StemSepType type); ///< "Vocals", "Music / Instruments", "SFX / Ambience", "Drums / Percussion"
} // namespace StemSepTypes

/// One separated stem: its file, its real envelope, its measured share of the
/// mix's energy, and the row's settings.
struct StemSepAudioStem {
    QString id;
    StemSepType type = StemSepType::music;
    double gain = 1.0; ///< 0 … 2
    bool muted = false;
    QList<float> waveformSamples; ///< 200 peak values
    double extractionQuality = 0.0; ///< the stem's share of the mix energy, 0 … 1
    bool willExport = true;
    QString filePath; ///< the stem's CAF file

    bool operator==(const StemSepAudioStem&) const = default;
};

} // namespace oryn
