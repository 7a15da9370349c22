#pragma once

#include "Platform/Media/MediaError.h"

#include <QList>
#include <QString>

#include <atomic>
#include <expected>

namespace oryn {

/// The compressed packets of a file's video track, without decoding them: what a
/// bit-rate history is drawn from.
///
/// A track longer than `kWholeReadSeconds` is sampled: `kSampleWindows` windows
/// of `kWindowSeconds` spread over it are read (seeking between them), never the
/// whole file. Packets without a usable time (none given, or running backwards)
/// are skipped and counted in `skippedPackets`; a stream that gives no times at
/// all (a raw elementary stream) is laid out at its nominal frame rate instead.
struct VideoPacketLog {
    struct Packet {
        double seconds = 0; ///< presentation time from the track's start
        qint64 bytes = 0;
        bool key = false;
        bool operator==(const Packet&) const = default;
    };

    /// "h264", "hevc", … (the decoder's short name), its profile name ("High"), and
    /// the container's four-character code when it gives one.
    QString codecName;
    QString profileName;
    QString fourCC;
    double durationSeconds = 0; ///< the whole track's
    double frameRate = 0;
    /// True when only windows of the track were read.
    bool sampled = false;
    int skippedPackets = 0;
    QList<Packet> packets; ///< in file order

    static constexpr double kWholeReadSeconds = 20 * 60;
    static constexpr int kSampleWindows = 40;
    static constexpr double kWindowSeconds = 15;

    /// Reads the packets of `path`'s first video track shown from `fromSeconds` to
    /// `toSeconds` (the end when infinite); stops early (with what it read) when
    /// `cancel` is set.
    static std::expected<VideoPacketLog, MediaError> read(const QString& path, double fromSeconds, double toSeconds,
                                                          const std::atomic<bool>* cancel = nullptr);
};

} // namespace oryn
