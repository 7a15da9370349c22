#pragma once

#include <QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace oryn {

class ComparativeAnalysisStore;
class SyncCoalescer;

/// The floating "Comparative Analysis" panel: the two selected storyline clips side
/// by side (name and first picture), their six measured scores with bars and
/// leader marks, and the winner with "Use Winner". A thin view over its own
/// ComparativeAnalysisStore.
class ORYNComparativeAnalysisPanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNComparativeAnalysisPanel(std::unique_ptr<ComparativeAnalysisStore> store, QWidget* parent = nullptr);
    ~ORYNComparativeAnalysisPanel() override;

    ComparativeAnalysisStore& comparison() { return *m_store; }
    void syncNow();

private:
    void sync();
    void rebuildResult();

    std::unique_ptr<ComparativeAnalysisStore> m_store;
    SyncCoalescer* m_sync = nullptr;
    QPushButton* m_analyze = nullptr;
    QPushButton* m_swap = nullptr;
    QWidget* m_boxes[2] = {};
    QStackedWidget* m_content = nullptr;
    QVBoxLayout* m_result = nullptr;
};

} // namespace oryn
