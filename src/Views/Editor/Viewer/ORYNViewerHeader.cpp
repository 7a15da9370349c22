/*
 * Paints the strip by hand around one real child widget, the quality picker. setValues stores what
 * is to be shown, moves the picker and asks for a repaint; resizeEvent places the picker from the
 * right edge, leaving room for the badge, and paintEvent fits the title into what remains to the
 * picker's left. The badge widths worked out in resizeEvent and paintEvent have to agree, or
 * picker and badge overlap. The chosen quality is not held in a member: it is read from the user
 * defaults whenever it is needed.
 */
#include "Views/Editor/Viewer/ORYNViewerHeader.h"

#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Viewer/ViewerPaint.h"

#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace oryn {
namespace {

// Tints both the picker's icon and its text. Qualities without a case of their own get the quiet
// tertiary text colour.
QColor qualityColour(PlaybackQuality q)
{
    switch (q) {
    case PlaybackQuality::betterQuality: return ZODColor::accent();
    case PlaybackQuality::betterPerformance:
    case PlaybackQuality::quarterResolution: return ZODColor::orange();
    default: return ZODColor::textTertiary();
    }
}

} // namespace

ORYNViewerHeader::ORYNViewerHeader(UserDefaults& defaults, QWidget* parent)
    : QWidget(parent)
    , m_defaults(defaults)
    , m_quality(new QToolButton(this))
{
    setFixedHeight(26);
    m_quality->setToolTip(QStringLiteral("Playback Quality"));
    m_quality->setPopupMode(QToolButton::InstantPopup);
    m_quality->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_quality->setFixedWidth(48);
    m_quality->setFixedHeight(16);
    auto* menu = new QMenu(m_quality);
    // The menu is filled anew on each opening, so the check mark follows the defaults even when
    // the quality was changed elsewhere, and the icons are drawn for the screen's present pixel
    // ratio.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        const PlaybackQuality current = PlaybackQualitySetting::current(m_defaults);
        for (PlaybackQuality q : allCases<PlaybackQuality>()) {
            QAction* a = menu->addAction(QIcon(OrynSymbols::pixmap(q == current ? QStringLiteral("checkmark") : icon(q),
                                                                   12, ZODColor::textPrimary(), devicePixelRatioF())),
                                         rawValue(q));
            // The quality is captured by value because the loop variable is gone when the action
            // fires. The choice is stored first, since syncQuality reads it back from the
            // defaults.
            connect(a, &QAction::triggered, this, [this, q] {
                PlaybackQualitySetting::choose(m_defaults, q);
                syncQuality();
            });
        }
    });
    m_quality->setMenu(menu);
    syncQuality();
}

void ORYNViewerHeader::syncQuality()
{
    const PlaybackQuality q = PlaybackQualitySetting::current(m_defaults);
    const QColor c = qualityColour(q);
    m_quality->setIcon(QIcon(OrynSymbols::pixmap(icon(q), 8, c, devicePixelRatioF())));
    m_quality->setIconSize(QSize(8, 8));
    m_quality->setText(badgeLabel(q));
    m_quality->setFont(viewerpaint::font(8, 600, true));
    PanelKit::styleLook(m_quality,
                        {.normal = {.text = PanelKit::SheetColour::hexArgb(c),
                                    .fill = PanelKit::SheetColour::hexArgb(ZODColor::bgHover()),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 4,
                                    .padding = {0, 4}},
                         .menuIndicator = PanelKit::SheetMenuIndicator::hiddenNoRoom});
}

void ORYNViewerHeader::setValues(const QString& projectName, ORYNViewerMode mode, bool isFocused,
                                 const QString& resolutionBadge)
{
    m_projectName = projectName;
    m_mode = mode;
    m_focused = isFocused;
    m_badge = resolutionBadge;
    // A new badge or focus state changes the picker's place without changing the widget's size, so
    // Qt would send no resize event. The handler ignores its argument, which is why null will do.
    resizeEvent(nullptr);
    update();
}

QString ORYNViewerHeader::title() const
{
    return m_mode == ORYNViewerMode::sourceProgram ? QStringLiteral("Source / Program") : m_projectName;
}

void ORYNViewerHeader::resizeEvent(QResizeEvent*)
{
    // The picker sits left of the badge, 8 apart.
    double badgeW = 0;
    // From left to right: 4 padding, a 5 wide dot, a 4 gap, the text and 4 padding. FOCUS takes
    // precedence over the resolution badge, as it does in paintEvent.
    if (m_focused)
        badgeW = 4 + 5 + 4 + QFontMetricsF(viewerpaint::font(8, 700)).horizontalAdvance(QStringLiteral("FOCUS")) + 4;
    else if (!m_badge.isEmpty())
        badgeW = viewerpaint::labelBoxSize(m_badge, viewerpaint::font(9, 600), 4, 2).width();
    // In a bar 480 wide with a 40 wide badge, right is 480 - 12 - 40 - 8 = 420, and the 48 wide
    // picker starts at 372. Without a badge the 8 gap goes too and it starts at 420.
    const int right = width() - 12 - static_cast<int>(badgeW) - (badgeW > 0 ? 8 : 0);
    m_quality->move(right - m_quality->width(), (height() - m_quality->height()) / 2);
}

void ORYNViewerHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_focused ? ZODColor::withOpacity(ZODColor::accent(), 0.06) : ZODColor::bgPanel());
    if (m_focused)
        p.fillRect(QRectF(0, height() - 1, width(), 1), ZODColor::withOpacity(ZODColor::accent(), 0.4 * 0.45));
    const double h = height();
    const QColor iconColour = m_focused ? ZODColor::withOpacity(ZODColor::accent(), 0.7) : ZODColor::textTertiary();
    OrynSymbols::paint(p, QRectF(12, 0, 12, h),
                       m_mode == ORYNViewerMode::sourceProgram ? QStringLiteral("square.split.2x1")
                                                               : QStringLiteral("play.rectangle"),
                       10, iconColour);
    const QFont titleFont = viewerpaint::font(11, 500);
    p.setFont(titleFont);
    const double grey = m_focused ? 0.7 : 0.5;
    p.setPen(ZODColor::literal(grey, grey, grey));
    const double titleLeft = 12 + 12 + 8;
    // The picker's geometry bounds the title, so it must have been placed before painting. With
    // the picker at 372 the title runs from 32 to 364; in a very narrow bar that width turns
    // negative, hence the floor of 0 when eliding.
    const double titleRight = m_quality->geometry().left() - 8;
    const QString shown =
        QFontMetricsF(titleFont).elidedText(title(), Qt::ElideMiddle, std::max(0.0, titleRight - titleLeft));
    p.drawText(QRectF(titleLeft, 0, titleRight - titleLeft, h), Qt::AlignVCenter | Qt::AlignLeft, shown);

    p.setRenderHint(QPainter::Antialiasing);
    if (m_focused) {
        const QFont f = viewerpaint::font(8, 700);
        const double textW = QFontMetricsF(f).horizontalAdvance(QStringLiteral("FOCUS"));
        const QRectF box(width() - 12 - (4 + 5 + 4 + textW + 4), (h - 14) / 2, 4 + 5 + 4 + textW + 4, 14);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::accent(), 0.12));
        p.drawRoundedRect(box, 4, 4);
        p.setBrush(ZODColor::accent());
        p.drawEllipse(QRectF(box.left() + 4, box.center().y() - 2.5, 5, 5));
        p.setFont(f);
        p.setPen(ZODColor::accent());
        // The left inset of 13 skips the padding, the dot and the gap: 4 + 5 + 4.
        p.drawText(box.adjusted(13, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("FOCUS"));
    } else if (!m_badge.isEmpty()) {
        const QFont f = viewerpaint::font(9, 600);
        const QSizeF s = viewerpaint::labelBoxSize(m_badge, f, 4, 2);
        viewerpaint::labelBoxAt(p, m_badge, f, QPointF(width() - 12 - s.width(), (h - s.height()) / 2),
                                ZODColor::textTertiary(), ZODColor::bgHover(), 4, 2, 4);
    }
}

} // namespace oryn
