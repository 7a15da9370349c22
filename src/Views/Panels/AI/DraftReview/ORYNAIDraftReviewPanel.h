#pragma once

#include "AI/Controls/AIDraftReviewModel.h"
#include "Core/Models/AIEditPlan.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace oryn {

class LearningModuleStore;
class PaintedRowList;
class UserStyleProfiler;

/// What the review card hands its host.
struct AIDraftReviewActions {
    /// Applies the accepted operations, in plan order; none: the apply button is
    /// off and says why.
    std::function<void(const QList<AIEditOperation>& accepted)> onApplyAll;
    std::function<void()> onRejectAll;
    /// Closes without a decision (Escape); the draft stays pending.
    std::function<void()> onClose;
};

/// The card on which the user reviews a pending AI draft operation by operation:
/// skip or restore single operations, then apply what is accepted or reject the
/// whole plan. Each decision is first reported to the style profiler (one accept
/// per accepted operation with its kind's tag, or one rejection tagged "all"),
/// with the thresholds in force at the press, then handed to the host.
class ORYNAIDraftReviewPanel : public QWidget {
    Q_OBJECT
public:
    ORYNAIDraftReviewPanel(AIEditPlan plan, AIDraftReviewActions actions, LearningModuleStore& learning,
                           UserStyleProfiler& profiler, QWidget* parent = nullptr);
    ~ORYNAIDraftReviewPanel() override;

    const AIDraftReviewModel& model() const { return m_model; }
    void toggleSkip(int row);
    PaintedRowList* list() const { return m_list; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* rejectButton() const { return m_reject; }
    QPushButton* compareButton() const { return m_compare; }
    QLabel* counter() const { return m_counter; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyAll();
    void rejectAll();
    void sync();

    AIEditPlan m_plan;
    AIDraftReviewModel m_model;
    AIDraftReviewActions m_actions;
    LearningModuleStore& m_learning;
    UserStyleProfiler& m_profiler;
    bool m_comparing = false;
    PaintedRowList* m_list = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_reject = nullptr;
    QPushButton* m_compare = nullptr;
    QLabel* m_counter = nullptr;
};

} // namespace oryn
