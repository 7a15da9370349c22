#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QColor>
#include <QString>

#include <functional>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace oryn {

class BoundSlider;

/// The slider rows and section titles the look panels (film grain, lens
/// correction) share: a label of a fixed width, a continuous slider tinted in the
/// panel's colour and the value as text.
namespace VideoLookRows {

struct SliderRow {
    QWidget* row = nullptr;
    BoundSlider* slider = nullptr;
    QLabel* value = nullptr;
    std::function<QString()> text; ///< the value text as it should read now
    void sync() const;
};

/// A slider row: `label` in a box `labelWidth` wide, the slider over lower…upper
/// and the value formatted "%.2f" + `unit` in a box `valueWidth` wide.
SliderRow slider(QWidget* parent, const QString& label, int labelWidth, Binding<double> value, double lower,
                 double upper, const QColor& tint, int valueWidth, const QString& unit = {});
/// A slider track and handle in `tint`.
QString sliderStyle(const QColor& tint);
/// A group: its title (10 pt semibold) then its rows, 8 apart.
QVBoxLayout* group(QWidget* parent, const QString& title, QVBoxLayout* into);

} // namespace VideoLookRows

} // namespace oryn
