/*
 * Measures and paints the insight body with one and the same layout walk. layoutBody sends a
 * running y through five section functions; without a painter they only add up heights, with one
 * they also draw, so the measured height and the picture come from the same steps. Every walk
 * reads the model's current drawing, and nothing is cached here. A change in the model leads to
 * sync, which updates the button, the minimum height and the picture. The Apply button is the one
 * real child widget, and the walk positions it among the painted parts.
 */
#include "Views/Creator/StyleInsight/CreatorInsightBody.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Creator/CreatorInsightModel.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKitLooks.h"
#include "Views/Creator/StyleInsight/StyleInsightFonts.h"

#include <QPainter>
#include <QPushButton>

#include <cmath>

namespace oryn {

namespace {

using M = CreatorInsightModel;

// These sizes are used for measuring as well as painting, so changing one moves both together.
constexpr int kInset = 12;
constexpr int kSectionSpacing = 16;
constexpr int kTitleHeight = 12;
constexpr int kRowHeight = 13;
constexpr int kChartHeight = 56;

QFont bodyFont(double size, ORYNFontWeight weight = ORYNFontWeight::regular, bool mono = false)
{
    return StyleInsightFonts::font(size, weight, mono);
}

/// The shared section title: upper-cased, 9 semibold, tracked 0.5. Returns its height.
double sectionTitle(QPainter* p, double x, double y, double width, const QString& title)
{
    if (p) {
        QFont f = bodyFont(9, ORYNFontWeight::semibold);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
        p->setFont(f);
        p->setPen(ZODColor::textSecondary());
        p->drawText(QRectF(x, y, width, kTitleHeight), Qt::AlignLeft | Qt::AlignVCenter, title.toUpper());
    }
    // Returned with or without a painter, so measuring advances by the same 12 px as painting.
    return kTitleHeight;
}

void capsule(QPainter& p, const QRectF& r, const QColor& color)
{
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // Half the shorter side keeps the ends round even for a tiny fill: 3 px wide in a 4 px track
    // gives a radius of 1.5. The painter is left with no pen and this brush, so callers set their
    // own pen before drawing text.
    const double radius = std::min(r.height(), r.width()) / 2;
    p.drawRoundedRect(r, radius, radius);
}

/// A caption on a capsule of its own colour: returns the pill's width.
double pill(QPainter* p, double right, double top, const InsightLabel& label)
{
    const QFont f = bodyFont(8, ORYNFontWeight::medium);
    // The 8 px are 4 on each side of the text. The pill grows leftwards from `right`, so the
    // caller can place the next one by subtracting the returned width.
    const double w = QFontMetricsF(f).horizontalAdvance(label.text) + 8;
    if (p) {
        const QRectF r(right - w, top, w, 14);
        capsule(*p, r, ZODColor::withOpacity(label.color, 0.12));
        p->setFont(f);
        p->setPen(label.color);
        p->drawText(r, Qt::AlignCenter, label.text);
    }
    return w;
}

/// One threshold row: label column, bar, value column.
void barRow(QPainter& p, double x, double y, double width, const QString& label, const QString& value,
            const QColor& valueColor, bool mono, const std::function<void(const QRectF& track)>& drawFill)
{
    p.setFont(bodyFont(10));
    p.setPen(ZODColor::textSecondary());
    p.drawText(QRectF(x, y, 60, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter, label);
    const QRectF valueRect(x + width - 52, y, 52, kRowHeight);
    // The track takes what the 60 px label, the 52 px value and two 8 px gaps leave: a row 276
    // wide has a 148 px track. The 4 px bar is centred in the 13 px row, 4.5 px down.
    const QRectF track(x + 60 + 8, y + (kRowHeight - 4) / 2.0, valueRect.left() - 8 - (x + 60 + 8), 4);
    capsule(p, track, ZODColor::bgDeep());
    drawFill(track);
    // Font and pen are set again because drawFill may change the painter; capsule, for one,
    // removes the pen, and the value would then not show.
    p.setFont(bodyFont(9, ORYNFontWeight::regular, mono));
    p.setPen(valueColor);
    p.drawText(valueRect, Qt::AlignRight | Qt::AlignVCenter, value);
}

/// The module's card: its icon, name and override badge, description, figures and
/// how sure the match with a profile is. Each part below lays out from `y` and
/// returns where the next begins; it paints only when `p` is set.
double layoutModuleCard(QPainter* p, const CreatorInsightDrawing& d, double x, double y, double inner)
{
    const double columnLeft = x + 12 + 36 + 12;
    // What remains beside the 36 px icon tile, with 12 px of padding at both edges and a 12 px
    // gap: an inner width of 276 leaves 204.
    const double columnWidth = inner - 12 - 36 - 12 - 12;
    const QFont descriptionFont = bodyFont(10);
    // The 10'000 px height is just room enough for the text to wrap freely by width. Measuring and
    // drawing must use the same font, width and wrap flag, or the lines could break differently
    // and overrun the card.
    const QRectF described =
        QFontMetricsF(descriptionFont)
            .boundingRect(QRectF(0, 0, columnWidth, 10'000), Qt::TextWordWrap, d.module.description);
    const double descriptionHeight = std::ceil(described.height());
    const double confidenceHeight = d.matchedProfile ? 4 + 4 + 11 : 0;
    // This sum must match the steps `cy` takes in the painting branch: name 16, gap 4,
    // description, gap 8, figures 12 and, with a matched profile, 19 more. A 26 px description
    // with a profile gives 85, and so a card of 109.
    const double columnHeight = 16 + 4 + descriptionHeight + 4 + 4 + 12 + confidenceHeight;
    const double cardHeight = 12 + std::max(36.0, columnHeight) + 12;
    if (p) {
        const QRectF card(x, y, inner, cardHeight);
        p->setPen(Qt::NoPen);
        p->setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.6));
        p->drawRoundedRect(card, 8, 8);
        const QRectF tile(x + 12, y + 12, 36, 36);
        p->setBrush(ZODColor::withOpacity(ZODColor::aiPurple(), 0.12));
        p->drawRoundedRect(tile, 8, 8);
        OrynSymbols::paint(*p, tile, d.module.icon, 20, ZODColor::aiPurple());

        double cy = y + 12;
        const QFont nameFont = bodyFont(12, ORYNFontWeight::semibold);
        const QFont badgeFont = bodyFont(9, ORYNFontWeight::medium);
        // The badge is limited to half the column so that a long override label cannot push out
        // the name. The name is then shortened to the rest: in a 204 px column, a 60 px badge
        // leaves it 140.
        const double badgeWidth = d.overrideLabel.isEmpty()
            ? 0
            : std::min(QFontMetricsF(badgeFont).horizontalAdvance(d.overrideLabel) + 8, columnWidth / 2);
        p->setFont(nameFont);
        p->setPen(ZODColor::textPrimary());
        const QString name =
            p->fontMetrics().elidedText(d.module.displayName, Qt::ElideRight, int(columnWidth - badgeWidth - 4));
        p->drawText(QRectF(columnLeft, cy, columnWidth, 16), Qt::AlignLeft | Qt::AlignVCenter, name);
        if (badgeWidth > 0) {
            const double nameWidth = QFontMetricsF(nameFont).horizontalAdvance(name);
            const QRectF badge(columnLeft + nameWidth + 4, cy + 1, badgeWidth, 14);
            capsule(*p, badge, ZODColor::withOpacity(ZODColor::aiPurple(), 0.18));
            p->setFont(badgeFont);
            p->setPen(ZODColor::aiPurple());
            p->drawText(badge, Qt::AlignCenter,
                        QFontMetricsF(badgeFont).elidedText(d.overrideLabel, Qt::ElideRight, badgeWidth - 8));
        }
        cy += 16 + 4;
        p->setFont(descriptionFont);
        p->setPen(ZODColor::textSecondary());
        p->drawText(QRectF(columnLeft, cy, columnWidth, descriptionHeight), Qt::TextWordWrap, d.module.description);
        cy += descriptionHeight + 4 + 4;
        double sx = columnLeft;
        p->setFont(bodyFont(9));
        for (const InsightLabel& caption : d.stats) {
            p->setPen(caption.color);
            p->drawText(QRectF(sx, cy, columnWidth, 12), Qt::AlignLeft | Qt::AlignVCenter, caption.text);
            // Each caption starts 12 px after the end of the one before, all on a single line.
            sx += p->fontMetrics().horizontalAdvance(caption.text) + 12;
        }
        cy += 12;
        if (d.matchedProfile) {
            cy += 8;
            const double score = d.matchedProfile->confidenceScore;
            const QColor band = M::confidenceColor(score);
            const QString caption = M::confidenceCaption(*d.matchedProfile);
            p->setFont(bodyFont(8));
            const double captionWidth = p->fontMetrics().horizontalAdvance(caption);
            // The caption takes its full width first and the track gets the rest, down to zero
            // when the column is too narrow for both.
            const double trackWidth = std::max(0.0, columnWidth - captionWidth - 8);
            const QRectF track(columnLeft, cy + 4, trackWidth, 3);
            capsule(*p, track, ZODColor::bgPanel());
            // A score that is not finite draws an empty track, since clamp would let NaN through
            // into the width. Finite scores are held to 0 to 1, so 1.4 fills the track and does
            // not run past it.
            const double fill = std::isfinite(score) ? std::clamp(score, 0.0, 1.0) * trackWidth : 0;
            if (fill > 0)
                capsule(*p, QRectF(track.left(), track.top(), fill, 3), ZODColor::withOpacity(band, 0.8));
            p->setPen(band);
            p->drawText(QRectF(columnLeft + trackWidth + 8, cy, captionWidth + 1, 11), Qt::AlignLeft | Qt::AlignVCenter,
                        caption);
        }
    }
    y += cardHeight + kSectionSpacing;
    return y;
}

/// The thresholds' bars and the warmth between cool and warm.
double layoutThresholds(QPainter* p, const CreatorInsightDrawing& d, double x, double y, double inner)
{
    y += sectionTitle(p, x, y, inner, QStringLiteral("Thresholds")) + 8;
    for (const InsightThresholdRow& row : d.rows) {
        if (p) {
            barRow(*p, x, y, inner, row.label, row.valueLabel, ZODColor::textPrimary(), true, [&](const QRectF& track) {
                // A fraction of 0.25 on a 148 px track fills 37 px. A zero fraction leaves the
                // bare track.
                const double w = row.fraction * track.width();
                if (w > 0)
                    capsule(*p, QRectF(track.left(), track.top(), w, 4), ZODColor::withOpacity(row.color, 0.75));
            });
        }
        y += kRowHeight + 8;
    }
    if (p) {
        const QColor tint = M::warmthColor(d.warmth);
        barRow(
            *p, x, y, inner, QStringLiteral("Warmth"), M::warmthWord(d.warmth), tint, false, [&](const QRectF& track) {
                p->setPen(Qt::NoPen);
                p->setBrush(ZODColor::borderStrong());
                p->drawRect(QRectF(track.left() + track.width() / 2, track.center().y() - 4 - 2, 1, 8));
                // The offset from warmthFill counts from the track's left edge, so it is added to
                // that edge here.
                const auto [left, fillWidth] = M::warmthFill(d.warmth, track.width());
                capsule(*p, QRectF(track.left() + left, track.top(), fillWidth, 4), ZODColor::withOpacity(tint, 0.8));
            });
    }
    y += kRowHeight + kSectionSpacing;
    return y;
}

/// The cut rates of the current timeline against the target, slow to fast.
double layoutCutDensity(QPainter* p, const CreatorInsightDrawing& d, double x, double y, double inner)
{
    y += sectionTitle(p, x, y, inner, QStringLiteral("Cut Density Distribution")) + 8;
    if (p) {
        const QRectF chart(x, y, inner, kChartHeight);
        p->setPen(Qt::NoPen);
        p->setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.5));
        p->drawRoundedRect(chart, 8, 8);
        const qsizetype n = d.histogram.size();
        // The bars are scaled to the tallest one. An empty or all-zero histogram gives 0, which
        // skips the bars and avoids dividing by zero; the base line and the target are still
        // drawn.
        const double m = n ? *std::max_element(d.histogram.cbegin(), d.histogram.cend()) : 0;
        const double W = chart.width();
        const double H = chart.height();
        if (m > 0) {
            for (qsizetype i = 0; i < n; ++i) {
                // The tallest bar is 46 of the 56 px: 8 stay free below the base line and 2 above
                // the bar. A value half the maximum gives 23 px.
                const double h = (H - 10) * d.histogram[i] / m;
                if (h <= 0)
                    continue;
                // The slower half is paler. With an odd count the middle bar joins the stronger
                // half: of five bars, the first two are pale.
                p->setBrush(ZODColor::withOpacity(ZODColor::aiPurple(), i < n / 2 ? 0.4 : 0.75));
                // Each bar is 2 px narrower than its slot: twelve values across 276 px give 23 px
                // slots and 21 px bars.
                p->drawRoundedRect(
                    QRectF(chart.left() + double(i) * W / double(n), chart.top() + H - 8 - h, W / double(n) - 2, h), 2,
                    2);
            }
        }
        p->setPen(QPen(ZODColor::borderStrong(), 1));
        p->drawLine(QPointF(chart.left(), chart.top() + H - 8), QPointF(chart.right(), chart.top() + H - 8));
        // The target cut rate.
        const double tx = chart.left() + std::clamp(d.targetPosition * W, 1.0, W - 1);
        QPen target(ZODColor::withOpacity(ZODColor::accent(), 0.9), 1, Qt::DashLine);
        p->setPen(target);
        p->drawLine(QPointF(tx, chart.top() + 3), QPointF(tx, chart.top() + H - 8));
    }
    y += kChartHeight + 8;
    if (p) {
        p->setFont(bodyFont(9));
        p->setPen(ZODColor::textSecondary());
        p->drawText(QRectF(x, y, inner, 11), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Slow"));
        p->drawText(QRectF(x, y, inner, 11), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("Fast"));
    }
    y += 11 + kSectionSpacing;
    return y;
}

/// The closest curated creators, each with its pills.
double layoutCreatorComparison(QPainter* p, const CreatorInsightDrawing& d, double x, double y, double inner)
{
    y += sectionTitle(p, x, y, inner, QStringLiteral("Creator Comparison"));
    for (const InsightComparisonRow& row : d.comparison) {
        // The gap comes before each row, so the section ends flush with its last row. An empty
        // list takes up the title's height alone.
        y += 8;
        const double rowHeight = 22;
        if (p) {
            const QRectF r(x, y, inner, rowHeight);
            p->setPen(Qt::NoPen);
            p->setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.5));
            p->drawRoundedRect(r, 8, 8);
            OrynSymbols::paint(*p, QRectF(r.left() + 8, r.top() + 4, 20, 14), row.profile.channelIcon, 11,
                               ZODColor::accent());
            double right = r.right() - 8;
            // Pills are placed from the right edge inwards, last one first, so they read in list
            // order from left to right. In a 276 px row, pills of 40 and 30 px leave the name 150
            // px.
            for (qsizetype i = row.pills.size() - 1; i >= 0; --i)
                right -= pill(p, right, r.top() + 4, row.pills[i]) + 4;
            p->setFont(bodyFont(10, ORYNFontWeight::medium));
            p->setPen(ZODColor::textPrimary());
            const double nameLeft = r.left() + 8 + 20 + 8;
            const QString name = p->fontMetrics().elidedText(row.profile.channelName, Qt::ElideRight,
                                                             int(std::max(0.0, right - nameLeft - 4)));
            p->drawText(QRectF(nameLeft, r.top(), right - nameLeft, rowHeight), Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        y += rowHeight;
    }
    return y;
}

/// The user's learned style, with its apply button placed beside it.
double layoutYourStyle(QPainter* p, const CreatorInsightDrawing& d, QWidget* apply, double x, double y, double inner)
{
    // Returning `y` unchanged makes the hidden section take no space. For the same reason the
    // spacing above it is added here and not by the section before.
    if (!(d.showsYourStyle && d.yourStyle))
        return y;
    y += kSectionSpacing;
    y += sectionTitle(p, x, y, inner, M::yourStyleTitle(d.acceptedCount)) + 8;
    const double rowHeight = 8 + 13 + 4 + 12 + 8;
    const QRectF r(x, y, inner, rowHeight);
    const QSize buttonSize = apply->sizeHint();
    // Done outside the painter check, so the measuring walk in resizeEvent already puts the button
    // in place for the new width, before the next paint.
    apply->setGeometry(int(r.right() - 8 - buttonSize.width()), int(r.center().y() - buttonSize.height() / 2.0),
                       buttonSize.width(), buttonSize.height());
    if (p) {
        p->setPen(Qt::NoPen);
        p->setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.6));
        p->drawRoundedRect(r, 8, 8);
        OrynSymbols::paint(*p, QRectF(r.left() + 8, r.top() + 8, 18, rowHeight - 16),
                           QStringLiteral("person.fill.checkmark"), 13, ZODColor::aiPurple());
        const double textLeft = r.left() + 8 + 18 + 8;
        // Stops 8 px short of the button, so the painted text does not run underneath it.
        const double textWidth = r.right() - 8 - buttonSize.width() - 8 - textLeft;
        p->setFont(bodyFont(10, ORYNFontWeight::semibold));
        p->setPen(ZODColor::textPrimary());
        p->drawText(QRectF(textLeft, r.top() + 8, textWidth, 13), Qt::AlignLeft | Qt::AlignVCenter,
                    M::yourStylePaceWord(d.yourStyle->pacingMultiplier));
        p->setFont(bodyFont(9));
        p->setPen(ZODColor::textSecondary());
        p->drawText(QRectF(textLeft, r.top() + 8 + 13 + 4, textWidth, 12), Qt::AlignLeft | Qt::AlignVCenter,
                    p->fontMetrics().elidedText(M::yourStyleDetail(*d.yourStyle), Qt::ElideRight, int(textWidth)));
    }
    y += rowHeight;
    return y;
}

} // namespace

CreatorInsightBody::CreatorInsightBody(CreatorInsightModel& model, QWidget* parent)
    : QWidget(parent)
    , m_model(model)
    , m_apply(new QPushButton(QStringLiteral("Apply"), this))
{
    setObjectName(QStringLiteral("creatorInsightBody"));
    m_apply->setObjectName(QStringLiteral("creatorInsightApply"));
    m_apply->setCursor(Qt::PointingHandCursor);
    m_apply->setFont(bodyFont(9, ORYNFontWeight::semibold));
    const QColor c = ZODColor::aiPurple();
    using PanelKit::SheetColour;
    // The radius of 9 is half the fixed height of 18 set below, which makes the button a full
    // capsule; change the two together.
    PanelKit::styleLook(m_apply,
                        {.normal = {.text = SheetColour::hex(c),
                                    .fill = SheetColour::hexArgb(ZODColor::withOpacity(c, 0.15)),
                                    .edge = PanelKit::SheetEdge::nothing(),
                                    .radius = 9,
                                    .padding = {0, 8}},
                         .pressed = PanelKit::SheetBox{.fill = SheetColour::hexArgb(ZODColor::withOpacity(c, 0.25))}});
    m_apply->setFixedHeight(18);
    connect(m_apply, &QPushButton::clicked, &m_model, &CreatorInsightModel::applyYourStyle);
    // The model is held by reference and has to outlive this widget. The call to sync after this
    // gives the first state, as no change signal has arrived yet.
    connect(&m_model, &CreatorInsightModel::changed, this, &CreatorInsightBody::sync);
    sync();
}

void CreatorInsightBody::sync()
{
    m_apply->setVisible(m_model.drawing().showsYourStyle);
    // Before the widget has a width, the preferred 300 px stands in, so the minimum height is
    // never worked out from zero.
    const int w = width() > 0 ? width() : sizeHint().width();
    setMinimumHeight(heightAt(w));
    // Both calls are needed: the first tells the parent layout that the size hints changed, the
    // second repaints when the content differs but the height does not.
    updateGeometry();
    update();
}

QSize CreatorInsightBody::sizeHint() const
{
    return {300, heightAt(300)};
}

void CreatorInsightBody::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width can wrap the description differently and so change the height. As heightAt
    // depends on the width alone, a resize in height only gives the same minimum again.
    setMinimumHeight(heightAt(width()));
}

void CreatorInsightBody::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    layoutBody(&p, width());
}

int CreatorInsightBody::layoutBody(QPainter* p, int width) const
{
    const CreatorInsightDrawing& d = m_model.drawing();
    const double x = kInset;
    // The content stops shrinking at 120 px: a widget 100 wide would leave 76, so it is laid out
    // at 120 and cut off at the widget's edge.
    const double inner = std::max(120, width - 2 * kInset);
    double y = kInset;
    // The order of these calls is the order on screen, since each section starts at the `y` the
    // previous one returned.
    y = layoutModuleCard(p, d, x, y, inner);
    y = layoutThresholds(p, d, x, y, inner);
    y = layoutCutDensity(p, d, x, y, inner);
    y = layoutCreatorComparison(p, d, x, y, inner);
    y = layoutYourStyle(p, d, m_apply, x, y, inner);
    y += kInset;
    // Rounded up, so that a fraction of a pixel is not lost from the bottom.
    return int(std::ceil(y));
}

} // namespace oryn
