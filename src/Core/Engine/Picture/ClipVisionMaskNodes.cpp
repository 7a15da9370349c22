// The clip vision effects that work through a mask of the picture: the portrait
// blur's subject and the object remover's regions (see ClipVisionNodes.h).
#include "Core/Engine/Picture/ClipVisionNodes.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Vision/LensBlur.h"
#include "Platform/Vision/PictureInpaint.h"
#include "Platform/Vision/RegionFilters.h"
#include "Platform/Vision/VisionRequests.h"

#include <QPainter>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace oryn::ClipVisionNodes {

namespace {

using namespace Qt::Literals::StringLiterals;

// The styles a portrait blur record names.
const QStringList& dofStyles()
{
    static const QStringList styles{u"Portrait (Shallow DOF)"_s, u"Cinematic (Anamorphic)"_s,
                                    u"Tilt-Shift (Miniature)"_s, u"Front Blur Only"_s,
                                    u"Full Surround Blur"_s,     u"Custom Mask"_s};
    return styles;
}

const QStringList& fillMethods()
{
    static const QStringList methods{u"Optical Flow (Fast)"_s, u"Patch-Based"_s, u"AI Diffusion (Best)"_s};
    return methods;
}

EffectParameterSchema choice(const char* key, const char* label, const QStringList& choices)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = QString::fromLatin1(label);
    schema.kind = EffectParameterSchema::Kind::choice;
    schema.choices = choices;
    schema.defaultValue = CodableValue(choices.first());
    return schema;
}

// Picture pixels per project pixel: sizes are set in project pixels.
double pictureScale(const QImage& picture, const NodeContext& context)
{
    const double projectHeight = context.projectSize.height();
    return projectHeight > 0 ? picture.height() / projectHeight : 1.0;
}

struct DepthOfField {
    QString style;
    double blurRadius = 20;
    double frontBlurRadius = 0;
    double focusPlaneDepth = 0.3;
    double focusRange = 0.2;
    double edgeFeather = 15;
    /// The aperture's shape; none (a record without one) blurs as a Gaussian.
    std::optional<LensBlur::Aperture> aperture;
    bool bokehHighlights = false;
    bool chromaticAberration = false;
    bool motion = false; ///< the background smeared along the rows instead
    bool animateRefocus = false;
    double refocusDurationSeconds = 1.5;
};

DepthOfField depthOfFieldOf(const EffectValues& values)
{
    DepthOfField d;
    d.blurRadius = CodableNumber::in(values, u"blurRadius"_s, 20);
    d.style = storedText(values, u"style"_s);
    const QString text = storedText(values, u"configJSON"_s);
    if (text.isEmpty())
        return d;
    const auto parsed = parseJson(text.toUtf8());
    if (!parsed || !parsed->is_object())
        return d;
    const auto numberAt = [&](const char* key, double fallback) {
        const auto it = parsed->find(key);
        return it != parsed->end() && it->is_number() && std::isfinite(it->get<double>()) ? it->get<double>()
                                                                                          : fallback;
    };
    d.blurRadius = numberAt("blurRadius", d.blurRadius);
    d.frontBlurRadius = numberAt("frontBlurRadius", d.frontBlurRadius);
    d.focusPlaneDepth = numberAt("focusPlaneDepth", d.focusPlaneDepth);
    d.focusRange = numberAt("focusRange", d.focusRange);
    d.edgeFeather = numberAt("edgeFeather", d.edgeFeather);
    d.refocusDurationSeconds = numberAt("refocusDurationSeconds", d.refocusDurationSeconds);
    const auto flagAt = [&](const char* key, bool fallback) {
        const auto it = parsed->find(key);
        return it != parsed->end() && it->is_boolean() ? it->get<bool>() : fallback;
    };
    d.bokehHighlights = flagAt("bokehHighlights", d.bokehHighlights);
    d.chromaticAberration = flagAt("chromaticAberration", d.chromaticAberration);
    d.animateRefocus = flagAt("animateRefocus", d.animateRefocus);
    if (const auto it = parsed->find("bokehShape"); it != parsed->end() && it->is_string())
        d.aperture = LensBlur::apertureNamed(QString::fromStdString(it->get<std::string>()));
    if (const auto it = parsed->find("style"); it != parsed->end() && it->is_string())
        d.style = QString::fromStdString(it->get<std::string>());
    return d;
}

// The assistant's request: a blur amount (project pixels) and a kind of blur, the
// subject kept sharp as the portrait style does.
DepthOfField requestedBlurOf(const EffectValues& values)
{
    DepthOfField d;
    d.style = dofStyles().first();
    d.blurRadius = CodableNumber::in(values, u"blurAmount"_s, 20);
    const QString kind = storedText(values, u"blurType"_s);
    if (kind == u"bokeh"_s) {
        d.aperture = LensBlur::Aperture::circle;
        d.bokehHighlights = true;
    }
    d.motion = kind == u"motion"_s;
    return d;
}

// Where the subject is: people the detectors are sure of, else the most salient
// region, else an upright ellipse in the middle (as fractions of the frame).
QList<QRectF> subjectBoxes(const QImage& picture)
{
    const std::shared_ptr<const VisionRequests> vision = VisionRequests::shared();
    QList<QRectF> boxes;
    for (const VisionObservation& person : vision->people(picture))
        if (person.confidence > 0.4)
            boxes.append(person.box);
    if (boxes.isEmpty()) {
        const QList<VisionObservation> salient = vision->salientObjects(picture);
        if (!salient.isEmpty())
            boxes.append(salient.first().box);
    }
    if (boxes.isEmpty())
        boxes.append(QRectF(0.3, 0.1, 0.4, 0.85));
    return boxes;
}

// The subject's boxes found once for a clip, on its frame at 40 % of its length
// (where the tool's depth estimate looks), stored for the kernel.
QVariant subjectOfClip(const Clip& clip, const std::function<QImage(qint64)>& frameAt)
{
    const QImage picture = frameAt(std::max<qint64>(0, clip.durationFrames * 2 / 5));
    if (picture.isNull())
        return {};
    QVariantList boxes;
    for (const QRectF& box : subjectBoxes(picture))
        boxes.append(box);
    return boxes;
}

// 0…255 per pixel: the subject's ellipses, their edges softened by `feather` pixels.
// The clip's own subject when the renderer found it; else this picture's.
QImage subjectMask(const QImage& picture, double feather, const NodeContext& context, const QString& type)
{
    QImage mask(picture.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        const double w = picture.width(), h = picture.height();
        QList<QRectF> boxes;
        for (const QVariant& box : context.analyses.value(type).toList())
            boxes.append(box.toRectF());
        if (boxes.isEmpty())
            boxes = subjectBoxes(picture);
        for (const QRectF& box : boxes)
            painter.drawEllipse(QRectF(box.x() * w, box.y() * h, box.width() * w, box.height() * h));
    }
    if (feather > 0.5)
        RegionFilters::gaussianBlur(mask, mask.rect(), feather / 2);
    return mask;
}

// The picture out of focus by `radius` pixels: through the aperture's shape when
// the settings name one (its highlights and colour fringes as they say), smeared
// along the rows for a motion blur, else a Gaussian of half the radius.
QImage blurred(const QImage& picture, double radius, const DepthOfField& d)
{
    if (radius <= 0.5)
        return picture.convertToFormat(QImage::Format_RGB32);
    QImage out;
    if (d.motion) {
        out = LensBlur::smeared(picture, 2 * radius);
    } else if (d.aperture) {
        out = LensBlur::blurred(picture, radius, *d.aperture, d.bokehHighlights);
    } else {
        out = picture.convertToFormat(QImage::Format_RGB32);
        RegionFilters::gaussianBlur(out, out.rect(), radius / 2);
    }
    if (d.chromaticAberration)
        out = LensBlur::fringed(out, std::max(1.5, radius * 0.15));
    return out;
}

QRgb mixed(QRgb a, QRgb b, float t)
{
    const auto one = [t](int x, int y) { return int(std::lround(float(x) + (float(y) - float(x)) * t)); };
    return qRgb(one(qRed(a), qRed(b)), one(qGreen(a), qGreen(b)), one(qBlue(a), qBlue(b)));
}

// How far an animated refocus has come at the layer's frame: 0 at the clip's
// start (the focus on the background), 1 once its duration has passed (on the
// subject, as the settings say); 1 without one.
float refocusAt(const DepthOfField& d, const NodeContext& context)
{
    if (!d.animateRefocus)
        return 1;
    const double seconds =
        std::isfinite(d.refocusDurationSeconds) ? std::clamp(d.refocusDurationSeconds, 0.0, 60.0) : 0;
    const double rate = context.frameRate > 0 ? context.frameRate : 30;
    return seconds <= 0 ? 1.0f : ramp(0, float(seconds), float(double(context.clipFrame) / rate));
}

QImage portraitBlurPicture(const QImage& input, const DepthOfField& d, const NodeContext& context, const QString& type)
{
    const double scale = pictureScale(input, context);
    const float focus = refocusAt(d, context);
    const double fullBack = std::clamp(d.blurRadius, 0.0, 400.0) * scale;
    const double back = fullBack * focus;
    const double front = std::clamp(d.frontBlurRadius, 0.0, 400.0) * scale * focus;
    // While the focus pulls in, the subject starts as blurred as the background ends.
    const double subjectBlur = fullBack * (1 - focus);
    const bool tiltShift = d.style == u"Tilt-Shift (Miniature)"_s;
    const bool frontOnly = d.style == u"Front Blur Only"_s;
    QImage picture = input.convertToFormat(QImage::Format_RGB32);
    if (picture.isNull() || (back <= 0.5 && front <= 0.5 && subjectBlur <= 0.5))
        return input;
    const QImage subject =
        tiltShift ? QImage() : subjectMask(picture, std::clamp(d.edgeFeather, 0.0, 200.0) * scale, context, type);
    const QImage far = blurred(picture, frontOnly ? 0 : back, d);
    const QImage near = blurred(picture, front > 0.5 ? front : (frontOnly ? back : 0), d);
    const QImage soft = subjectBlur > 0.5 && !tiltShift ? blurred(picture, subjectBlur, d) : QImage();
    const float plane = float(std::clamp(d.focusPlaneDepth, 0.0, 1.0));
    const float half = float(std::clamp(d.focusRange, 0.0, 1.0)) / 2;
    const int w = picture.width(), h = picture.height();
    for (int y = 0; y < h; ++y) {
        // A row's depth: 0 at the bottom of the frame (nearest), 1 at the top.
        const float depth = 1 - (float(y) + 0.5f) / float(h);
        const float nearer = ramp(plane - half, plane - half - 0.1f, depth);
        const float outOfBand = ramp(half, half + 0.15f, std::abs(depth - plane));
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* farLine = reinterpret_cast<const QRgb*>(far.constScanLine(y));
        const auto* nearLine = reinterpret_cast<const QRgb*>(near.constScanLine(y));
        const auto* softLine = soft.isNull() ? nullptr : reinterpret_cast<const QRgb*>(soft.constScanLine(y));
        const auto* maskLine = subject.isNull() ? nullptr : reinterpret_cast<const QRgb*>(subject.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            if (tiltShift) {
                line[x] = mixed(line[x], farLine[x], outOfBand);
                continue;
            }
            const float background = 1 - float(qRed(maskLine[x])) / 255;
            const QRgb own = softLine ? mixed(line[x], softLine[x], 1 - background) : line[x];
            line[x] = frontOnly ? own : mixed(own, farLine[x], background);
            if (front > 0.5 || frontOnly)
                line[x] = mixed(line[x], nearLine[x], background * nearer);
        }
    }
    return picture.convertToFormat(input.format());
}

QImage removeObjects(const QImage& input, const EffectValues& values, double scale)
{
    const QList<QRectF> boxes = removalBoxes(values.value(u"targetBoxes"_s));
    QImage picture = input.convertToFormat(QImage::Format_RGB32);
    if (boxes.isEmpty() || picture.isNull())
        return input;
    // The fill reaches past each box by half the feather (at most 6 pixels: a larger
    // hole only loses the surround it is filled from) and fades out over that band.
    const double feather =
        std::min(std::clamp(CodableNumber::in(values, u"featherRadius"_s, 8), 0.0, 60.0) * scale / 2, 6.0);
    const int methodIndex = std::max(0, int(fillMethods().indexOf(storedText(values, u"inpaintMethod"_s))));
    const double w = picture.width(), h = picture.height();
    QList<QRectF> holes;
    QImage mask(picture.size(), QImage::Format_Grayscale8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        for (const QRectF& box : boxes) {
            const QRectF pixels(box.x() * w, box.y() * h, box.width() * w, box.height() * h);
            holes.append(pixels);
            const QRectF grown = pixels.adjusted(-feather - 1, -feather - 1, feather + 1, feather + 1);
            painter.fillRect(grown.toAlignedRect(), Qt::white);
        }
    }
    const QImage filled =
        PictureInpaint::fill(picture, mask,
                             methodIndex == 2       ? 9
                                 : methodIndex == 1 ? 5
                                                    : 3,
                             methodIndex == 0 ? PictureInpaint::Method::telea : PictureInpaint::Method::navierStokes);
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        const auto* fill = reinterpret_cast<const QRgb*>(filled.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            float weight = 0;
            for (const QRectF& hole : holes) {
                const double dx = std::max({hole.left() - (x + 0.5), 0.0, (x + 0.5) - hole.right()});
                const double dy = std::max({hole.top() - (y + 0.5), 0.0, (y + 0.5) - hole.bottom()});
                const double d = std::hypot(dx, dy);
                weight = std::max(weight, d <= 0 ? 1.0f : feather > 0 ? float(std::max(0.0, 1 - d / feather)) : 0.0f);
            }
            if (weight > 0)
                line[x] = mixed(line[x], fill[x], weight);
        }
    }
    return picture.convertToFormat(input.format());
}

} // namespace

QList<QRectF> removalBoxes(const CodableValue& stored)
{
    QList<QRectF> boxes;
    const CodableValue::Array* list = stored.asArray();
    if (!list)
        return boxes;
    for (const CodableValue& entry : *list) {
        const CodableValue::Object* o = entry.asObject();
        if (!o)
            continue;
        const QRectF box(CodableNumber::in(*o, u"x"_s, 0), CodableNumber::in(*o, u"y"_s, 0),
                         CodableNumber::in(*o, u"width"_s, 0), CodableNumber::in(*o, u"height"_s, 0));
        const bool finite = std::isfinite(box.x()) && std::isfinite(box.y()) && std::isfinite(box.width())
            && std::isfinite(box.height());
        const QRectF inside = finite ? box.intersected(QRectF(0, 0, 1, 1)) : QRectF();
        if (!inside.isEmpty())
            boxes.append(inside);
    }
    return boxes;
}

namespace {

// A blur around the clip's subject, its settings read from the values by `read`.
EffectNode subjectBlur(EffectType type, QList<EffectParameterSchema> parameters,
                       DepthOfField (*read)(const EffectValues&))
{
    EffectNode node;
    node.type = type.name();
    node.onDecodedPicture = true;
    node.analyse = subjectOfClip;
    node.parameters = std::move(parameters);
    node.parameters.first().unit = u"px"_s;
    node.kernel = [read, key = node.type](const QList<QImage>& inputs, const EffectValues& values,
                                          const NodeContext& context) {
        const QImage picture = inputs.value(0);
        return picture.isNull() ? picture : portraitBlurPicture(picture, read(values), context, key);
    };
    return node;
}

} // namespace

EffectNode portraitBlur()
{
    return subjectBlur(EffectTypeName::aiPortraitBlur,
                       {EffectParameterSchema::numberParameter("blurRadius", "Background", 20, 0, 100),
                        choice("style", "Style", dofStyles()), EffectParameterSchema::textParameter("configJSON")},
                       depthOfFieldOf);
}

EffectNode requestedPortraitBlur()
{
    return subjectBlur(EffectTypeName::portraitBlur,
                       {EffectParameterSchema::numberParameter("blurAmount", "Blur", 20, 0, 1000),
                        choice("blurType", "Kind", {u"gaussian"_s, u"bokeh"_s, u"motion"_s})},
                       requestedBlurOf);
}

EffectNode objectRemoval()
{
    EffectNode node;
    node.type = EffectTypeName::aiObjectRemoval.name();
    node.onDecodedPicture = true;
    node.parameters = {choice("inpaintMethod", "Inpainting Method", fillMethods()),
                       EffectParameterSchema::numberParameter("featherRadius", "Feather", 8, 0, 30),
                       EffectParameterSchema::textParameter("targetBoxes")};
    node.parameters[1].unit = u"px"_s;
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        return picture.isNull() ? picture : removeObjects(picture, values, pictureScale(picture, context));
    };
    return node;
}

} // namespace oryn::ClipVisionNodes
