#include "Views/Editor/Timeline/Panel/ORYNTimelineLaneGutter.h"

#include "Core/Store/TimelineViewState.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/ShownText.h"
#include "Theme/OrynIcons.h"
#include "TimelineCanvas/TimelinePanelMath.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

namespace oryn {

namespace {

// Level with the canvas's 24-point ruler: the band's last point is the divider
// line, so the rows start exactly where the canvas's lanes do.
constexpr double kRulerBand = 23;
constexpr double kIcon = 6.5;

QList<qint64> idsOf(const QList<GutterLane>& lanes)
{
    QList<qint64> ids;
    for (const auto& l : lanes)
        ids.append(l.id);
    return ids;
}

} // namespace

ORYNTimelineLaneGutter::ORYNTimelineLaneGutter(std::function<void(const QSet<qint64>&)> onAutoSelectChange,
                                               QWidget* parent)
    : QWidget(parent)
    , m_onAutoSelectChange(std::move(onAutoSelectChange))
{
    setFixedWidth(kWidth);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setInputs(nullptr, false, ORYNClipHeightMode::standard);
}

void ORYNTimelineLaneGutter::setInputs(const Timeline* timeline, bool showAudioLanes, ORYNClipHeightMode mode)
{
    const QList<GutterLane> lanes = TimelinePanelMath::gutterLanes(timeline, showAudioLanes, mode);
    const QList<qint64> oldIDs = idsOf(m_lanes);
    const QList<qint64> newIDs = idsOf(lanes);
    if (!m_shown) {
        // Every lane starts auto-selected when the gutter first shows.
        m_autoSelected = QSet<qint64>(newIDs.begin(), newIDs.end());
        m_shown = true;
    } else if (oldIDs != newIDs) {
        m_autoSelected = TimelinePanelMath::reconcileAutoSelect(m_autoSelected, oldIDs, newIDs);
    }
    if (lanes == m_lanes)
        return;
    m_lanes = lanes;
    updateGeometry();
    update();
}

void ORYNTimelineLaneGutter::setViewState(TimelineViewState* state)
{
    if (m_viewState)
        disconnect(m_viewState, nullptr, this, nullptr);
    m_viewState = state;
    if (state)
        connect(state, &TimelineViewState::changed, this, qOverload<>(&QWidget::update));
    update();
}

const QSet<qint64>& ORYNTimelineLaneGutter::mutedLanes() const
{
    return m_viewState ? m_viewState->mutedLanes() : m_muted;
}

const QSet<qint64>& ORYNTimelineLaneGutter::soloedLanes() const
{
    return m_viewState ? m_viewState->soloedLanes() : m_soloed;
}

void ORYNTimelineLaneGutter::setTopOffset(double offset)
{
    if (offset == m_top)
        return;
    m_top = offset;
    update();
}

QSize ORYNTimelineLaneGutter::sizeHint() const
{
    double h = kRulerBand + 1;
    for (const auto& l : m_lanes)
        h += l.height;
    return {kWidth, int(std::ceil(h))};
}

QRectF ORYNTimelineLaneGutter::rowRect(qsizetype index) const
{
    double y = m_top + kRulerBand + 1;
    for (qsizetype i = 0; i < index; ++i)
        y += m_lanes[i].height;
    return {0, y, double(kWidth), m_lanes[index].height};
}

std::optional<QRectF> ORYNTimelineLaneGutter::partRect(qint64 laneID, Part part) const
{
    for (qsizetype i = 0; i < m_lanes.size(); ++i) {
        if (m_lanes[i].id != laneID)
            continue;
        const QRectF row = rowRect(i);
        if (part == Part::autoSelect)
            return QRectF(row.left(), row.top(), 3, row.height());
        const bool audio = m_lanes[i].kind == SemanticTrackKind::audio;
        if (part == Part::solo && !audio)
            return std::nullopt;
        // Label (8 pt) and the icon row (4 pt apart) centred in the row right of the bar.
        const double contentLeft = 3;
        const double contentW = row.width() - 3;
        const double iconsW = audio ? kIcon * 2 + 4 + 4 : kIcon + 4;
        const double iconTop = row.center().y() + 2;
        const double start = contentLeft + (contentW - iconsW) / 2;
        const double x = part == Part::mute ? start : start + kIcon + 4 + 4;
        return QRectF(x, iconTop, kIcon + 4, kIcon + 4);
    }
    return std::nullopt;
}

QString ORYNTimelineLaneGutter::autoSelectHelp(const GutterLane& lane) const
{
    return lane.label
        + (m_autoSelected.contains(lane.id) ? QStringLiteral(" — Auto Select On (click to exclude from range edits)")
                                            : QStringLiteral(" — Auto Select Off (click to include in range edits)"));
}

void ORYNTimelineLaneGutter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ZODColor::bgPanel());
    p.fillRect(QRectF(0, m_top + kRulerBand, width(), 1), ZODColor::withOpacity(ZODColor::borderSubtle(), 0.6));
    for (qsizetype i = 0; i < m_lanes.size(); ++i) {
        const GutterLane& lane = m_lanes[i];
        const QRectF row = rowRect(i);
        const bool muted = mutedLanes().contains(lane.id);
        p.save();
        p.setClipRect(row);
        p.setOpacity(muted ? 0.55 : 1.0);
        p.fillRect(row, lane.isPrimary ? ZODColor::withOpacity(ZODColor::ink3(), 0.55) : ZODColor::bgPanel());
        p.fillRect(*partRect(lane.id, Part::autoSelect),
                   m_autoSelected.contains(lane.id) ? ZODColor::withOpacity(ZODColor::warning(), 0.85)
                                                    : ZODColor::withOpacity(ZODColor::textDisabled(), 0.18));
        p.setFont(ORYNType::systemFont(8, ORYNFontWeight::semibold, true));
        p.setPen(ZODColor::withOpacity(lane.color, muted ? 0.35 : 0.9));
        p.drawText(QRectF(3, row.center().y() - 12, row.width() - 3, 12), Qt::AlignHCenter | Qt::AlignBottom,
                   ShownText::escaped(lane.label));
        const QColor idle = ZODColor::withOpacity(ZODColor::textDisabled(), 0.6);
        const QRectF mute = *partRect(lane.id, Part::mute);
        OrynSymbols::paint(p, mute,
                           muted ? QStringLiteral("speaker.slash.fill") : QStringLiteral("speaker.wave.1.fill"), kIcon,
                           muted ? ZODColor::warning() : idle);
        if (muted) {
            // The icon set has no one-colour slashed speaker, so the slash is drawn over it.
            p.setPen(QPen(ZODColor::warning(), 1.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(mute.topLeft() + QPointF(2, 2), mute.bottomRight() - QPointF(2, 2));
        }
        if (const auto solo = partRect(lane.id, Part::solo))
            OrynSymbols::paint(p, *solo, QStringLiteral("headphones"), kIcon,
                               soloedLanes().contains(lane.id) ? ZODColor::warning() : idle);
        p.fillRect(QRectF(row.left(), row.bottom() - 1, row.width(), 1),
                   ZODColor::withOpacity(ZODColor::borderSubtle(), 0.45));
        p.restore();
    }
}

void ORYNTimelineLaneGutter::mousePressEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    for (const GutterLane& lane : m_lanes) {
        const auto toggle = [&](QSet<qint64>& set) {
            if (!set.remove(lane.id))
                set.insert(lane.id);
            update();
        };
        const QRectF bar = *partRect(lane.id, Part::autoSelect);
        if (bar.adjusted(0, 0, 3, 0).contains(at)) {
            toggle(m_autoSelected);
            if (m_onAutoSelectChange)
                m_onAutoSelectChange(m_autoSelected);
            return;
        }
        // Mute and solo go to the view state, which playback and the export read.
        const auto toggleShared = [&](QSet<qint64>& own, bool mute) {
            if (!m_viewState)
                return toggle(own);
            QSet<qint64> lanes = mute ? m_viewState->mutedLanes() : m_viewState->soloedLanes();
            if (!lanes.remove(lane.id))
                lanes.insert(lane.id);
            if (mute)
                m_viewState->setMutedLanes(std::move(lanes));
            else
                m_viewState->setSoloedLanes(std::move(lanes));
        };
        if (partRect(lane.id, Part::mute)->adjusted(-2, -2, 2, 2).contains(at)) {
            toggleShared(m_muted, true);
            return;
        }
        if (const auto solo = partRect(lane.id, Part::solo); solo && solo->adjusted(-2, -2, 2, 2).contains(at)) {
            toggleShared(m_soloed, false);
            return;
        }
    }
    QWidget::mousePressEvent(event);
}

bool ORYNTimelineLaneGutter::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        for (const GutterLane& lane : m_lanes)
            if (partRect(lane.id, Part::autoSelect)->adjusted(0, 0, 3, 0).contains(help->pos())) {
                QToolTip::showText(help->globalPos(), autoSelectHelp(lane), this);
                return true;
            }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

} // namespace oryn
