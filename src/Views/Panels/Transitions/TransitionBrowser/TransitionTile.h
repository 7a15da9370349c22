#pragma once

#include "Core/Models/Effects/TransitionEntry.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace oryn {

/// One row of the transition browser: its animated thumbnail (80 × 50) and name.
/// A click selects it; the plus over the hovered thumbnail applies it. While the
/// pointer rests on it the thumbnail runs from 0 to 1 every 1.5 s.
class TransitionTile : public QWidget {
public:
    struct Callbacks {
        std::function<void()> onSelect;
        std::function<void(bool inside)> onHover;
        std::function<void()> onApply;
    };

    TransitionTile(TransitionEntry entry, Callbacks callbacks, QWidget* parent = nullptr);

    const TransitionEntry& entry() const { return m_entry; }
    void setLook(bool selected, bool hovered);
    bool isSelected() const { return m_selected; }
    bool isHovered() const { return m_hovered; }
    double animPhase() const;
    /// Where the plus sits (tile coordinates) while hovered.
    QRect plusRect() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect block() const;

    TransitionEntry m_entry;
    Callbacks m_callbacks;
    double m_phase = 0;
    QLabel* m_name = nullptr;
    QVariantAnimation* m_clock = nullptr;
    bool m_selected = false;
    bool m_hovered = false;
};

} // namespace oryn
