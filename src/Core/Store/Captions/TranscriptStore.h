#pragma once

#include "Core/Models/Captions/TranscriptSegment.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace oryn {

class AnalysisResults;
class EditorStore;
class TranscriptEngine;
struct Clip;
struct MediaAsset;

/// The transcript panel's model: the timeline's words as display words grouped
/// into segments at pauses longer than 0.7 s, with filler marks, search, the word
/// under the playhead and the words struck for the cut.
///
/// A run makes a fresh TranscriptEngine (a job: progress, cancel) and, when it
/// ends, keeps its words as the window's analysis result (AnalysisResults, no
/// undo step), so a model opened later shows them without recognising again.
///
/// Fillers: "um" and "uh", and "you" directly followed by "know" in one segment,
/// are struck from the start; "like", "actually" and "basically" are marked for
/// review and struck only when the user strikes them. Lone "you" or "know" are
/// ordinary words.
///
/// Main thread only; `changed` follows every change.
class TranscriptStore : public QObject {
    Q_OBJECT
public:
    using EngineFactory = std::function<std::unique_ptr<TranscriptEngine>()>;

    /// `results` (may be null) keeps the words between panels; `frameRate` places
    /// them in seconds. `makeEngine` defaults to the speech models of this machine.
    TranscriptStore(AnalysisResults* results, double frameRate, EngineFactory makeEngine = {},
                    QObject* parent = nullptr);
    ~TranscriptStore() override;

    /// The window's transcript: one per editor store (a child of it) over its
    /// analysis results, made on first use. A run started from anywhere (the
    /// inspector, the transcript panel) goes on while no panel shows it; and words
    /// the analysis results get from elsewhere are shown while none runs.
    static TranscriptStore& of(EditorStore& store);

    const QList<TranscriptSegment>& segments() const { return m_segments; }
    bool isTranscribing() const { return m_engine != nullptr; }
    double progress() const { return m_progress; }
    const std::optional<QString>& transcriptError() const { return m_transcriptError; }
    const QString& searchText() const { return m_searchText; }
    double playheadSeconds() const { return m_playheadSeconds; }
    bool showFillerWords() const { return m_showFillerWords; }

    QList<TranscriptDisplayWord> allWords() const;
    QStringList speakers() const;
    qsizetype fillerWordCount() const;
    qsizetype totalWords() const;
    QStringList searchMatches() const;
    std::optional<TranscriptDisplayWord> currentWord() const;
    /// The words marked for the cut, in transcript order.
    QList<TranscriptDisplayWord> struckWords() const;

    void setSearchText(const QString& text);
    void setPlayheadSeconds(double seconds);
    void setShowFillerWords(bool show);
    void setStruck(const QString& wordID, bool struck);

    /// Starts a run over the clips (nothing while one runs).
    void transcribe(const QList<Clip>& clips, const QList<MediaAsset>& assets, double frameRate);
    /// Stops the run; the transcript shown before it stays cleared, nothing is kept.
    void cancel();
    /// Shows `words` (timeline frames at `frameRate`) as the transcript.
    void showWords(const QList<TranscriptWord>& words, double frameRate);

    /// The words placed in seconds, marked and grouped as above.
    static QList<TranscriptSegment> segmentsOf(const QList<TranscriptWord>& words, double frameRate);
    /// Whether the word is one of the single-word fillers, and whether it starts struck.
    static bool isFillerWord(const QString& word, bool* struckByDefault = nullptr);

Q_SIGNALS:
    void changed();

private:
    void engineChanged();

    AnalysisResults* m_results;
    /// While this store hands its own words to the results.
    bool m_publishing = false;
    double m_frameRate;
    EngineFactory m_makeEngine;
    std::unique_ptr<TranscriptEngine> m_engine;
    QList<TranscriptSegment> m_segments;
    double m_progress = 0;
    std::optional<QString> m_transcriptError;
    QString m_searchText;
    double m_playheadSeconds = 0;
    bool m_showFillerWords = true;
};

} // namespace oryn
