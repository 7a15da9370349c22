/*
 * Builds the denoise benchmarks' input from one chain: the clean card's filter string, the same
 * card in a camera's matrix, the noisy file coded from that, and a timeline holding the file. The
 * length and frame size come from two functions that feed the filter string, the file name and the
 * timeline alike, so the three agree within a run.
 */
#include "DenoiseCards.h"

#include "BenchHarness.h"
#include "BenchMedia.h"
#include "Core/Engine/Picture/RenderGraphBuilder.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"

#include "../tests/support/MediaFixtures.h"

#include <QStringList>

namespace oryn::bench::denoiseCards {

using test::MediaFixtures;

int seconds()
{
    return pick(10, 1);
}

QSize frameSize()
{
    return pick(QSize(1920, 1080), QSize(320, 180));
}

QString cleanCard()
{
    // A full run gives "testsrc2=size=1920x1080:rate=30:duration=10". The rate must stay equal to
    // the 30 that Programme counts its frames with.
    return QStringLiteral("testsrc2=size=%1x%2:rate=30:duration=%3")
        .arg(frameSize().width())
        .arg(frameSize().height())
        .arg(seconds());
}

QString cleanCardIn(const char* matrix)
{
    // Going through RGB first makes the scale step apply the chosen matrix. Any name but "bt709",
    // such as "smpte170m", takes the BT.601 one.
    return cleanCard()
        + QStringLiteral(",format=rgb24,scale=out_color_matrix=%1:out_range=tv,format=yuv420p")
              .arg(QString::fromLatin1(matrix) == QLatin1String("bt709") ? "bt709" : "bt601");
}

QString noisyCameraClip(const CameraCard& card)
{
    // The name carries the card, size and length, so each combination has its own file. The noise
    // and tone settings are not in it: changing them needs a new version suffix, or an earlier
    // file could be taken for the new one.
    const QString name = QStringLiteral("denoise_camera_%1_crf%2_%3_%4x%5_%6s_v1.mp4")
                             .arg(QString::fromLatin1(card.matrix))
                             .arg(card.crf)
                             .arg(QString::fromLatin1(card.preset))
                             .arg(frameSize().width())
                             .arg(frameSize().height())
                             .arg(seconds());
    return fixtures().make(name, [&](const QString& out) {
        // The noise comes after the conversion, so it falls on the Y'CbCr planes and not on RGB.
        return MediaFixtures::ffmpeg(
            QStringList{"-f", "lavfi", "-i", cleanCardIn(card.matrix) + QStringLiteral(",noise=alls=20:allf=t"), "-f",
                        "lavfi", "-i",
                        QStringLiteral("sine=frequency=440:sample_rate=48000:duration=%1").arg(seconds())}
            + cameraCoding(QString::fromLatin1(card.matrix), card.crf, QString::fromLatin1(card.preset))
            + QStringList{"-c:a", "aac", "-ac", "2", "-shortest", out});
    });
}

Effect denoiseEffect()
{
    VideoDenoiseSettings s;
    s.enabled = true;
    s.lumaAmount = 0.8;
    s.chromaAmount = 0.96;
    Effect effect;
    effect.type = EffectTypeName::videoDenoise;
    // The amounts go in twice, inside the JSON and as parameters of their own, both read from the
    // same settings so they cannot differ.
    effect.parameters = {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*s.toJson()))},
                         {QStringLiteral("lumaAmount"), CodableValue(s.lumaAmount)},
                         {QStringLiteral("chromaAmount"), CodableValue(s.chromaAmount)}};
    return effect;
}

Programme::Programme(const QString& clip, bool denoised)
{
    MediaAsset asset;
    asset.id = QStringLiteral("A");
    asset.filePath = clip;
    asset.frameRate = 30;
    asset.width = frameSize().width();
    asset.height = frameSize().height();
    // 10 s at 30 frames a second is 300 frames; the asset, the clip, its source out point and the
    // timeline all get this length.
    asset.durationFrames = seconds() * 30;
    Clip c;
    c.id = QStringLiteral("c");
    c.assetId = asset.id;
    c.type = NLEClipType::video;
    c.durationFrames = seconds() * 30;
    c.sourceOutFrame = c.durationFrames;
    // Without the effect the same programme gives the cost of decoding and conversion alone.
    if (denoised)
        c.editDetails().effects = {denoiseEffect()};
    timeline.frameRate = 30;
    timeline.durationFrames = c.durationFrames;
    timeline.primaryStoryline = {c};
    assets = {{asset.id, asset}};
}

std::shared_ptr<const RenderGraph> Programme::pictures() const
{
    // Each call builds a new graph from the timeline and assets as they then stand.
    RenderGraphBuilder::Request build;
    build.projectSize = frameSize();
    return std::make_shared<const RenderGraph>(RenderGraphBuilder::build(timeline, assets, build));
}

} // namespace oryn::bench::denoiseCards
