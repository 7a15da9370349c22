#pragma once

#include "Views/Components/PanelKitLooks.h"

class QAbstractButton;
class QComboBox;

namespace oryn {

/// Named looks for what a box cannot say: the parts a platform control draws
/// besides its box (a check box's or radio button's indicator, a pop-up picker's
/// drop-down area and list), one inset side alone, and a fill that blends two
/// colours. Written from the same named parts as PanelKitLooks; panels reach these
/// through PanelKit:: too.
namespace PanelKitPartLooks {

using PanelKitLooks::SheetBox;
using PanelKitLooks::SheetColour;
using PanelKitLooks::SheetInsets;
using PanelKitLooks::SheetLook;

/// What a checked indicator shows besides its box.
enum class IndicatorMark {
    none,
    check, ///< the theme's check mark
};

/// The indicator of the controls of `type` (QCheckBox, QRadioButton): its box
/// (size, edge, fill, corners) and its states; `mark` over it while checked.
QString indicatorSheet(const QMetaObject& type, const SheetLook& look, IndicatorMark mark = IndicatorMark::none);

/// The look of a check box's or radio button's own text (its colour, font and
/// states), with `gap` px between its indicator and the text.
void styleIndicatorLabel(QAbstractButton* box, const SheetLook& look, int gap);

/// A pop-up picker: its box and focus edge, a drop-down area `dropDownWidth` px
/// wide without the platform's arrow (PanelKit::decorate() draws the chevron)
/// unless `platformArrow`, and the list it opens (fill, text, edge, the chosen
/// row's colours).
struct PickerLook {
    SheetBox box;
    std::optional<SheetColour> focusEdge;
    int dropDownWidth = 20;
    SheetBox list;
    bool platformArrow = false;
};
void stylePicker(QComboBox* picker, const PickerLook& look);

/// Only the inset after the content, `px` wide: the widget's other insets stay
/// as the sheets around it give them.
void styleTrailingInset(QWidget* widget, int px);

/// A fill running from `from` at the top-left corner to `to` at the bottom-right,
/// corners of `radius` px, behind the widget (by its nearest Qt class).
void styleBlendedBackground(QWidget* widget, const SheetColour& from, const SheetColour& to, double radius);

/// A chip's type: small text of `weight` in `padding`.
struct ChipType {
    int fontPx = 9;
    int weight = 500;
    SheetInsets padding = {4, 8};
};

/// A chip: `text` on a rounded fill without an edge.
SheetLook chipLook(const QColor& fill, const QColor& text, const ChipType& type = {});

} // namespace PanelKitPartLooks

namespace PanelKit {
using namespace PanelKitPartLooks;
} // namespace PanelKit

} // namespace oryn
