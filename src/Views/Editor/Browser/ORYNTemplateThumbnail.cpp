#include "Views/Editor/Browser/ORYNTemplateThumbnail.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"

#include <QFontMetricsF>
#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

/// Where and how a title template sets its text on the frame.
enum class TitleLayout {
    centered,
    overBlack,
    fadeIn,
    lowerThird,
    broadcastLowerThird,
    nameAndTitle,
    typewriter,
    creditRoll,
    subtitleBar,
    chapter,
    minimalLabel,
    reveal
};

TitleLayout titleLayout(const QString& name)
{
    static const QHash<QString, TitleLayout> layouts{
        {QStringLiteral("Lower Third"), TitleLayout::lowerThird},
        {QStringLiteral("Centered Title"), TitleLayout::centered},
        {QStringLiteral("Title Over Black"), TitleLayout::overBlack},
        {QStringLiteral("Fade In Title"), TitleLayout::fadeIn},
        {QStringLiteral("Typewriter"), TitleLayout::typewriter},
        {QStringLiteral("Credit Roll"), TitleLayout::creditRoll},
        {QStringLiteral("Subtitle Bar"), TitleLayout::subtitleBar},
        {QStringLiteral("Chapter Title"), TitleLayout::chapter},
        {QStringLiteral("Name + Title"), TitleLayout::nameAndTitle},
        {QStringLiteral("Broadcast Lower Third"), TitleLayout::broadcastLowerThird},
        {QStringLiteral("Minimal Label"), TitleLayout::minimalLabel},
        {QStringLiteral("Animated Reveal"), TitleLayout::reveal},
    };
    return layouts.value(name, TitleLayout::centered);
}

/// A miniature of the frame a title made from the template shows: its starting
/// text set the way the template sets it, over a stand-in picture.
void paintTitlePreview(QPainter& p, const QRectF& card, const ORYNBrowserTemplate& t)
{
    const TitleLayout layout = titleLayout(t.name);
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(card, 4, 4);
    p.setClipPath(clip);
    if (layout == TitleLayout::overBlack) {
        p.fillRect(card, Qt::black);
    } else {
        QLinearGradient scene(card.topLeft(), card.bottomRight());
        scene.setColorAt(0, QColor(58, 66, 84));
        scene.setColorAt(1, QColor(24, 28, 38));
        p.fillRect(card, scene);
    }

    const double h = card.height();
    const double w = card.width();
    const QString text = t.defaultText.isEmpty() ? t.name : t.defaultText;
    const QColor ink(245, 245, 245);
    const QColor band = ZODColor::roleTitle();
    auto fontOf = [](double px, ORYNFontWeight weight) {
        QFont f = ORYNType::systemFont(px, weight);
        f.setPixelSize(std::max(6, int(std::lround(px))));
        return f;
    };
    auto put = [&p](const QRectF& r, int align, const QString& s, const QFont& f, const QColor& c) {
        p.setFont(f);
        p.setPen(c);
        p.drawText(r, align | Qt::TextSingleLine, QFontMetricsF(f).elidedText(s, Qt::ElideRight, r.width()));
    };
    const double m = w * 0.06;

    switch (layout) {
    case TitleLayout::centered: put(card, Qt::AlignCenter, text, fontOf(h * 0.16, ORYNFontWeight::bold), ink); break;
    case TitleLayout::overBlack: put(card, Qt::AlignCenter, text, fontOf(h * 0.13, ORYNFontWeight::medium), ink); break;
    case TitleLayout::fadeIn: {
        QColor faded = ink;
        faded.setAlphaF(0.45);
        put(card.adjusted(0, -h * 0.04, 0, 0), Qt::AlignCenter, text, fontOf(h * 0.15, ORYNFontWeight::bold), faded);
        QLinearGradient veil(card.topLeft(), card.topRight());
        veil.setColorAt(0, QColor(0, 0, 0, 150));
        veil.setColorAt(1, QColor(0, 0, 0, 0));
        p.fillRect(card, veil);
        break;
    }
    case TitleLayout::lowerThird: {
        const QRectF bar(card.left() + m, card.top() + h * 0.68, w * 0.55, h * 0.17);
        p.fillRect(bar, ZODColor::withOpacity(band, 0.85));
        put(bar.adjusted(m * 0.5, 0, -m * 0.3, 0), Qt::AlignLeft | Qt::AlignVCenter, text,
            fontOf(h * 0.10, ORYNFontWeight::semibold), ink);
        break;
    }
    case TitleLayout::broadcastLowerThird: {
        const QRectF strip(card.left(), card.top() + h * 0.72, w, h * 0.16);
        p.fillRect(strip, QColor(12, 16, 28, 220));
        const QRectF tag(strip.left(), strip.top(), w * 0.14, strip.height());
        p.fillRect(tag, band);
        put(strip.adjusted(tag.width() + m * 0.5, 0, -m, 0), Qt::AlignLeft | Qt::AlignVCenter, text,
            fontOf(h * 0.10, ORYNFontWeight::bold), ink);
        break;
    }
    case TitleLayout::nameAndTitle: {
        const QRectF name(card.left() + m, card.top() + h * 0.62, w - 2 * m, h * 0.14);
        put(name, Qt::AlignLeft | Qt::AlignVCenter, text, fontOf(h * 0.12, ORYNFontWeight::bold), ink);
        p.fillRect(QRectF(name.left(), name.bottom() + 1, w * 0.3, std::max(1.0, h * 0.02)), band);
        put(QRectF(name.left(), name.bottom() + h * 0.04, name.width(), h * 0.1), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("Title"), fontOf(h * 0.08, ORYNFontWeight::regular), ZODColor::withOpacity(ink, 0.7));
        break;
    }
    case TitleLayout::typewriter: {
        const QFont f = fontOf(h * 0.12, ORYNFontWeight::regular);
        const QString typed = text.left(std::max<qsizetype>(1, (text.size() * 2 + 2) / 3));
        const QRectF line(card.left() + m, card.top(), w - 2 * m, h);
        put(line, Qt::AlignLeft | Qt::AlignVCenter, typed, f, ink);
        const double x = line.left() + QFontMetricsF(f).horizontalAdvance(typed) + 1;
        const double ch = QFontMetricsF(f).height();
        p.fillRect(QRectF(x, card.center().y() - ch * 0.4, std::max(1.0, h * 0.025), ch * 0.8), band);
        break;
    }
    case TitleLayout::creditRoll: {
        const double lh = h * 0.14;
        const QList<QString> lines{text, QStringLiteral("Directed by"), QStringLiteral("Edited by")};
        for (int i = 0; i < lines.size(); ++i) {
            QColor c = ink;
            c.setAlphaF(i == 0 ? 0.5 : 1.0);
            put(QRectF(card.left(), card.top() + h * 0.2 + i * lh * 1.3, w, lh), Qt::AlignHCenter | Qt::AlignVCenter,
                lines[i], fontOf(h * (i == 0 ? 0.11 : 0.08), ORYNFontWeight::regular), c);
        }
        break;
    }
    case TitleLayout::subtitleBar: {
        const QFont f = fontOf(h * 0.09, ORYNFontWeight::medium);
        const double tw = std::min(w - 2 * m, QFontMetricsF(f).horizontalAdvance(text) + m);
        const QRectF box(card.center().x() - tw / 2, card.top() + h * 0.78, tw, h * 0.13);
        p.fillRect(box, QColor(0, 0, 0, 190));
        put(box, Qt::AlignCenter, text, f, ink);
        break;
    }
    case TitleLayout::chapter: {
        put(QRectF(card.left() + m, card.top() + h * 0.26, w - 2 * m, h * 0.12), Qt::AlignLeft | Qt::AlignVCenter,
            QStringLiteral("01"), fontOf(h * 0.09, ORYNFontWeight::bold), band);
        put(QRectF(card.left() + m, card.top() + h * 0.40, w - 2 * m, h * 0.18), Qt::AlignLeft | Qt::AlignVCenter, text,
            fontOf(h * 0.14, ORYNFontWeight::bold), ink);
        p.fillRect(QRectF(card.left() + m, card.top() + h * 0.62, w * 0.4, std::max(1.0, h * 0.015)), ink);
        break;
    }
    case TitleLayout::minimalLabel:
        put(QRectF(card.left() + m, card.top() + h * 0.08, w - 2 * m, h * 0.12), Qt::AlignLeft | Qt::AlignVCenter, text,
            fontOf(h * 0.08, ORYNFontWeight::regular), ZODColor::withOpacity(ink, 0.85));
        break;
    case TitleLayout::reveal: {
        put(card, Qt::AlignCenter, text, fontOf(h * 0.15, ORYNFontWeight::bold), ink);
        const QRectF wipe(card.left() + w * 0.62, card.top(), w * 0.38, h);
        p.fillRect(wipe, QColor(24, 28, 38));
        p.fillRect(QRectF(wipe.left(), card.top() + h * 0.3, std::max(1.5, w * 0.02), h * 0.4), band);
        break;
    }
    }
    p.restore();
}

} // namespace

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

    if (kind == ORYNBrowserTemplateKind::title) {
        paintTitlePreview(p, card, m_template);
    } else {
        paintSymbolAndBadge(p, card);
    }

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
