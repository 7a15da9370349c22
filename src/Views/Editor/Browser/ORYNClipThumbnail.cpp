#include "Views/Editor/Browser/ORYNClipThumbnail.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/BrowserDisplayPipeline.h"
#include "Media/ORYNAssetMetadata.h"
#include "Theme/OrynIcons.h"
#include "Views/Editor/Browser/BrowserPainting.h"
#include "Views/Editor/Browser/ORYNBrowserPanel.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {
QColor grey(double v, double a = 1.0)
{
    return QColor::fromRgbF(float(v), float(v), float(v), float(a));
}
QFont sys(double size, ORYNFontWeight w = ORYNFontWeight::regular, bool mono = false)
{
    return ORYNType::systemFont(size, w, mono);
}
} // namespace

ORYNClipThumbnail::ORYNClipThumbnail(Properties properties, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_props(std::move(properties))
    , m_scheduler(scheduler)
    , m_drag(m_props.dragID)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

ORYNClipThumbnail::~ORYNClipThumbnail()
{
    if (m_cycleTask)
        m_scheduler.cancel(m_cycleTask);
}

namespace {

/// The same tile on screen: every field it draws is equal (the callbacks draw nothing).
bool drawsAlike(const ORYNClipThumbnail::Properties& a, const ORYNClipThumbnail::Properties& b)
{
    return a.dragID == b.dragID && a.name == b.name && a.duration == b.duration && a.isSelected == b.isSelected
        && a.isFavorite == b.isFavorite && a.isAudio == b.isAudio && a.thumbnailFrames == b.thumbnailFrames
        && a.qualityReport == b.qualityReport && a.resolution == b.resolution && a.codec == b.codec
        && a.isUsedInTimeline == b.isUsedInTimeline && a.usedCount == b.usedCount && a.cellHeight == b.cellHeight
        && a.colorLabel == b.colorLabel;
}

} // namespace

void ORYNClipThumbnail::setProperties(Properties properties)
{
    // The browser hands every tile its properties after each edit; a tile whose
    // picture stays is not drawn again.
    const bool same = drawsAlike(m_props, properties);
    m_props = std::move(properties);
    m_drag.setAssetID(m_props.dragID);
    if (!same)
        update();
}

std::optional<qsizetype> ORYNClipThumbnail::frameIndex(qsizetype n, bool hovered, bool scrubbing, double progress,
                                                       int phase)
{
    if (n <= 0)
        return std::nullopt;
    qsizetype i = 0;
    if (hovered && scrubbing) {
        i = std::min<qsizetype>(n - 1, qsizetype(std::trunc(progress * double(n))));
    } else if (!hovered) {
        i = n / 3;
    } else {
        static constexpr double steps[3] = {0.0, 0.33, 0.66};
        i = std::min<qsizetype>(n - 1, qsizetype(std::trunc(steps[std::clamp(phase, 0, 2)] * double(n))));
    }
    return std::max<qsizetype>(i, 0);
}

std::optional<qsizetype> ORYNClipThumbnail::displayFrameIndex() const
{
    if (!m_props.thumbnailFrames)
        return std::nullopt;
    return frameIndex(m_props.thumbnailFrames->size(), m_hovered, m_scrubbing, m_hoverProgress, m_phase);
}

QRectF ORYNClipThumbnail::pictureRect() const
{
    return QRectF(0, 0, width(), m_props.cellHeight);
}

QRectF ORYNClipThumbnail::useButtonRect() const
{
    const QFont f = sys(9, ORYNFontWeight::semibold);
    const double w = 8 + 10 + 4 + BrowserPainting::textWidth(f, QStringLiteral("Use")) + 8;
    const double h = QFontMetricsF(f).height() + 8;
    const QRectF pic = pictureRect();
    return QRectF(pic.center().x() - w / 2, pic.center().y() - h / 2, w, h);
}

QRectF ORYNClipThumbnail::usedBadgeRect() const
{
    const QFont f = sys(7, ORYNFontWeight::bold, true);
    const QString count = m_props.usedCount >= 2 ? QString::number(m_props.usedCount) : QString();
    const double w = 4 + 6 + (count.isEmpty() ? 0 : 4 + BrowserPainting::textWidth(f, count)) + 4;
    const double h = std::max(6.0, QFontMetricsF(f).height()) + 4;
    return QRectF(4, m_props.cellHeight - 4 - h, w, h);
}

QString ORYNClipThumbnail::usedBadgeToolTip() const
{
    if (m_props.usedCount < 2)
        return QStringLiteral("Used in timeline");
    return QStringLiteral("Used %1 times in timeline").arg(m_props.usedCount);
}

void ORYNClipThumbnail::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF pic = pictureRect();

    p.save();
    if (m_hovered) {
        p.translate(pic.center());
        p.scale(1.02, 1.02);
        p.translate(-pic.center());
    }
    QPainterPath outline;
    outline.addRoundedRect(pic, 4, 4);
    p.fillPath(outline, grey(0.18));
    p.save();
    p.setClipPath(outline);
    const std::optional<qsizetype> index = displayFrameIndex();
    if (index) {
        const QImage& img = m_props.thumbnailFrames->at(*index);
        // Scale to fill: crop the image to the area's aspect.
        const double scale = std::max(pic.width() / img.width(), pic.height() / img.height());
        const QSizeF src(pic.width() / scale, pic.height() / scale);
        const QRectF source((img.width() - src.width()) / 2, (img.height() - src.height()) / 2, src.width(),
                            src.height());
        p.drawImage(pic, img, source);
    } else if (m_props.isAudio) {
        BrowserPainting::tileWaveform(p, pic, m_props.name);
    } else {
        OrynSymbols::paint(p, pic, QStringLiteral("film"), 16, grey(0.3));
    }
    // Colour-label strip along the bottom, following the rounded corners.
    if (m_props.colorLabel)
        p.fillRect(QRectF(pic.left(), pic.bottom() - 3, pic.width(), 3),
                   ORYNBrowserPanel::colorForLabel(*m_props.colorLabel));
    p.restore();

    if (m_props.isSelected) {
        p.setPen(QPen(ZODColor::accent(), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pic.adjusted(1, 1, -1, -1), 3, 3);
    } else if (m_hovered) {
        p.setPen(QPen(grey(0.42), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pic.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    }

    if (m_hovered && m_props.thumbnailFrames && m_props.thumbnailFrames->size() > 1) {
        const double x = std::max(m_hoverProgress * pic.width(), 1.0);
        p.fillRect(QRectF(x - 1, pic.top(), 2, pic.height()), ZODColor::withOpacity(ZODColor::textPrimary(), 0.75));
    }

    // Duration, bottom-trailing.
    {
        const QFont f = sys(8, ORYNFontWeight::semibold, true);
        const QFontMetricsF fm(f);
        const QSizeF s(fm.horizontalAdvance(m_props.duration) + 8, fm.height() + 2);
        BrowserPainting::pill(p, QPointF(pic.right() - 4 - s.width(), pic.bottom() - 4 - s.height()), m_props.duration,
                              f, ZODColor::textPrimary(), ZODColor::withOpacity(ZODColor::bgDeep(), 0.72), 4, 1, 4);
    }
    // Resolution, top-trailing.
    if (!m_props.resolution.isEmpty() && !m_props.isAudio) {
        const QFont f = sys(7, ORYNFontWeight::bold, true);
        const double w = BrowserPainting::textWidth(f, m_props.resolution) + 8;
        BrowserPainting::pill(
            p, QPointF(pic.right() - 4 - w, pic.top() + 4), m_props.resolution, f, ZODColor::textPrimary(),
            ZODColor::withOpacity(ORYNAssetMetadata::resolutionBadgeColor(m_props.resolution), 0.82), 4, 1, 4);
    }
    if (m_props.isFavorite)
        OrynSymbols::paint(p, QRectF(pic.left() + 4, pic.top() + 4, 10, 10), QStringLiteral("star.fill"), 8,
                           ZODColor::aiGold());
    if (m_props.qualityReport) {
        const double score = BrowserDisplayPipeline::qualityScore(*m_props.qualityReport);
        const QString text = QString::number(BrowserDisplayPipeline::qualityPercent(score)) + u'%';
        const QFont f = sys(7, ORYNFontWeight::semibold, true);
        const QFontMetricsF fm(f);
        const QRectF r(pic.left() + 4, pic.top() + (m_props.isFavorite ? 20 : 4),
                       4 + 5 + 4 + fm.horizontalAdvance(text) + 4, fm.height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.65));
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(BrowserDisplayPipeline::qualityColor(score));
        p.drawEllipse(QRectF(r.left() + 4, r.center().y() - 2.5, 5, 5));
        p.setFont(f);
        p.setPen(ZODColor::textPrimary());
        p.drawText(r.adjusted(13, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }
    if (m_props.isUsedInTimeline) {
        const QRectF r = usedBadgeRect();
        p.setPen(Qt::NoPen);
        if (m_props.usedCount >= 2) {
            p.setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.55));
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        p.setBrush(ZODColor::orange());
        p.drawEllipse(QRectF(r.left() + 4, r.center().y() - 3, 6, 6));
        if (m_props.usedCount >= 2) {
            p.setFont(sys(7, ORYNFontWeight::bold, true));
            p.setPen(ZODColor::textPrimary());
            p.drawText(r.adjusted(14, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, QString::number(m_props.usedCount));
        }
    }
    if (m_hovered) {
        const QRectF r = useButtonRect();
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::accent(), 0.92));
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        OrynSymbols::paint(p, QRectF(r.left() + 8, r.top(), 10, r.height()), QStringLiteral("plus.circle.fill"), 9,
                           ZODColor::textPrimary());
        p.setFont(sys(9, ORYNFontWeight::semibold));
        p.setPen(ZODColor::textPrimary());
        p.drawText(r.adjusted(22, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Use"));
    }
    p.restore();

    // Name line.
    const QFont nameFont = sys(9);
    p.setFont(nameFont);
    p.setPen(m_props.isSelected ? ZODColor::textPrimary() : grey(0.52));
    const QRectF nameRect(0, pic.bottom() + 4, width(), kNameLineHeight - 4);
    p.drawText(nameRect, Qt::AlignHCenter | Qt::AlignVCenter,
               QFontMetricsF(nameFont).elidedText(m_props.name, Qt::ElideMiddle, nameRect.width()));
}

void ORYNClipThumbnail::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (hovered && m_props.thumbnailFrames) {
        startHoverCycle();
    } else {
        stopHoverCycle();
        m_scrubbing = false;
    }
    update();
}

void ORYNClipThumbnail::startHoverCycle()
{
    if (m_cycleTask)
        m_scheduler.cancel(m_cycleTask);
    m_cycleTask = m_scheduler.schedule(kCycleStepMs, [this] { cycleStep(); });
}

void ORYNClipThumbnail::cycleStep()
{
    m_phase = (m_phase + 1) % 3;
    m_cycleTask = m_scheduler.schedule(kCycleStepMs, [this] { cycleStep(); });
    update();
}

void ORYNClipThumbnail::stopHoverCycle()
{
    if (m_cycleTask)
        m_scheduler.cancel(m_cycleTask);
    m_cycleTask = 0;
    m_phase = 0;
}

void ORYNClipThumbnail::enterEvent(QEnterEvent*)
{
    setHovered(true);
}

void ORYNClipThumbnail::leaveEvent(QEvent*)
{
    setHovered(false);
}

void ORYNClipThumbnail::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_drag.press(event);
}

void ORYNClipThumbnail::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_hovered)
        setHovered(true);
    const QPointF pos = event->position();
    if (m_hovered && m_props.thumbnailFrames && pictureRect().contains(pos)) {
        m_hoverProgress = std::clamp(pos.x() / std::max(1.0, pictureRect().width()), 0.0, 1.0);
        m_scrubbing = true;
        update();
    } else if (m_scrubbing) {
        m_scrubbing = false;
        update();
    }
    if (m_drag.move(this, event))
        m_pressed = false;
}

void ORYNClipThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    m_drag.release();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    if (m_hovered && useButtonRect().contains(event->position())) {
        if (m_props.onDoubleTap)
            m_props.onDoubleTap();
        return;
    }
    if (m_props.onTap)
        m_props.onTap();
}

void ORYNClipThumbnail::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = false;
    if (m_props.onDoubleTap)
        m_props.onDoubleTap();
}

QMenu* ORYNClipThumbnail::makeContextMenu(QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const QColor ink = ZODColor::textPrimary();
    auto icon = [&](const char* s) { return QIcon(OrynSymbols::pixmap(QString::fromUtf8(s), 12, ink, 2.0)); };
    auto call = [](const std::function<void()>& f) {
        return [f] {
            if (f)
                f();
        };
    };
    menu->addAction(icon("arrow.right.doc.on.clipboard"), QStringLiteral("Add to Timeline"), call(m_props.onDoubleTap));
    menu->addSeparator();
    if (m_props.isFavorite)
        menu->addAction(icon("star"), QStringLiteral("Unfavorite"), call(m_props.onToggleFavorite));
    else
        menu->addAction(icon("star.fill"), QStringLiteral("Mark as Favorite"), call(m_props.onToggleFavorite));
    menu->addSeparator();
    menu->addAction(icon("folder"), QStringLiteral("Show in File Manager"), call(m_props.onRevealInFinder));
    return menu;
}

void ORYNClipThumbnail::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu* menu = makeContextMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool ORYNClipThumbnail::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (m_props.isUsedInTimeline && usedBadgeRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), usedBadgeToolTip(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace oryn
