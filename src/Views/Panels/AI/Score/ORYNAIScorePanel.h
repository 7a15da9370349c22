#pragma once

#include "Core/Store/AIVision/AIScoreStore.h"

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class SyncCoalescer;

/// The floating "AI Quality Score" panel: rates the selected clip, or every clip
/// of the timeline, against the perception graph, and shows the newest result
/// (ring with grade, a card per dimension, recommendations) with a strip of the
/// earlier ones. Without an analysis it rates nothing and says so. Thin over its
/// AIScoreStore; it changes nothing in the document.
class ORYNAIScorePanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNAIScorePanel(EditorStore& store, QWidget* parent = nullptr);
    ~ORYNAIScorePanel() override;

    AIScoreStore& scoreStore() { return *m_scoreStore; }
    void scoreClip();
    void scoreAll();
    void syncNow();

private:
    void sync();
    void showResult(const AIScoreResult& result);
    void rebuildHistory();

    EditorStore& m_store;
    AIScoreStore* m_scoreStore;
    SyncCoalescer* m_sync;
    QPushButton* m_scoreClip = nullptr;
    QPushButton* m_scoreAll = nullptr;
    QWidget* m_progressBox = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_progressText = nullptr;
    QScrollArea* m_resultScroll = nullptr;
    QVBoxLayout* m_resultColumn = nullptr;
    QString m_shownResult;
    QWidget* m_historyDivider = nullptr;
    QWidget* m_history = nullptr;
    QHBoxLayout* m_historyRow = nullptr;
    QStringList m_shownHistory;
    QWidget* m_empty = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
