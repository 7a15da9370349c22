// Many clips cut from one file share one decode of it: each clip's samples, cuts and
// shot looks come out exactly as they do when that clip is read on its own, however
// the clips lie in the file.

#include "AI/Provider/PerceptionMedia.h"
#include "AI/Provider/PerceptionPictureSampler.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Platform/Media/FrameGate.h"
#include "Platform/Vision/SubjectDetector.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sstream>
#include <string>
#include <vector>

namespace oryn {
namespace {

using namespace PerceptionGraphBuilder;
using test::MediaFixtures;

class NoSubjects final : public SubjectDetector {
public:
    SubjectDetection detect(const QImage&, Kind) const override { return {}; }
};

Clip clipOf(qint64 sourceIn, qint64 duration)
{
    Clip clip;
    clip.id = QStringLiteral("c%1-%2").arg(sourceIn).arg(duration);
    clip.assetId = QStringLiteral("a");
    clip.durationFrames = duration;
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = sourceIn + duration;
    return clip;
}

/// Everything the sampler measured for one clip, every number to its last bit.
std::string describe(const ClipPictureMeasures& m, const ClipCuts& c)
{
    std::ostringstream out;
    out.precision(17);
    const auto look = [&](const char* name, const std::optional<LumaWarmth>& l) {
        out << name << ' ';
        if (l)
            out << l->luma << '/' << l->warmth << ' ';
        else
            out << "none ";
    };
    const auto signature = [&](const char* name, const std::optional<FrameSignature>& s) {
        out << name << ' ';
        if (!s) {
            out << "none ";
            return;
        }
        out << s->luma;
        for (const float v : s->cells)
            out << ',' << v;
        out << ' ';
    };
    look("quarter", m.quarter);
    look("middle", m.middle);
    if (m.middleColour)
        out << "colour " << m.middleColour->L << '/' << m.middleColour->a << '/' << m.middleColour->b << ' ';
    if (m.lastLuma)
        out << "last " << *m.lastLuma << ' ';
    signature("first", m.firstSignature);
    signature("quarter", m.quarterSignature);
    signature("middle", m.middleSignature);
    signature("last", m.lastSignature);
    out << "cuts";
    for (const ShotBoundaryDetector::Cut& cut : c.cuts)
        out << ' ' << cut.frame << '@' << cut.score;
    out << " looks";
    for (const LumaWarmth& l : c.looks)
        out << ' ' << l.luma << '/' << l.warmth;
    out << " motions";
    for (const double v : c.motions)
        out << ' ' << v;
    return out.str();
}

struct Sampled {
    /// Each clip's description.
    std::vector<std::string> described;
    /// Each clip's cut frames.
    std::vector<QList<qint64>> cutFrames;
};

/// What one sampler measured after reading all of `clips`.
Sampled sampled(const QList<Clip>& clips, const QString& path)
{
    MediaAsset asset;
    asset.id = QStringLiteral("a");
    asset.filePath = path;
    asset.hasAudio = false;
    const QMap<QString, MediaAsset> assets{{asset.id, asset}};
    const auto media = PerceptionMedia::files();
    NoSubjects detector;
    FrameGate gate;
    PassContext context;
    context.media = media.get();
    context.detector = &detector;
    context.gate = &gate;
    auto sampler = std::make_shared<PerceptionPictureSampler>(clips, assets, 30.0, context);
    std::promise<void> released;
    std::future<void> done = released.get_future();
    {
        const std::shared_ptr<void> keepAlive(nullptr, [&released](void*) { released.set_value(); });
        sampler->start(keepAlive);
    }
    // The sampler lets go of its keep-alive when its pass has ended.
    EXPECT_EQ(done.wait_for(std::chrono::milliseconds(test::kHangBoundMs)), std::future_status::ready);
    Sampled s;
    const std::vector<ClipCuts> cuts = sampler->cuts();
    for (size_t i = 0; i < size_t(clips.size()); ++i) {
        s.described.push_back(describe(sampler->measures()[i], cuts[i]));
        QList<qint64> frames;
        for (const ShotBoundaryDetector::Cut& cut : cuts[i].cuts)
            frames.append(cut.frame);
        s.cutFrames.push_back(frames);
    }
    return s;
}

TEST(PerceptionSamplerSharedPass, EachClipOfOneFileMeasuresAsItDoesReadAlone)
{
    MediaFixtures fixtures(test::fixtureCacheDir());
    // Three shots of 40 frames each (cuts at 40 and 80), one key frame at the start.
    const QString path = fixtures.make(QStringLiteral("sampler_shared_pass_v1.mp4"), [](const QString& out) {
        return MediaFixtures::ffmpeg({"-f",
                                      "lavfi",
                                      "-i",
                                      "testsrc2=s=320x180:r=30:d=1.3333333",
                                      "-f",
                                      "lavfi",
                                      "-i",
                                      "smptebars=s=320x180:r=30:d=1.3333333",
                                      "-f",
                                      "lavfi",
                                      "-i",
                                      "testsrc=s=320x180:r=30:d=1.3333333",
                                      "-filter_complex",
                                      "[0:v][1:v][2:v]concat=n=3:v=1:a=0,format=yuv420p",
                                      "-c:v",
                                      "libx264",
                                      "-preset",
                                      "ultrafast",
                                      "-g",
                                      "1000",
                                      "-an",
                                      out});
    });
    ASSERT_FALSE(path.isEmpty());
    const struct {
        const char* layout;
        QList<Clip> clips;
    } layouts[] = {
        {"edge to edge", {clipOf(0, 30), clipOf(30, 30), clipOf(60, 30), clipOf(90, 30)}},
        {"overlapping across the cuts", {clipOf(10, 50), clipOf(30, 60), clipOf(35, 10), clipOf(70, 45)}},
        {"identical ranges", {clipOf(20, 40), clipOf(20, 40), clipOf(20, 40)}},
        {"out of order, with a gap", {clipOf(90, 25), clipOf(5, 20), clipOf(50, 20), clipOf(0, 110)}},
        {"an empty clip among them", {clipOf(10, 30), clipOf(25, 0), clipOf(30, 30)}},
    };
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.layout);
        const Sampled together = sampled(l.clips, path);
        for (qsizetype i = 0; i < l.clips.size(); ++i) {
            const Clip& c = l.clips[i];
            SCOPED_TRACE(testing::Message()
                         << "clip " << i << " at " << c.sourceInFrame << " for " << c.durationFrames);
            // The file's own cuts that lie inside the clip, past its first frame.
            QList<qint64> inside;
            for (const qint64 cut : {qint64(40), qint64(80)})
                if (cut > c.sourceInFrame && cut < c.sourceInFrame + c.durationFrames)
                    inside.append(cut);
            EXPECT_EQ(together.cutFrames[size_t(i)], inside);
            EXPECT_EQ(together.described[size_t(i)], sampled({c}, path).described.front());
        }
    }
}

} // namespace
} // namespace oryn
