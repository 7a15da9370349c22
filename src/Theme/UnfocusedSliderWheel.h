#pragma once

#include <QObject>

namespace oryn {

/// Keeps wheel turns over a slider that does not have the focus for the page under
/// it: the turn passes on to the scroll area (an inspector, a panel) as if the
/// slider were not there, so scrolling down a column of sliders never moves one of
/// them. A slider the user clicked or tabbed to takes the wheel as usual. Scroll
/// bars are left alone: their wheel is the page's own.
///
/// Installed once on the application by the kit's look; one filter for every
/// slider of every panel.
class UnfocusedSliderWheel : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace oryn
