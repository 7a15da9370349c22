#pragma once

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QSize;

namespace oryn {

struct VideoDenoiseStrength;

/// The denoiser of one stream of frames (see `VideoDenoiseKernel` for what it
/// does), keeping what neighbouring frames share: each picture converted and
/// smoothed once, and one motion search per pair of frames, which serves both:
/// frame n's flow towards n+1 is searched, and n+1's back towards n is that flow
/// reversed. A frame's picture never depends on what was kept, which thread drew
/// it or in which order: whatever is kept is what would be worked out again (the
/// code values filed beside the pictures, which the shelf may have let go, decide
/// only whether the frame is worked on from them or from its RGB).
///
/// Pictures are known by `QImage::cacheKey()`, so the same decoded picture handed
/// to several frames is worked on once. Small bounded caches: eight frames, eight
/// flows (at the flow's small scale) and two sets of working pictures. Safe to call
/// from several threads at once; a frame whose work another thread is doing waits
/// for it rather than doing it twice.
class VideoDenoiser {
public:
    /// Where a denoised picture's memory comes from: an opaque 32-bit RGB picture
    /// of the size asked for, whose every pixel the denoiser writes (a pool that
    /// keeps the memory of pictures no longer used, say). Without one, or when it
    /// gives something else, the picture is made as any other.
    using PictureMaker = std::function<QImage(const QSize&)>;

    /// The 8-bit 4:2:0 code values a picture was decoded from (a byte a level,
    /// planes without padding: the chroma at half size each way, rounded up), with
    /// the matrix's luma weights and the range, and whatever holds them: the
    /// denoiser reads them in place for as long as it keeps what it made of them.
    struct CodeValues {
        std::shared_ptr<const void> holder;
        const unsigned char* luma = nullptr;
        const unsigned char* cb = nullptr;
        const unsigned char* cr = nullptr;
        int width = 0, height = 0;
        double kr = 0.2126, kb = 0.0722;
        bool fullRange = false;
    };
    /// Where a picture's code values are found: none when it has none. A frame is
    /// worked on from them when it and every neighbour averaged in have them in one
    /// matrix and range, else from its RGB.
    using CodeValuesFinder = std::function<std::optional<CodeValues>(const QImage&)>;

    /// Where the code values of a picture denoised from code values go, as the
    /// movie encoder writes them (8-bit 4:2:0 video-range BT.709): the planes the
    /// picture was made from, before the clamp to RGB clipped the noise left on a
    /// saturated colour. Called with the picture returned, before it is.
    struct EncoderPlanes {
        int width = 0, height = 0;
        const unsigned char* luma = nullptr;
        qsizetype lumaStride = 0;
        const unsigned char* cb = nullptr; ///< at half size each way, rounded up
        const unsigned char* cr = nullptr;
        qsizetype chromaStride = 0;
    };
    using EncoderCodesKeeper = std::function<void(const QImage& picture, const EncoderPlanes& planes)>;

    /// Called for a picture before its RGB is read (a picture handed out before its
    /// conversion is converted then); the denoiser reads none of a frame worked on
    /// from code values.
    using BeforeReadingRgb = std::function<void(const QImage&)>;

    explicit VideoDenoiser(PictureMaker makePicture = {}, CodeValuesFinder codeValues = {},
                           BeforeReadingRgb beforeReadingRgb = {});
    ~VideoDenoiser();
    VideoDenoiser(const VideoDenoiser&) = delete;
    VideoDenoiser& operator=(const VideoDenoiser&) = delete;

    /// `picture` denoised with `neighbours` listed as the clip gives them: alternately
    /// before and after it, nearest first (frames −1, +1, −2, +2). Neighbours of
    /// another size are skipped, and so are the picture itself and a neighbour
    /// given again (the same picture, by its cache key): each picture is averaged in
    /// once. The picture itself when nothing is to be done.
    /// With `keepCodes`, a picture worked on from its code values hands them to it too.
    QImage denoise(const QImage& picture, const QList<QImage>& neighbours, const VideoDenoiseStrength& strength,
                   const EncoderCodesKeeper& keepCodes = {});

    /// How many motion searches it has run: one per pair of frames, however many
    /// of the frames drawn use that pair.
    qint64 flowsSearched() const;

private:
    struct Caches;
    std::unique_ptr<Caches> m_caches;
    PictureMaker m_makePicture;
    CodeValuesFinder m_codeValues;
    BeforeReadingRgb m_beforeReadingRgb;
};

} // namespace oryn
