/*
 * Fills a registry with nodes that make a picture without reading input images. registerAll pairs
 * a type name and parameter list with a small draw lambda, and generator() wraps the two in an
 * EffectNode whose kernel turns away empty frames and then calls the lambda. The lambdas read
 * settings from the values, take size and frame position from the context, and pass both to
 * LayerNodes, GeneratorTextures or CountdownPainter, which do the drawing. No state is kept
 * between calls, so what a lambda draws follows from its arguments.
 */
#include "Core/Engine/Picture/GeneratorNodes.h"

#include "Core/Engine/Picture/CountdownPainter.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/GeneratorTextures.h"
#include "Core/Engine/Picture/LayerNodes.h"
#include "Core/Engine/Picture/MotionGraphicNode.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <QColor>

#include <cmath>
#include <functional>
#include <memory>

namespace oryn::GeneratorNodes {

namespace {

using Draw = std::function<QImage(const EffectNode&, const EffectValues&, const NodeContext&)>;

constexpr auto number = &EffectParameterSchema::numberParameter;

constexpr auto text = &EffectParameterSchema::textParameter;

// The kernel needs the parameter schema when it runs, because draw looks numbers up through it. It
// holds a shared copy made before the kernel is set: capturing the finished node instead would
// make the node's kernel own itself. A change made to the returned node later does not reach the
// schema draw sees.
EffectNode generator(EffectType type, QStringList aliases, QList<EffectParameterSchema> parameters, Draw draw)
{
    auto schema = std::make_shared<EffectNode>();
    schema->type = type.name();
    schema->aliases = std::move(aliases);
    schema->role = EffectNode::Role::generator;
    schema->parameters = std::move(parameters);
    EffectNode node = *schema;
    node.kernel = [schema, draw = std::move(draw)](const QList<QImage>&, const EffectValues& values,
                                                   const NodeContext& context) {
        // An empty frame ends here with a null image, so the draw functions can count on a width
        // and height above zero. GeneratorTextures::grid depends on this, as its line spacing
        // comes from the width.
        if (context.frameSize.isEmpty())
            return QImage();
        return draw(*schema, values, context);
    };
    return node;
}

// Reads a text setting for the painters. A value that is not a string gives an empty text, and a
// longer one is cut to its first 1000 UTF-16 units, which bounds what the painters have to lay
// out.
QString textOf(const EffectValues& values, const char* key)
{
    const CodableValue stored = values.value(QString::fromLatin1(key));
    const QString* s = stored.asString();
    return s ? s->left(1000) : QString();
}

// Length of the clip in whole seconds, at least 1: 250 frames at 24 fps are 10.4 and give 10,
// while 10 frames at 30 fps round to 0 and give 1. A rate below 1 counts as 30, which also rules
// out dividing by zero.
double clipSeconds(const NodeContext& c)
{
    const double fps = c.frameRate >= 1 ? c.frameRate : 30.0;
    return std::max(1.0, std::round(double(c.clipDurationFrames) / fps));
}

// A stored name that matches no style falls back to classic, so the countdown is still drawn.
CountdownLeaderSettings::LeaderStyle styleOf(const QString& raw)
{
    return enumFromRaw<CountdownLeaderSettings::LeaderStyle>(raw).value_or(
        CountdownLeaderSettings::LeaderStyle::classic);
}

} // namespace

// The key a lambda reads must be spelled as in the parameter list beside it; nothing here checks
// that the two agree.
void registerAll(EffectNodeRegistry& registry)
{
    // The second type name is an alias, so both names lead to this one node and its red, green and
    // blue values.
    registry.add(generator(EffectTypeName::solidColor, {EffectTypeName::genSolid.name()},
                           {number("r", "Red", 0, 0, 1), number("g", "Green", 0, 0, 1), number("b", "Blue", 0, 0, 1)},
                           [](const EffectNode& n, const EffectValues& v, const NodeContext& c) {
                               return LayerNodes::solid(c.frameSize,
                                                        QColor::fromRgbF(float(n.number(v, QStringLiteral("r"))),
                                                                         float(n.number(v, QStringLiteral("g"))),
                                                                         float(n.number(v, QStringLiteral("b")))));
                           }));
    registry.add(
        generator(EffectTypeName::genWhite, {}, {}, [](const EffectNode&, const EffectValues&, const NodeContext& c) {
            return LayerNodes::solid(c.frameSize, Qt::white);
        }));
    registry.add(
        generator(EffectTypeName::genBlack, {}, {}, [](const EffectNode&, const EffectValues&, const NodeContext& c) {
            return LayerNodes::solid(c.frameSize, Qt::black);
        }));
    registry.add(
        generator(EffectTypeName::genBars, {}, {}, [](const EffectNode&, const EffectValues&, const NodeContext& c) {
            return GeneratorTextures::hdBars(c.frameSize);
        }));
    registry.add(
        generator(EffectTypeName::genNoise, {}, {}, [](const EffectNode&, const EffectValues&, const NodeContext& c) {
            // Noise takes the picture scale instead of the frame rate: its grain is new at each
            // frame and sized in project pixels, while the moving textures below run by seconds.
            return GeneratorTextures::noise(c.frameSize, c.clipFrame, c.scale());
        }));
    registry.add(
        generator(EffectTypeName::genCaustic, {}, {}, [](const EffectNode&, const EffectValues&, const NodeContext& c) {
            return GeneratorTextures::caustics(c.frameSize, c.clipFrame, c.frameRate);
        }));
    registry.add(generator(EffectTypeName::genCellular, {}, {},
                           [](const EffectNode&, const EffectValues&, const NodeContext& c) {
                               return GeneratorTextures::cellular(c.frameSize, c.clipFrame, c.frameRate);
                           }));
    registry.add(
        generator(EffectTypeName::genClouds, {}, {}, [](const EffectNode&, const EffectValues&, const NodeContext& c) {
            return GeneratorTextures::clouds(c.frameSize, c.clipFrame, c.frameRate);
        }));
    registry.add(
        generator(EffectTypeName::genShapes, {}, {}, [](const EffectNode&, const EffectValues&, const NodeContext& c) {
            return GeneratorTextures::shapes(c.frameSize, c.clipFrame, c.frameRate);
        }));
    registry.add(generator(EffectTypeName::genGrid, {}, {number("cells", "Cells", 16, 1, 200)},
                           [](const EffectNode& n, const EffectValues& v, const NodeContext& c) {
                               // The count is stored as a real number and rounded to the nearest
                               // whole cell, so 15.6 draws 16.
                               return GeneratorTextures::grid(c.frameSize,
                                                              int(std::lround(n.number(v, QStringLiteral("cells")))));
                           }));
    registry.add(generator(EffectTypeName::genCountdown, {}, {text("style")},
                           [](const EffectNode&, const EffectValues& v, const NodeContext& c) {
                               // Here the countdown's length follows the clip, so trimming the
                               // clip changes the number of seconds counted.
                               return CountdownPainter::leader(c.frameSize, styleOf(textOf(v, "style")), clipSeconds(c),
                                                               c.clipFrame, c.frameRate);
                           }));
    registry.add(generator(
        EffectTypeName::countdownLeader, {}, {text("style"), number("durationSeconds", "Duration", 10, 1, 3600)},
        [](const EffectNode& n, const EffectValues& v, const NodeContext& c) {
            // Unlike the countdown above, this one takes its length from the stored setting, so
            // the clip's own length plays no part.
            return CountdownPainter::leader(c.frameSize, styleOf(textOf(v, "style")),
                                            n.number(v, QStringLiteral("durationSeconds")), c.clipFrame, c.frameRate);
        }));
    registry.add(generator(EffectTypeName::genSlate, {}, {text("project"), text("clip"), text("date")},
                           [](const EffectNode&, const EffectValues& v, const NodeContext& c) {
                               return CountdownPainter::slate(c.frameSize, textOf(v, "project"), textOf(v, "clip"),
                                                              textOf(v, "date"), c.clipFrame, c.frameRate);
                           }));
    // This node comes ready made and does not pass through generator(), so the empty-frame check
    // there does not cover it.
    registry.add(MotionGraphicNode::node());
}

} // namespace oryn::GeneratorNodes
