#pragma once

#include "Creator/DashboardFeatureCard.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVariantAnimation;

namespace oryn {

/// One feature tile of the Creator OS home screen: its symbol, a count badge or a
/// phase pill, the title and two lines of subtitle on a rounded surface. A tile
/// given an action is clickable, tracks the pointer and shows its title as a
/// tooltip; one without is drawn as it is (dimmed when unavailable).
class DashboardFeatureCardView : public QWidget {
    Q_OBJECT
public:
    DashboardFeatureCardView(DashboardFeatureCard card, bool highlighted, std::function<void()> onTap,
                             QWidget* parent = nullptr);

    const DashboardFeatureCard& card() const { return m_card; }
    bool isHighlighted() const { return m_highlighted; }
    /// Fades between outlines over 0.25 s.
    void setHighlighted(bool highlighted);
    bool isHovered() const { return m_hovered; }
    bool isClickable() const { return bool(m_onTap); }
    /// The surface and the outline as drawn now.
    QColor fillColor() const;
    QColor outlineColor() const;
    double outlineWidth() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void outlineFor(bool highlighted, QColor& color, double& width) const;

    DashboardFeatureCard m_card;
    bool m_highlighted = false;
    std::function<void()> m_onTap;
    bool m_hovered = false;
    QVariantAnimation* m_fade = nullptr;
};

} // namespace oryn
