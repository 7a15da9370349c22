#pragma once

#include "Core/Engine/Audio/AudioMixdown.h"
#include "Core/Engine/Audio/AudioMixdownRequest.h"
#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

class EditorStore;

/// The mixdown panel's settings and its bounce: seven stems (one per `StemType`)
/// with level, mute, solo and enable; the file format, channel layout and rate; full
/// mix and/or stems; normalisation to a target. `startExport` bounces the timeline
/// on a worker through `AudioMixdown` (progress, cancel, a temporary file moved into
/// place at the end); `suggestLevels` measures each stem on a worker and moves the
/// level of each stem that has sound to −23 − M (limited to −30…+6 dB).
///
/// Lives as long as the panel; nothing of it is saved. Main thread only.
class AudioMixdownStore : public QObject {
    Q_OBJECT
public:
    using Format = AudioStreamEncoder::Format;

    static const QList<Format>& formats();
    static const QList<MixOutputLayout>& layouts();
    static const QList<int>& sampleRates();
    static QString formatName(Format format); ///< "WAV 24-bit", … "FLAC"
    static QString layoutName(MixOutputLayout layout); ///< "Stereo", "Mono", "5.1 Surround"

    explicit AudioMixdownStore(QObject* parent = nullptr);
    ~AudioMixdownStore() override;

    /// The timeline, its files and its mixer as they are now; none without a timeline.
    static std::optional<AudioMixdownRequest> snapshot(const EditorStore& store, const AudioPostModel& mixer);

    const QList<AudioMixdownStem>& stems() const { return m_stems; }
    bool hasSolo() const;
    /// Muted, or another stem is soloed and this one is not.
    bool isSilenced(StemType stem) const;
    void toggleMute(StemType stem);
    void toggleSolo(StemType stem);
    void toggleEnabled(StemType stem);
    void setLevel(StemType stem, double levelDB);
    void resetAllLevels();

    Format format() const { return m_format; }
    void setFormat(Format format);
    MixOutputLayout layout() const { return m_layout; }
    void setLayout(MixOutputLayout layout);
    int sampleRate() const { return m_sampleRate; }
    void setSampleRate(int rate);
    bool exportFullMix() const { return m_exportFullMix; }
    void setExportFullMix(bool on);
    bool exportStems() const { return m_exportStems; }
    void setExportStems(bool on);
    bool normalizeOutput() const { return m_normalize; }
    void setNormalizeOutput(bool on);
    double targetLUFS() const { return m_targetLUFS; }
    void setTargetLUFS(double lufs); ///< −23…−9

    /// Whether the export button may start a bounce.
    bool canExport() const { return !m_isExporting && (m_exportFullMix || m_exportStems); }
    QString exportTitle() const;
    /// "<project>_Mixdown.<extension>".
    QString suggestedFileName(const QString& projectName) const;

    bool isExporting() const { return m_isExporting; }
    double exportProgress() const { return m_progress; }
    const std::optional<QString>& lastExportPath() const { return m_lastPath; }
    const std::optional<QString>& exportError() const { return m_error; }
    bool isSuggesting() const { return m_isSuggesting; }

    /// What startExport did. `wouldReplace` lists the files beside the destination
    /// that the stems would replace (their names); then nothing started, and the
    /// caller asks the user before it starts again with `replaceStems`.
    struct ExportStart {
        bool started = false;
        QStringList wouldReplace;
    };
    /// Bounces `base` (the timeline and its mixer) with this store's settings to
    /// `destination`; stems go beside it. No timeline, or a file to write that a
    /// clip of the project reads: nothing starts and the error row says why. A stem
    /// name that is already a file beside the destination starts nothing either
    /// unless `replaceStems` (the chosen destination itself the save dialog asked about).
    ExportStart startExport(std::optional<AudioMixdownRequest> base, const QString& destination,
                            bool replaceStems = false);
    /// Stops the bounce; its temporary files are removed and nothing is reported.
    void cancelExport();
    void suggestLevels(std::optional<AudioMixdownRequest> base);

Q_SIGNALS:
    void changed();
    /// A bounce wrote its files; `path` is the full mix's (or the first stem's).
    void exported(const QString& path);

private:
    AudioMixdownStem* stem(StemType type);
    AudioMixdownRequest withSettings(AudioMixdownRequest base) const;
    void finish(const AudioMixdown::MixdownOutcome& outcome);

    QList<AudioMixdownStem> m_stems;
    Format m_format = Format::wav24;
    MixOutputLayout m_layout = MixOutputLayout::stereo;
    int m_sampleRate = 48000;
    bool m_exportFullMix = true;
    bool m_exportStems = false;
    bool m_normalize = true;
    double m_targetLUFS = -14;
    bool m_isExporting = false;
    double m_progress = 0;
    std::optional<QString> m_lastPath;
    std::optional<QString> m_error;
    bool m_isSuggesting = false;
    JobSlot<AudioMixdown::MixdownOutcome> m_export;
    JobSlot<std::expected<QList<std::optional<double>>, AudioMixdown::Error>> m_suggest;
};

} // namespace oryn
