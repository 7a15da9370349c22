#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/TitleTemplatePreviews.h"
#include "Theme/OrynIcons.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn {

ORYNTemplateThumbnail::ORYNTemplateThumbnail(ORYNBrowserTemplate browserTemplate, bool isSelected,
                                             std::function<void()> onTap, std::function<void()> onDoubleTap,
                                             QWidget* parent)
    : QWidget(parent)
{
    setState(std::move(browserTemplate), isSelected, std::move(onTap), std::move(onDoubleTap));
}

void ORYNTemplateThumbnail::setState(ORYNBrowserTemplate browserTemplate, bool isSelected, std::function<void()> onTap,
                                     std::function<void()> onDoubleTap)
{
    m_template = std::move(browserTemplate);
    m_selected = isSelected;
    m_onTap = std::move(onTap);
    m_onDoubleTap = std::move(onDoubleTap);
    m_drag.setAssetID(m_template.dragID());
    setToolTip(QStringLiteral("Add %1").arg(m_template.name));
    setAccessibleName(m_template.name);
    update();
}

double ORYNTemplateThumbnail::aspectRatio(ORYNBrowserTemplateKind kind)
{
    return kind == ORYNBrowserTemplateKind::soundEffect || kind == ORYNBrowserTemplateKind::musicBed ? 3.0 : 16.0 / 9.0;
}

int ORYNTemplateThumbnail::cellHeight(ORYNBrowserTemplateKind kind, int width)
{
    return int(std::ceil(width / aspectRatio(kind))) + kNameLineHeight;
}

QString ORYNTemplateThumbnail::badgeText(ORYNBrowserTemplateKind kind)
{
    switch (kind) {
    case ORYNBrowserTemplateKind::title: return QStringLiteral("TITLE");
    case ORYNBrowserTemplateKind::generator: return QStringLiteral("GEN");
    case ORYNBrowserTemplateKind::soundEffect: return QStringLiteral("SFX");
    case ORYNBrowserTemplateKind::musicBed: return QStringLiteral("MUSIC");
    }
    return {};
}

void ORYNTemplateThumbnail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ORYNBrowserTemplateKind kind = m_template.kind;
    const QRectF card(0, 0, width(), std::ceil(width() / aspectRatio(kind)));
    QColor tint;
    switch (kind) {
    case ORYNBrowserTemplateKind::title: tint = ZODColor::roleTitle(); break;
    case ORYNBrowserTemplateKind::generator: tint = ZODColor::roleBRoll(); break;
    case ORYNBrowserTemplateKind::soundEffect: tint = ZODColor::roleSFX(); break;
    case ORYNBrowserTemplateKind::musicBed: tint = ZODColor::roleMusic(); break;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::withOpacity(tint, 0.28 * tint.alphaF()));
    p.drawRoundedRect(card, 4, 4);

    if (kind != ORYNBrowserTemplateKind::title || !paintTitlePreview(p, card))
        paintSymbolAndBadge(p, card);

    if (m_selected) {
        p.setPen(QPen(ZODColor::accent(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(1, 1, -1, -1), 3, 3);
    } else if (m_hovered) {
        p.setPen(QPen(ZODColor::borderStrong(), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    }

    const QFont nameFont = ORYNType::systemFont(9);
    p.setFont(nameFont);
    p.setPen(m_selected ? ZODColor::textPrimary() : ZODColor::textSecondary());
    const QRectF nameRect(0, card.bottom() + 4, width(), kNameLineHeight - 4);
    p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter,
               QFontMetricsF(nameFont).elidedText(m_template.name, Qt::ElideRight, nameRect.width()));
}

QSize ORYNTemplateThumbnail::previewSize(double ratio) const
{
    const QSizeF card(width(), std::ceil(width() / aspectRatio(m_template.kind)));
    return QSize(int(std::lround(card.width() * ratio)), int(std::lround(card.height() * ratio)));
}

void ORYNTemplateThumbnail::setPreviews(TitleTemplatePreviews* previews)
{
    if (m_previews == previews)
        return;
    if (m_previews)
        disconnect(m_previews, nullptr, this, nullptr);
    m_previews = previews;
    if (m_previews)
        connect(m_previews, &TitleTemplatePreviews::ready, this, [this](const QString& dragID) {
            if (dragID == m_template.dragID())
                update();
        });
    update();
}

QImage ORYNTemplateThumbnail::titlePreview() const
{
    return titlePreview(devicePixelRatioF());
}

QImage ORYNTemplateThumbnail::titlePreview(double ratio) const
{
    if (!m_previews || m_template.kind != ORYNBrowserTemplateKind::title)
        return {};
    return m_previews->preview(m_template, previewSize(ratio));
}

bool ORYNTemplateThumbnail::paintTitlePreview(QPainter& p, const QRectF& card) const
{
    // Drawn for the device painted on: a 2x snapshot of a 1x screen asks for a 2x picture.
    const double ratio = p.device() ? p.device()->devicePixelRatioF() : devicePixelRatioF();
    const QImage picture = titlePreview(ratio);
    if (picture.isNull())
        return false;
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(card, 4, 4);
    p.setClipPath(clip);
    // Drawn for the card's device pixels, so it lands on them one to one.
    p.drawImage(card, picture);
    p.restore();
    return true;
}

void ORYNTemplateThumbnail::paintSymbolAndBadge(QPainter& p, const QRectF& card) const
{
    const ORYNBrowserTemplateKind kind = m_template.kind;
    const bool sound = kind == ORYNBrowserTemplateKind::soundEffect || kind == ORYNBrowserTemplateKind::musicBed;
    const double symbolSize = sound ? 14 : 16;
    const QFont badgeFont = ORYNType::systemFont(8, ORYNFontWeight::bold, true);
    const double badgeH = QFontMetricsF(badgeFont).height();
    const double stackH = symbolSize + 4 + badgeH;
    const double top = card.center().y() - stackH / 2;
    OrynSymbols::paint(p, QRectF(card.left(), top, card.width(), symbolSize), m_template.systemImage, symbolSize,
                       ZODColor::textSecondary());
    p.setFont(badgeFont);
    p.setPen(ZODColor::textDisabled());
    p.drawText(QRectF(card.left(), top + symbolSize + 4, card.width(), badgeH), Qt::AlignCenter, badgeText(kind));
}

void ORYNTemplateThumbnail::enterEvent(QEnterEvent*)
{
    m_hovered = true;
    update();
}

void ORYNTemplateThumbnail::leaveEvent(QEvent*)
{
    m_hovered = false;
    update();
}

void ORYNTemplateThumbnail::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        m_drag.press(event);
    }
}

void ORYNTemplateThumbnail::mouseMoveEvent(QMouseEvent* event)
{
    if (m_drag.move(this, event))
        m_pressed = false;
}

void ORYNTemplateThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    if (event->button() == Qt::LeftButton && m_pressed && rect().contains(event->position().toPoint()) && m_onTap) {
        m_pressed = false;
        m_onTap();
    }
    m_pressed = false;
}

void ORYNTemplateThumbnail::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_onDoubleTap)
        m_onDoubleTap();
}

} // namespace oryn
