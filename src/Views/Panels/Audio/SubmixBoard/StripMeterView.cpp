/*
 * Paints a strip's level as a fixed column of segments, asking the ballistics for each segment's
 * state at paint time. It keeps only a pointer to them, so the owner must outlive the view and
 * call update after a change.
 */
#include "Views/Panels/Audio/SubmixBoard/StripMeterView.h"

#include "Core/Store/Audio/StripMeterBallistics.h"
#include "Core/Style/ZODColor.h"

#include <QPainter>

namespace oryn {

namespace {
constexpr double kSegmentHeight = 5;
constexpr double kGap = 1.5;
} // namespace

StripMeterView::StripMeterView(const StripMeterBallistics* meter, std::function<bool()> muted, QWidget* parent)
    : QWidget(parent)
    , m_meter(meter)
    , m_muted(std::move(muted))
{
    setFixedSize(sizeHint());
}

QSize StripMeterView::sizeHint() const
{
    // Twelve segments of 5 plus a 1.5 gap give 12 × 6.5 = 78.
    return {8, int(StripMeterBallistics::kSegments * (kSegmentHeight + kGap))};
}

void StripMeterView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const bool muted = m_muted();
    using Segment = StripMeterBallistics::Segment;
    for (int i = 0; i < StripMeterBallistics::kSegments; ++i) {
        // Segment 0 sits at the bottom: at height 78 its top is 78 − 6.5 + 1.5 = 73, and segment
        // 11 starts at 1.5.
        const double y = height() - (i + 1) * (kSegmentHeight + kGap) + kGap;
        QColor color;
        switch (m_meter->segment(i, muted)) {
        case Segment::off: color = QColor::fromRgbF(0.14f, 0.14f, 0.14f); break;
        case Segment::green: color = QColor::fromRgbF(0.06f, 0.72f, 0.44f); break;
        case Segment::yellow: color = ZODColor::yellow(); break;
        case Segment::red: color = ZODColor::red(); break;
        case Segment::peakMarker: color = QColor::fromRgbF(1, 1, 1, 0.9f); break;
        }
        p.setBrush(color);
        p.drawRoundedRect(QRectF(0, y, width(), kSegmentHeight), 1.5, 1.5);
    }
}

} // namespace oryn
