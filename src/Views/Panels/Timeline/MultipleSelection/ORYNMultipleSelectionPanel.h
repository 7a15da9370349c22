#pragma once

#include <QWidget>

#include <memory>

class QGridLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace oryn {

class MultipleSelectionStore;

/// The floating "Multiple Selection" panel: the selected clips with a remove
/// button each, the eight batch actions (Export All disabled with its reason when
/// the store has no render queue), the settings of the chosen action (the effect,
/// grade or label to apply, the duration, the rename pattern) with Cancel and
/// Apply, and the last report. A thin view over MultipleSelectionStore.
class ORYNMultipleSelectionPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNMultipleSelectionPanel(std::unique_ptr<MultipleSelectionStore> store, QWidget* parent = nullptr);
    ~ORYNMultipleSelectionPanel() override;

    MultipleSelectionStore& selection() { return *m_store; }
    void sync();

private:
    QWidget* makeDetail();

    std::unique_ptr<MultipleSelectionStore> m_store;
    QLabel* m_count = nullptr;
    QWidget* m_list = nullptr;
    QWidget* m_empty = nullptr;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_rows = nullptr;
    QVBoxLayout* m_detailHost = nullptr;
    QWidget* m_detailSection = nullptr;
    QGridLayout* m_grid = nullptr;
    QLabel* m_status = nullptr;
};

} // namespace oryn
