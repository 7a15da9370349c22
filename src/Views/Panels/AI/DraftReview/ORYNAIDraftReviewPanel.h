#pragma once

#include "AI/Controls/AIDraftReviewModel.h"
#include "Core/Models/AI/AIEditPlan.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QVBoxLayout;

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
    /// Whether the user agreed to AI learning, asked at each decision; without it
    /// (or while it says no) the decision is handed on but nothing is learned.
    std::function<bool()> learningAllowed;
};

/// The card on which the user reviews a pending AI draft operation by operation:
/// skip or restore single operations, then apply what is accepted or reject the
/// whole plan. While the user agrees to AI learning, each decision is first
/// reported to the style profiler (one accept per accepted operation with its
/// kind's tag, each with the thresholds in force when it is reported, or one
/// rejection carrying the kinds of every operation of the draft), then handed to
/// the host.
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
    // The panel's parts, top to bottom.
    void buildHeader(QVBoxLayout* column);
    void buildTitle(QVBoxLayout* column);
    void buildColumnHeads(QVBoxLayout* column);
    void buildOperationList(QVBoxLayout* column);
    void buildFooter(QVBoxLayout* column);
    void applyAll();
    void rejectAll();
    bool learningAllowed() const;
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
