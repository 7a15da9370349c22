#pragma once

#include "Media/Management/LocatorStrategy.h"

#include <QString>

namespace oryn {

/// A file that may be the one looked for, and how sure the locator is (0…1).
struct LocatorCandidate {
    QString path;
    double confidence = 0;
    LocatorStrategy strategy = LocatorStrategy::fileName;

    bool operator==(const LocatorCandidate&) const = default;
};

} // namespace oryn
