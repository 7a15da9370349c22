#pragma once

#include "Core/Store/Color/ColorFinaleModel.h"

#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace oryn {

class ORYNSliderRow;
class PanelSwitch;
class SyncCoalescer;

/// What the colour finale hands to the editor.
struct ColorFinaleActions {
    /// A node's tick: the effect switched on or off, as one undo step.
    std::function<void(const QString& effectID, bool enabled)> onToggle;
    /// "Apply": the global values added to the grade(s) as one step; the reason
    /// when nothing was applied.
    std::function<std::optional<QString>(const ColorFinaleModel& model)> onApply;
};

/// The floating "Color Finale" panel: the selected clip's colour effects as grade
/// nodes (a tick switches one on or off), a view mode and grading order, five
/// global adjustments and "Apply to All Clips". "Apply" adds the adjustments to
/// the grade of the selected clip, or of every clip, as one step.
class ORYNColorFinalePanel : public QWidget {
    Q_OBJECT
public:
    explicit ORYNColorFinalePanel(ColorFinaleActions actions, QWidget* parent = nullptr);
    ~ORYNColorFinalePanel() override;

    ColorFinaleModel& model() { return *m_model; }
    void syncNow();

    QLabel* activeLabel() const { return m_active; }
    QLabel* statusLabel() const { return m_status; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* modeButton(ColorFinaleMode mode) const { return m_modes[size_t(mode)]; }
    ORYNSliderRow* adjustment(int index) const { return m_rows[size_t(index)]; }
    PanelSwitch* applyToAllSwitch() const { return m_applyToAll; }
    /// The node rows (object name = the effect id), each with a "tick" button.
    QList<QWidget*> nodeRows() const;
    QWidget* emptyText() const { return m_empty; }

private:
    void buildHeader(QVBoxLayout* column);
    void buildModeBar(QVBoxLayout* column);
    QWidget* buildOrderSection(QWidget* body);
    QWidget* buildNodesSection(QWidget* body);
    QWidget* buildAdjustmentsSection(QWidget* body);
    QWidget* buildOptionsSection(QWidget* body);
    void buildFooter(QVBoxLayout* column);
    void sync();

    ColorFinaleModel* m_model;
    ColorFinaleActions m_actions;
    SyncCoalescer* m_sync;
    QLabel* m_active = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_apply = nullptr;
    std::array<QPushButton*, 3> m_modes{};
    std::array<QPushButton*, 3> m_orders{};
    std::array<ORYNSliderRow*, 5> m_rows{};
    PanelSwitch* m_applyToAll = nullptr;
    QWidget* m_nodesHolder = nullptr;
    QVBoxLayout* m_nodes = nullptr;
    QWidget* m_empty = nullptr;
};

} // namespace oryn
