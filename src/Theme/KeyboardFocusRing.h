#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

namespace oryn {

/// Shows where the keyboard focus is. When a control takes the focus from the
/// keyboard (Tab, Shift+Tab, a shortcut or a mnemonic), a ring in the accent colour
/// is drawn around the part of it that is on screen, over whatever style sheet the
/// control carries; a click that moves the focus puts no ring up, and the ring
/// follows the control as it moves, resizes or scrolls, and goes when it hides or
/// loses the focus.
///
/// Installed once on the application by the kit's look; one ring per window.
class KeyboardFocusRing : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;

    /// The control the ring is drawn around, if one is shown.
    static QWidget* ringedWidget();
    /// The ring itself (a child of the control's window), when shown.
    static QWidget* ringWidget();
    /// The part of `target` on screen, in its window's coordinates: its rectangle
    /// clipped by every widget that holds it.
    static QRect shownPart(const QWidget* target);
    /// How far outside the control the ring's outer edge lies, in pixels.
    static constexpr int kOutset = 3;

private:
    void follow(QWidget* target);
    void place();
    void drop();

    QPointer<QWidget> m_target;
};

} // namespace oryn
