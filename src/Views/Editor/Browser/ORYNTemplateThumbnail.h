#pragma once

#include "Media/Browser/ORYNBrowserTemplate.h"
#include "Views/Editor/Browser/ORYNOptionalAssetDragModifier.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

class QPainter;

#include <functional>

namespace oryn {

class TitleTemplatePreviews;

/// One built-in template in the browser's template grid: a title template's card
/// shows the frame the title it adds gives, drawn by the render graph (from
/// `TitleTemplatePreviews`; the symbol and kind badge until that picture arrives),
/// the other kinds a card tinted by kind with the template's symbol and kind badge;
/// the name below, a click that selects, a double click that adds, and a drag
/// under its drag identifier.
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

    /// Where a title template's card takes its picture from; none draws the badge.
    void setPreviews(TitleTemplatePreviews* previews);
    /// The picture a title template's card shows, at the card's size in device
    /// pixels; null until it has been drawn (or for the other kinds).
    QImage titlePreview() const;
    /// The same for a device of that pixel ratio.
    QImage titlePreview(double ratio) const;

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
    /// A title template's card: its picture; false while there is none yet.
    bool paintTitlePreview(QPainter& p, const QRectF& card) const;
    QSize previewSize(double ratio) const;

    ORYNBrowserTemplate m_template;
    bool m_selected = false;
    std::function<void()> m_onTap;
    std::function<void()> m_onDoubleTap;
    ORYNOptionalAssetDragModifier m_drag;
    bool m_hovered = false;
    bool m_pressed = false;
    QPointer<TitleTemplatePreviews> m_previews;
};

} // namespace oryn
