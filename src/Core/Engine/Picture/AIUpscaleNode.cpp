/*
 * Cuts a picture about its middle to a chosen shape, then enlarges it if the frame shows it larger
 * and the target height leaves room. The cut comes first because growth is measured on what
 * remains. The kernel and changes both go through cutOf and enlargedSize, so the forecast for some
 * media follows the same rules as the drawing, with the project standing in for the frame.
 */
#include "Core/Engine/Picture/AIUpscaleNode.h"

#include "Core/Engine/Picture/ClipVisionNodes.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Vision/DetailUpscale.h"

#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>

namespace oryn::AIUpscaleNode {

namespace {

using namespace Qt::Literals::StringLiterals;

/// Below this share of growth the picture is drawn as it is.
constexpr double kLeastGrowth = 1.01;

// The size `picture` (of `cut` pixels) is enlarged to in a frame of `frame`
// pixels, the project being `project`: fitted into the frame, no taller than the
// target allows; its own size when that is not larger.
QSize enlargedSize(QSize cut, QSizeF frame, QSizeF project, int target)
{
    if (cut.isEmpty() || frame.isEmpty())
        return cut;
    const double fit = std::min(frame.width() / cut.width(), frame.height() / cut.height());
    // The target counts project pixels, so it shrinks with a reduced frame: 1080 in a 540-line
    // frame of a 1080-line project allows 540 lines.
    const double perProject = project.height() > 0 ? frame.height() / project.height() : 1.0;
    const double cap = target * perProject / cut.height();
    // A 640 × 360 picture in a 1920 × 1080 frame and project could grow 3 times, but a target of
    // 720 allows 2, giving 1280 × 720.
    const double factor = std::min(fit, cap);
    // Negated so that a NaN factor also leaves the size alone.
    if (!(factor > kLeastGrowth))
        return cut;
    return QSize(int(std::lround(cut.width() * factor)), int(std::lround(cut.height() * factor)));
}

} // namespace

int targetHeight(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == u"720p"_s || t == u"720"_s)
        return 720;
    if (t == u"4k"_s || t == u"2160p"_s || t == u"2160"_s || t == u"uhd"_s)
        return 2160;
    return 1080;
}

std::optional<double> aspectOf(const QString& text)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 2)
        return std::nullopt;
    bool okW = false, okH = false;
    const double w = parts[0].toDouble(&okW), h = parts[1].toDouble(&okH);
    // The negated tests refuse NaN as well as zero and negative sides; "16:9" gives 1.78, while
    // "16:1" is refused as beyond 10.
    if (!okW || !okH || !(w > 0) || !(h > 0) || !std::isfinite(w / h) || w / h > 10 || h / w > 10)
        return std::nullopt;
    return w / h;
}

QRect cutOf(QSize size, std::optional<double> aspect)
{
    const QRect whole(QPoint(0, 0), size);
    if (!aspect || size.isEmpty())
        return whole;
    const double own = double(size.width()) / size.height();
    // Within one percent counts as the same shape: 1920 × 1088 is 1.765 against 1.778 for 16:9, so
    // its few extra lines stay.
    if (std::abs(own / *aspect - 1) < 0.01)
        return whole;
    // Too wide loses its sides: 1920 × 1080 at 1:1 keeps 1080 columns from x = 420. Otherwise top
    // and bottom go: 1440 × 1080 at 16:9 keeps 810 rows from y = 135.
    if (own > *aspect) {
        const int w = std::max(1, int(std::lround(size.height() * *aspect)));
        return QRect((size.width() - w) / 2, 0, w, size.height());
    }
    const int h = std::max(1, int(std::lround(size.width() / *aspect)));
    return QRect(0, (size.height() - h) / 2, size.width(), h);
}

bool changes(QSize media, QSizeF project, const QString& resolution, const QString& aspect)
{
    if (media.isEmpty())
        return false;
    const QRect cut = cutOf(media, aspectOf(aspect));
    return cut.size() != media || enlargedSize(cut.size(), project, project, targetHeight(resolution)) != cut.size();
}

EffectNode node()
{
    EffectNode node;
    node.type = EffectTypeName::aiUpscale.name();
    node.onDecodedPicture = true;
    // It is handed the whole source, at the size of the file.
    node.cutsPicture = true;
    EffectParameterSchema aspect;
    aspect.key = u"aspect_ratio"_s;
    aspect.label = u"Aspect Ratio"_s;
    aspect.kind = EffectParameterSchema::Kind::choice;
    aspect.choices = {u"original"_s, u"16:9"_s, u"9:16"_s, u"1:1"_s, u"4:3"_s};
    // The first choice is "original", which aspectOf turns into no cut.
    aspect.defaultValue = CodableValue(aspect.choices.first());
    node.parameters = {EffectParameterSchema::textParameter("target_resolution"), aspect,
                       EffectParameterSchema::textParameter("algorithm")};
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        // An empty input list gives a null image here, which is handed straight back.
        const QImage picture = inputs.value(0);
        if (picture.isNull())
            return picture;
        const QRect cut = cutOf(picture.size(), aspectOf(ClipVisionNodes::storedText(values, u"aspect_ratio"_s)));
        // A cut of equal size is the whole picture, so the pixel copy is spared.
        const QImage part = cut.size() == picture.size() ? picture : picture.copy(cut);
        const QSize size = enlargedSize(part.size(), QSizeF(context.frameSize), context.projectSize,
                                        targetHeight(ClipVisionNodes::storedText(values, u"target_resolution"_s)));
        if (size == part.size())
            return part;
        // Brings the result back to the format the picture came in, whichever one the upscaler
        // works in.
        return DetailUpscale::upscaled(part, size).convertToFormat(picture.format());
    };
    return node;
}

} // namespace oryn::AIUpscaleNode
