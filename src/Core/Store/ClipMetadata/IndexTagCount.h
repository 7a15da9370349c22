#pragma once

#include <QString>

namespace oryn {

/// One entry of the index panel's tag cloud.
struct IndexTagCount {
    QString tag;
    qint64 count = 0;

    bool operator==(const IndexTagCount&) const = default;
};

} // namespace oryn
