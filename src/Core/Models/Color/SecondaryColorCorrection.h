/*
 * Holds one secondary correction as a plain value: how its area is selected, the shape mask's
 * geometry, and the grade applied there. The settings for qualifier and mask sit side by side
 * whatever the mode, and nothing here checks one against another. Equality works on the members,
 * while the field table names them for storage, so the two have to be kept in step when a member
 * is added.
 */
#pragma once

#include "Platform/Foundation/RecordField.h"

#include "Core/Models/Color/HueSatCurve.h"
#include "Core/Models/Color/SecondaryQualifierMode.h"
#include "Core/Models/Effects/ShapeMaskBlend.h"

#include <QString>

namespace oryn {

/// A grade adjustment confined to part of the picture: a qualifier (hue, luma,
/// saturation, skin) or a shape mask, and what to change inside it. The defaults
/// are a new correction's; nothing is clamped.
struct SecondaryColorCorrection {
    // Empty by default, so whoever creates a correction has to supply the identity.
    QString id;
    QString name;
    bool enabled = true;
    // Picks between the qualifier and the mask shapes. Changing it leaves the numbers of the other
    // kind in place, so switching from hue to circle and back keeps the qualifier's centre, width
    // and softness.
    SecondaryQualifierMode qualifierMode = SecondaryQualifierMode::hue;
    double qualifierCenter = 0.3;
    double qualifierWidth = 0.15;
    double qualifierSoftness = 0.1;
    bool invertMask = false;
    double maskCenterX = 0.5;
    double maskCenterY = 0.5;
    double maskWidth = 0.4;
    double maskHeight = 0.4;
    double maskRotation = 0;
    double maskFeather = 0.15;
    ShapeMaskBlend maskBlend = ShapeMaskBlend::add;
    // Lift, gamma and gain are kept as separate numbers per channel, so each has its own entry in
    // the field table.
    double liftR = 0;
    double liftG = 0;
    double liftB = 0;
    double gammaR = 0;
    double gammaG = 0;
    double gammaB = 0;
    double gainR = 0;
    double gainG = 0;
    double gainB = 0;
    double saturation = 0;
    // Starts with two points at 0.5 rather than an empty list, so a new correction already has a
    // curve to edit.
    HueSatCurve hueSatCurve;

    // Compares every member, including `id` and the ids of the curve's points, and compares
    // numbers exactly. Two corrections with the same grade but different ids are therefore
    // unequal.
    bool operator==(const SecondaryColorCorrection&) const = default;

    // A member left out of this list would still count in comparisons but would not be part of the
    // record. The quoted names belong to the stored form, so renaming a member does not by itself
    // require changing its key.
    static constexpr auto fields()
    {
        return std::tuple{field("id", &SecondaryColorCorrection::id),
                          field("name", &SecondaryColorCorrection::name),
                          field("enabled", &SecondaryColorCorrection::enabled),
                          field("qualifierMode", &SecondaryColorCorrection::qualifierMode),
                          field("qualifierCenter", &SecondaryColorCorrection::qualifierCenter),
                          field("qualifierWidth", &SecondaryColorCorrection::qualifierWidth),
                          field("qualifierSoftness", &SecondaryColorCorrection::qualifierSoftness),
                          field("invertMask", &SecondaryColorCorrection::invertMask),
                          field("maskCenterX", &SecondaryColorCorrection::maskCenterX),
                          field("maskCenterY", &SecondaryColorCorrection::maskCenterY),
                          field("maskWidth", &SecondaryColorCorrection::maskWidth),
                          field("maskHeight", &SecondaryColorCorrection::maskHeight),
                          field("maskRotation", &SecondaryColorCorrection::maskRotation),
                          field("maskFeather", &SecondaryColorCorrection::maskFeather),
                          field("maskBlend", &SecondaryColorCorrection::maskBlend),
                          field("liftR", &SecondaryColorCorrection::liftR),
                          field("liftG", &SecondaryColorCorrection::liftG),
                          field("liftB", &SecondaryColorCorrection::liftB),
                          field("gammaR", &SecondaryColorCorrection::gammaR),
                          field("gammaG", &SecondaryColorCorrection::gammaG),
                          field("gammaB", &SecondaryColorCorrection::gammaB),
                          field("gainR", &SecondaryColorCorrection::gainR),
                          field("gainG", &SecondaryColorCorrection::gainG),
                          field("gainB", &SecondaryColorCorrection::gainB),
                          field("saturation", &SecondaryColorCorrection::saturation),
                          field("hueSatCurve", &SecondaryColorCorrection::hueSatCurve)};
    }
};

} // namespace oryn
