#pragma once

#include "Core/Store/TimelineIndex/TimelineIndexRoleRow.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QSlider;

namespace oryn {

class PaintedView;
class SymbolView;

/// One row of the index's Roles tab: colour bar, name, clip count and length, the
/// level, the expand and hide buttons, and (expanded) the level slider with Mute.
/// One slider drag reports every value and then its end, so the level handler
/// folds the drag into one undo step.
class ORYNIndexRoleRow : public QWidget {
    Q_OBJECT
public:
    struct Callbacks {
        std::function<void()> onToggleHidden;
        std::function<void(double)> onVolume;
        std::function<void()> onVolumeEnd;
    };
    ORYNIndexRoleRow(Callbacks callbacks, QWidget* parent = nullptr);

    void setRow(const TimelineIndexRoleRow& row);
    const TimelineIndexRoleRow& row() const { return m_row; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QPushButton* hideButton() const { return m_hide; }
    QPushButton* muteButton() const { return m_mute; }
    QSlider* slider() const { return m_slider; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void sync();

    Callbacks m_callbacks;
    TimelineIndexRoleRow m_row;
    bool m_expanded = false;
    bool m_hovered = false;
    QWidget* m_header = nullptr;
    PaintedView* m_bar = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_detail = nullptr;
    QLabel* m_level = nullptr;
    QPushButton* m_expand = nullptr;
    QPushButton* m_hide = nullptr;
    QWidget* m_controls = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_mute = nullptr;
};

} // namespace oryn
