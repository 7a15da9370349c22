#pragma once

#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace oryn {

/// A named snapshot of a clip's whole grade: its LUT stack, its secondaries and
/// its basic grade (the seven light values and the white balance, in the slider
/// scale -100…100), so restoring it brings back what the picture showed.
struct ColorVersion {
    QString id;
    QString name;
    QDateTime createdAt;
    LUTStack lutStack;
    QList<SecondaryColorCorrection> secondaries;
    double exposure = 0;
    double contrast = 0;
    double brightness = 0;
    double highlights = 0;
    double shadows = 0;
    double saturation = 0;
    double hue = 0;
    double temperature = 0;
    double tint = 0;

    bool operator==(const ColorVersion&) const = default;
};

} // namespace oryn
