/*
 * Paints small video scopes from an optional set of analysed data, with a stand-by picture when
 * there is none. setData() replaces the stored data and schedules a repaint; the drawing itself
 * happens in paintEvent, which leaves the mapping from data to positions and levels to
 * ScopeGeometry. Both views draw through clipAndCaption, which rounds the corners and puts the
 * title on top.
 */
#include "Views/Components/ScopeViews.h"

#include "Core/Style/KitGeometry.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QPainter>
#include <QPainterPath>

namespace oryn {

namespace {

QColor grey(double v)
{
    return ZODColor::literal(v, v, v);
}

// Runs `draw` inside the rounded clip and writes the caption afterwards, so the content cannot
// cover it. The save and restore pair also undoes the pens, brushes and fonts that `draw` leaves
// set.
void clipAndCaption(QPainter& p, const QRectF& r, const QString& caption, const std::function<void()>& draw)
{
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(r, 4, 4);
    p.setClipPath(clip);
    draw();
    p.setFont(ORYNType::systemFont(7, ORYNFontWeight::bold));
    p.setPen(grey(0.3));
    p.drawText(r.adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignTop, caption);
    p.restore();
}

} // namespace

ORYNVectorscopeView::ORYNVectorscopeView(std::optional<ScopeViewData> scopeData, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(scopeData))
{
    setMinimumSize(88, 88);
}

void ORYNVectorscopeView::setData(std::optional<ScopeViewData> scopeData)
{
    m_data = std::move(scopeData);
    update();
}

void ORYNVectorscopeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The scope stays square: in a widget 120 wide and 88 tall it takes the left 88 and leaves the
    // rest unpainted.
    const double side = std::min(width(), height());
    const QRectF r(0, 0, side, side);
    clipAndCaption(p, r, QStringLiteral("VECT"), [&] {
        const double w = r.width(), h = r.height(), cx = w / 2, cy = h / 2;
        p.setPen(Qt::NoPen);
        p.setBrush(grey(0.08));
        p.drawEllipse(r);
        p.setFont(ORYNType::systemFont(6, ORYNFontWeight::bold));
        p.setPen(grey(0.4));
        // Targets are fractions of the scope's size, and each label is centred on its point: at
        // width 88 an x of 0.5 gives a box from 34 to 54 around 44.
        for (const auto& t : ScopeGeometry::vectorscopeTargets())
            p.drawText(QRectF(w * t.x - 10, h * t.y - 5, 20, 10), Qt::AlignCenter, QString::fromLatin1(t.label));
        p.setPen(QPen(grey(0.28), 0.5));
        p.drawLine(QPointF(cx - 6, cy), QPointF(cx + 6, cy));
        p.drawLine(QPointF(cx, cy - 6), QPointF(cx, cy + 6));
        p.setPen(Qt::NoPen);
        // Data without any points is treated like no data: both show the two faint placeholder
        // dots.
        if (m_data && !m_data->vectorscopePoints.isEmpty()) {
            p.setBrush(ZODColor::withOpacity(ZODColor::green(), 0.55));
            for (const QPointF& pt : m_data->vectorscopePoints)
                p.drawEllipse(ScopeGeometry::vectorscopePointRect(pt, r.size()));
        } else {
            p.setBrush(ZODColor::withOpacity(ZODColor::green(), 0.25));
            p.drawEllipse(QRectF(cx - 12, cy, 8, 8));
            p.setBrush(ZODColor::withOpacity(ZODColor::green(), 0.2));
            p.drawEllipse(QRectF(cx + 2, cy - 8, 5, 5));
        }
    });
}

ORYNRGBParadeView::ORYNRGBParadeView(std::optional<ScopeViewData> scopeData, QWidget* parent)
    : QWidget(parent)
    , m_data(std::move(scopeData))
{
    setFixedHeight(64);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ORYNRGBParadeView::setData(std::optional<ScopeViewData> scopeData)
{
    m_data = std::move(scopeData);
    update();
}

void ORYNRGBParadeView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRectF r(rect());
    clipAndCaption(p, r, QStringLiteral("RGB"), [&] {
        const double w = r.width(), h = r.height();
        p.fillRect(r, grey(0.08));
        const double c = (w - 4) / 20;
        // A third of the group's width less a small gap, but at least 1 so that narrow views still
        // show bars. At width 96 a group is 92 / 20 = 4.6 wide and a bar about 1.03.
        const double b = std::max(c / 3 - 0.5, 1.0);
        const double H = h - 2;
        // Only missing data selects the fallback here; empty lists go to paradeLevels. Either
        // result must hold at least 20 groups of three levels, since the loop below indexes
        // without a check.
        const auto levels = m_data ? ScopeGeometry::paradeLevels(m_data->paradeR, m_data->paradeG, m_data->paradeB)
                                   : ScopeGeometry::paradeFallback();
        for (int j = 0; j < 20; ++j) {
            const auto& lv = levels[static_cast<size_t>(j)];
            const double x = c * j + 2;
            p.fillRect(QRectF(x, H - H * lv[0], b, H * lv[0]), ZODColor::withOpacity(ZODColor::red(), 0.72));
            p.fillRect(QRectF(x + b, H - H * lv[1], b, H * lv[1]), ZODColor::withOpacity(ZODColor::green(), 0.72));
            p.fillRect(QRectF(x + 2 * b, H - H * lv[2], b, H * lv[2]), ZODColor::withOpacity(ZODColor::accent(), 0.72));
        }
    });
}

} // namespace oryn
