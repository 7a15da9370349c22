#pragma once

#include <QImage>

#include <optional>

namespace oryn {

/// The transfer functions of HDR video.
enum class HDRTransfer { pq, hlg };

/// What the 16-bit values of a decoded HDR picture hold: the file's own signal
/// (full range, RGB), encoded with its transfer function, in BT.2020 primaries
/// unless the file names BT.709. Such a picture is never shown as it is: it is
/// taken to the SDR picture first (see `HDRToneMapKernel::toStandardPicture`).
struct HDRSignal {
    HDRTransfer transfer = HDRTransfer::pq;
    bool bt2020 = true;

    bool operator==(const HDRSignal&) const = default;
};

/// Marks `picture` (a 64-bit RGB image) as holding `signal`.
void tagHDRSignal(QImage& picture, HDRSignal signal);
/// The signal a picture holds; none for an ordinary (SDR) picture.
std::optional<HDRSignal> hdrSignalOf(const QImage& picture);

} // namespace oryn
