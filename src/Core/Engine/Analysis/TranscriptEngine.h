#pragma once

#include "Core/Models/Captions/TranscriptWord.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace oryn {

struct Clip;
struct MediaAsset;
struct RecognizedWord;
template <class T>
class JobSlot;

/// Turns the speech behind a timeline's clips into words placed in timeline frames.
///
/// Each clip whose asset is a video or sound file that exists is recognised on its
/// own source window (with half a second of margin, so a word at the edge is heard
/// whole); only words starting inside the window are kept, mapped one to one onto
/// the timeline at its frame rate. Clips are recognised in parallel by up to
/// min(cores, 4) workers, each with its own recogniser; progress is the share of
/// clips finished, and the words are published once, at the end, sorted by start.
///
/// Confined to the main thread; recognition runs as a job. Speech recognition needs
/// no permission here; without the speech models the run says so.
class TranscriptEngine : public QObject {
    Q_OBJECT

public:
    /// The models below `modelFolder` (Debian's pocketsphinx-en-us folder by default).
    explicit TranscriptEngine(QObject* parent = nullptr);
    explicit TranscriptEngine(QString modelFolder, QObject* parent = nullptr);
    ~TranscriptEngine() override;

    const QList<TranscriptWord>& words() const { return m_words; }
    bool isTranscribing() const { return m_isTranscribing; }
    double progress() const { return m_progress; }
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }

    /// Always true: recognition runs on this machine and asks nobody.
    bool requestAuthorization() const { return true; }

    /// Starts a run over `clips` (returns at once; a call while one runs does nothing).
    void transcribe(const QList<Clip>& clips, const QList<MediaAsset>& assets, double frameRate);
    /// Stops the run; its words are not published.
    void cancel();

    /// The words of one clip from what the recogniser heard in audio decoded from
    /// `decodedFromSeconds` of the clip's file. Pure.
    static QList<TranscriptWord> wordsForClip(const QList<RecognizedWord>& heard, double decodedFromSeconds,
                                              const Clip& clip, double frameRate);

    /// The locale the recogniser is made for; English variants use the US models.
    static QString recognizerLocale() { return QStringLiteral("en-IN"); }

Q_SIGNALS:
    void changed();

private:
    QString m_modelFolder;
    std::unique_ptr<JobSlot<QList<TranscriptWord>>> m_job;
    QList<TranscriptWord> m_words;
    bool m_isTranscribing = false;
    double m_progress = 0;
    std::optional<QString> m_errorMessage;
};

} // namespace oryn
