/*
 * Covers the picture area while a colour sample is awaited and turns a left click into a pixel of
 * the shown frame. The sample's waitingChanged signal drives follow(), which shows, raises and
 * focuses the overlay or hides it. A press goes through pixelAt() to deliver(); other buttons,
 * Escape and failed clicks cancel the sample. Hiding is left to the signal, not done by the
 * handlers.
 */
#include "Views/Editor/Viewer/ViewerColorSampleOverlay.h"

#include "Core/Store/Compositing/ViewerColorSample.h"
#include "Core/Style/ORYNType.h"
#include "Core/Style/ZODColor.h"
#include "Views/Editor/Viewer/ViewerPictureArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace oryn {

ViewerColorSampleOverlay::ViewerColorSampleOverlay(ViewerColorSample& sample, ViewerPictureArea* picture)
    : QWidget(picture)
    , m_sample(sample)
    , m_picture(picture)
{
    setObjectName(QStringLiteral("viewerColorSample"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::CrossCursor);
    // The overlay is a plain child outside any layout, so it learns of the picture's new size
    // through this filter.
    picture->installEventFilter(this);
    setGeometry(picture->rect());
    connect(&m_sample, &ViewerColorSample::waitingChanged, this, &ViewerColorSampleOverlay::follow);
    // The sample may already be waiting, and no signal would tell of that.
    follow(m_sample.isWaiting());
}

void ViewerColorSampleOverlay::follow(bool waiting)
{
    setVisible(waiting);
    if (waiting) {
        raise();
        // Without the focus, Escape would not reach keyPressEvent().
        setFocus(Qt::OtherFocusReason);
    }
    update();
}

bool ViewerColorSampleOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The kind first: the picture's own destructor still sends events (it hides),
    // and at that point it is no longer a picture area to be compared as one.
    if (event->type() == QEvent::Resize && watched == m_picture)
        setGeometry(m_picture->rect());
    // Only observes: the picture still handles its own events.
    return false;
}

std::optional<QPoint> ViewerColorSampleOverlay::pixelAt(QPointF point) const
{
    if (!m_picture)
        return std::nullopt;
    const QRectF shown = m_picture->pictureRect();
    const QImage& picture = m_picture->frame().picture;
    if (shown.isEmpty() || picture.isNull() || !shown.contains(point))
        return std::nullopt;
    // Scales from shown to image pixels: an image 1920 wide shown 960 wide from x = 100 maps a
    // point at 580 to 480 * 1920 / 960 = 960.
    const int x = int(std::floor((point.x() - shown.left()) * picture.width() / shown.width()));
    const int y = int(std::floor((point.y() - shown.top()) * picture.height() / shown.height()));
    // contains() accepts the right and bottom edges too. In the example above x = 1060 would give
    // 1920, one past the last column, and is clamped to 1919.
    const QPoint pixel(std::clamp(x, 0, picture.width() - 1), std::clamp(y, 0, picture.height() - 1));
    return pixel;
}

void ViewerColorSampleOverlay::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        m_sample.cancel();
        return;
    }
    const std::optional<QPoint> pixel = pixelAt(event->position());
    // A click beside the picture, or a delivery that returns false, ends in a cancel.
    if (!pixel || !m_picture || !m_sample.deliver(m_picture->frame().picture, *pixel))
        m_sample.cancel();
}

void ViewerColorSampleOverlay::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        m_sample.cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ViewerColorSampleOverlay::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(ZODColor::accent(), 2));
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    const QString hint = QStringLiteral("Click the picture to sample the key color. Esc cancels.");
    p.setFont(ORYNType::systemFont(11, ORYNFontWeight::medium));
    const QFontMetrics metrics(p.font());
    const QRect box(QPoint(0, 0), QSize(metrics.horizontalAdvance(hint) + 24, metrics.height() + 12));
    // At the foot, clear of the comparison buttons at the top.
    const QRect placed = box.translated((width() - box.width()) / 2, height() - box.height() - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 170));
    p.drawRoundedRect(placed, 6, 6);
    p.setPen(ZODColor::textPrimary());
    p.drawText(placed, Qt::AlignCenter, hint);
}

} // namespace oryn
