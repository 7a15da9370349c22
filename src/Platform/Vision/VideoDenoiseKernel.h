#pragma once

#include <QList>

class QImage;

namespace oryn {

/// How hard the denoiser works: luma and chroma apart (0 nothing, 1 strong),
/// which stages run, and how much of what the spatial stage takes is given back.
struct VideoDenoiseStrength {
    double luma = 0.3;
    double chroma = 0.4;
    bool temporal = true;
    bool spatial = true;
    double spatialRadius = 2.0; ///< pixels of the picture
    double sharpnessRecovery = 0.5;
    double edgeProtect = 0.7;
    double scale = 1.0; ///< the mode's overall strength (light < 1 < aggressive)

    bool operator==(const VideoDenoiseStrength&) const = default;
};

/// Noise reduction for moving pictures.
///
/// Temporal stage: each neighbouring picture is warped onto this one along the
/// dense optical flow between them (OpenCV's DIS flow, searched once per pair of
/// frames at a reduced scale, each of its pixels moving the block of the picture
/// it stands for) and averaged in, each 2×2 block of pixels weighted by how well
/// the warped neighbour's luma agrees with it there, so moving detail and occluded
/// places keep their own picture; the chroma is averaged in too where the spatial
/// stage leaves it as it is. Spatial stage: an edge-preserving (bilateral) filter
/// of the luma (over half the radius once neighbours are averaged in) and of the
/// chroma (at half size, as 4:2:0 pictures carry it), each by its own amount.
/// Edges (strong gradients) keep the temporal result; part of the detail the
/// spatial stage took there is given back as sharpness recovery. Works on 8-bit
/// Y'CbCr planes: the file's own code values (its matrix and range, 4:2:0) when
/// the picture and every neighbour come with them (`VideoDenoiser::CodeValues`), else
/// full-range BT.601 made from the 32-bit RGB; the result is 32-bit RGB.
namespace VideoDenoiseKernel {

/// The width of the temporal stage's agreement for the luma, in 8-bit levels per
/// unit of its amount: a moved neighbour weighs exp(−d²/2h²) there, d² the mean
/// squared difference of its luma and the picture's round the pixel and h this
/// times the amount (at least 1 level). The chroma's is 48.
inline constexpr double kLumaAgreementWidth = 22.0;

/// `picture` denoised with `neighbours` (pictures of the same size; others are
/// skipped), listed alternately before and after it, nearest first (frames −1, +1,
/// −2, +2). The picture itself when nothing is to be done. Keeps nothing from one
/// call to the next; a stream of frames is denoised by a `VideoDenoiser`, which
/// shares the work neighbouring frames have in common, to the same pictures.
QImage denoise(const QImage& picture, const QList<QImage>& neighbours, const VideoDenoiseStrength& strength);

/// The noise taken out of `original` to give `denoised`, amplified eight times
/// round mid grey: a map that shows where and how much the filter works.
QImage noiseMap(const QImage& original, const QImage& denoised);

} // namespace VideoDenoiseKernel

} // namespace oryn
