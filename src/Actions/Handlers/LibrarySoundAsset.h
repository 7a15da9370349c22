#pragma once

#include <QString>

#include <optional>

namespace oryn {

struct MediaAsset;
struct Timeline;

/// The project asset of a sound the built-in libraries made: the file is copied
/// into the package's media folder when there is one (so the package stays whole
/// and the clip never points into a cache), else referenced where it was made.
namespace LibrarySoundAsset {

MediaAsset make(const QString& generatedPath, const QString& name, double seconds, const QString& mediaFolder,
                const std::optional<Timeline>& timeline);
/// The asset of a file of the user's own library: referenced where it lies.
MediaAsset referenced(const QString& path, const QString& name, double seconds,
                      const std::optional<Timeline>& timeline);

} // namespace LibrarySoundAsset

} // namespace oryn
