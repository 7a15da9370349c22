/*
 * Draws the cuts of a multicam group as a strip and turns mouse input into edits of the marker
 * list. Segments are not stored: painting, colours, labels and tooltips derive them afresh from
 * the markers binding, m_angles and m_total, so an index means the same segment as long as those
 * three stay unchanged. A press records a handle, a move past the threshold drags it, and a
 * release without a drag adds a cut. Both edits copy the list, change the copy and write it back
 * whole.
 */
#include "Views/Editor/Multicam/SwitchMarkerTimeline.h"

#include "Core/Engine/Timeline/MulticamEngine.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QUuid>

namespace oryn {

SwitchMarkerTimeline::SwitchMarkerTimeline(Binding<QList<MulticamSwitchMarker>> markers, QList<MulticamAngle> angles,
                                           qint64 totalFrames, std::function<qint64()> playheadFrame, QWidget* parent)
    : QWidget(parent)
    , m_markers(std::move(markers))
    , m_angles(std::move(angles))
    , m_total(totalFrames)
    , m_playhead(std::move(playheadFrame))
{
    // Segments and handles take the upper 20 points; the last 4 show only the foot of the
    // playhead.
    setFixedHeight(24);
    setMouseTracking(true);
}

void SwitchMarkerTimeline::setInputs(QList<MulticamAngle> angles, qint64 totalFrames)
{
    m_angles = std::move(angles);
    m_total = totalFrames;
    update();
}

double SwitchMarkerTimeline::xOf(qint64 frame) const
{
    // The floor of 1 avoids a division by zero for an empty group. Nothing is clamped: frame 150
    // of 600 on a 300 wide strip gives 75, and frame 900 gives 450, outside it.
    return double(frame) / double(std::max<qint64>(m_total, 1)) * width();
}

// The pointer leads into m_angles, so it must not be kept across setInputs(), which replaces that
// list.
const MulticamAngle* SwitchMarkerTimeline::angleOf(const QString& id) const
{
    for (const auto& a : m_angles)
        if (a.id == id)
            return &a;
    return nullptr;
}

QColor SwitchMarkerTimeline::segmentColor(qsizetype i) const
{
    // value(i) gives a default segment for an index out of range, where operator[] would not be
    // allowed.
    const auto segments = MulticamEngine::segmentedRanges(m_markers.get(), m_angles, m_total);
    const MulticamAngle* angle = angleOf(segments.value(i).angleID);
    if (!angle)
        return ZODColor::iconSecondary();
    return MulticamEngine::colorFromHexString(angle->color).value_or(ZODColor::iconSecondary());
}

std::optional<QString> SwitchMarkerTimeline::segmentLabel(qsizetype i, double w) const
{
    const auto segments = MulticamEngine::segmentedRanges(m_markers.get(), m_angles, m_total);
    const MulticamAngle* angle = angleOf(segments.value(i).angleID);
    // The width is the full segment width, before the gap is taken off: 24 gives no label, 25
    // does.
    if (!angle || w <= 24)
        return std::nullopt;
    return angle->cameraLabel;
}

QString SwitchMarkerTimeline::segmentHelp(qsizetype i) const
{
    const auto segments = MulticamEngine::segmentedRanges(m_markers.get(), m_angles, m_total);
    const MulticamAngle* angle = angleOf(segments.value(i).angleID);
    return angle ? angle->cameraLabel + QStringLiteral(" — ") + angle->name : QString();
}

void SwitchMarkerTimeline::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double W = width();
    QPainterPath back;
    back.addRoundedRect(QRectF(0, 0, W, 20), 4, 4);
    p.fillPath(back, ZODColor::literal(0.08, 0.08, 0.08));
    const auto segments = MulticamEngine::segmentedRanges(m_markers.get(), m_angles, m_total);
    const QFont labelFont = ORYNType::systemFont(9, ORYNFontWeight::bold, true);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const auto& s = segments[i];
        const double w = double(s.end - s.start) / double(std::max<qint64>(m_total, 1)) * W;
        const double cx = xOf(s.start) + w / 2;
        // One point is left free between neighbours, and a very short segment still shows: a width
        // of 300 is drawn 299 wide, one of 0.5 is drawn 2 wide.
        const double drawn = std::max(w - 1, 2.0);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(cx - drawn / 2, 0, drawn, 20), 2, 2);
        p.fillPath(shape, ZODColor::withOpacity(segmentColor(i), 0.7));
        if (const auto label = segmentLabel(i, w)) {
            const double box = std::max(w - 4, 2.0);
            p.setFont(labelFont);
            p.setPen(ZODColor::withOpacity(ZODColor::textPrimary(), 0.9));
            const QFontMetricsF fm(labelFont);
            // For a segment from x 0 with width 40, box is 36 and the text runs from 6 to 38.
            const QRectF text(cx - box / 2 + 4, 0, std::max(0.0, box - 4), 20);
            p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(*label, Qt::ElideRight, text.width()));
        }
    }
    for (const auto& m : m_markers.get())
        p.fillRect(QRectF(xOf(m.frame) - 1, 0, 2, 20), ZODColor::textPrimary());
    // An empty std::function throws when called, so a missing playhead source counts as frame 0.
    const qint64 playhead = m_playhead ? m_playhead() : 0;
    p.fillRect(QRectF(xOf(playhead) - 0.75, 0, 1.5, 24), ZODColor::literal(0.95, 0.68, 0.08));
}

// Returns the id and not an index because each move reads the list again. Where handles overlap,
// the first in list order wins, not the nearest.
std::optional<QString> SwitchMarkerTimeline::handleAt(double x) const
{
    // The handle is 2 points wide; give the pointer a few more to catch it.
    for (const auto& m : m_markers.get())
        if (std::abs(xOf(m.frame) - x) <= 4)
            return m.id;
    return std::nullopt;
}

void SwitchMarkerTimeline::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_pressHandle = handleAt(event->position().x());
    m_dragging = false;
}

void SwitchMarkerTimeline::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_pressHandle)
        return;
    // The distance counts both axes, so 6 across and 8 down reaches the threshold of 10. Once
    // m_dragging is set, moving back near the press point no longer stops the drag.
    if (!m_dragging && QLineF(m_pressAt, event->position()).length() < kDragThreshold)
        return;
    m_dragging = true;
    const auto frame = MulticamEngine::dragFrame(event->position().x(), width(), m_total);
    if (!frame)
        return;
    QList<MulticamSwitchMarker> markers = m_markers.get();
    for (auto& m : markers)
        if (m.id == *m_pressHandle)
            m.frame = *frame;
    m_markers.set(markers);
    update();
}

void SwitchMarkerTimeline::mouseReleaseEvent(QMouseEvent* event)
{
    // Read before the reset, or the end of a drag would also add a cut.
    const bool wasDrag = m_dragging;
    m_dragging = false;
    m_pressHandle.reset();
    if (wasDrag || event->button() != Qt::LeftButton || m_angles.isEmpty())
        return;
    const auto frame = MulticamEngine::clickFrame(event->position().x(), width(), m_total);
    if (!frame)
        return;
    QList<MulticamSwitchMarker> markers = m_markers.get();
    markers.append(MulticamSwitchMarker{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), *frame,
                                        m_angles.first().id, QString()});
    m_markers.set(markers);
    update();
}

bool SwitchMarkerTimeline::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto segments = MulticamEngine::segmentedRanges(m_markers.get(), m_angles, m_total);
        for (qsizetype i = 0; i < segments.size(); ++i) {
            const double x0 = xOf(segments[i].start), x1 = xOf(segments[i].end);
            // The right edge is excluded, so at a cut the pointer belongs to the later segment.
            if (help->pos().x() >= x0 && help->pos().x() < x1) {
                const QString text = segmentHelp(i);
                if (!text.isEmpty())
                    QToolTip::showText(help->globalPos(), text, this);
                else
                    QToolTip::hideText();
                return true;
            }
        }
        QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace oryn
