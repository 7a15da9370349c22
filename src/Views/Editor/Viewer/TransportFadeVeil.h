#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

namespace oryn {

/// Fades an opaque widget toward the plain colour behind it by laying that colour
/// over it, partly see-through: the widget looks as if drawn at `opacity` over the
/// colour, without the offscreen pass a graphics effect makes of the widget and its
/// children at every paint (and the pending layout work that pass sends first).
/// The veil is a sibling over the widget: it follows the widget's geometry, shows
/// only while the widget is shown and faded, and takes no input. `behind` is read
/// at each paint, so the veil follows a change of colour scheme.
class TransportFadeVeil : public QWidget {
public:
    TransportFadeVeil(QWidget* target, std::function<QColor()> behind);

    void setOpacity(double opacity);
    /// How opaque the widget looks: 1 shows it as it is (and hides the veil).
    double opacity() const { return m_opacity; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void follow();

    QWidget* m_target;
    std::function<QColor()> m_behind;
    double m_opacity = 1.0;
};

} // namespace oryn
