#include "Core/Engine/Picture/AIUpscaleNode.h"
#include "Core/Engine/Picture/ClipVisionNodes.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/ColourNodes.h"
#include "Core/Engine/Picture/EffectMasks.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FilmLookNode.h"
#include "Core/Engine/Picture/FilterNodes.h"
#include "Core/Engine/Picture/GeneratorNodes.h"
#include "Core/Engine/Picture/KeyerNodes.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/LensCorrectionNode.h"
#include "Core/Engine/Picture/SkyReplacementNode.h"
#include "Core/Engine/Picture/TapeRestorationNodes.h"
#include "Core/Engine/Picture/TimelapseNode.h"
#include "Core/Engine/Picture/TransitionNodes.h"
#include "Core/Engine/Picture/VideoAnalysisNodes.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Effects/MaskLayer.h"
#include "Platform/Media/ColorGradeKernel.h"

#include <QColor>

namespace oryn {

namespace {

EffectParameterSchema number(const char* key, const char* label, double fallback, double low, double high,
                             bool keyframable = true)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = QString::fromUtf8(label);
    schema.defaultValue = fallback;
    schema.minimum = low;
    schema.maximum = high;
    schema.keyframable = keyframable;
    return schema;
}

QColor colourOf(const EffectNode& node, const EffectValues& v, const char* prefix)
{
    const QString p = QString::fromLatin1(prefix);
    return QColor::fromRgbF(float(node.number(v, p + QStringLiteral("Red"))),
                            float(node.number(v, p + QStringLiteral("Green"))),
                            float(node.number(v, p + QStringLiteral("Blue"))));
}

QList<EffectParameterSchema> colourParameters(const char* prefix, const char* label, double r, double g, double b)
{
    const auto join = [](const char* head, const char* tail) { return QByteArray(head).append(tail); };
    return {number(join(prefix, "Red").constData(), join(label, " Red").constData(), r, 0, 1),
            number(join(prefix, "Green").constData(), join(label, " Green").constData(), g, 0, 1),
            number(join(prefix, "Blue").constData(), join(label, " Blue").constData(), b, 0, 1)};
}

// The grade's values on the inspector's scale: -100…100, 0 no change (see
// ColorGradeProcessor for how each becomes a stage input).
QList<EffectParameterSchema> gradeScaleParameters()
{
    QList<EffectParameterSchema> out;
    for (const auto& [key, label] : {std::pair{"exposure", "Exposure"},
                                     {"contrast", "Contrast"},
                                     {"brightness", "Brightness"},
                                     {"highlights", "Highlights"},
                                     {"shadows", "Shadows"},
                                     {"saturation", "Saturation"},
                                     {"hue", "Hue"},
                                     {"temperature", "Temperature"},
                                     {"tint", "Tint"}})
        out.append(number(key, label, 0.0, -100, 100));
    return out;
}

EffectNode colorGrade()
{
    EffectNode node;
    node.type = EffectTypeName::colorGrade.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.parameters = gradeScaleParameters();
    node.parameters += ColourNodes::gradeLutParameters();
    node.parameters += ColourNodes::gradeCurveParameters();
    // The masks that limit the grade, its curves and LUT, and how they combine.
    for (const char* key : {"masks", "maskCompositeMode"}) {
        EffectParameterSchema stored;
        stored.key = QString::fromLatin1(key);
        stored.label = stored.key;
        stored.kind = EffectParameterSchema::Kind::text;
        stored.defaultValue = CodableValue();
        node.parameters.append(stored);
    }
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage original = inputs.value(0);
        Effect grade;
        grade.type = EffectTypeName::colorGrade;
        grade.parameters = values;
        const GradeSettings settings = ColorGradeProcessor::settings(grade);
        QImage picture = inputs.value(0);
        if (!settings.isIdentity())
            ColorGradeKernel::applyParallel(picture, settings, context.pixelThreads());
        ColourNodes::applyGradeCurves(picture, values);
        ColourNodes::applyGradeLut(picture, values);
        const QList<MaskLayer> masks = EffectMasks::drawable(values.value(QStringLiteral("masks")));
        if (!masks.isEmpty() && !picture.isNull()) {
            const CodableValue storedMode = values.value(QStringLiteral("maskCompositeMode"));
            const QString* mode = storedMode.asString();
            const double projectHeight = context.projectSize.height();
            const double scale = projectHeight > 0 ? picture.height() / projectHeight : 1.0;
            if (const auto cover =
                    EffectMasks::coverage(masks, mode ? *mode : QStringLiteral("Intersect"), picture.size(), scale)) {
                if (picture.format() != original.format())
                    picture = picture.convertToFormat(original.format());
                EffectMasks::limit(picture, original, *cover);
            }
        }
        return picture;
    };
    return node;
}

// `picture` through the grade's stages with these values of the grade's scale.
QImage graded(QImage picture, const EffectValues& gradeValues, const NodeContext& context)
{
    Effect grade;
    grade.type = EffectTypeName::colorGrade;
    grade.parameters = gradeValues;
    const GradeSettings settings = ColorGradeProcessor::settings(grade);
    if (!settings.isIdentity() && !picture.isNull())
        ColorGradeKernel::applyParallel(picture, settings, context.pixelThreads());
    return picture;
}

/// The assistant's white-balance correction ("temperature_offset", on the
/// grade's -100…100 temperature scale, positive warmer): the grade's white
/// balance alone, so it sits beside a user's own grade.
EffectNode whiteBalance()
{
    EffectNode node;
    node.type = EffectTypeName::whiteBalance.name();
    node.onDecodedPicture = true;
    node.parameters.append(number("temperature_offset", "Temperature", 0.0, -100, 100));
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        return graded(inputs.value(0),
                      {{QStringLiteral("temperature"), values.value(QStringLiteral("temperature_offset"))}}, context);
    };
    return node;
}

/// The assistant's colour enhancement ("exposure" in stops, "contrast",
/// "highlights", "shadows" and "saturation" on the grade's -100…100 scale): the
/// grade's stages with those values, beside a user's own grade.
EffectNode colorEnhance()
{
    EffectNode node;
    node.type = EffectTypeName::aiColorEnhance.name();
    node.onDecodedPicture = true;
    node.parameters = {number("exposure", "Exposure", 0.0, -2, 2)};
    for (const auto& [key, label] : {std::pair{"contrast", "Contrast"},
                                     {"highlights", "Highlights"},
                                     {"shadows", "Shadows"},
                                     {"saturation", "Saturation"}})
        node.parameters.append(number(key, label, 0.0, -100, 100));
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        EffectValues grade = values;
        grade.insert(QStringLiteral("exposure"),
                     CodableValue(CodableNumber::in(values, QStringLiteral("exposure")) * 50.0));
        return graded(inputs.value(0), grade, context);
    };
    return node;
}

/// A colour record kept beside the grade (pasted and listed with it): its values
/// on the grade's -100…100 scale, drawn by the grade's stages.
EffectNode aiColor()
{
    EffectNode node;
    node.type = EffectTypeName::aiColor.name();
    node.onDecodedPicture = true;
    node.parameters = gradeScaleParameters();
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        return graded(inputs.value(0), values, context);
    };
    return node;
}

/// The assistant's freeze: the clip (or, for a filled gap, the clip
/// "sourceClipID" names) held at "sourceFrame", a frame of its file counted at
/// the timeline's rate, for the clip's whole length; 0 holds the first frame the
/// clip shows. The picture itself passes through: the frame plan picks the frame.
EffectNode freezeFrame()
{
    EffectNode node;
    node.type = EffectTypeName::freezeFrame.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.parameters = {number("sourceFrame", "Held Frame", 0.0, 0, 1e9, false),
                       EffectParameterSchema::textParameter("sourceClipID")};
    node.heldFrame = [](const EffectValues& values) -> std::optional<EffectRendererNeeds::HeldFrame> {
        const CodableValue stored = values.value(QStringLiteral("sourceClipID"));
        const QString* id = stored.asString();
        return EffectRendererNeeds::HeldFrame{CodableNumber::in(values, QStringLiteral("sourceFrame"), 0),
                                              id ? *id : QString()};
    };
    node.kernel = [](const QList<QImage>& inputs, const EffectValues&, const NodeContext&) { return inputs.value(0); };
    return node;
}

EffectNode crossDissolve()
{
    EffectNode node;
    node.type = QStringLiteral("crossfade");
    // "cross_dissolve": the name the effects catalogue gives it.
    node.aliases = {QStringLiteral("dissolve"), QStringLiteral("Transition:Cross Dissolve"),
                    QStringLiteral("cross_dissolve")};
    node.role = EffectNode::Role::transition;
    node.kernel = [](const QList<QImage>& inputs, const EffectValues&, const NodeContext& context) {
        return LayerNodes::crossDissolve(inputs.value(0), inputs.value(1), context.progress);
    };
    return node;
}

EffectNode generator(EffectType type, QStringList aliases, QList<EffectParameterSchema> parameters,
                     std::function<QImage(const EffectNode&, const EffectValues&, QSize)> draw)
{
    auto node = std::make_shared<EffectNode>();
    node->type = type.name();
    node->aliases = std::move(aliases);
    node->role = EffectNode::Role::generator;
    node->parameters = std::move(parameters);
    EffectNode out = *node;
    out.kernel = [schema = std::move(node), draw = std::move(draw)](const QList<QImage>&, const EffectValues& values,
                                                                    const NodeContext& context) {
        return draw(*schema, values, context.frameSize);
    };
    return out;
}

EffectNode spatialConform()
{
    EffectNode node;
    node.type = EffectTypeName::spatialConform.name();
    EffectParameterSchema mode;
    mode.key = QStringLiteral("mode");
    mode.label = QStringLiteral("Spatial Conform");
    mode.kind = EffectParameterSchema::Kind::choice;
    mode.choices = {QStringLiteral("fit"), QStringLiteral("fill"), QStringLiteral("none")};
    mode.defaultValue = QStringLiteral("fit");
    node.parameters = {mode};
    return node; // drawn by the geometry step (ClipPlacement)
}

EffectNode kenBurns()
{
    EffectNode node;
    node.type = EffectTypeName::kenBurns.name();
    node.parameters = {number("startScale", "Start Zoom", 100, 80, 200, false),
                       number("endScale", "End Zoom", 115, 80, 200, false),
                       number("startX", "Start X", 0, -50, 50, false),
                       number("startY", "Start Y", 0, -50, 50, false),
                       number("endX", "End X", 0, -50, 50, false),
                       number("endY", "End Y", 0, -50, 50, false)};
    return node; // drawn by the geometry step (ClipPlacement)
}

} // namespace

void registerBuiltInEffectNodes(EffectNodeRegistry& registry)
{
    registry.add(colorGrade());
    registry.add(whiteBalance());
    registry.add(colorEnhance());
    registry.add(aiColor());
    registry.add(freezeFrame());
    registry.add(AIUpscaleNode::node());
    TapeRestorationNodes::registerAll(registry);
    registry.add(crossDissolve());
    TransitionNodes::registerAll(registry);
    VideoAnalysisNodes::registerAll(registry);
    ColourNodes::registerAll(registry);
    FilterNodes::registerAll(registry);
    KeyerNodes::registerAll(registry);
    GeneratorNodes::registerAll(registry);
    registry.add(FilmLookNode::node());
    registry.add(LensCorrectionNode::node());
    registry.add(SkyReplacementNode::node());
    registry.add(ClipVisionNodes::relight());
    registry.add(ClipVisionNodes::colorize());
    registry.add(ClipVisionNodes::portraitBlur());
    registry.add(ClipVisionNodes::requestedPortraitBlur());
    registry.add(ClipVisionNodes::objectRemoval());
    registry.add(spatialConform());
    registry.add(kenBurns());
    registry.add(TimelapseNode::make());
    registry.add(generator(EffectTypeName::solid,
                           {QStringLiteral("Solid Color"), QStringLiteral("Solids"), QStringLiteral("Black"),
                            QStringLiteral("Custom"), EffectTypeName::colorSolid.name()},
                           colourParameters("colour", "Colour", 0, 0, 0),
                           [](const EffectNode& node, const EffectValues& v, QSize size) {
                               return LayerNodes::solid(size, colourOf(node, v, "colour"));
                           }));
    // The assistant's gap fill: one colour by its "#RRGGBB" text, black when unreadable.
    registry.add(generator(EffectTypeName::colorFill, {}, {EffectParameterSchema::textParameter("color")},
                           [](const EffectNode&, const EffectValues& v, QSize size) {
                               const CodableValue stored = v.value(QStringLiteral("color"));
                               const QString* text = stored.asString();
                               const QColor colour = text ? QColor::fromString(*text) : QColor();
                               return LayerNodes::solid(size, colour.isValid() ? colour : QColor(Qt::black));
                           }));
    QList<EffectParameterSchema> gradientParameters = colourParameters("top", "Top", 0.12, 0.22, 0.5);
    gradientParameters += colourParameters("bottom", "Bottom", 0.02, 0.02, 0.06);
    registry.add(
        generator(EffectTypeName::gradient,
                  {QStringLiteral("Gradient"), QStringLiteral("Animated Gradient"), EffectTypeName::genGradient.name()},
                  gradientParameters, [](const EffectNode& node, const EffectValues& v, QSize size) {
                      return LayerNodes::gradient(size, colourOf(node, v, "top"), colourOf(node, v, "bottom"));
                  }));
    registry.add(
        generator(EffectTypeName::testPattern, {QStringLiteral("Color Bars")}, {},
                  [](const EffectNode&, const EffectValues&, QSize size) { return LayerNodes::testPattern(size); }));
}

} // namespace oryn
