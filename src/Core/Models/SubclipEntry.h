#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// A stored subclip of the subclip library: a named stretch of a source, in
/// seconds of that source, and the media asset it was marked on.
struct SubclipEntry {
    QString id;
    QString name;
    QString sourceClipName;
    double inPointSeconds = 0;
    double outPointSeconds = 0;
    /// The project asset the range was marked on; none for entries kept from
    /// before assets were recorded.
    std::optional<QString> assetID;

    bool operator==(const SubclipEntry&) const = default;
};

} // namespace oryn
