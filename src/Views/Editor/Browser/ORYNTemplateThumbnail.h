#pragma once

#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"

#include <QWidget>

class QPainter;

#include <functional>

namespace oryn {

/// One built-in template in the browser's template grid: a title template's card
/// shows a miniature of the frame it makes (its text set its own way), the other
/// kinds a card tinted by kind with the template's symbol and kind badge; the name
/// below, a click that
/// selects, a double click that adds, and a drag under its drag identifier.
class ORYNTemplateThumbnail : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameLineHeight = 16;

    ORYNTemplateThumbnail(ORYNBrowserTemplate browserTemplate, bool isSelected, std::function<void()> onTap,
                          std::function<void()> onDoubleTap, QWidget* parent = nullptr);

    void setState(ORYNBrowserTemplate browserTemplate, bool isSelected, std::function<void()> onTap,
                  std::function<void()> onDoubleTap);
    const ORYNBrowserTemplate& browserTemplate() const { return m_template; }
    bool isSelected() const { return m_selected; }
    bool hovered() const { return m_hovered; }

    /// Width ÷ height of a kind's card: 16:9 for titles and generators, 3:1 for sounds.
    static double aspectRatio(ORYNBrowserTemplateKind kind);
    /// Cell height for a column width.
    static int cellHeight(ORYNBrowserTemplateKind kind, int width);
    static QString badgeText(ORYNBrowserTemplateKind kind);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// Sound and generator cards: the template's symbol over its kind badge.
    void paintSymbolAndBadge(QPainter& p, const QRectF& card) const;

    ORYNBrowserTemplate m_template;
    bool m_selected = false;
    std::function<void()> m_onTap;
    std::function<void()> m_onDoubleTap;
    ORYNOptionalAssetDragModifier m_drag;
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace oryn
