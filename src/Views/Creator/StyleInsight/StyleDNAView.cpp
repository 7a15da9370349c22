#include "Views/Creator/StyleInsight/StyleDNAView.h"

#include "Core/Learning/LearningModuleStore.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/StyleDNAViewModel.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"
#include "Views/Creator/StyleInsight/StyleInsightFonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>
#include <numbers>

namespace oryn {

namespace {

using D = StyleDNAMetrics::Dimension;
using M = StyleDNAViewModel;

constexpr int kPadding = 12;
constexpr int kSpacing = 8;
constexpr int kRadarHeight = 130;
constexpr int kRowHeight = 10;
constexpr int kRowSpacing = 4;

QFont cardFont(double size, ORYNFontWeight weight = ORYNFontWeight::regular, bool mono = false)
{
    return StyleInsightFonts::font(size, weight, mono);
}

void drawRadar(QPainter& p, const QRectF& area, const StyleDNAMetrics& current, const StyleDNAMetrics& target)
{
    const QList<D> dims = allCases<D>();
    const qsizetype n = dims.size();
    const QPointF c = area.center();
    const double radius = 0.76 * std::min(area.width(), area.height()) / 2;
    const auto point = [&](qsizetype j, double r) {
        const double angle = 2 * std::numbers::pi * double(j) / double(n) - std::numbers::pi / 2;
        return QPointF(c.x() + r * std::cos(angle), c.y() + r * std::sin(angle));
    };
    const auto polygon = [&](const std::function<double(qsizetype)>& radiusAt) {
        QPolygonF poly;
        for (qsizetype j = 0; j < n; ++j)
            poly << point(j, radiusAt(j));
        return poly;
    };
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.06), 0.5));
    for (const double fraction : {0.25, 0.5, 0.75, 1.0})
        p.drawPolygon(polygon([&](qsizetype) { return radius * fraction; }));
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.07), 0.5));
    for (qsizetype j = 0; j < n; ++j)
        p.drawLine(c, point(j, radius));

    const auto shape = [&](const StyleDNAMetrics& m, const QColor& color, double fill, double stroke, double width) {
        const QPolygonF poly = polygon([&](qsizetype j) { return radius * M::radarValue(m.value(dims[j])); });
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(color, fill));
        p.drawPolygon(poly);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ZODColor::withOpacity(color, stroke), width));
        p.drawPolygon(poly);
        return poly;
    };
    shape(target, ZODColor::accent(), 0.14, 0.6, 1.2);
    const QPolygonF currentShape = shape(current, ZODColor::aiPurple(), 0.18, 0.8, 1.5);
    p.setPen(Qt::NoPen);
    p.setBrush(ZODColor::aiPurple());
    for (const QPointF& v : currentShape)
        p.drawEllipse(v, 2.5, 2.5);

    p.setFont(cardFont(7, ORYNFontWeight::semibold));
    p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.45));
    for (qsizetype j = 0; j < n; ++j) {
        const QPointF at = point(j, radius + 15);
        p.drawText(QRectF(at.x() - 24, at.y() - 6, 48, 12), Qt::AlignCenter, M::shortLabel(dims[j]));
    }
}

void roundedBar(QPainter& p, const QRectF& r, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawRoundedRect(r, 2, 2);
}

/// The header (symbol, title, score) and what the edit is measured against. Each
/// part below lays out from `y` and returns where the next begins; it paints only
/// when `p` is set.
double layoutHeader(QPainter* p, const StyleDNADrawing& d, double x, double y, double inner)
{
    const double headerHeight = 14;
    if (p) {
        OrynSymbols::paint(*p, QRectF(x, y + 2, 10, 10), QStringLiteral("chart.xyaxis.line"), 9, ZODColor::aiPurple());
        QFont title = cardFont(9, ORYNFontWeight::bold);
        title.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
        p->setFont(title);
        p->setPen(ZODColor::aiPurple());
        p->drawText(QRectF(x + 14, y, inner / 2, headerHeight), Qt::AlignLeft | Qt::AlignVCenter,
                    QStringLiteral("STYLE DNA"));
        p->setFont(cardFont(9, ORYNFontWeight::semibold, true));
        p->setPen(M::scoreColor(d.score));
        p->drawText(QRectF(x, y, inner, headerHeight), Qt::AlignRight | Qt::AlignVCenter, M::scoreText(d.score));
    }
    y += headerHeight + kSpacing;

    const double labelHeight = 11;
    if (p) {
        p->setFont(cardFont(8));
        p->setPen(ZODColor::textSecondary());
        const QString text =
            p->fontMetrics().elidedText(QStringLiteral("vs. ") + d.targetLabel, Qt::ElideRight, int(inner));
        p->drawText(QRectF(x, y, inner, labelHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
    }
    y += labelHeight + kSpacing;
    return y;
}

/// The suggestion of a style the edit fits better, with its switch button placed in it.
double layoutSuggestion(QPainter* p, const StyleDNADrawing& d, QWidget* switchButton, double x, double y, double inner)
{
    if (!d.suggestion)
        return y;
    const double rowHeight = 22;
    const QRectF row(x, y, inner, rowHeight);
    const QFont buttonFont = cardFont(9, ORYNFontWeight::semibold);
    const int buttonWidth = QFontMetrics(buttonFont).horizontalAdvance(QStringLiteral("Switch")) + 4;
    switchButton->setGeometry(int(row.right() - 8 - buttonWidth), int(row.top() + 3), buttonWidth, int(rowHeight - 6));
    if (p) {
        p->setPen(QPen(ZODColor::withOpacity(ZODColor::accent(), 0.25), 0.5));
        p->setBrush(ZODColor::withOpacity(ZODColor::accent(), 0.08));
        p->drawRoundedRect(row, 8, 8);
        OrynSymbols::paint(*p, QRectF(row.left() + 8, row.top() + 6, 10, 10), d.suggestion->icon, 9,
                           ZODColor::accent());
        // "This edit fits <name> better", the name in bold, elided to fit before the button.
        const QFont plain = cardFont(9);
        const QFont bold = cardFont(9, ORYNFontWeight::bold);
        const QString lead = QStringLiteral("This edit fits ");
        const QString tail = QStringLiteral(" better");
        const double textLeft = row.left() + 8 + 10 + 8;
        const double available = row.right() - 8 - buttonWidth - 8 - textLeft;
        const QFontMetricsF pm(plain);
        const QFontMetricsF bm(bold);
        const double nameRoom = std::max(0.0, available - pm.horizontalAdvance(lead) - pm.horizontalAdvance(tail));
        const QString name = bm.elidedText(d.suggestion->displayName, Qt::ElideRight, nameRoom);
        double tx = textLeft;
        p->setPen(ZODColor::textSecondary());
        for (const auto& [text, f] : {std::pair{lead, plain}, std::pair{name, bold}, std::pair{tail, plain}}) {
            p->setFont(f);
            p->drawText(QRectF(tx, row.top(), available, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, text);
            tx += QFontMetricsF(f).horizontalAdvance(text);
        }
    }
    y += rowHeight + kSpacing;
    return y;
}

/// One bar per dimension: the target's and the edit's value, and the gap between.
double layoutDimensionBars(QPainter* p, const StyleDNADrawing& d, double x, double y, double inner)
{
    const QList<D> dims = allCases<D>();
    for (qsizetype i = 0; i < dims.size(); ++i) {
        if (p) {
            const double cur = d.current.value(dims[i]);
            const double tgt = d.target.value(dims[i]);
            const QRectF labelRect(x, y, 42, kRowHeight);
            const QRectF gapRect(x + inner - 32, y, 32, kRowHeight);
            const double barLeft = labelRect.right() + 8;
            const double barW = gapRect.left() - 8 - barLeft;
            p->setFont(cardFont(8, ORYNFontWeight::semibold));
            p->setPen(ZODColor::textTertiary());
            p->drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, M::shortLabel(dims[i]));
            const double barTop = y + (kRowHeight - 5) / 2.0;
            roundedBar(*p, QRectF(barLeft, barTop, barW, 5), ZODColor::withOpacity(ZODColor::textPrimary(), 0.05));
            roundedBar(*p, QRectF(barLeft, barTop, M::barWidth(tgt, barW), 5),
                       ZODColor::withOpacity(ZODColor::accent(), 0.28));
            roundedBar(*p, QRectF(barLeft, barTop, M::barWidth(cur, barW), 5),
                       ZODColor::withOpacity(ZODColor::aiPurple(), 0.7));
            p->setFont(cardFont(7, ORYNFontWeight::regular, true));
            p->setPen(M::gapColor(cur - tgt));
            p->drawText(gapRect, Qt::AlignRight | Qt::AlignVCenter, M::gapLabel(cur - tgt));
        }
        y += kRowHeight + (i + 1 < dims.size() ? kRowSpacing : 0);
    }
    y += kSpacing;
    return y;
}

/// The legend of the target's and the edit's colours, centred.
double layoutLegend(QPainter* p, double x, double y, double inner)
{
    const double legendHeight = 10;
    if (p) {
        const QFont f = cardFont(7);
        const QFontMetricsF fm(f);
        const auto chipWidth = [&](const QString& label) { return 14 + 4 + fm.horizontalAdvance(label); };
        const QString target = QStringLiteral("Target");
        const QString current = QStringLiteral("Current");
        double cx = x + (inner - (chipWidth(target) + 12 + chipWidth(current))) / 2;
        p->setFont(f);
        for (const auto& [label, color] :
             {std::pair{target, ZODColor::accent()}, std::pair{current, ZODColor::aiPurple()}}) {
            p->setPen(Qt::NoPen);
            p->setBrush(ZODColor::withOpacity(color, 0.7));
            p->drawRoundedRect(QRectF(cx, y + legendHeight / 2 - 1.5, 14, 3), 1, 1);
            p->setPen(ZODColor::textTertiary());
            p->drawText(QRectF(cx + 18, y, fm.horizontalAdvance(label) + 2, legendHeight),
                        Qt::AlignLeft | Qt::AlignVCenter, label);
            cx += chipWidth(label) + 12;
        }
    }
    return y + legendHeight;
}

} // namespace

StyleDNAView::StyleDNAView(EditorStore* editor, LearningModuleStore* learning, QWidget* parent)
    : QWidget(parent)
    , m_model(new StyleDNAViewModel(editor, learning ? *learning : LearningModuleStore::shared(), this))
    , m_switch(new QPushButton(QStringLiteral("Switch"), this))
{
    setObjectName(QStringLiteral("styleDNAView"));
    m_switch->setObjectName(QStringLiteral("styleDNASwitch"));
    m_switch->setFlat(true);
    m_switch->setCursor(Qt::PointingHandCursor);
    m_switch->setFont(cardFont(9, ORYNFontWeight::semibold));
    PanelKit::styleFlatTextButton(m_switch, ZODColor::accent(), 0);
    connect(m_switch, &QPushButton::clicked, m_model, &StyleDNAViewModel::switchToSuggestion);
    connect(m_model, &StyleDNAViewModel::changed, this, &StyleDNAView::sync);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    sync();
}

StyleDNAView::~StyleDNAView() = default;

void StyleDNAView::sync()
{
    m_switch->setVisible(m_model->drawing().suggestion.has_value());
    updateGeometry();
    layoutCard(nullptr, width() > 0 ? width() : sizeHint().width());
    update();
}

QSize StyleDNAView::sizeHint() const
{
    return {280, layoutCard(nullptr, 280)};
}

QSize StyleDNAView::minimumSizeHint() const
{
    return {200, layoutCard(nullptr, 200)};
}

void StyleDNAView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutCard(nullptr, width());
}

void StyleDNAView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    layoutCard(&p, width());
}

int StyleDNAView::layoutCard(QPainter* p, int width) const
{
    const StyleDNADrawing& d = m_model->drawing();
    const double inner = width - 2 * kPadding;
    double y = kPadding;
    const double x = kPadding;
    if (p) {
        const QRectF card(0.25, 0.25, width - 0.5, height() - 0.5);
        p->setPen(Qt::NoPen);
        p->setBrush(ZODColor::bgDeep());
        p->drawRoundedRect(card, 8, 8);
    }

    y = layoutHeader(p, d, x, y, inner);
    y = layoutSuggestion(p, d, m_switch, x, y, inner);
    if (p)
        drawRadar(*p, QRectF(x, y, inner, kRadarHeight), d.current, d.target);
    y += kRadarHeight + kSpacing;
    y = layoutDimensionBars(p, d, x, y, inner);
    y = layoutLegend(p, x, y, inner) + kPadding;
    if (p) {
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(ZODColor::withOpacity(ZODColor::aiPurple(), 0.2), 0.5));
        p->drawRoundedRect(QRectF(0.25, 0.25, width - 0.5, height() - 0.5), 8, 8);
    }
    return int(std::ceil(y));
}

} // namespace oryn
