#pragma once

#include "Core/Store/Audio/StemSepAudioStem.h"
#include "Platform/Foundation/JobSlot.h"

#include <QObject>

namespace oryn {

struct MediaAsset;

/// The stem separator panel's state: the stems separated from a media file (see
/// StemSeparation), written as `<base>.<stem>.caf` into the output folder (else
/// beside the file), with each row's gain, mute and export choice. A mono file gives harmonic and percussive stems only
/// and the store says why (`note`). Lives on the GUI thread; separation is a media
/// job with progress; destroying the store stops it.
class StemSeparatorStore : public QObject {
    Q_OBJECT
public:
    enum class SeparationMode { twoStem, standard, fine };
    static QList<SeparationMode> allModes();
    static QString rawValue(SeparationMode mode);

    explicit StemSeparatorStore(QObject* parent = nullptr);
    ~StemSeparatorStore() override;

    SeparationMode separationMode() const { return m_mode; }
    void setSeparationMode(SeparationMode mode);
    const QList<StemSepAudioStem>& stems() const { return m_stems; }
    /// Replaces the row with `stem.id` (gain clamped to 0…2).
    void setStem(StemSepAudioStem stem);
    QList<StemSepAudioStem> exportedStems() const;
    bool isAnalyzing() const { return m_isAnalyzing; }
    double progress() const { return m_progress; }
    bool analysisComplete() const { return m_complete; }
    const QString& note() const { return m_note; }
    bool noteIsError() const { return m_noteIsError; }

    /// The folder the stems are written to (the open project's "media" folder);
    /// empty: beside the source file.
    void setOutputFolder(const QString& folder) { m_outputFolder = folder; }
    const QString& outputFolder() const { return m_outputFolder; }

    void analyze(const MediaAsset& asset);
    void cancel();

Q_SIGNALS:
    void changed();

private:
    struct Separated {
        QList<StemSepAudioStem> stems;
        bool mono = false;
        QString error;
    };
    JobSlot<Separated> m_job{JobRegistry::media()};
    SeparationMode m_mode = SeparationMode::standard;
    QString m_outputFolder;
    QList<StemSepAudioStem> m_stems;
    bool m_isAnalyzing = false;
    double m_progress = 0.0;
    bool m_complete = false;
    QString m_note;
    bool m_noteIsError = false;
};

} // namespace oryn
