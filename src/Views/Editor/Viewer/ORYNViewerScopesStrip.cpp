/*
 * Shows one colour scope at a time beside a column of buttons, one per scope kind. setValues() is
 * the single entry for new state: it stores the data, restyles the buttons and picks the page of
 * the stack. Histogram, waveform and the empty hint are painted by Canvas, which reads the strip's
 * stored data through a pointer, while vectorscope and parade are handed a view of it. A click
 * only reports the wanted kind through the callback, so the shown scope changes when the owner
 * calls setValues() again.
 */
#include "Views/Editor/Viewer/ORYNViewerScopesStrip.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Components/ScopeViews.h"
#include "Views/Editor/Viewer/ViewerPaint.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace oryn {

/// Histogram, waveform and the no-data hint.
class ORYNViewerScopesStrip::Canvas : public QWidget {
public:
    using QWidget::QWidget;
    // Points at the strip's own optional, so new data needs a repaint and no hand-over. A null
    // pointer and an empty optional both lead to the hint.
    const std::optional<ScopePixelData>* source = nullptr;
    ColorScopeType type = ColorScopeType::waveform;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), ZODColor::bgDeep());
        if (!source || !source->has_value()) {
            const QPointF c = QRectF(rect()).center();
            OrynSymbols::paint(p, QRectF(c.x() - 12, c.y() - 18, 24, 22), QStringLiteral("waveform.path.ecg"), 18,
                               ZODColor::withOpacity(ZODColor::textPrimary(), 0.18));
            p.setFont(viewerpaint::font(9));
            p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.25));
            p.drawText(QRectF(0, c.y() + 6, width(), 14), Qt::AlignCenter,
                       QStringLiteral("Select a clip to view scopes"));
            return;
        }
        const ScopePixelData& d = **source;
        const QRectF r = rect();
        // The quarter lines are drawn before the data, so bars and dots lie over them.
        p.setPen(QPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.08), 1));
        for (double f : {0.25, 0.5, 0.75})
            p.drawLine(QPointF(r.left(), r.top() + r.height() * f), QPointF(r.right(), r.top() + r.height() * f));
        if (type == ColorScopeType::histogram) {
            const qsizetype n = d.histogram.size();
            if (n == 0)
                return;
            // Bars share the width evenly: 512 pixels and 256 bins give 2 pixels each. At 128
            // pixels the step is 0.5, and each bar is still drawn 1 pixel wide, overlapping the
            // next, so that none gets too thin to see.
            const double bw = r.width() / n;
            for (qsizetype i = 0; i < n; ++i) {
                // Bin values are fractions of the height: 0.5 in an 80 pixel canvas gives a bar of
                // 40 pixels standing on the bottom edge. Nothing is clamped here.
                const double h = d.histogram[i] * r.height();
                p.fillRect(QRectF(r.left() + i * bw, r.bottom() - h, std::max(bw, 1.0), h),
                           ZODColor::withOpacity(ZODColor::textPrimary(), 0.6));
            }
            return;
        }
        // Waveform: each sampled pixel's luma, column by column.
        const qsizetype cols = d.waveformRows.size();
        if (cols == 0)
            return;
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::green(), 0.45));
        for (qsizetype c = 0; c < cols; ++c) {
            // Dots sit at the middle of their column: 4 columns across 400 pixels from 0 give x =
            // 50, 150, 250 and 350. A value of 0 lands on the bottom edge and 1 on the top edge.
            const double x = r.left() + (c + 0.5) * r.width() / cols;
            for (double y : d.waveformRows[c])
                p.drawEllipse(QPointF(x, r.bottom() - y * r.height()), 0.9, 0.9);
        }
    }
};

ORYNViewerScopesStrip::ORYNViewerScopesStrip(QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* kinds = new QWidget;
    kinds->setFixedWidth(72);
    auto* column = new QVBoxLayout(kinds);
    column->setContentsMargins(8, 8, 0, 8);
    column->setSpacing(4);
    for (ColorScopeType type : allCases<ColorScopeType>()) {
        auto* b = new QToolButton;
        b->setText(buttonText(type));
        b->setFont(viewerpaint::font(8));
        b->setAutoRaise(true);
        // The callback is looked up at click time, so one replaced by setValues() takes effect
        // without reconnecting, and an empty one makes the click do nothing.
        connect(b, &QToolButton::clicked, this, [this, type] {
            if (m_onTypeChange)
                m_onTypeChange(type);
        });
        column->addWidget(b, 0, Qt::AlignHCenter);
        // The list keeps the order of allCases(), which kindButton() relies on to turn a kind into
        // an index.
        m_buttons.append(b);
    }
    column->addStretch(1);
    row->addWidget(kinds);
    auto* divider = new QWidget;
    divider->setFixedWidth(1);
    PanelKit::styleBox(divider,
                       {.fill = PanelKit::SheetColour::hexArgb(ZODColor::withOpacity(ZODColor::borderSubtle(), 0.5))});
    row->addWidget(divider);
    auto* area = new QWidget;
    auto* pad = new QVBoxLayout(area);
    pad->setContentsMargins(8, 8, 8, 8);
    m_stack = new QStackedLayout;
    pad->addLayout(m_stack);
    m_canvas = new Canvas;
    // m_data is a member that setValues() assigns in place, so this address stays valid as the
    // data comes and goes.
    m_canvas->source = &m_data;
    m_vectorscope = new ORYNVectorscopeView;
    m_parade = new ORYNRGBParadeView;
    m_stack->addWidget(m_canvas);
    m_stack->addWidget(m_vectorscope);
    m_stack->addWidget(m_parade);
    row->addWidget(area, 1);
    // Must come last: it styles the buttons and switches the stack, so all of them have to exist
    // by now.
    setValues(std::nullopt, ColorScopeType::waveform, {});
}

QToolButton* ORYNViewerScopesStrip::kindButton(ColorScopeType type) const
{
    const auto cases = allCases<ColorScopeType>();
    const qsizetype i = cases.indexOf(type);
    // indexOf() gives -1 for a kind that is not listed, which yields null, as does an index beyond
    // the buttons made so far.
    return i >= 0 ? m_buttons.value(i) : nullptr;
}

void ORYNViewerScopesStrip::setValues(std::optional<ScopePixelData> scopeData, ColorScopeType selected,
                                      std::function<void(ColorScopeType)> onTypeChange)
{
    m_data = std::move(scopeData);
    m_selected = selected;
    m_onTypeChange = std::move(onTypeChange);
    for (ColorScopeType type : allCases<ColorScopeType>()) {
        QToolButton* b = kindButton(type);
        const bool on = type == selected;
        QFont f = viewerpaint::font(8, on ? 600 : 400);
        b->setFont(f);
        PanelKit::styleLook(
            b,
            {.normal = {.text = PanelKit::SheetColour::hexArgb(
                            on ? QColor(Qt::white) : ZODColor::withOpacity(ZODColor::textPrimary(), 0.45)),
                        .fill = PanelKit::SheetColour::hexArgb(on ? ZODColor::withOpacity(ZODColor::textPrimary(), 0.18)
                                                                  : QColor(Qt::transparent)),
                        .edge = PanelKit::SheetEdge::nothing(),
                        .radius = 4,
                        .padding = {2, 4}}});
    }
    // Without data even these two kinds go to the canvas, since that is the page that paints the
    // hint.
    const bool kit = m_data && (selected == ColorScopeType::vectorscope || selected == ColorScopeType::rgbParade);
    if (kit) {
        const ScopeViewData view{m_data->vectorscopePoints, m_data->paradeR, m_data->paradeG, m_data->paradeB};
        if (selected == ColorScopeType::vectorscope) {
            m_vectorscope->setData(view);
            m_stack->setCurrentWidget(m_vectorscope);
        } else {
            m_parade->setData(view);
            m_stack->setCurrentWidget(m_parade);
        }
    } else {
        m_canvas->type = selected;
        m_stack->setCurrentWidget(m_canvas);
        // Needed when the canvas is already the current page: switching to it again repaints
        // nothing, and the old data would stay on screen.
        m_canvas->update();
    }
}

void ORYNViewerScopesStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), ZODColor::bgDeep());
}

} // namespace oryn
