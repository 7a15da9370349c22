/*
 * Turns a clip's stored spatial conform parameters into a `ScalerConfig`, and draws a decoded
 * picture into a frame-sized image by such a configuration. Drawing works from the outside in: the
 * target box within the frame, the crop within the source, one scale factor, then the placed
 * rectangle. Padding is painted first and the picture last, both clipped to the box. No state is
 * kept between calls, so the same inputs give the same geometry.
 */
#include "Core/Engine/Picture/VideoScaler.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/TransitionPixels.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QColor>
#include <QLoggingCategory>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace oryn::VideoScaler {

Q_LOGGING_CATEGORY(lcScaler, "oryn.scaler")

namespace {

// NaN and both infinities take `fallback`, not the nearer end of the range; only finite values are
// clamped.
double finiteOr(double v, double fallback, double low, double high)
{
    return std::isfinite(v) ? std::clamp(v, low, high) : fallback;
}

// The box of the target's aspect, centred in the frame.
QRectF targetBox(const ScalerConfig& c, QSizeF frame)
{
    if (c.targetWidth <= 0 || c.targetHeight <= 0)
        return QRectF(QPointF(0, 0), frame);
    const double aspect = double(c.targetWidth) / double(c.targetHeight);
    // Nearly equal aspects use the whole frame, so rounding in the target size leaves no sliver:
    // 1366×768 in a 16:9 frame differs by about 0.0009 and counts as the same.
    if (std::abs(aspect - frame.width() / frame.height()) < 1e-3)
        return QRectF(QPointF(0, 0), frame);
    // The box keeps the frame's full width or full height and shrinks the other side. A square
    // target in a 1920×1080 frame gives 1080×1080, starting at x = 420.
    QSizeF box = frame;
    if (aspect > frame.width() / frame.height())
        box.setHeight(frame.width() / aspect);
    else
        box.setWidth(frame.height() * aspect);
    return QRectF(QPointF((frame.width() - box.width()) / 2, (frame.height() - box.height()) / 2), box);
}

// Draws `picture` covering `box`.
void drawCovering(QPainter& p, const QImage& picture, const QRectF& box)
{
    const double k = std::max(box.width() / picture.width(), box.height() / picture.height());
    const QSizeF shown(picture.width() * k, picture.height() * k);
    p.drawImage(QRectF(box.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), picture);
}

} // namespace

std::optional<ScalerConfig> configOf(const QList<Effect>& effects)
{
    const Effect* effect = EffectNodeRegistry::firstEnabled(effects, EffectTypeName::spatialConform);
    if (!effect)
        return std::nullopt;
    const auto it = effect->parameters.constFind(QStringLiteral("config"));
    // A missing or non-object "config" returns silently; the warning below is kept for a
    // configuration that is there but has an unreadable value.
    if (it == effect->parameters.constEnd() || !it->asObject())
        return std::nullopt;
    // Read field by field: the panel's writer keeps numbers as numbers and flags
    // as 0 or 1; a key it lacks keeps its default.
    const CodableValue::Object& stored = *it->asObject();
    ScalerConfig config;
    // One bad number or an unknown conform mode rejects the whole configuration, whereas an
    // unknown padding style merely becomes black.
    bool readable = true;
    const auto number = [&](const char* key, double& target) {
        const auto value = stored.constFind(QString::fromLatin1(key));
        if (value == stored.constEnd())
            return;
        if (const auto n = CodableNumber::finite(*value))
            target = *n;
        else
            readable = false;
    };
    // Clamping comes before the cast because converting a double outside the integer's range is
    // undefined. A fraction is cut toward zero, so 1080.9 reads as 1080.
    const auto whole = [&](const char* key, qint64& target) {
        double v = double(target);
        number(key, v);
        target = qint64(std::clamp(v, -1e9, 1e9));
    };
    const auto text = [&](const char* key) -> const QString* {
        const auto value = stored.constFind(QString::fromLatin1(key));
        return value == stored.constEnd() ? nullptr : value->asString();
    };
    if (const QString* mode = text("conformMode")) {
        const auto parsed = enumFromRaw<SpatialConformMode>(*mode);
        readable = readable && parsed.has_value();
        config.conformMode = parsed.value_or(config.conformMode);
    }
    if (const QString* style = text("paddingStyle"))
        config.paddingStyle = enumFromRaw<PaddingStyle>(*style).value_or(PaddingStyle::black);
    if (const QString* colour = text("paddingColor"))
        config.paddingColor = *colour;
    number("scale", config.scale);
    number("posX", config.posX);
    number("posY", config.posY);
    number("rotation", config.rotation);
    number("cropLeft", config.cropLeft);
    number("cropRight", config.cropRight);
    number("cropTop", config.cropTop);
    number("cropBottom", config.cropBottom);
    whole("targetWidth", config.targetWidth);
    whole("targetHeight", config.targetHeight);
    if (!readable) {
        qCWarning(lcScaler) << "a video scaler configuration does not read; the clip is fitted as it is";
        return std::nullopt;
    }
    return config;
}

double backgroundBlurRadius(double boxHeight)
{
    // The radius follows the box, so a preview and a full-size frame look equally soft: 1080 rows
    // give 90, and below 18 rows the floor of 1.5 applies.
    return std::max(1.5, boxHeight / 12);
}

QImage conform(const QImage& picture, const ScalerConfig& c, QSize frameSize, QSizeF project)
{
    QImage out(frameSize, QImage::Format_ARGB32_Premultiplied);
    // A new `QImage` holds uninitialised memory, so it is cleared before the early return and
    // before areas outside the box are left untouched.
    out.fill(Qt::transparent);
    if (picture.isNull() || frameSize.isEmpty() || project.isEmpty())
        return out;
    const QSizeF frame(frameSize);
    const double perPixel = frame.height() / project.height(); // frame pixels per programme pixel
    const QRectF box = targetBox(c, frame);

    // The kept part of the source.
    const double left = finiteOr(c.cropLeft, 0, 0, 0.49), right = finiteOr(c.cropRight, 0, 0, 0.49);
    // Each margin stops at 0.49, so opposite margins together leave at least 2% of the source and
    // the divisions by `kept` below never meet zero.
    const double top = finiteOr(c.cropTop, 0, 0, 0.49), bottom = finiteOr(c.cropBottom, 0, 0, 0.49);
    const QRectF kept(picture.width() * left, picture.height() * top, picture.width() * (1 - left - right),
                      picture.height() * (1 - top - bottom));
    // For a 1440×1080 source in a 1920×1080 box, `fit` is 1 and leaves side bars; `cover` is 1.333
    // and gives 1920×1440, of which the clip cuts 180 rows at top and bottom.
    const double fit = std::min(box.width() / kept.width(), box.height() / kept.height());
    const double cover = std::max(box.width() / kept.width(), box.height() / kept.height());
    double k = fit;
    switch (c.conformMode) {
    case SpatialConformMode::fit: k = fit; break;
    case SpatialConformMode::fill:
    case SpatialConformMode::aiSmart: k = cover; break;
    case SpatialConformMode::none: k = perPixel; break;
    case SpatialConformMode::custom: k = fit * finiteOr(c.scale, 1, 0.01, 100); break;
    }
    // Offsets scale with the frame: in a 1080-row frame of a 2160-row programme, `posX` 100 moves
    // the picture 50 pixels.
    const QPointF offset(finiteOr(c.posX, 0, -1e5, 1e5) * perPixel, finiteOr(c.posY, 0, -1e5, 1e5) * perPixel);
    const QSizeF shown(kept.width() * k, kept.height() * k);
    const QRectF placed(box.center() + offset - QPointF(shown.width() / 2, shown.height() / 2), shown);
    const double degrees = finiteOr(c.rotation, 0, -3600, 3600);

    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before any rotation, so the clip stays an upright box while the picture turns inside it.
    p.setClipRect(box);
    const bool covers = c.conformMode == SpatialConformMode::fill || c.conformMode == SpatialConformMode::aiSmart;
    if (!covers) {
        switch (c.paddingStyle) {
        case PaddingStyle::black: p.fillRect(box, Qt::black); break;
        case PaddingStyle::color: {
            const QColor colour = QColor::fromString(c.paddingColor);
            p.fillRect(box, colour.isValid() ? colour : QColor(Qt::black));
            break;
        }
        case PaddingStyle::blur: {
            // A very thin box could round to zero pixels, which a painter cannot draw on, hence
            // the minimum of 1×1.
            QImage background(box.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
            {
                // The inner scope ends this painter before `background` is read for the
                // conversion.
                QPainter b(&background);
                b.setRenderHint(QPainter::SmoothPixmapTransform);
                drawCovering(b, picture.copy(kept.toAlignedRect()), QRectF(QPointF(0, 0), QSizeF(background.size())));
            }
            // The blur works on 16-bit samples.
            const QImage deep = background.convertToFormat(QImage::Format_RGBA64_Premultiplied);
            p.drawImage(box.topLeft(), TransitionPixels::blur(deep, backgroundBlurRadius(box.height())));
            break;
        }
        case PaddingStyle::mirror: {
            p.fillRect(box, Qt::black);
            // The picture mirrored into each side and corner around it.
            const QImage part = picture.copy(kept.toAlignedRect());
            // Flipping only along the axis a copy is shifted on makes touching edges show the same
            // source pixels. There is one copy each way, so a strongly reduced picture leaves
            // black beyond them.
            for (int gy = -1; gy <= 1; ++gy) {
                for (int gx = -1; gx <= 1; ++gx) {
                    if (gx == 0 && gy == 0)
                        continue;
                    const QImage flipped = part.mirrored(gx != 0, gy != 0);
                    p.drawImage(placed.translated(gx * placed.width(), gy * placed.height()), flipped);
                }
            }
            break;
        }
        }
    }
    // Turns about the placed picture's own centre, offset included. This follows the padding, so
    // the background is not rotated.
    p.translate(placed.center());
    p.rotate(degrees);
    p.translate(-placed.center());
    p.drawImage(placed, picture, kept);
    return out;
}

} // namespace oryn::VideoScaler
