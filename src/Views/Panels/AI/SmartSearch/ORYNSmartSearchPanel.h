#pragma once

#include "Core/Models/Media/MediaAsset.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class EditorStore;
class PaintedRowList;
class SmartSearchStore;
class SyncCoalescer;

/// The floating "Smart Search" panel: the project's media narrowed by a quick
/// search on names and by the in-memory collection chosen in the sidebar, whose
/// criteria are edited above the results; a double-clicked result goes to
/// `onSelectAsset`. The list is worked out on the project's search worker at each
/// change, so a keystroke costs the main thread almost nothing.
class ORYNSmartSearchPanel : public QWidget {
    Q_OBJECT

public:
    using SelectHandler = std::function<void(const MediaAsset&)>;

    ORYNSmartSearchPanel(EditorStore& store, SelectHandler onSelectAsset, QWidget* parent = nullptr);
    ~ORYNSmartSearchPanel() override;

    SmartSearchStore& smartStore() { return *m_smart; }
    PaintedRowList* resultList() const { return m_results; }
    void syncNow();
    /// Opens the new-collection sheet (the sidebar's plus).
    void openNewCollectionSheet();
    bool isSheetOpen() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    // The panel's parts: its header, the collections, the criteria, the results and the new-collection sheet.
    void buildHeader(QVBoxLayout* column);
    void buildCollectionsSidebar(QSplitter* split);
    void buildCriteriaEditor(QVBoxLayout* right, QWidget* pane);
    void buildResultArea(QVBoxLayout* right, QWidget* pane);
    void buildNewCollectionSheet();
    void refresh();
    void rebuildCriteria();
    void paintResult(QPainter& painter, const QRect& rect, int index) const;
    double rate() const;

    EditorStore& m_store;
    SmartSearchStore* m_smart;
    SelectHandler m_onSelect;
    SyncCoalescer* m_sync;
    QLineEdit* m_quick = nullptr;
    QVBoxLayout* m_sidebarRows = nullptr;
    QWidget* m_criteriaEditor = nullptr;
    QComboBox* m_matchMode = nullptr;
    QVBoxLayout* m_criteriaRows = nullptr;
    QString m_shownCriteria;
    QStackedWidget* m_resultArea = nullptr;
    PaintedRowList* m_results = nullptr;
    QWidget* m_sheet = nullptr;
    QLineEdit* m_newName = nullptr;
};

} // namespace oryn
