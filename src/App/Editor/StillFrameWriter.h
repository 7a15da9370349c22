#pragma once

#include <QString>

#include <memory>
#include <optional>

namespace oryn {

struct RenderGraph;

/// Writes one still to an image file: with a timeline's pictures, the frame the
/// viewer composes there (every layer, grade and overlay, at the project's size);
/// else the picture of a media file at a time (display orientation applied, at most
/// 3840 × 2160); when nothing is composed there, or there is no file or its
/// picture cannot be taken, a black 1920 × 1080 card with the timecode in white. A
/// composed frame whose media is missing is not saved: the write fails. JPEG (quality 92) when the destination's
/// extension is jpg or jpeg (case ignored), PNG otherwise.
///
/// The image is written atomically: a full disk or a failed write leaves no
/// partial file, and whatever was at the destination stays.
///
/// Blocks while it decodes and encodes: run it off the GUI thread.
namespace StillFrameWriter {

struct Request {
    /// The timeline's pictures; `frame` is then a timeline frame.
    std::shared_ptr<const RenderGraph> pictures;
    std::optional<QString> sourcePath;
    qint64 frame = 0;
    double frameRate = 30;
    QString destinationPath;
    QString timecode;
};

enum class StillWritten { still, card, failed };

StillWritten write(const Request& request);

} // namespace StillFrameWriter

} // namespace oryn
