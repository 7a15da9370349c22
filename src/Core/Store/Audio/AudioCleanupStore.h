#pragma once

#include "Core/Engine/Audio/Repair/CleanupFindings.h"
#include "Core/Engine/Audio/Repair/NoisePrint.h"
#include "Core/Store/Audio/AudioCleanupModule.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace oryn {

class EditorStore;

/// The audio cleanup panel's state: seven repair modules, the mains setting, the
/// findings of an analysis and a render of the cleaned copy beside the source
/// (`<base>.cleaned.caf`).
///
/// The render's chain, for the enabled modules with strength s > 0:
///     De-Click (detect and fill) -> De-Clip (redraw clipped runs)
///     -> De-Plosive high-pass at 80 + 40 s Hz -> De-Hum cuts at the mains
///     frequency and two harmonics (-30 s dB) -> De-Noise spectral reduction
///     (24 s dB) against the learned profile -> De-Reverb late-reverberation
///     suppression at the room's measured decay time -> De-Ess split-band compressor
/// "Auto-Detect" uses the hum the analysis found (measured during the render when
/// no analysis ran); with no hum found De-Hum cuts nothing and says so. De-Noise
/// without a learned profile learns one from the file's quietest second first.
///
/// De-Reverb first measures how long the room rings (ReverbTimeEstimate) and
/// treats the copy with DeReverbProcessor at that time. Given the clip the file
/// belongs to, it also puts that treatment on the clip ("audio_dereverb", one undo
/// step "De-Reverb"), so the clip is heard without its room wherever the timeline
/// mix plays it: playback, export, mixdown. A dry recording (no room tail found)
/// is left as it was and the line says so.
///
/// Lives on the GUI thread; analysis, learning and rendering are media jobs with
/// progress. `cancel` or destroying the store stops them (destroying never waits);
/// a stopped render leaves an earlier file as it was.
class AudioCleanupStore : public QObject {
    Q_OBJECT
public:
    enum class HumFrequency { hz50, hz60, automatic };
    static QString rawValue(HumFrequency hum); ///< "50 Hz (EU/UK)", "60 Hz (US/JP)", "Auto-Detect"

    explicit AudioCleanupStore(QObject* parent = nullptr);
    ~AudioCleanupStore() override;

    const QList<AudioCleanupModuleConfig>& modules() const { return m_modules; }
    AudioCleanupModuleConfig module(AudioCleanupModule id) const;
    /// Replaces the config of `config.id` (strength clamped to 0…1).
    void setModule(AudioCleanupModuleConfig config);
    HumFrequency humFrequency() const { return m_hum; }
    void setHumFrequency(HumFrequency hum);

    bool noiseProfileLearned() const { return m_profile.has_value(); }
    bool isAnalyzing() const { return m_isAnalyzing; }
    bool isProcessing() const { return m_isProcessing; }
    double processingProgress() const { return m_progress; }
    const QString& analysisResult() const { return m_result; }
    bool resultIsError() const { return m_resultIsError; }
    const std::optional<CleanupFindings>& findings() const { return m_findings; }

    void learnNoiseProfile(const QString& path);
    void analyzeClip(const QString& path);
    void applyCleanup(const QString& sourcePath);
    /// As above; De-Reverb also goes onto `clipID` of `editor`'s current timeline
    /// when the render completes (nothing changes on the clip when it is cancelled
    /// or fails).
    void applyCleanup(const QString& sourcePath, EditorStore* editor, const QString& clipID);
    void cancel();

Q_SIGNALS:
    void changed();

private:
    struct Learned {
        std::optional<NoisePrint> print;
        QString error;
    };
    struct Analysed {
        std::optional<CleanupFindings> findings;
        QString error;
    };
    struct Rendered {
        QString output;
        QString error;
        QString note;
        bool cancelled = false;
        bool reverbMeasured = false;
        std::optional<double> roomSeconds; ///< the room's decay time, when one was found
    };
    void setResult(const QString& text, bool error);
    /// The hum to take out of `sourcePath`: the one chosen, or the one found there
    /// before; `detect` is set when it is still to be found.
    std::optional<float> knownHumHz(const QString& sourcePath, bool& detect) const;
    /// What the status says beside the file a cleanup wrote; a measured room is put
    /// on the clip it was made for, when that clip is still there.
    static QStringList renderedNotes(const Rendered& rendered, const QPointer<EditorStore>& target,
                                     const QString& clipID, float dereverb);

    JobSlot<Learned> m_learnJob{JobRegistry::media()};
    JobSlot<Analysed> m_analyzeJob{JobRegistry::media()};
    JobSlot<Rendered> m_renderJob{JobRegistry::media()};
    QList<AudioCleanupModuleConfig> m_modules;
    HumFrequency m_hum = HumFrequency::hz60;
    std::optional<NoisePrint> m_profile;
    std::optional<CleanupFindings> m_findings;
    QString m_findingsPath;
    bool m_isAnalyzing = false;
    bool m_isProcessing = false;
    double m_progress = 0.0;
    QString m_result;
    bool m_resultIsError = false;
};

} // namespace oryn
