#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// Writes one still of a media file to an image file: the picture shown at a time
/// (display orientation applied, at most 3840 × 2160), or, when there is no file
/// or its picture cannot be taken, a black 1920 × 1080 card with the timecode in
/// white. JPEG (quality 92) when the destination's extension is jpg or jpeg (case
/// ignored), PNG otherwise.
///
/// The image is written atomically: a full disk or a failed write leaves no
/// partial file, and whatever was at the destination stays.
///
/// Blocks while it decodes and encodes: run it off the GUI thread.
namespace StillFrameWriter {

struct Request {
    std::optional<QString> sourcePath;
    qint64 frame = 0;
    double frameRate = 30;
    QString destinationPath;
    QString timecode;
};

enum class Outcome { still, card, failed };

Outcome write(const Request& request);

} // namespace StillFrameWriter

} // namespace oryn
