#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

#include <optional>

namespace oryn {

class ViewerColorSample;
class ViewerPictureArea;

/// The viewer's colour picker: while a tool waits for a colour it lies over the
/// picture with a cross cursor and a hint; a click on the picture hands the colour
/// of the pixels under it (the picture as the viewer shows it) to the waiting
/// tool, Escape or a click beside the picture gives up. Otherwise it is hidden and
/// every event goes to the picture.
class ViewerColorSampleOverlay : public QWidget {
    Q_OBJECT
public:
    ViewerColorSampleOverlay(ViewerColorSample& sample, ViewerPictureArea* picture);

    /// The pixel of the shown picture under a point of the overlay; none beside it.
    std::optional<QPoint> pixelAt(QPointF point) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void follow(bool waiting);

    ViewerColorSample& m_sample;
    QPointer<ViewerPictureArea> m_picture;
};

} // namespace oryn
