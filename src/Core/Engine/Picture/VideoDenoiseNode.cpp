#include "Core/Engine/Picture/VideoDenoiseNode.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Platform/Media/CodedPictures.h"
#include "Platform/Media/DecodedCodeValues.h"
#include "Platform/Media/FramePool.h"
#include "Platform/Media/YCbCrFrame.h"
#include "Platform/Vision/VideoDenoiseKernel.h"
#include "Platform/Vision/VideoDenoiser.h"

#include <QImage>

#include <algorithm>

namespace oryn::VideoDenoiseNode {

namespace {

VideoDenoiseSettings settingsFor(const EffectNode& node, const EffectValues& values)
{
    const CodableValue stored = values.value(QStringLiteral("settingsJSON"));
    const QString* text = stored.asString();
    VideoDenoiseSettings s =
        text ? VideoDenoiseSettings::fromJson(text->toUtf8()).value_or(VideoDenoiseSettings{}) : VideoDenoiseSettings{};
    s.lumaAmount = node.number(values, QStringLiteral("lumaAmount"));
    s.chromaAmount = node.number(values, QStringLiteral("chromaAmount"));
    return s;
}

EffectParameterSchema amount(const char* key, const char* label, double fallback)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.defaultValue = fallback;
    return s;
}

} // namespace

VideoDenoiseSettings settingsOf(const EffectValues& values)
{
    const EffectNode* node = EffectNodeRegistry::shared().find(kType.name(), EffectNode::Role::effect);
    return node ? settingsFor(*node, values) : VideoDenoiseSettings{};
}

QMap<QString, CodableValue> switchedOn()
{
    VideoDenoiseSettings s = settingsOf({});
    s.enabled = true;
    const auto text = s.toJson();
    if (!text)
        return {};
    return {{QStringLiteral("settingsJSON"), CodableValue(QString::fromUtf8(*text))},
            {QStringLiteral("lumaAmount"), CodableValue(s.lumaAmount)},
            {QStringLiteral("chromaAmount"), CodableValue(s.chromaAmount)}};
}

VideoDenoiseStrength strengthOf(const VideoDenoiseSettings& settings)
{
    VideoDenoiseStrength s;
    s.luma = settings.lumaAmount;
    s.chroma = settings.chromaAmount;
    s.spatialRadius = settings.spatialRadius;
    s.sharpnessRecovery = settings.sharpnessRecovery;
    s.edgeProtect = settings.edgeProtect;
    switch (settings.mode) {
    case DenoiseMode::light: s.scale = 0.6; break;
    case DenoiseMode::balanced: s.scale = 1.0; break;
    case DenoiseMode::aggressive: s.scale = 1.5; break;
    case DenoiseMode::temporal: s.spatial = false; break;
    case DenoiseMode::spatial: s.temporal = false; break;
    }
    if (settings.temporalFrames <= 1)
        s.temporal = false;
    return s;
}

namespace {

// The code values the decoder filed beside `picture` (8-bit 4:2:0 only).
std::optional<VideoDenoiser::CodeValues> codeValuesOf(const QImage& picture)
{
    const std::shared_ptr<const DecodedCodeValues::PackedPlanes> f = DecodedCodeValues::find(picture.cacheKey());
    if (!f || f->isNull())
        return std::nullopt;
    VideoDenoiser::CodeValues c;
    c.holder = f;
    c.luma = f->luma;
    c.cb = f->cb;
    c.cr = f->cr;
    c.width = f->width;
    c.height = f->height;
    c.fullRange = f->fullRange;
    switch (f->matrix) {
    case YCbCrFrame::Matrix::bt601: c.kr = 0.299, c.kb = 0.114; break;
    case YCbCrFrame::Matrix::bt709: c.kr = 0.2126, c.kb = 0.0722; break;
    case YCbCrFrame::Matrix::bt2020: c.kr = 0.2627, c.kb = 0.0593; break;
    }
    return c;
}

} // namespace

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.neighbourFrames = 2;
    // Noise on a saturated colour runs past what RGB holds: the denoiser averages
    // the file's own code values, which keep it.
    node.codeValues = true;
    EffectParameterSchema document;
    document.key = QStringLiteral("settingsJSON");
    document.label = QStringLiteral("Denoise Settings");
    document.kind = EffectParameterSchema::Kind::text;
    document.defaultValue = QString();
    node.parameters = {document, amount("lumaAmount", "Luma Amount", 0.3),
                       amount("chromaAmount", "Chroma Amount", 0.4)};
    auto schema = std::make_shared<EffectNode>(node);
    // One denoiser for every frame drawn: a clip's frames share their neighbours'
    // conversions and flows, and a frame comes out the same whatever else it drew.
    // Its pictures take the memory of frames already used, like other working frames.
    // It works on the code values the decoder filed beside each picture, where there are.
    // A picture may come before its RGB (it is drawn from its code values): one
    // drawn from its RGB after all is converted first.
    auto denoiser = std::make_shared<VideoDenoiser>(
        [](const QSize& size) { return FramePool::take(size, QImage::Format_RGB32); }, codeValuesOf,
        [](const QImage& picture) { DecodedCodeValues::convert(picture); });
    node.kernel = [schema, denoiser](const QList<QImage>& inputs, const EffectValues& values,
                                     const NodeContext& context) {
        const QImage picture = inputs.value(0);
        const VideoDenoiseSettings s = settingsFor(*schema, values);
        if (!s.enabled || picture.isNull())
            return picture;
        const VideoDenoiseStrength strength = strengthOf(s);
        QList<QImage> neighbours;
        const int wanted = std::clamp(s.temporalFrames, 1, 5) - 1;
        for (int k = 0; k < wanted && strength.temporal; ++k) {
            const int offset = (k / 2 + 1) * (k % 2 == 0 ? -1 : 1);
            neighbours.append(context.neighbour(offset)); // null where the clip has none: skipped, in its place
        }
        // Drawn for an encoder, a picture made from code values files them beside it:
        // the encoder takes them where the picture reaches it as it is, rather than
        // its RGB, which clips the noise left on a saturated colour.
        const VideoDenoiser::EncoderCodesKeeper keep = !context.forEncoder
            ? VideoDenoiser::EncoderCodesKeeper()
            : VideoDenoiser::EncoderCodesKeeper([](const QImage& made, const VideoDenoiser::EncoderPlanes& p) {
                  CodedPictures::keep(made, {p.width, p.height, p.luma, p.lumaStride, p.cb, p.cr, p.chromaStride});
              });
        const QImage denoised = denoiser->denoise(picture, neighbours, strength, keep);
        // "Show in viewer": what the filter takes out, amplified; never exported.
        if (!s.showNoiseMap || !context.forViewer)
            return denoised;
        DecodedCodeValues::convert(picture);
        return VideoDenoiseKernel::noiseMap(picture, denoised);
    };
    return node;
}

} // namespace oryn::VideoDenoiseNode
