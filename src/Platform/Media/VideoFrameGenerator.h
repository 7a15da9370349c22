#pragma once

#include "Platform/Media/MediaError.h"
#include "Platform/Media/MediaTime.h"
#include "Platform/Media/PictureCells.h"
#include "Platform/Media/VideoPicture.h"
#include "Platform/Media/YCbCrFrame.h"

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace oryn {

class BackwardWindowBudget;

/// Pictures of a file's first video track at given times, as upright RGB images.
///
/// One decoder stays open across requests: a request later than the previous one
/// decodes forward from where the last one stopped unless a key frame lies in
/// between, so a filmstrip costs about one pass over the file. Earlier times seek.
///
/// A request names a time and a window around it (tolerance before and after). The
/// answer is the first frame, in presentation order, that is on screen somewhere in
/// the window; with zero tolerances that is exactly the frame shown at the time.
///
/// Not thread-safe: use one generator from one thread at a time (generators on
/// different threads may share a backward window budget).
class VideoFrameGenerator {
public:
    static std::expected<std::unique_ptr<VideoFrameGenerator>, MediaError> open(const QString& path);
    ~VideoFrameGenerator();
    VideoFrameGenerator(const VideoFrameGenerator&) = delete;
    VideoFrameGenerator& operator=(const VideoFrameGenerator&) = delete;

    /// Images are scaled down (never up) to fit this box, keeping their aspect ratio;
    /// an empty size means full size.
    void setMaximumSize(QSize size);
    /// Rotates and mirrors by the track's display matrix (on by default).
    void setAppliesPreferredTransform(bool applies);
    void setTolerance(MediaTime before, MediaTime after);
    /// When the tolerance window holds a key frame, answers with that (the latest
    /// one in the window) instead of the window's first frame: a quick look at a
    /// file (a measurement, a thumbnail) then decodes a frame or two instead of up to
    /// a whole group of pictures. It also decodes without frame threads, which would
    /// queue pictures ahead after every seek. Off by default.
    void setPrefersKeyFrames(bool prefers);
    /// When the tolerance window holds a key frame, answers with the one nearest
    /// the time asked (unless the picture on hand is as near), instead of the
    /// window's first frame: a few pictures spread over a file then decode a frame
    /// each where a key frame lies close by, and an all-intra file still gives the
    /// very picture shown at the time. Where the window holds none, the window's
    /// first frame as usual. Decoder threads stay as they are. Off by default;
    /// `setPrefersKeyFrames` takes precedence.
    void setPrefersNearestKeyFrame(bool prefers);
    /// Decodes with at most `threads` threads (0, the default: one per core), for
    /// readers that decode side by side and share the cores better with fewer each.
    /// Set it before the first request: it starts a fresh decoder.
    void setDecoderThreads(int threads);
    /// Trades the last bit of colour precision (rounding, chroma interpolation) for
    /// several times faster conversion: for playback and export, where every frame of
    /// a full-size picture is converted. Off by default.
    void setFastConversion(bool fast);
    /// Converts a picture from a large frame (720p and up) on several threads even
    /// when the image asked for is small, for a caller that waits on every picture
    /// while the cores could share the conversion; the image is the same either way.
    /// Off by default: a thumbnail of a large frame is converted on the calling thread.
    void setSpreadsConversion(bool spreads);
    /// For the viewer's half-size preview while it plays: an 8-bit 4:2:0 SDR picture
    /// (BT.601 or BT.709, upright, square pixels) shown at exactly half its width and
    /// height is converted in one cheap pass, each pixel from the mean of its 2×2
    /// luma samples and the chroma sample already at that size, instead of through
    /// the scaler's bicubic filter: a little softer, several times faster. Pictures
    /// for an encoder, a thumbnail or a measurement keep the scaler. Off by default.
    void setPreviewConversion(bool preview);
    /// Keeps the signal of HDR video (PQ or HLG, as the file tags its transfer) at 16
    /// bits: its images are then 64-bit RGB holding the file's own values, tagged
    /// with `tagHDRSignal`, for the caller to tone-map. Off by default: images are
    /// then the signal's 8-bit values, as for any other file.
    void setKeepsHDRSignal(bool keeps);
    /// Files the 8-bit 4:2:0 planes of every SDR picture given at its decoded size,
    /// upright and square (see `DecodedCodeValues`), for nodes that work on them.
    /// Off by default.
    void setKeepsCodeValues(bool keeps);
    /// With `setKeepsCodeValues`, `copyImage` hands out a picture whose code values
    /// are filed before converting it to RGB: its pixels are undefined until
    /// `DecodedCodeValues::convert` is asked for it, which converts them as this
    /// generator would have, once, on the asking thread. For a reader that may work
    /// from the code values alone (a denoiser), so that a picture no one reads as
    /// RGB is never converted. Other requests, and pictures without code values,
    /// are converted as ever. Off by default.
    void setDefersConversion(bool defers);
    /// Leaves out the decoder's in-loop deblocking (where the codec has one, as
    /// H.264 and HEVC do): pictures then keep a little blocking, which grows over a
    /// group of pictures, for a sixth less decoding. For measurements that average
    /// over the picture, never for pictures shown or encoded. Off by default.
    void setSkipsLoopFilter(bool skips);
    /// Lets the decoder take the shortcuts that stray from its standard to no visible
    /// effect (libavcodec's "fast" flag: H.264 and HEVC then copy less of each unit
    /// of the stream and do not deblock across slices decoded side by side). For
    /// measurements, never for pictures shown or encoded. Off by default.
    void setFastDecoding(bool fast);
    /// While `*cancel` is set, a request stops decoding between two pictures and
    /// fails with `noFrameAtTime`; the generator stays usable for later requests.
    /// The flag must outlive the generator (or be replaced by null first).
    void setCancelFlag(const std::atomic<bool>* cancel);
    /// Holds up to `bytes` of decoded pictures for requests that step back a little
    /// (a clip played backwards): on such a step the pictures from the key frame
    /// before the one asked for up to it are decoded once, all of them, and the
    /// requests that follow are answered from them in any order, instead of a seek
    /// and a decode of up to a whole group of pictures for every frame. The window
    /// never holds more than one such run, and pictures nearest the one asked for
    /// are kept first when the run is larger than `bytes`. 0 (the default): off.
    ///
    /// Every generator's window also draws on one budget that they share (see
    /// `BackwardWindowBudget`): when it is spent, the windows used least recently
    /// are given back first, so many reversed clips together keep no more than it.
    void setBackwardWindow(qint64 bytes);
    /// The shared budget the backward window draws on (null: the process's own).
    void setBackwardWindowBudget(std::shared_ptr<BackwardWindowBudget> budget);
    /// The bytes of decoded pictures held for stepping back now.
    qint64 backwardWindowBytes() const;
    /// How many pictures have been decoded since the file was opened.
    qint64 picturesDecoded() const;

    /// The time of the latest key frame at or before `time` that the container's
    /// index lists; none when the index lists none there (or is empty until the
    /// first seek, as in some Matroska files).
    std::optional<MediaTime> keyFrameAtOrBefore(MediaTime time) const;
    /// The coded bytes per picture pixel of the pictures from `from` up to `to`, as
    /// the container's index lists their sizes: a measure of how much decoding them
    /// takes beyond their count. None when the index does not list every picture
    /// (only key frames, as Matroska's cues) or lists none in the span.
    std::optional<double> codedBytesPerPixel(MediaTime from, MediaTime to) const;

    /// The image shown at `time`; `actualTime` receives the chosen frame's time.
    std::expected<QImage, MediaError> copyImage(MediaTime time, MediaTime* actualTime = nullptr);

    /// Decodes part of the way to the frame `copyImage(time)` gives, so that a
    /// request for it later decodes little: from where decoding stands (after a
    /// seek, the key frame it lands on) this call goes one `steps`-th of the way
    /// to `time`, at least one picture. Asked once per played frame with the frames
    /// left before the picture is shown, a seek's catch-up is spread over them
    /// instead of falling on one frame. True once that frame is on hand (a request
    /// for it then decodes nothing); false with more to decode, or when the file
    /// cannot give it (a request then says why). `steps` below 2 decodes all of it.
    bool approach(MediaTime time, int steps);

    /// The frame `copyImage` gives, reduced to `columns` × `rows` cell means and its
    /// luma spread (see `PictureCells`), upright: for a measurement that looks at
    /// every frame. An 8-bit planar Y'CbCr picture is measured from its planes, at a
    /// small fraction of a conversion's cost; any other (or one turned by its display
    /// matrix) is converted as `copyImage` converts it and measured from that.
    std::expected<void, MediaError> copyCells(MediaTime time, int columns, int rows, PictureCells& into,
                                              MediaTime* actualTime = nullptr);

    /// A request for cells to come: its time and the tolerance before and after it
    /// that `setTolerance` will have set.
    struct CellsWindow {
        MediaTime time;
        MediaTime before;
        MediaTime after;
    };
    /// Measures pictures as decoding passes them, for requests to come: `sink(i,
    /// cells)` receives the cells `copyCells(windows[i].time, columns, rows, …)` would
    /// give a generator of the same file with the same decoding settings (of any
    /// maximum size) that has not yet decoded into the window (a reader that asks
    /// frame after frame), bit for bit, once the picture it would give has been
    /// decoded here on the way to other requests. A window is left out (and such a
    /// request then decodes as usual) where that picture cannot be told from here:
    /// one that is not an 8-bit planar SDR picture measured from its planes
    /// (interlaced, turned, HDR, another format), one next to pictures left undecoded
    /// on the way to an earlier window, a key frame the index lists inside the window
    /// that is another picture, timestamps out of order, or a generator that prefers
    /// key frames. `sink` is called on the decoding thread, in the order pictures are
    /// shown; an empty list ends it.
    void setCellsInPassing(int columns, int rows, std::vector<CellsWindow> windows,
                           std::function<void(size_t window, const PictureCells& cells)> sink);

    /// The same frame as `copyImage`, but kept as decoded when it needs no change on
    /// its way to an encoder (see `VideoPicture`); otherwise as the same RGB image.
    std::expected<VideoPicture, MediaError> copyPicture(MediaTime time, MediaTime* actualTime = nullptr);
    /// As `copyPicture`, for an encoder of pictures the maximum size: a decoded frame
    /// larger than it is scaled in its own format (YUV to YUV, once) to the size the
    /// image would have, and stays a decoded frame where the encoder can take it.
    std::expected<VideoPicture, MediaError> copyEncoderPicture(MediaTime time);
    /// The same frame as its code values, at the decoded size, before any conversion
    /// to RGB (the maximum size and the transform do not apply): for signal meters.
    std::expected<YCbCrFrame, MediaError> copyCodeValues(MediaTime time, MediaTime* actualTime = nullptr);

    /// The file's length as its container states it, else the track's; none when
    /// neither is known.
    std::optional<MediaTime> duration() const;

    /// True once decoding ran off the end of the track; a failed request then means
    /// the time lies after the last frame, and so will every later time.
    bool reachedEnd() const;
    /// Once `reachedEnd`, the time of the track's last frame, if decoding met one.
    std::optional<MediaTime> lastFrameTime() const;

private:
    struct State;
    explicit VideoFrameGenerator(std::unique_ptr<State> state);
    std::unique_ptr<State> d;
};

} // namespace oryn
