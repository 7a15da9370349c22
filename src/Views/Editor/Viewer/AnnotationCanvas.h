#pragma once

#include <QPointer>
#include <QWidget>

namespace oryn {

class AnnotationDrawing;
class ViewerPictureArea;

/// The viewer's annotation layer: over the picture it draws the notes of the frame
/// shown and what is being drawn, and while the annotation tool is open it takes
/// the pointer (a drag draws in the chosen tool, a click places text) and the keys
/// (typing fills the text, Return saves the note, Escape drops the drawing).
/// Without the tool it lets every event through to the picture.
class AnnotationCanvas : public QWidget {
    Q_OBJECT
public:
    AnnotationCanvas(AnnotationDrawing& drawing, ViewerPictureArea* picture);

    /// A point of the widget as a fraction of the picture.
    QPointF toPicture(QPointF widgetPoint) const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow();
    QRectF pictureRect() const;

    AnnotationDrawing& m_drawing;
    QPointer<ViewerPictureArea> m_picture;
};

} // namespace oryn
