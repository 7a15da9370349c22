#pragma once

#include <QStringList>

namespace oryn {

/// What a package copy left out: entries that are neither regular files, folders nor
/// links within the package (pipes, devices, sockets), by their path inside the
/// package, in the order they were met.
struct PackageCopyReport {
    QStringList skipped;

    bool operator==(const PackageCopyReport&) const = default;
};

} // namespace oryn
