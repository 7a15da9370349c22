#include "Platform/Vision/CameraMotionDetector.h"

#include "Platform/Vision/VidStabLibrary.h"

#include <QImage>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

// The OpenMP runtime's call (libgomp, which the motion search runs on), declared
// here: its header ships with GCC, and the fuzzing build's compiler does not see it.
extern "C" void omp_set_dynamic(int dynamicThreads);

namespace oryn {

namespace {

constexpr int kFewestFields = 4;

// Whether a measurement field has structure in every direction: the smaller
// eigenvalue of its gradients' structure tensor is not tiny beside the larger.
bool isTextured(const cv::Mat& luma, const Field& f)
{
    const int half = std::max(2, f.size / 2);
    const cv::Rect box = cv::Rect(f.x - half, f.y - half, 2 * half, 2 * half) & cv::Rect(0, 0, luma.cols, luma.rows);
    if (box.width < 3 || box.height < 3)
        return false;
    double xx = 0, yy = 0, xy = 0;
    for (int y = box.y; y < box.y + box.height - 1; ++y) {
        const uchar* row = luma.ptr<uchar>(y);
        const uchar* below = luma.ptr<uchar>(y + 1);
        for (int x = box.x; x < box.x + box.width - 1; ++x) {
            const double gx = double(row[x + 1]) - row[x];
            const double gy = double(below[x]) - row[x];
            xx += gx * gx;
            yy += gy * gy;
            xy += gx * gy;
        }
    }
    const double mean = (xx + yy) / 2;
    const double spread = std::sqrt((xx - yy) * (xx - yy) / 4 + xy * xy);
    const double larger = mean + spread, smaller = mean - spread;
    return larger > 0 && smaller >= 0.05 * larger;
}

} // namespace

struct CameraMotionDetector::State {
    VSMotionDetect detect{};
    VSTransformData transform{}; ///< only its frame info and options: motions to one transform
    VSFrameInfo info{};
    bool ready = false;
    cv::Mat luma;

    ~State()
    {
        if (ready) {
            vsMotionDetectionCleanup(&detect);
            vsTransformDataCleanup(&transform);
        }
    }
};

CameraMotionDetector::CameraMotionDetector(QSize size, CameraMotionTuning tuning)
    : d(std::make_unique<State>())
    , m_size(size)
{
    if (size.width() < 32 || size.height() < 32 || size.width() > 16384 || size.height() > 16384)
        return;
    VidStabLibrary::quietenLog();
    if (!vsFrameInfoInit(&d->info, size.width(), size.height(), PF_GRAY8)) // true on success
        return;
    VSMotionDetectConfig conf = vsMotionDetectGetDefaultConfig("oryn");
    conf.shakiness = std::clamp(tuning.shakiness, 1, 10);
    conf.accuracy = std::clamp(std::max(tuning.accuracy, conf.shakiness), 1, 15);
    conf.stepSize = std::clamp(tuning.stepSize, 1, 32);
    conf.contrastThreshold = std::isfinite(tuning.minContrast) ? std::clamp(tuning.minContrast, 0.0, 1.0) : 0.25;
    conf.virtualTripod = tuning.tripod ? 1 : 0;
    conf.show = 0;
    if (vsMotionDetectInit(&d->detect, &conf, &d->info) != VS_OK)
        return;
    VSTransformConfig tconf = vsTransformGetDefaultConfig("oryn");
    if (vsTransformDataInit(&d->transform, &tconf, &d->info, &d->info) != VS_OK) {
        vsMotionDetectionCleanup(&d->detect);
        return;
    }
    d->luma.create(size.height(), size.width(), CV_8UC1);
    d->ready = true;
}

CameraMotionDetector::~CameraMotionDetector() = default;

bool CameraMotionDetector::isValid() const
{
    return d->ready;
}

CameraTransform CameraMotionDetector::add(const QImage& picture)
{
    if (!d->ready || picture.isNull())
        return {};
    QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.size() != m_size)
        rgb = rgb.scaled(m_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const cv::Mat bgra(rgb.height(), rgb.width(), CV_8UC4, const_cast<uchar*>(rgb.constBits()),
                       size_t(rgb.bytesPerLine()));
    cv::cvtColor(bgra, d->luma, cv::COLOR_BGRA2GRAY);
    // Video range, as a decoder's luma plane holds it.
    d->luma.convertTo(d->luma, CV_8U, 219.0 / 255.0, 16.0);

    VSFrame frame;
    vsFrameNull(&frame);
    frame.data[0] = d->luma.data;
    frame.linesize[0] = int(d->luma.step[0]);
    // The motion search runs an OpenMP team per frame, one thread per core, whose
    // threads spin between frames. With the cores taken by other work, a 320x180
    // second cost 4.4 CPU-s instead of 0.6, nearly all of it spinning. Dynamic teams
    // are sized by the machine's load; the setting is this thread's, and the thread
    // analysing a clip is a pool's, so it is set here, before each team.
    omp_set_dynamic(1);
    LocalMotions motions;
    if (vsMotionDetection(&d->detect, &motions, &frame) != VS_OK)
        return {};
    // A field on a straight edge (a bar, a horizon) matches anywhere along it:
    // its shift along the edge is a guess, and enough such guesses bias the whole
    // frame's. Only fields with texture both ways vote, while there are enough.
    LocalMotions textured;
    vs_vector_init(&textured, vs_vector_size(&motions));
    for (int i = 0; i < vs_vector_size(&motions); ++i) {
        LocalMotion* m = LMGet(&motions, i);
        if (m && isTextured(d->luma, m->f))
            vs_vector_append(&textured, m);
    }
    LocalMotions* voting = vs_vector_size(&textured) >= kFewestFields ? &textured : &motions;
    VSManyLocalMotions many;
    vs_vector_init(&many, 1);
    vs_vector_append_dup(&many, voting, sizeof(LocalMotions));
    VSTransformations found;
    vsTransformationsInit(&found);
    CameraTransform out;
    if (vsLocalmotions2Transforms(&d->transform, &many, &found) == VS_OK && found.len == 1) {
        const VSTransform& t = found.ts[0];
        if (std::isfinite(t.x) && std::isfinite(t.y) && std::isfinite(t.alpha))
            out = {t.x, t.y, t.alpha, 0};
    }
    vsTransformationsCleanup(&found);
    // The copy in `many` shares its list's buffer, and `textured` the motions
    // themselves: free each once.
    vs_vector_fini(&textured);
    vs_vector_del(&motions);
    vs_vector_del(&many);
    return out;
}

} // namespace oryn
