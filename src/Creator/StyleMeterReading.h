#pragma once

#include "Creator/StyleMeterTone.h"

#include <QString>

namespace oryn {

/// One meter of a style preview: its caption, the bar's fill on a 0…1 scale (passed
/// on as it is, so a value beyond the scale stays visible to the drawing) and the
/// text beside it.
struct StyleMeterReading {
    QString label;
    double value = 0;
    QString displayValue;
    StyleMeterTone tone = StyleMeterTone::primary;
    bool operator==(const StyleMeterReading&) const = default;
};

} // namespace oryn
