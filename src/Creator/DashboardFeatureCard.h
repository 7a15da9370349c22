#pragma once

#include <QString>

namespace oryn {

/// One AI feature tile of the Creator OS home screen.
struct DashboardFeatureCard {
    QString id;
    /// Symbol drawn at the tile's top left.
    QString icon;
    QString title;
    /// One line; the tile wraps it to at most two.
    QString subtitle;
    /// Roadmap phase, shown as "Ph" and the number on an unavailable tile without a badge.
    qint64 phase = 1;
    bool isAvailable = true;
    /// Items waiting for the user; a badge shows when above 0.
    qint64 badgeCount = 0;

    bool operator==(const DashboardFeatureCard&) const = default;
};

} // namespace oryn
