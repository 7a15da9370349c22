#pragma once

#include <QString>

namespace oryn {

/// A chapter the automatic chapter panel found: where it starts, in seconds of the
/// timeline, and its title.
struct LegacyAutoChapter {
    QString id;
    QString title;
    double startSeconds = 0;
    bool selected = true;

    bool operator==(const LegacyAutoChapter&) const = default;
};

} // namespace oryn
