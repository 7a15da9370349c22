#pragma once

#include "Core/Engine/Audio/SpectrogramAnalysis.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>

#include <optional>

namespace oryn {

struct MediaAsset;

/// The spectrogram panel's state: the analysed spectrogram, the display settings
/// (colour map, range) and whether an analysis runs.
///
/// Lives on the GUI thread. `analyze` reads the file as a media job, never on the
/// GUI thread, with progress; `cancel`, a new analysis or destroying the store
/// drops what runs (destroying never waits for it). The range setting maps levels
/// to colours when they are shown, so changing it needs no new analysis.
class SpectrogramStore : public QObject {
    Q_OBJECT
public:
    enum class SpectroColorMap { heat, mono, turbo, spectrum };
    static QList<SpectroColorMap> allColorMaps();
    static QString rawValue(SpectroColorMap map); ///< "Heat", "Mono", "Turbo", "Spectrum"

    static constexpr double kMinRange = 40.0;
    static constexpr double kMaxRange = 120.0;

    explicit SpectrogramStore(QObject* parent = nullptr);
    ~SpectrogramStore() override;

    /// Columns of 64 values in 0…1 under the current range, oldest first.
    QList<QList<double>> bands() const { return m_spectrogram.normalized(m_dynamicRange); }
    const Spectrogram& spectrogram() const { return m_spectrogram; }
    bool isAnalyzing() const { return m_isAnalyzing; }
    bool isRunning() const { return m_isRunning; }
    /// The last analysis ended without a picture: the file had no sound to read.
    bool foundNoSound() const { return m_foundNoSound; }
    double progress() const { return m_progress; }
    double dynamicRange() const { return m_dynamicRange; }
    /// Kept within 40…120 dB.
    void setDynamicRange(double db);
    int fftSize() const { return m_fftSize; }
    SpectroColorMap colorMap() const { return m_colorMap; }
    void setColorMap(SpectroColorMap map);

    /// Analyses the asset's file from its start; nothing happens without an asset.
    void analyze(const std::optional<MediaAsset>& asset);
    void cancel();
    /// Clears the shown spectrogram (the panel's Stop, or the panel closing).
    void stop();

    /// The colour of a 0…1 value under `map`.
    static QColor color(SpectroColorMap map, double value);

Q_SIGNALS:
    void changed();

private:
    JobSlot<Spectrogram> m_job{JobRegistry::media()};
    Spectrogram m_spectrogram;
    bool m_isAnalyzing = false;
    bool m_isRunning = false;
    bool m_foundNoSound = false;
    double m_progress = 0;
    double m_dynamicRange = 80.0;
    int m_fftSize = 2048;
    SpectroColorMap m_colorMap = SpectroColorMap::heat;
};

} // namespace oryn
