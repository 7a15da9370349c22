#pragma once

#include "Core/Models/Captions/TranscriptDisplayWord.h"
#include "Core/Store/Captions/TranscriptStore.h"

#include <QList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QStackedLayout;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SyncCoalescer;
struct PanelProgressLine;

/// The transcript panel: transcribes the current timeline's storyline, shows the
/// words as chips in cards split at pauses, searches them, seeks by a click on a
/// word and hands the struck words on to be marked or cut. A right click strikes
/// or unstrikes a word.
///
/// It shows the window's transcript (`TranscriptStore::of`), so a run started from
/// the inspector shows its progress here; given `makeEngine`, a transcript of its own.
class ORYNTranscriptPanel : public QWidget {
    Q_OBJECT

public:
    using SeekToWord = std::function<void(double seconds)>;
    using HandWords = std::function<void(const QList<TranscriptDisplayWord>& words)>;

    ORYNTranscriptPanel(EditorStore& store, SeekToWord onSeekToWord, HandWords onMarkFillerWords,
                        HandWords onCommitCuts, TranscriptStore::EngineFactory makeEngine = {},
                        QWidget* parent = nullptr);
    ~ORYNTranscriptPanel() override;

    TranscriptStore& transcriptStore() const { return *m_transcript; }
    /// The "Transcribe" action: the current timeline's storyline clips.
    void transcribe();
    void syncNow();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPushButton* buildHeader(QVBoxLayout* column);
    void buildStatsBar(QVBoxLayout* column, QPushButton* run);
    QWidget* buildProgressPage(QWidget* content);
    QWidget* buildTranscriptPage(QWidget* content);
    void sync();
    void rebuildCards();
    /// The empty page's text: the prompt, or how the last run ended when it left no words.
    QString emptyText() const;

    EditorStore& m_store;
    TranscriptStore* m_transcript;
    SeekToWord m_onSeekToWord;
    HandWords m_onMarkFillerWords;
    HandWords m_onCommitCuts;
    SyncCoalescer* m_sync;
    QList<std::function<void()>> m_syncs;
    QStackedLayout* m_content = nullptr;
    QVBoxLayout* m_cards = nullptr;
    QWidget* m_cardsHost = nullptr;
    QString m_shownCards;
    QLabel* m_emptyText = nullptr;
    bool m_ran = false; ///< a run was started here, so an empty transcript is its result
};

} // namespace oryn
