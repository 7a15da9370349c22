/*
 * Paints a progress card by hand around one real child widget, the Stop button. The label and
 * progress are stored first and read back at the next repaint. The button gets its place when the
 * card is resized, and the painting measures the label against that place, so the two must agree
 * on the same row.
 */
#include "Views/Editor/Viewer/ORYNAIAnalysisOverlay.h"

#include "Core/Style/ZODColor.h"
#include "Media/Viewer/ViewerPresentation.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Editor/Viewer/ViewerPaint.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>

namespace oryn {

ORYNAIAnalysisOverlay::ORYNAIAnalysisOverlay(std::function<void()> onStop, QWidget* parent)
    : QWidget(parent)
    , m_stop(new QPushButton(QStringLiteral("Stop"), this))
{
    m_stop->setFlat(true);
    m_stop->setCursor(Qt::PointingHandCursor);
    m_stop->setFont(viewerpaint::font(11));
    PanelKit::styleLook(m_stop,
                        {.normal = {.text = PanelKit::SheetColour::hexArgb(ZODColor::textSecondary()),
                                    .fill = PanelKit::SheetColour::transparent(),
                                    .edge = PanelKit::SheetEdge::nothing()}});
    // The callback moves into the connection, and an empty one is allowed: the click then does
    // nothing.
    connect(m_stop, &QPushButton::clicked, this, [onStop = std::move(onStop)] {
        if (onStop)
            onStop();
    });
}

void ORYNAIAnalysisOverlay::setValues(const QString& label, double progress)
{
    m_label = label;
    m_progress = progress;
    update();
}

void ORYNAIAnalysisOverlay::resizeEvent(QResizeEvent*)
{
    const QSize s = m_stop->sizeHint();
    // No layout manages the button, so it is placed here. Its top of 12 and height of 16 match the
    // label row in paintEvent. On a card 320 wide with a hint 40 wide, x is 320 - 12 - 40 = 268.
    m_stop->setGeometry(width() - 12 - s.width(), 12, s.width(), 16);
}

void ORYNAIAnalysisOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(2, 0, -2, -4);
    viewerpaint::softShadow(p, card.translated(0, 2), 8, ZODColor::withOpacity(ZODColor::bgDeep(), 0.4), 6);
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::withOpacity(ZODColor::bgPanel(), 0.95));
    p.drawRoundedRect(card, 8, 8);
    const QRectF content = card.adjusted(12, 12, -12, -12);
    // Row: sparkles, label, (Stop is a child button).
    OrynSymbols::paint(p, QRectF(content.left(), content.top(), 14, 16), QStringLiteral("sparkles"), 12,
                       ZODColor::aiGold());
    p.setFont(viewerpaint::font(12, 500));
    p.setPen(ZODColor::textPrimary());
    const double labelRight = m_stop->geometry().left() - 8;
    // The 22 clears the 14 wide symbol and a gap of 8. With Stop at 268 the text runs from 36 to
    // 260, and a longer label is elided so that it doesn't run under the button.
    const QRectF labelRect(content.left() + 22, content.top(), labelRight - content.left() - 22, 16);
    p.drawText(labelRect, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(p.font()).elidedText(m_label, Qt::ElideRight, labelRect.width()));
    // Progress bar.
    const QRectF track(content.left(), content.top() + 24, content.width(), 4);
    p.setBrush(ZODColor::borderStrong());
    p.drawRoundedRect(track, 2, 2);
    QRectF fill = track;
    fill.setWidth(track.width() * viewer::analysisBarFraction(m_progress));
    p.setBrush(ZODColor::aiPurple());
    p.drawRoundedRect(fill, 2, 2);
    // Percentage, right-aligned.
    p.setFont(viewerpaint::font(10, 0, true));
    p.setPen(ZODColor::textSecondary());
    p.drawText(QRectF(content.left(), track.bottom() + 6, content.width(), 14), Qt::AlignRight | Qt::AlignVCenter,
               viewer::analysisPercentText(m_progress));
}

} // namespace oryn
