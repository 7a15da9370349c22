/*
 * Paints five dots and a two-decimal number from one value fixed at construction; sizeHint and
 * paintEvent each compute the same text offset, so a change to the spacing must reach both.
 */
#include "Views/Sheets/CommandPalette/ConfDots.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QFontMetrics>
#include <QPainter>

namespace oryn {

namespace {
constexpr int kDot = 4;
constexpr int kGap = 4;
QFont textFont()
{
    return ORYNType::systemFont(9, ORYNFontWeight::regular, true);
}
} // namespace

ConfDots::ConfDots(double confidence, QWidget* parent)
    : QWidget(parent)
    , m_confidence(confidence)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

int ConfDots::filledDots() const
{
    int filled = 0;
    // Counts the fifths the value has entered, so a partial fifth fills a dot: 0.5 gives 2.5,
    // which exceeds 0, 1 and 2, and three dots fill. Values outside 0 to 1 still end at 0 or 5.
    for (int i = 0; i < 5; ++i)
        filled += m_confidence * 5 > i;
    return filled;
}

QString ConfDots::text() const
{
    return QString::number(m_confidence, 'f', 2);
}

QSize ConfDots::sizeHint() const
{
    const QFontMetrics metrics(textFont());
    return {5 * kDot + 4 * kGap + kGap + 4 + metrics.horizontalAdvance(text()), std::max(kDot, metrics.height())};
}

void ConfDots::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const double y = (height() - kDot) / 2.0;
    for (int i = 0; i < 5; ++i) {
        p.setBrush(i < filledDots() ? ZODColor::aiPurple() : ZODColor::bgLift());
        p.drawEllipse(QRectF(i * (kDot + kGap), y, kDot, kDot));
    }
    p.setFont(textFont());
    p.setPen(ZODColor::textSecondary());
    // 44 px: 36 for the dots and the gaps between them, then 8 before the text.
    const int x = 5 * kDot + 4 * kGap + kGap + 4;
    p.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace oryn
