// An effect looks the same at every export size: its sizes (radii, widths, offsets,
// grain, blur) follow the picture, not the pixels of the frame drawn. Every effect
// and generator node of the registry is drawn on one clip of a 1280 × 720 project
// through the render graph, as the exporter draws it, at 1280 × 720, 640 × 360 and
// 320 × 180; each frame is brought down to 320 × 180 and compared with the largest.
//
// Drawing at another size moves the picture a little by itself (the source is
// scaled once instead of twice), so the clip without the effect is measured the
// same way and an effect may differ by that much, plus kAbsoluteLevels, plus
// kShareOfTheEffect of what the effect itself changes (grain and noise are drawn
// afresh at each size; only their look must hold). The few nodes listed in
// kCoarser are held to a looser bound, each with its reason.
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/NodePictures.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Engine/Picture/RenderGraphRenderer.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Models/Timeline/TransitionEffect.h"
#include "support/ImageCompare.h"
#include "support/MediaFixtures.h"
#include "support/StoredEffectType.h"
#include "support/SweepShare.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace oryn {
namespace {

using namespace Qt::Literals::StringLiterals;
using Parameters = QMap<QString, CodableValue>;

constexpr QSize kProject{1280, 720};
constexpr QSize kCommon{320, 180};
const QSize kSizes[] = {{640, 360}, {320, 180}};
constexpr qint64 kFrames = 60;
constexpr qint64 kDrawnFrame = 20;
/// Levels of 255, mean over the picture and its three channels.
constexpr double kAbsoluteLevels = 1.0;
constexpr double kShareOfTheEffect = 0.2;

struct Coarser {
    const char* type;
    double shareOfTheEffect;
    const char* reason;
};
// clang-format off
const Coarser kCoarser[] = {
    {"emboss", 1.0, "the relief is the difference of neighbouring pixels: drawn at the project's scale, but on a picture scaled from its source first, which has lost the finest of them"},
    {"comic_book", 1.0, "its ink lines are the edges of neighbouring pixels, as for emboss"},
    {"ai_stabilize", 2.5, "it measures the shake between the pictures it is given; on this picture, which moves and does not shake, what it finds is the detail each size has"},
};
// clang-format on

double shareOf(const QString& type)
{
    for (const Coarser& c : kCoarser)
        if (type == QLatin1String(c.type))
            return c.shareOfTheEffect;
    return kShareOfTheEffect;
}

class Sizes {
public:
    Sizes()
    {
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        m_movie = fixtures.make(u"effects_every_size_v2.mkv"_s, [](const QString& out) {
            return test::MediaFixtures::ffmpeg({"-f", "lavfi", "-i", "testsrc2=s=1280x720:r=30", "-t", "3", "-c:v",
                                                "ffv1", "-pix_fmt", "yuv444p", out});
        });
    }
    const QString& movie() const { return m_movie; }

    /// The clip's frame drawn at `size` for a 1280 × 720 project, brought to 320 × 180.
    QImage frame(const QString& type, bool generator, const Parameters& parameters, QSize size, bool withEffect,
                 QSize project = kProject) const
    {
        Clip clip;
        clip.id = u"clip"_s;
        clip.name = clip.id;
        clip.durationFrames = kFrames;
        clip.sourceOutFrame = kFrames;
        clip.type = generator ? NLEClipType::generator : NLEClipType::video;
        if (!generator)
            clip.assetId = u"movie"_s;
        if (withEffect) {
            Effect e;
            e.id = u"effect"_s;
            e.type = test::storedEffectType(type);
            e.parameters = parameters;
            clip.editDetails().effects = {e};
        }
        Timeline timeline;
        timeline.id = u"T"_s;
        timeline.frameRate = 30;
        timeline.primaryStoryline = {clip};
        timeline.durationFrames = kFrames;
        return drawn(timeline, kDrawnFrame, size, project);
    }

    /// The middle of a transition of `type` from the movie into its later part in
    /// other colours (none: the cut), drawn at `size` for a 1280 × 720 project, brought to 320 × 180.
    QImage transitionFrame(const QString& type, const Parameters& parameters, QSize size) const
    {
        Clip out;
        out.id = u"out"_s;
        out.name = out.id;
        out.type = NLEClipType::video;
        out.assetId = u"movie"_s;
        out.durationFrames = 30;
        out.sourceInFrame = 15;
        out.sourceOutFrame = 45;
        // The same movie later on, its colours turned half way round.
        Effect turned;
        turned.id = u"turned"_s;
        turned.type = EffectTypeName::hueSaturation;
        turned.parameters = {{u"hue"_s, CodableValue(180.0)}};
        Clip in = out;
        in.id = u"in"_s;
        in.name = in.id;
        in.timelineStartFrame = 30;
        in.sourceInFrame = 60;
        in.sourceOutFrame = 90;
        in.editDetails().effects = {turned};
        if (!type.isEmpty()) {
            TransitionEffect t;
            t.type = type;
            t.durationFrames = 20;
            t.parameters = parameters;
            out.editDetails().transitionOut = t;
        }
        Timeline timeline;
        timeline.id = u"T"_s;
        timeline.frameRate = 30;
        timeline.primaryStoryline = {out, in};
        timeline.durationFrames = 60;
        return drawn(timeline, 30, size, kProject);
    }

private:
    QImage drawn(const Timeline& timeline, qint64 frame, QSize size, QSize project) const
    {
        MediaAsset a;
        a.id = u"movie"_s;
        a.name = a.id;
        a.filePath = m_movie;
        a.frameRate = 30;
        a.durationFrames = 90;
        a.width = 1280;
        a.height = 720;
        RenderGraphBuilder::Request request;
        request.projectSize = project;
        RenderGraphRenderer renderer(
            std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, {{a.id, a}}, request)), size);
        const QImage picture = renderer.renderFrame(frame).convertToFormat(QImage::Format_RGB32);
        return picture.size() == kCommon ? picture
                                         : picture.scaled(kCommon, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

private:
    QString m_movie;
};

/// The node's defaults, and every number half way along its range.
QList<Parameters> settingsOf(const EffectNode& node)
{
    Parameters half;
    for (const EffectParameterSchema& s : node.parameters) {
        if (s.kind == EffectParameterSchema::Kind::number)
            half.insert(s.key, CodableValue(s.minimum + (s.maximum - s.minimum) * 0.5));
    }
    return {Parameters{}, half};
}

// The nodes are drawn in four shares, each a test of its own.
class EffectNodesAtEveryExportSize : public ::testing::TestWithParam<int> { };

TEST_P(EffectNodesAtEveryExportSize, EveryNodeLooksTheSameAtEverySize)
{
    const test::SweepShare share{GetParam()};
    const Sizes table;
    ASSERT_FALSE(table.movie().isEmpty());
    const EffectNodeRegistry& nodes = EffectNodeRegistry::shared();
    QHash<bool, QImage> plainRef;
    QHash<bool, QList<QImage>> plainAt;
    for (const bool generator : {false, true}) {
        plainRef[generator] = table.frame({}, generator, {}, kProject, false);
        for (const QSize size : kSizes)
            plainAt[generator].append(table.frame({}, generator, {}, size, false));
    }
    QStringList differing;
    int measured = 0;
    qsizetype drawn = 0;
    qsizetype position = 0;
    for (const QString& type : nodes.types()) {
        // A type's effect and generator nodes are drawn by the same share.
        const bool mine = share.takes(position++);
        for (const EffectNode::Role role : {EffectNode::Role::effect, EffectNode::Role::generator}) {
            const EffectNode* node = nodes.find(type, role);
            if (!node || node->type != type)
                continue; // an alias draws as its node
            ++drawn;
            if (!mine)
                continue;
            const bool generator = role == EffectNode::Role::generator;
            for (const Parameters& p : settingsOf(*node)) {
                const QImage ref = table.frame(type, generator, p, kProject, true);
                const double strength = test::meanDifference(ref, plainRef[generator]);
                ++measured;
                for (size_t i = 0; i < std::size(kSizes); ++i) {
                    const QImage at = table.frame(type, generator, p, kSizes[i], true);
                    const double error = test::meanDifference(at, ref);
                    const double resampling =
                        test::meanDifference(plainAt[generator][qsizetype(i)], plainRef[generator]);
                    const double allowed = resampling + kAbsoluteLevels + shareOf(type) * strength;
                    if (error > allowed)
                        differing.append(u"%1 %2 at %3×%4: %5 levels off (allowed %6; the effect changes %7)"_s
                                             .arg(type, p.isEmpty() ? u"defaults"_s : u"half way"_s)
                                             .arg(kSizes[i].width())
                                             .arg(kSizes[i].height())
                                             .arg(error, 0, 'f', 2)
                                             .arg(allowed, 0, 'f', 2)
                                             .arg(strength, 0, 'f', 2));
                }
            }
        }
    }
    // The registry's nodes, every share drawing its part of them (each node twice:
    // at its defaults and half way).
    EXPECT_GT(drawn, 50);
    EXPECT_GT(measured, 2 * drawn / test::SweepShare::kCount / 2);
    EXPECT_TRUE(differing.isEmpty()) << differing.size() << " differ:\n  " << differing.join(u"\n  "_s).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Share, EffectNodesAtEveryExportSize, test::SweepShare::all());

// Every transition node, half way between two pictures, the same way.
TEST(EffectsAtEveryExportSize, EveryTransitionLooksTheSameAtEverySize)
{
    const Sizes table;
    ASSERT_FALSE(table.movie().isEmpty());
    const EffectNodeRegistry& nodes = EffectNodeRegistry::shared();
    const QImage plainRef = table.transitionFrame({}, {}, kProject);
    QList<QImage> plainAt;
    for (const QSize size : kSizes)
        plainAt.append(table.transitionFrame({}, {}, size));
    QStringList differing;
    int measured = 0;
    for (const QString& type : nodes.types()) {
        const EffectNode* node = nodes.find(type, EffectNode::Role::transition);
        if (!node || node->type != type)
            continue;
        for (const Parameters& p : settingsOf(*node)) {
            const QImage ref = table.transitionFrame(type, p, kProject);
            const double strength = test::meanDifference(ref, plainRef);
            // Half way, every transition shows something of both pictures.
            EXPECT_GT(strength, 2.0) << type.toStdString() << " is not drawn";
            ++measured;
            for (size_t i = 0; i < std::size(kSizes); ++i) {
                const double error = test::meanDifference(table.transitionFrame(type, p, kSizes[i]), ref);
                const double allowed =
                    test::meanDifference(plainAt[qsizetype(i)], plainRef) + kAbsoluteLevels + shareOf(type) * strength;
                if (error > allowed)
                    differing.append(u"%1 %2 at %3×%4: %5 levels off (allowed %6; the transition changes %7)"_s
                                         .arg(type, p.isEmpty() ? u"defaults"_s : u"half way"_s)
                                         .arg(kSizes[i].width())
                                         .arg(kSizes[i].height())
                                         .arg(error, 0, 'f', 2)
                                         .arg(allowed, 0, 'f', 2)
                                         .arg(strength, 0, 'f', 2));
            }
        }
    }
    EXPECT_GT(measured, 20);
    EXPECT_TRUE(differing.isEmpty()) << differing.size() << " differ:\n  " << differing.join(u"\n  "_s).toStdString();
}

// The catalogue's Edge Detail (unsharp mask, radius 1, amount 2) on a 1080p
// project exported at 320 × 180 sharpens as the full-size export does, brought down.
TEST(EffectsAtEveryExportSize, EdgeDetailSharpensASmallExportOfALargeProject)
{
    const Sizes table;
    ASSERT_FALSE(table.movie().isEmpty());
    const QSize hd{1920, 1080};
    const QString type = EffectTypeName::unsharpMask.name();
    const Parameters edgeDetail{{u"radius"_s, CodableValue(1.0)}, {u"amount"_s, CodableValue(2.0)}};
    const QImage plainRef = table.frame({}, false, {}, hd, false, hd);
    const QImage ref = table.frame(type, false, edgeDetail, hd, true, hd);
    const QImage plainSmall = table.frame({}, false, {}, kCommon, false, hd);
    const QImage small = table.frame(type, false, edgeDetail, kCommon, true, hd);
    EXPECT_GT(test::changedPixels(small, plainSmall), qint64(kCommon.width()) * kCommon.height() / 20)
        << "it sharpens the small export";
    const double strength = test::meanDifference(ref, plainRef);
    EXPECT_LE(test::meanDifference(small, ref),
              test::meanDifference(plainSmall, plainRef) + kAbsoluteLevels + kShareOfTheEffect * strength);
}

} // namespace
} // namespace oryn
