#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/VideoPicture.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <expected>
#include <memory>

namespace oryn {

/// The decoder of one layer's source file: the renderer keeps one per file, lane
/// and side, so stacked layers and both sides of a transition each read straight
/// through their own file. It remembers the last pictures it gave, so asking again
/// costs nothing.
///
/// While a viewer plays, it can decode the pictures its layer is asked for next on
/// a helper of the shared compute pool (`readAhead`), so every layer decodes ahead
/// of the playhead beside the others and a frame waits only for its composite. What
/// it holds ahead is bounded by `kMostAhead` pictures; a picture asked for that is
/// not coming is decoded at once (a seek), and a queued one that no helper has
/// started yet is decoded by the asking thread itself, so asking never waits for a
/// busy pool. A file that a cut will need soon is brought to its first picture a
/// little per played frame (`approach`), so no one frame pays for the whole seek.
///
/// A layer played backwards asks for each picture just before the last one; the
/// file's decoder then decodes a window, from the key frame before the picture up
/// to it, once, and answers the pictures before it from memory (at most
/// 256 MB of decoded pictures), rather than seeking for every frame.
///
/// A still image (a photo, a graphic) is read once and stands for every time.
///
/// Threads: calls come one at a time (the renderer's `prepare`, from whichever
/// thread runs it); the helper only touches the file while no call does, and the
/// destructor stops it.
class LayerDecoder {
public:
    /// The most pictures decoded, or queued to be decoded, ahead of being asked for.
    static constexpr int kMostAhead = 6;

    struct Wanted {
        MediaTime at;
        QSize limit; ///< the largest picture to decode (empty: full size)
        bool operator==(const Wanted&) const = default;
    };

    explicit LayerDecoder(QString path);
    ~LayerDecoder();
    LayerDecoder(const LayerDecoder&) = delete;
    LayerDecoder& operator=(const LayerDecoder&) = delete;

    /// Pictures for the viewer's half-size preview take the generator's one-pass
    /// conversion (see `VideoFrameGenerator::setPreviewConversion`); off by default,
    /// as pictures for an encoder are converted. Set it before the first picture:
    /// pictures already decoded are dropped.
    void setPreviewConversion(bool preview);
    /// Files the code values of the pictures it gives beside them (see
    /// `DecodedCodeValues`), for nodes that work on the file's own Y'CbCr. Off by
    /// default; pictures already decoded are dropped when it changes.
    void setKeepsCodeValues(bool keeps);
    /// Decodes with at most `threads` threads (0, the default: one per core), for
    /// layers decoded side by side, which share the cores: every frame thread holds
    /// pictures of its own. Set it before the file is opened; later it changes nothing.
    void setDecoderThreads(int threads);

    /// Opens the file on first use (a helper reading ahead may have opened it
    /// already); false (see `openError`) when it cannot be read.
    bool open();
    QString openError() const;

    /// The picture shown at `at`, no larger than `limit`. Past the file's last frame:
    /// that frame, held. With `rgbLater`, a picture decoded now whose code values
    /// are kept (`setKeepsCodeValues`) may come before its conversion to RGB (see
    /// `VideoFrameGenerator::setDefersConversion`): whoever reads its pixels asks
    /// `DecodedCodeValues::convert` first. Without it, every picture comes converted.
    std::expected<QImage, MediaError> picture(MediaTime at, QSize limit, bool rgbLater = false);
    /// The same frame kept as decoded where an encoder can take it, scaled to
    /// `limit` in its own format when larger (see
    /// `VideoFrameGenerator::copyEncoderPicture`); an image otherwise, remembered.
    std::expected<VideoPicture, MediaError> decodedPicture(MediaTime at, QSize limit);

    /// Decodes these pictures, in order, on a helper, after any still queued; those
    /// remembered or queued already are skipped, and beyond `kMostAhead` none is
    /// taken. A picture asked for passes the queue: those queued before it are
    /// dropped unseen.
    void readAhead(const QList<Wanted>& wanted);
    /// Brings the file's decoder a share of the way to `wanted` on a helper, after
    /// anything queued to read ahead: one `steps`-th of what is left (see
    /// `VideoFrameGenerator::approach`). Asked once per played frame with the
    /// frames left before a cut, the seek to a clip's first picture is spread over
    /// the frames before it; the picture, once there, is kept as if read ahead.
    /// A newer call replaces one that no helper has started.
    void approach(const Wanted& wanted, int steps);
    /// Drops what was queued or decoded ahead; returns when no helper runs.
    void stopReadingAhead();

    /// The pictures decoded from the file so far, read ahead or not (a still counts
    /// none); waits for a helper decoding one.
    qint64 picturesDecoded() const;

private:
    struct Shared;
    std::shared_ptr<Shared> d;
};

} // namespace oryn
