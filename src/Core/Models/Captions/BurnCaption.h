#pragma once

#include <QString>

namespace oryn {

/// One timed caption of the caption burn panel: burned in while `selected`.
struct BurnCaption {
    QString id;
    double startSeconds = 0;
    double endSeconds = 0;
    QString text; ///< lines separated by line feeds
    bool selected = true;

    bool operator==(const BurnCaption&) const = default;
};

} // namespace oryn
