#pragma once

#include "Core/Engine/Audio/Repair/NoisePrint.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

namespace oryn {

/// The noise print panel's state: a noise print learned from a file, the settings
/// of the reduction and a render of the reduced copy beside the source
/// (`<base>.denoised.caf`).
///
/// Learning measures the quietest second of the given range as a spectrum; the
/// panel shows it as ten band levels. Apply renders through a 30 Hz high-pass and
/// then, by mode: "Fixed Spectrum" spectral reduction against the print (depth
/// amount × 24 dB, finesse → time smoothing, quality → FFT 1024…8192, single
/// channel → one gain for all channels); "Adaptive (AI)" reduction against a
/// noise estimated from the sound as it goes; "Manual EQ" one cut per band, deeper where the noise is louder.
///
/// Lives on the GUI thread; learning and rendering are media jobs with progress.
/// `cancel`, a new job of the same kind or destroying the store stops what runs
/// (destroying never waits); a stopped render leaves any earlier file as it was.
class NoisePrintStore : public QObject {
    Q_OBJECT
public:
    enum class NoisePrintMode { fixed, adaptive, manual };
    enum class NoiseReductionQuality { draft, normal, high, ultra };
    static QString rawValue(NoisePrintMode mode); ///< "Fixed Spectrum", "Adaptive (AI)", "Manual EQ"
    static QString rawValue(NoiseReductionQuality quality); ///< "Draft", "Normal", "High", "Ultra"
    static std::optional<NoisePrintMode> modeFromRaw(const QString& raw);
    static std::optional<NoiseReductionQuality> qualityFromRaw(const QString& raw);
    static int fftSizeOf(NoiseReductionQuality quality);

    explicit NoisePrintStore(QObject* parent = nullptr);
    ~NoisePrintStore() override;

    NoisePrintMode mode() const { return m_mode; }
    void setMode(NoisePrintMode mode);
    bool noisePrintLearned() const { return m_learned; }
    double reductionAmount() const { return m_reductionAmount; }
    void setReductionAmount(double amount); ///< 0…1
    double finesse() const { return m_finesse; }
    void setFinesse(double finesse); ///< 0…10
    double toneControl() const { return m_toneControl; }
    void setToneControl(double tone); ///< -5…5
    NoiseReductionQuality quality() const { return m_quality; }
    void setQuality(NoiseReductionQuality quality);
    bool singleChannelMode() const { return m_singleChannel; }
    void setSingleChannelMode(bool on);

    bool isLearning() const { return m_isLearning; }
    bool isApplying() const { return m_isApplying; }
    double applyProgress() const { return m_applyProgress; }
    const QString& status() const { return m_status; }
    /// The status reports a failure (shown in the failure colour).
    bool statusIsError() const { return m_statusIsError; }
    /// The learned level of each band in dBFS (ten zeros before learning).
    const QList<double>& bands() const { return m_bands; }
    const NoisePrint& print() const { return m_print; }

    /// Learns from the quietest second of [fromSeconds, toSeconds) of the file.
    void learnNoisePrint(const QString& path, std::optional<double> fromSeconds = std::nullopt,
                         std::optional<double> toSeconds = std::nullopt);
    void applyReduction(const QString& sourcePath);
    void cancel();
    void reset();

Q_SIGNALS:
    void changed();

private:
    struct Learned {
        std::optional<NoisePrint> print;
        QString error;
    };
    struct Rendered {
        QString output;
        QString error;
        bool cancelled = false;
    };
    void setStatus(const QString& text, bool error);

    JobSlot<Learned> m_learnJob{JobRegistry::media()};
    JobSlot<Rendered> m_renderJob{JobRegistry::media()};
    NoisePrintMode m_mode = NoisePrintMode::adaptive;
    bool m_learned = false;
    double m_reductionAmount = 0.7;
    double m_finesse = 6.0;
    double m_toneControl = 0.0;
    NoiseReductionQuality m_quality = NoiseReductionQuality::normal;
    bool m_singleChannel = false;
    bool m_isLearning = false;
    bool m_isApplying = false;
    double m_applyProgress = 0.0;
    QString m_status;
    bool m_statusIsError = false;
    QList<double> m_bands = QList<double>(10, 0.0);
    NoisePrint m_print;
};

} // namespace oryn
