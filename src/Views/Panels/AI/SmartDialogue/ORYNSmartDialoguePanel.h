#pragma once

#include "AI/Search/SmartDialogueRules.h"
#include "Core/Models/Captions/TranscriptWord.h"

#include <QList>
#include <QSet>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace oryn {

class PaintedRowList;

/// The smart dialogue card: the transcript as word chips, a tap strikes a word (or
/// takes the strike away), fillers are struck when the card is shown, and
/// "Commit cuts →" hands the struck words to `onCommitCuts` (the editor cuts their
/// frames out of the storyline). "Highlight quote" marks the words not struck;
/// the mark stays in the card. The transcript is a painted list of rows of twelve
/// words, so a transcript of any length costs no widgets per word.
class ORYNSmartDialoguePanel : public QWidget {
    Q_OBJECT

public:
    using CommitHandler = std::function<void(const QList<TranscriptWord>&)>;

    ORYNSmartDialoguePanel(QList<TranscriptWord> words, double frameRate, CommitHandler onCommitCuts,
                           std::function<void()> onClose, QWidget* parent = nullptr);
    ~ORYNSmartDialoguePanel() override;

    const QSet<QString>& struckIDs() const { return m_struck; }
    const QSet<QString>& highlightedIDs() const { return m_highlighted; }
    QList<TranscriptWord> struckWords() const;
    /// Strikes the fillers (what showing the card does).
    void preflagFillers();
    void toggleStrike(const QString& id);
    void toggleHighlight();
    void commit();
    PaintedRowList* transcript() const { return m_list; }
    /// The chips of list row `index`, in the row's coordinates, with their word positions.
    QList<std::pair<QRectF, qsizetype>> chipRects(int index, const QRectF& row) const;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Line {
        SmartDialogueRules::WordRun run;
        bool firstOfSegment = false;
        bool firstOfAll = false;
    };
    void refresh();
    void paintLine(QPainter& painter, const QRect& rect, int index) const;
    int lineHeight(int index) const;
    QFont lineFont(int index, double room) const;

    QList<TranscriptWord> m_words;
    double m_frameRate;
    CommitHandler m_onCommit;
    std::function<void()> m_onClose;
    QSet<QString> m_struck;
    QSet<QString> m_highlighted;
    QList<bool> m_fillers;
    QList<Line> m_lines;
    bool m_shown = false;
    PaintedRowList* m_list = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_highlight = nullptr;
    QPushButton* m_commit = nullptr;
};

} // namespace oryn
