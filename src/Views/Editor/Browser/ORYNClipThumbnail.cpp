/*
 * Paints one media tile and turns pointer input into callbacks. Its data arrives whole through the
 * constructor or setProperties(); the tile adds hover state of its own: whether the pointer is
 * inside, how far across the picture it is, and a timed phase. setHovered() starts and stops the
 * timer chain, mouseMoveEvent() sets the scrub position, and frameIndex() turns these into the
 * frame that paintPicture() shows. The scaled picture and the laid-out texts are kept between
 * paints and replaced when their inputs change. Press, move and release also pass through m_drag,
 * so a drag does not end as a click.
 */
#include "Views/Editor/Browser/ORYNClipThumbnail.h"

#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Media/Browser/BrowserDisplayPipeline.h"
#include "Media/ORYNAssetMetadata.h"
#include "Platform/Foundation/ShownText.h"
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
// The tile's fonts, made once.
const QFont& durationFont()
{
    static const QFont f = sys(8, ORYNFontWeight::semibold, true);
    return f;
}
const QFont& badgeFont()
{
    static const QFont f = sys(7, ORYNFontWeight::bold, true);
    return f;
}
const QFont& qualityFont()
{
    static const QFont f = sys(7, ORYNFontWeight::semibold, true);
    return f;
}
const QFont& nameFont()
{
    static const QFont f = sys(9);
    return f;
}
} // namespace

// The parameter is moved into m_props first, so m_drag must read its id from m_props. That works
// because m_props is declared before m_drag in the class, and members are initialised in
// declaration order.
ORYNClipThumbnail::ORYNClipThumbnail(Properties properties, Scheduler& scheduler, QWidget* parent)
    : QWidget(parent)
    , m_props(std::move(properties))
    , m_scheduler(scheduler)
    , m_drag(m_props.dragID)
{
    // Without tracking, Qt sends move events only while a button is held, and skimming the frames
    // needs them without one.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
}

ORYNClipThumbnail::~ORYNClipThumbnail()
{
    // The scheduled callback captures this, so a step still pending must not outlive the tile.
    if (m_cycleTask)
        m_scheduler.cancel(m_cycleTask);
}

namespace {

/// The same tile on screen: every field it draws is equal (the callbacks draw nothing).
bool drawsAlike(const ORYNClipThumbnail::Properties& a, const ORYNClipThumbnail::Properties& b)
{
    // A newly drawn property has to be added here, or setProperties() will skip the repaint when
    // it alone changes. Frame lists that share their data compare quickly; otherwise the images
    // are compared one by one.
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
    // The comparison has to come before this move, which overwrites the old values. The new
    // callbacks are stored even when nothing is redrawn, and the hover state is left as it was.
    m_props = std::move(properties);
    m_drag.setAssetID(m_props.dragID);
    if (!same)
        update();
}

std::optional<qsizetype> ORYNClipThumbnail::frameIndex(qsizetype n, bool hovered, bool scrubbing, double progress,
                                                       int phase)
{
    // An empty list has no index to give; from here on n is at least 1, so n - 1 is a valid upper
    // bound.
    if (n <= 0)
        return std::nullopt;
    qsizetype i = 0;
    if (hovered && scrubbing) {
        // With 10 frames, progress 0.55 gives frame 5. Progress 1.0 gives 10, one past the end,
        // which the minimum brings back to 9.
        i = std::min<qsizetype>(n - 1, qsizetype(std::trunc(progress * double(n))));
    } else if (!hovered) {
        // The resting poster is taken a third of the way in: frame 3 of 10, and frame 0 when there
        // are fewer than three.
        i = n / 3;
    } else {
        static constexpr double steps[3] = {0.0, 0.33, 0.66};
        // With 10 frames the phases 0, 1 and 2 show frames 0, 3 and 6. The phase is clamped
        // because this function is public and static, and an outside value would index past the
        // table.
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
    // The height comes from the properties, not from the widget, which leaves the space below for
    // the name line.
    return QRectF(0, 0, width(), m_props.cellHeight);
}

QRectF ORYNClipThumbnail::useButtonRect() const
{
    const QFont f = sys(9, ORYNFontWeight::semibold);
    // Left padding 8, icon 10, gap 4, the word, right padding 8. paintUseButton() starts its text
    // at 22, the sum of the first three, so both have to change together.
    const double w = 8 + 10 + 4 + BrowserPainting::textWidth(f, QStringLiteral("Use")) + 8;
    const double h = QFontMetricsF(f).height() + 8;
    const QRectF pic = pictureRect();
    // In the top-trailing corner, clear of the middle: a click on the picture is a
    // selection, and only this button (or a drag, a key, a double click) adds.
    return QRectF(pic.right() - 4 - w, pic.top() + 4, w, h);
}

QRectF ORYNClipThumbnail::usedBadgeRect() const
{
    const QFont& f = badgeFont();
    const QString count = m_props.usedCount >= 2 ? QString::number(m_props.usedCount) : QString();
    // Padding 4, dot 6, padding 4 make 14 for a lone dot; from two uses on, a gap of 4 and the
    // number are added. paintBadges() draws the number at offset 14 and in the same font, which is
    // what makes it fit. The rectangle is also the tooltip's hit area.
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

    // Device pixels per widget pixel of what is painted on, hover growth aside.
    const double deviceScale = std::max(std::hypot(p.deviceTransform().m11(), p.deviceTransform().m12()), 0.01);
    p.save();
    if (m_hovered) {
        // Moving the centre to the origin and back makes the picture grow by 2% about its middle
        // instead of from its top-left corner.
        p.translate(pic.center());
        p.scale(1.02, 1.02);
        p.translate(-pic.center());
    }
    paintPicture(p, pic, deviceScale);
    paintEdge(p, pic);
    paintBadges(p, pic);
    paintUseButton(p);
    p.restore();

    // Painted after restore(), so the name keeps its size and place while the picture grows.
    paintName(p, pic);
}

void ORYNClipThumbnail::paintPicture(QPainter& p, const QRectF& pic, double deviceScale)
{
    QPainterPath outline;
    outline.addRoundedRect(pic, 4, 4);
    const std::optional<qsizetype> index = displayFrameIndex();
    if (index && !m_props.thumbnailFrames->at(*index).isNull()) {
        // The frame fills the rounded outline as its texture, at one device pixel
        // per texel: no clip path and no scaling while painting.
        const QImage& picture = pictureAtDeviceSize(m_props.thumbnailFrames->at(*index),
                                                    (pic.size() * deviceScale).toSize().expandedTo(QSize(1, 1)));
        QBrush texture(picture);
        // The scale applies first, then the move to the picture's corner. A 200 pixel image over a
        // width of 100 gets the factor 0.5, so its pixels land one to one on a device with scale
        // 2.
        texture.setTransform(QTransform::fromScale(pic.width() / picture.width(), pic.height() / picture.height())
                             * QTransform::fromTranslate(pic.left(), pic.top()));
        p.fillPath(outline, texture);
    } else {
        p.fillPath(outline, grey(0.18));
        if (m_props.isAudio)
            BrowserPainting::tileWaveform(p, pic, m_props.name);
        else
            OrynSymbols::paint(p, pic, QStringLiteral("film"), 16, grey(0.3));
    }
    // Colour-label strip along the bottom, following the rounded corners.
    if (m_props.colorLabel) {
        QPainterPath strip;
        strip.addRect(QRectF(pic.left(), pic.bottom() - 3, pic.width(), 3));
        p.fillPath(outline.intersected(strip), ORYNBrowserPanel::colorForLabel(*m_props.colorLabel));
    }
}

void ORYNClipThumbnail::paintEdge(QPainter& p, const QRectF& pic)
{
    if (m_props.isSelected) {
        p.setPen(QPen(ZODColor::accent(), 2));
        p.setBrush(Qt::NoBrush);
        // The 2 wide pen is centred on its path, so an inset of 1 keeps the stroke inside the
        // picture, and the radius shrinks from 4 to 3 to stay parallel to the outline. The hover
        // edge does the same with halves.
        p.drawRoundedRect(pic.adjusted(1, 1, -1, -1), 3, 3);
    } else if (m_hovered) {
        p.setPen(QPen(grey(0.42), 1));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pic.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
    }

    if (m_hovered && m_props.thumbnailFrames && m_props.thumbnailFrames->size() > 1) {
        // The position is at least 1 so that the 2 wide line starts at the left edge, not outside
        // it, when the progress is 0.
        const double x = std::max(m_hoverProgress * pic.width(), 1.0);
        p.fillRect(QRectF(x - 1, pic.top(), 2, pic.height()), ZODColor::withOpacity(ZODColor::textPrimary(), 0.75));
    }
}

void ORYNClipThumbnail::paintBadges(QPainter& p, const QRectF& pic)
{
    // Duration, bottom-trailing.
    {
        const auto& duration = m_texts.duration.set(m_props.duration, durationFont());
        // The 8 and 2 are twice the paddings 4 and 1 handed to pill(); the size is worked out here
        // because the pill is placed by its bottom-right corner.
        const QSizeF s(duration.size().width() + 8, duration.size().height() + 2);
        BrowserPainting::pill(p, QPointF(pic.right() - 4 - s.width(), pic.bottom() - 4 - s.height()), duration,
                              ZODColor::textPrimary(), ZODColor::withOpacity(ZODColor::bgDeep(), 0.72), 4, 1, 4);
    }
    // Resolution, top-trailing, where the "Use" button sits while hovered.
    if (!m_props.resolution.isEmpty() && !m_props.isAudio && !m_hovered) {
        const auto& resolution = m_texts.resolution.set(m_props.resolution, badgeFont());
        const double w = resolution.size().width() + 8;
        BrowserPainting::pill(p, QPointF(pic.right() - 4 - w, pic.top() + 4), resolution, ZODColor::textPrimary(),
                              ZODColor::withOpacity(ORYNAssetMetadata::resolutionBadgeColor(m_props.resolution), 0.82),
                              4, 1, 4);
    }
    if (m_props.isFavorite)
        OrynSymbols::paint(p, QRectF(pic.left() + 4, pic.top() + 4, 10, 10), QStringLiteral("star.fill"), 8,
                           ZODColor::aiGold());
    if (m_props.qualityReport) {
        const double score = BrowserDisplayPipeline::qualityScore(*m_props.qualityReport);
        const auto& text =
            m_texts.quality.set(QString::number(BrowserDisplayPipeline::qualityPercent(score)) + u'%', qualityFont());
        // The star takes the rows from 4 to 14, so the quality badge drops to 20 below it when the
        // asset is a favourite. Padding 4, dot 5 and gap 4 put the text at 13.
        const QRectF r(pic.left() + 4, pic.top() + (m_props.isFavorite ? 20 : 4), 4 + 5 + 4 + text.size().width() + 4,
                       text.size().height() + 4);
        p.setPen(Qt::NoPen);
        p.setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.65));
        p.drawRoundedRect(r, 4, 4);
        p.setBrush(BrowserDisplayPipeline::qualityColor(score));
        p.drawEllipse(QRectF(r.left() + 4, r.center().y() - 2.5, 5, 5));
        p.setPen(ZODColor::textPrimary());
        text.draw(p, QPointF(r.left() + 13, r.top() + (r.height() - text.size().height()) / 2));
    }
    if (m_props.isUsedInTimeline) {
        const QRectF r = usedBadgeRect();
        p.setPen(Qt::NoPen);
        // One use shows the dot alone; the dark capsule and the number come with the second.
        // usedBadgeRect() and usedBadgeToolTip() switch at the same count.
        if (m_props.usedCount >= 2) {
            p.setBrush(ZODColor::withOpacity(ZODColor::bgDeep(), 0.55));
            p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
        }
        p.setBrush(ZODColor::orange());
        p.drawEllipse(QRectF(r.left() + 4, r.center().y() - 3, 6, 6));
        if (m_props.usedCount >= 2) {
            const auto& count = m_texts.count.set(QString::number(m_props.usedCount), badgeFont());
            p.setPen(ZODColor::textPrimary());
            count.draw(p, QPointF(r.left() + 14, r.top() + (r.height() - count.size().height()) / 2));
        }
    }
}

void ORYNClipThumbnail::paintUseButton(QPainter& p)
{
    if (!m_hovered)
        return;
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

void ORYNClipThumbnail::paintName(QPainter& p, const QRectF& pic)
{
    // Name line, shortened in its middle to the tile's width.
    const QRectF nameRect(0, pic.bottom() + 4, width(), kNameLineHeight - 4);
    // Eliding measures the text, so it is redone only for a new name or width. The width starts at
    // -1, which makes the first paint lay the text out even if the name is empty.
    if (m_texts.nameSource != m_props.name || m_texts.nameWidth != width()) {
        m_texts.nameSource = m_props.name;
        m_texts.nameWidth = width();
        m_texts.name.set(
            QFontMetricsF(nameFont()).elidedText(ShownText::escaped(m_props.name), Qt::ElideMiddle, nameRect.width()),
            nameFont());
    }
    p.setPen(m_props.isSelected ? ZODColor::textPrimary() : grey(0.52));
    m_texts.name.drawCentred(p, nameRect);
}

const QImage& ORYNClipThumbnail::pictureAtDeviceSize(const QImage& frame, QSize deviceSize)
{
    // One image is kept, so each change of frame or size scales again while repaints of the same
    // frame do not. The returned reference shows the new image after the next call that replaces
    // it.
    if (m_scaled.frameKey == frame.cacheKey() && m_scaled.size == deviceSize && !m_scaled.image.isNull())
        return m_scaled.image;
    // Scale to fill: the frame is cropped to the picture's aspect, about its centre.
    const double scale =
        std::max(double(deviceSize.width()) / frame.width(), double(deviceSize.height()) / frame.height());
    const QSize kept(std::clamp(int(std::lround(deviceSize.width() / scale)), 1, frame.width()),
                     std::clamp(int(std::lround(deviceSize.height() / scale)), 1, frame.height()));
    const QRect crop((frame.width() - kept.width()) / 2, (frame.height() - kept.height()) / 2, kept.width(),
                     kept.height());
    m_scaled = {frame.cacheKey(), deviceSize,
                frame.copy(crop).scaled(deviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)};
    return m_scaled.image;
}

void ORYNClipThumbnail::setHovered(bool hovered)
{
    // Repeated calls must have no effect, or a move event could restart the cycle.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    if (hovered && m_props.thumbnailFrames) {
        startHoverCycle();
    } else {
        stopHoverCycle();
        // Only the scrubbing flag is cleared; the last progress stays, and frameIndex() does not
        // read it while the tile rests.
        m_scrubbing = false;
    }
    update();
}

void ORYNClipThumbnail::startHoverCycle()
{
    // Cancelling the pending step first keeps a single chain running; two would advance the phase
    // twice as fast, and just one of them could still be cancelled.
    if (m_cycleTask)
        m_scheduler.cancel(m_cycleTask);
    m_cycleTask = m_scheduler.schedule(kCycleStepMs, [this] { cycleStep(); });
}

void ORYNClipThumbnail::cycleStep()
{
    m_phase = (m_phase + 1) % 3;
    // Each step books the next and stores its id, so the chain runs until stopHoverCycle() or the
    // destructor cancels the step then pending.
    m_cycleTask = m_scheduler.schedule(kCycleStepMs, [this] { cycleStep(); });
    update();
}

void ORYNClipThumbnail::stopHoverCycle()
{
    if (m_cycleTask)
        m_scheduler.cancel(m_cycleTask);
    // Zero is what isCycling() reads as stopped, and resetting the phase makes the next hover
    // begin at the first position.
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
    // Covers a pointer that is already moving over the tile although no enter event has set the
    // hover state.
    if (!m_hovered)
        setHovered(true);
    const QPointF pos = event->position();
    if (m_hovered && m_props.thumbnailFrames && pictureRect().contains(pos)) {
        // At x 55 in a width of 100 the progress is 0.55. The divisor is at least 1, so a tile
        // without width does not divide by zero.
        m_hoverProgress = std::clamp(pos.x() / std::max(1.0, pictureRect().width()), 0.0, 1.0);
        m_scrubbing = true;
        update();
    } else if (m_scrubbing) {
        m_scrubbing = false;
        update();
    }
    // Once the drag reports true the press is used up, and the release that follows does not count
    // as a click.
    if (m_drag.move(this, event))
        m_pressed = false;
}

void ORYNClipThumbnail::mouseReleaseEvent(QMouseEvent* event)
{
    // Comes before the early returns so that the drag state ends with a release of any button.
    m_drag.release();
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    m_pressed = false;
    if (!rect().contains(event->position().toPoint()))
        return;
    if (m_hovered && useButtonRect().contains(event->position())) {
        if (m_props.onDoubleTap)
            m_props.onDoubleTap();
        // Returns even when no callback is set, so a click on the button does not select the tile
        // instead.
        return;
    }
    if (m_props.onTap)
        m_props.onTap();
}

void ORYNClipThumbnail::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt delivers the second press of a double click as this event, and another release follows.
    // With the flag cleared that release does not call onTap again; the first click has already
    // done so.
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
        // The action holds its own copy of the callback, so an open menu keeps working if
        // setProperties() replaces the originals. An empty callback makes the entry do nothing.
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
    // popup() returns at once, so the menu has to delete itself on closing; otherwise each right
    // click would leave one more child on the tile.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

bool ORYNClipThumbnail::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        // The tooltip belongs to the badge alone, so moving from it to another part of the tile
        // hides the text.
        if (m_props.isUsedInTimeline && usedBadgeRect().contains(help->pos()))
            QToolTip::showText(help->globalPos(), usedBadgeToolTip(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

} // namespace oryn
