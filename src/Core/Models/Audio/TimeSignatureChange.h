#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// From bar `barNumber` on, bars hold `numerator` beats of the note value `denominator`.
struct TimeSignatureChange {
    QString id;
    qint64 barNumber = 1;
    qint64 numerator = 4;
    qint64 denominator = 4;

    bool operator==(const TimeSignatureChange&) const = default;
};

/// Keys equal the field names, in field order; every key is required on reading.
Json toJson(const TimeSignatureChange& change);
JsonStatus fromJson(const Json& j, TimeSignatureChange& out);

} // namespace oryn
