#pragma once

#include "Core/Models/AI/BRollSuggestion.h"

#include <QList>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QStackedWidget;

namespace oryn {

class EditorStore;
class PaintedRowList;
class SmartBRollStore;
class SyncCoalescer;

/// The floating "Smart B-Roll" panel: an analysis of the transcript's keywords
/// matched to the project's media, reviewed row by row. A row's confirm hands its
/// suggestion to `onInsertBRoll` at once; "Insert All Confirmed" hands
/// `onInsertAll` the confirmed suggestions not inserted yet, so nothing is laid
/// twice. Its store lives with it; the analysis runs on the project's search worker.
class ORYNSmartBRollPanel : public QWidget {
    Q_OBJECT

public:
    using InsertOne = std::function<void(const BRollSuggestion&)>;
    using InsertAll = std::function<void(const QList<BRollSuggestion>&)>;

    ORYNSmartBRollPanel(EditorStore& store, InsertOne onInsertBRoll, InsertAll onInsertAll, QWidget* parent = nullptr);
    ~ORYNSmartBRollPanel() override;

    SmartBRollStore& brollStore() { return *m_broll; }
    void analyze();
    void syncNow();
    PaintedRowList* suggestionList() const { return m_list; }

    /// What row `index` of the list is: a section header or a suggestion.
    struct ListRow {
        bool header = false;
        QString title;
        BRollSuggestion suggestion;
    };
    const QList<ListRow>& rows() const { return m_rows; }
    /// The confirm and skip buttons of a pending row, in the row's coordinates.
    static QRectF confirmButtonRect(const QRectF& row);
    static QRectF skipButtonRect(const QRectF& row);
    /// The ring's colour for a score.
    static QColor scoreColour(double score);

private:
    void sync();
    void paintRow(QPainter& painter, const QRect& rect, int index) const;
    void clicked(int index, const QPoint& at);

    EditorStore& m_store;
    SmartBRollStore* m_broll;
    InsertOne m_onInsertOne;
    InsertAll m_onInsertAll;
    SyncCoalescer* m_sync;
    QList<ListRow> m_rows;
    QLabel* m_pending = nullptr;
    QPushButton* m_analyze = nullptr;
    QSlider* m_score = nullptr;
    QLabel* m_scoreText = nullptr;
    QComboBox* m_scope = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_emptyText = nullptr;
    PaintedRowList* m_list = nullptr;
    QPushButton* m_skipAll = nullptr;
    QPushButton* m_insertAll = nullptr;
};

} // namespace oryn
