#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <optional>

namespace oryn {

/// One still picture of a media file for a quick look by the vision tools: the
/// frame at `fraction` of the file's duration (any frame within one second either
/// side, a key frame when one lies there), upright by the track's rotation and
/// scaled down to fit `fit` before anyone looks at it, so memory stays bounded
/// whatever the file's size.
///
/// None when the file cannot be opened, states no positive finite duration, or
/// gives no picture near that time (audio only, truncated). Decodes: call it off
/// the GUI thread.
struct ClipStillFrame {
    static std::optional<QImage> at(const QString& path, double fraction, QSize fit);
};

} // namespace oryn
