/*
 * Lays a see-through widget over the viewer's picture and passes mouse and key input to an
 * AnnotationDrawing. Points are handed over as fractions of the picture, so a drawing keeps its
 * place when the picture changes size. The canvas holds no strokes itself: the drawing's changed
 * signal calls follow, which shows or hides the canvas and repaints it from the drawing's state.
 * Finished annotations are painted first and the draft on top.
 */
#include "Views/Editor/Viewer/AnnotationCanvas.h"

#include "Core/Store/Annotations/AnnotationDrawing.h"
#include "Views/Editor/Viewer/ViewerPictureArea.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oryn {

namespace {

void paintElement(QPainter& p, const AnnotationElement& e, const QRectF& picture)
{
    // first() and last() below need at least one point.
    if (e.points.isEmpty())
        return;
    // Maps a fraction to widget pixels: with the picture starting at x 100 and 800 wide, 0.25
    // lands at 300.
    auto at = [&](const QPointF& n) {
        return QPointF(picture.left() + n.x() * picture.width(), picture.top() + n.y() * picture.height());
    };
    QColor ink = e.color.toQColor();
    // Clamping would let NaN through, so a width that is not finite becomes 2 instead.
    const double width = std::isfinite(e.lineWidth) ? std::clamp(e.lineWidth, 0.5, 64.0) : 2.0;
    QPen pen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // An arrow leaves the brush filled, so it is cleared for each element; otherwise a rectangle
    // after it would be filled too.
    p.setBrush(Qt::NoBrush);
    const QPointF a = at(e.points.first());
    const QPointF b = at(e.points.last());
    switch (e.type) {
    case AnnotationElementType::arrow: {
        p.setPen(pen);
        p.drawLine(a, b);
        const QPointF d = b - a;
        const double length = std::hypot(d.x(), d.y());
        // A click without a drag has no direction, and dividing by its length would fail, so it
        // gets no head.
        if (length > 0.5) {
            const QPointF u = d / length;
            const QPointF n(-u.y(), u.x());
            // At width 2 the head is 10 pixels long and reaches 5 to each side of the shaft.
            const double head = 6 + 2 * width;
            QPolygonF tip{b, b - u * head + n * head * 0.5, b - u * head - n * head * 0.5};
            p.setBrush(ink);
            p.drawPolygon(tip);
        }
        break;
    }
    case AnnotationElementType::line:
        p.setPen(pen);
        p.drawLine(a, b);
        break;
    case AnnotationElementType::rectangle:
        p.setPen(pen);
        // Normalized so that dragging up or to the left works as well.
        p.drawRect(QRectF(a, b).normalized());
        break;
    case AnnotationElementType::oval:
        p.setPen(pen);
        p.drawEllipse(QRectF(a, b).normalized());
        break;
    case AnnotationElementType::freehand:
    case AnnotationElementType::highlight: {
        QPainterPath path(a);
        for (qsizetype i = 1; i < e.points.size(); ++i)
            path.lineTo(at(e.points.at(i)));
        if (e.type == AnnotationElementType::highlight) {
            // The stroke is one path, so its translucent ink does not darken where it crosses
            // itself.
            ink.setAlphaF(ink.alphaF() * 0.35);
            pen.setColor(ink);
            pen.setWidthF(width * 5);
        }
        p.setPen(pen);
        p.drawPath(path);
        break;
    }
    case AnnotationElementType::text: {
        QFont font = p.font();
        // Line width doubles as text size: width 2 gives 14 pixels. The first point is the left
        // end of the baseline, not a top corner.
        font.setPixelSize(int(10 + 2 * width));
        p.setFont(font);
        p.setPen(ink);
        p.drawText(a, e.text.value_or(QString()));
        break;
    }
    }
}

} // namespace

AnnotationCanvas::AnnotationCanvas(AnnotationDrawing& drawing, ViewerPictureArea* picture)
    : QWidget(picture)
    , m_drawing(drawing)
    , m_picture(picture)
{
    setObjectName(QStringLiteral("annotationCanvas"));
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::ClickFocus);
    // No layout manages the canvas, so it watches the picture area's resizes to keep covering it.
    picture->installEventFilter(this);
    setGeometry(picture->rect());
    connect(&m_drawing, &AnnotationDrawing::changed, this, &AnnotationCanvas::follow);
    follow();
}

bool AnnotationCanvas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_picture && event->type() == QEvent::Resize)
        setGeometry(m_picture->rect());
    // False lets the event carry on to the picture area.
    return false;
}

bool AnnotationCanvas::event(QEvent* event)
{
    // Typed text and the keys that save or drop a drawing are the canvas's own,
    // ahead of the editor's shortcuts.
    if (event->type() == QEvent::ShortcutOverride && m_drawing.isActive()) {
        auto* key = static_cast<QKeyEvent*>(event);
        // These keys are claimed only while a draft exists; otherwise Escape and the rest stay
        // with the editor's shortcuts.
        const bool editing = !m_drawing.draft().isEmpty()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape
                || key->key() == Qt::Key_Backspace);
        // Keys held with Ctrl, Meta or Alt are not typing, so shortcuts keep working while text is
        // entered.
        const bool typing = m_drawing.isTyping() && !key->text().isEmpty() && key->text().at(0).isPrint()
            && !(key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier));
        if (editing || typing) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void AnnotationCanvas::follow()
{
    const bool active = m_drawing.isActive();
    // While inactive, mouse events pass through to what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, !active);
    setVisible(active);
    setCursor(active ? Qt::CrossCursor : Qt::ArrowCursor);
    raise();
    update();
}

QRectF AnnotationCanvas::pictureRect() const
{
    const QRectF r = m_picture ? m_picture->pictureRect() : QRectF();
    // With no picture rectangle, the whole canvas serves as the picture.
    return r.isEmpty() ? QRectF(rect()) : r;
}

QPointF AnnotationCanvas::toPicture(QPointF widgetPoint) const
{
    // The inverse of the mapping in paintElement. Points outside the picture come out below 0 or
    // above 1.
    const QRectF r = pictureRect();
    return {(widgetPoint.x() - r.left()) / r.width(), (widgetPoint.y() - r.top()) / r.height()};
}

void AnnotationCanvas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF picture = pictureRect();
    // Keeps strokes that run past the picture's edge from showing outside it.
    p.setClipRect(picture);
    for (const FrameAnnotation& note : m_drawing.shown())
        for (const AnnotationElement& e : note.elements)
            paintElement(p, e, picture);
    for (const AnnotationElement& e : m_drawing.draft())
        paintElement(p, e, picture);
}

void AnnotationCanvas::mousePressEvent(QMouseEvent* event)
{
    // A press beside the picture is ignored, so Qt offers it to the parent widget.
    if (event->button() != Qt::LeftButton || !pictureRect().contains(event->position())) {
        event->ignore();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    m_drawing.begin(toPicture(event->position()));
    event->accept();
}

void AnnotationCanvas::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() & Qt::LeftButton)
        m_drawing.extend(toPicture(event->position()));
}

void AnnotationCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Adds the final position before the stroke ends, as the release may come without a move
        // to the same spot.
        m_drawing.extend(toPicture(event->position()));
        m_drawing.end();
    }
}

void AnnotationCanvas::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: m_drawing.commit(); return;
    case Qt::Key_Escape: m_drawing.discardDraft(); return;
    case Qt::Key_Backspace:
        if (m_drawing.isTyping()) {
            m_drawing.backspace();
            return;
        }
        break;
    default:
        // Takes text by its first character being printable, which leaves out control keys such as
        // Tab.
        if (m_drawing.isTyping() && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            m_drawing.type(event->text());
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace oryn
