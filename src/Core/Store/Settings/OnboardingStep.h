#pragma once

#include <QStringList>

namespace oryn {

/// One page of the first-run tour.
struct OnboardingStep {
    /// Its place, 0 to 3.
    int id = 0;
    QString title;
    QString subtitle;
    QString icon;
    QStringList bodyLines;
    QString hint;

    bool operator==(const OnboardingStep&) const = default;
};

} // namespace oryn
