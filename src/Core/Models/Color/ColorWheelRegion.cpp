/*
 * Derives a wheel's display texts, choosing the brightness caption by label, not by id.
 */
#include "Core/Models/Color/ColorWheelRegion.h"

namespace oryn {

using namespace Qt::Literals::StringLiterals;

QString ColorWheelRegion::brightnessLabel() const
{
    if (label == u"Shadows")
        return u"Lift"_s;
    if (label == u"Midtones")
        return u"Γ"_s;
    if (label == u"Highlights")
        return u"Gain"_s;
    return u"Brt"_s;
}

QString ColorWheelRegion::readout() const
{
    // Rounding can show a full turn: hue 359.7 with saturation 0.256 reads "H:360° S:26%".
    return QString::asprintf("H:%.0f° S:%.0f%%", hue, saturation * 100);
}

} // namespace oryn
