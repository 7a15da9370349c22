#pragma once

#include <QString>

namespace oryn {

/// A placeholder of the batch rename pattern, with the chip's description and the
/// example its hover help shows.
struct RenameToken {
    QString token;
    QString description;
    QString example;

    bool operator==(const RenameToken&) const = default;
};

} // namespace oryn
