#pragma once

#include "Platform/Foundation/JobSlot.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class QTemporaryDir;

namespace oryn {

/// The voice separator panel's state. Separation runs the stem engine (see
/// StemSeparation) on the selected clip's media file as a media job: vocals from
/// the stereo centre, instrumental (all but the vocals), drums, bass (harmonic
/// below 200 Hz) and the other instruments. The algorithm sets the analysis
/// window (Fast Preview 23 ms, Balanced and Drums + Bass 46 ms, Ultra 93 ms). The
/// stems wait in a private folder; Export writes one beside the source as
/// `<base>.<stem>.caf` at its mixer volume (temporary file, then renamed). Nothing
/// is sent anywhere. Destroying the store stops its jobs and removes the folder.
class VoiceSeparatorStore : public QObject {
    Q_OBJECT
public:
    enum class VoiceSeparationAlgorithm { demucs, spleeter, mdx, htdemucs };
    enum class VoiceStemOutput { vocals, instrumental, drums, bass, other };
    static QList<VoiceSeparationAlgorithm> allAlgorithms();
    static QList<VoiceStemOutput> allOutputs();
    static QString rawValue(VoiceSeparationAlgorithm algorithm);
    static QString rawValue(VoiceStemOutput output);

    struct SeparatedStem {
        VoiceStemOutput output = VoiceStemOutput::vocals;
        bool isEnabled = true;
        double volume = 0.0; ///< dB, -30 … 6
        bool isExported = false;
        QString separatedPath; ///< the waiting stem file; empty before a separation
        bool operator==(const SeparatedStem&) const = default;
    };

    explicit VoiceSeparatorStore(QObject* parent = nullptr);
    ~VoiceSeparatorStore() override;

    VoiceSeparationAlgorithm algorithm() const { return m_algorithm; }
    void setAlgorithm(VoiceSeparationAlgorithm algorithm);
    const QList<SeparatedStem>& outputStems() const { return m_stems; }
    void toggleStem(VoiceStemOutput output);
    void setVolume(VoiceStemOutput output, double db);
    bool isSeparating() const { return m_isSeparating; }
    double separationProgress() const { return m_progress; }
    bool separated() const { return m_separated; }
    const QString& status() const { return m_status; }
    bool statusIsError() const { return m_statusIsError; }
    bool replaceOriginal() const { return m_replaceOriginal; }
    void setReplaceOriginal(bool on);
    bool addToTimeline() const { return m_addToTimeline; }
    void setAddToTimeline(bool on);

    /// Separates the enabled stems of the file; an empty path says to select a clip.
    void separate(const QString& sourcePath);
    /// Writes the stem beside the source; its path reaches the status line.
    void exportStem(VoiceStemOutput output);

Q_SIGNALS:
    void changed();

private:
    struct Separated {
        QList<std::pair<VoiceStemOutput, QString>> paths;
        QString error;
        bool mono = false;
    };
    struct Exported {
        QString path;
        QString error;
    };
    SeparatedStem* find(VoiceStemOutput output);
    void setStatus(const QString& text, bool error);

    JobSlot<Separated> m_job{JobRegistry::media()};
    JobSlot<Exported> m_exportJob{JobRegistry::media()};
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_sourcePath;
    VoiceSeparationAlgorithm m_algorithm = VoiceSeparationAlgorithm::demucs;
    QList<SeparatedStem> m_stems;
    bool m_isSeparating = false;
    double m_progress = 0.0;
    bool m_separated = false;
    QString m_status;
    bool m_statusIsError = false;
    bool m_replaceOriginal = false;
    bool m_addToTimeline = true;
};

} // namespace oryn
