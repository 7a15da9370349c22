/*
 * Turns measured motions into corrections in one pass: the options are held to bounded ranges, the
 * motions copied into a libvidstab array, and the library's preprocessing rewrites that array in
 * place. The result has one entry per motion, in order, or none when the input is refused or a
 * library step fails. No state is kept between calls.
 */
#include "Platform/Vision/CameraPathSmoothing.h"

#include "Platform/Vision/VidStabLibrary.h"

#include <algorithm>
#include <cmath>

namespace oryn::CameraPathSmoothing {

namespace {

// Comes before each clamp of a double, since std::clamp hands a NaN back unchanged.
double finiteOr(double v, double fallback)
{
    return std::isfinite(v) ? v : fallback;
}

} // namespace

QList<CameraTransform> corrections(const QList<CameraTransform>& motions, QSize size, const CameraPathOptions& options)
{
    if (motions.isEmpty() || size.width() < 2 || size.height() < 2 || size.width() > 16384 || size.height() > 16384)
        return {};
    VidStabLibrary::quietenLog();
    VSFrameInfo info;
    if (!vsFrameInfoInit(&info, size.width(), size.height(), PF_GRAY8)) // true on success
        return {};
    VSTransformConfig conf = vsTransformGetDefaultConfig("oryn");
    conf.relative = options.relative ? 1 : 0;
    conf.smoothing = std::clamp(options.smoothing, 0, 1000);
    // Any negative limit becomes −1, the library's mark for none, while 0 stays a real limit.
    conf.maxShift = options.maxShift < 0 ? -1 : std::min(options.maxShift, 16384);
    const double maxAngle = finiteOr(options.maxAngle, -1);
    conf.maxAngle = maxAngle < 0 ? -1 : std::min(maxAngle, 3.2);
    conf.optZoom = std::clamp(options.optimalZoom, 0, 2);
    conf.zoom = std::clamp(finiteOr(options.zoomPercent, 0), -50.0, 100.0);
    conf.zoomSpeed = std::clamp(finiteOr(options.zoomSpeed, 0.25), 0.0, 5.0);
    conf.crop = VSCropBorder;
    conf.camPathAlgo = VSGaussian;
    conf.simpleMotionCalculation = 0;
    conf.storeTransforms = 0;
    conf.smoothZoom = 0;
    conf.verbose = 0;
    VSTransformData data;
    if (vsTransformDataInit(&data, &conf, &info, &info) != VS_OK)
        return {};
    VSTransformations path;
    vsTransformationsInit(&path);
    path.len = int(motions.size());
    // Taken from libvidstab's own allocator because vsTransformationsCleanup frees it, and zeroed
    // so that fields not set below start at 0.
    path.ts = static_cast<VSTransform*>(vs_zalloc(sizeof(VSTransform) * size_t(path.len)));
    QList<CameraTransform> out;
    if (path.ts) {
        for (int i = 0; i < path.len; ++i) {
            const CameraTransform& m = motions[i];
            VSTransform& t = path.ts[i];
            // A non-finite value counts as no movement, so one bad frame cannot spread through the
            // smoothing to its neighbours.
            t.x = finiteOr(m.x, 0);
            t.y = finiteOr(m.y, 0);
            t.alpha = finiteOr(m.alpha, 0);
            t.zoom = 0;
        }
        if (vsPreprocessTransforms(&data, &path) == VS_OK) {
            const double level = finiteOr(options.levelAngle, 0);
            out.reserve(path.len);
            for (int i = 0; i < path.len; ++i) {
                const VSTransform& t = path.ts[i];
                // The levelling angle joins after the limits are applied: with maxAngle 0.1 and a
                // level of 0.05, an angle can reach 0.15.
                out.append({finiteOr(t.x, 0), finiteOr(t.y, 0), finiteOr(t.alpha, 0) + level, finiteOr(t.zoom, 0)});
            }
        }
    }
    vsTransformationsCleanup(&path);
    vsTransformDataCleanup(&data);
    return out;
}

} // namespace oryn::CameraPathSmoothing
