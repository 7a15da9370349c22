#pragma once

#include "AI/Search/SearchResult.h"

#include <QList>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QAbstractButton;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class PaintedRowList;
class SemanticSearchStore;
class SyncCoalescer;

/// The floating "AI Semantic Search" panel: a query over the project's transcript,
/// scenes, markers and media, hits filtered by source with chips, the recent
/// queries, and a hit's time sent to `onJumpToResult` (the editor moves the
/// playhead). Its store lives with it; searches run on the project's search worker.
class ORYNAISemanticSearch : public QWidget {
    Q_OBJECT

public:
    using JumpHandler = std::function<void(const SearchResult&)>;

    ORYNAISemanticSearch(EditorStore& store, JumpHandler onJumpToResult, QWidget* parent = nullptr);
    ~ORYNAISemanticSearch() override;

    SemanticSearchStore& searchStore() { return *m_search; }
    /// Starts a search of the field's text (Return, the search button, a recent row).
    void startSearch();
    void syncNow();
    PaintedRowList* resultList() const { return m_list; }
    /// The rectangle of row `index`'s time button, in the row's coordinates.
    static QRectF timeButtonRect(const QRectF& row, const SearchResult& result);

private:
    void sync();
    // The panel's parts, top to bottom.
    void buildSearchBar(QVBoxLayout* column);
    void buildRecentSearches(QVBoxLayout* column);
    void buildResultsArea(QVBoxLayout* column);
    void buildProgress(QVBoxLayout* column);
    void buildNoResults(QVBoxLayout* column);
    void paintRow(QPainter& painter, const QRect& rect, int index) const;

    EditorStore& m_store;
    SemanticSearchStore* m_search;
    JumpHandler m_onJump;
    SyncCoalescer* m_sync;
    QList<SearchResult> m_shown;
    QLineEdit* m_field = nullptr;
    QAbstractButton* m_clear = nullptr;
    QAbstractButton* m_go = nullptr;
    QWidget* m_history = nullptr;
    QVBoxLayout* m_historyRows = nullptr;
    QWidget* m_resultsArea = nullptr;
    QHBoxLayout* m_chips = nullptr;
    PaintedRowList* m_list = nullptr;
    QWidget* m_progress = nullptr;
    QWidget* m_noResults = nullptr;
    QLabel* m_noResultsText = nullptr;
    QWidget* m_filler = nullptr;
};

} // namespace oryn
