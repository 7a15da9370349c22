/*
 * Describes the filters as effect nodes, each a type, a list of parameters and a kernel closure,
 * and hands them to the registry. The group functions build their nodes through effect or
 * generator, which wrap a small drawing lambda in the work all kernels share: taking the input or
 * frame size, reading the sampled values and converting to and from QImage. When a node runs, its
 * lambda gets a Reading, which looks values up by key and turns project sizes into picture pixels
 * before a FilterKernels function draws. Both public functions go through library, so the type
 * names and the registered nodes come from one list.
 */
#include "Core/Engine/Picture/FilterNodes.h"

#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/FilterKernels.h"
#include "Core/Engine/Picture/ProjectScaleDrawing.h"
#include "Core/Engine/Picture/SeededNoise.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <cmath>
#include <memory>

namespace oryn::FilterNodes {

namespace {

namespace K = FilterKernels;

// Builds one keyframable number row. The key is what the drawing lambdas later pass to Reading, so
// it must be spelt the same in both places; the compiler cannot catch a mismatch.
EffectParameterSchema number(const char* key, const char* label, double fallback, double low, double high)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.defaultValue = fallback;
    s.minimum = low;
    s.maximum = high;
    s.keyframable = true;
    return s;
}

/// A node's sampled values with the picture's scale at hand.
struct Reading {
    // All three are references, so a Reading is valid only during the kernel call that makes it
    // and must not be stored.
    const EffectNode& node;
    const EffectValues& values;
    const NodeContext& context;

    // Gives the value as the parameter list defines it, with no scaling. Use it for fractions,
    // angles, counts and strengths, and pixels for lengths.
    double operator()(const char* key) const { return node.number(values, QString::fromLatin1(key)); }
    /// A size in project pixels as pixels of the picture drawn.
    double pixels(const char* key) const { return (*this)(key)*scale(); }
    // Picture pixels per project pixel. A zero, negative or non-finite scale counts as 1, so
    // lengths cannot vanish or turn negative through it. At 0.5 a radius of 10 is drawn as 5.
    double scale() const
    {
        const double s = context.scale();
        return std::isfinite(s) && s > 0 ? s : 1.0;
    }
};

using Draw = std::function<FilterPicture(FilterPicture picture, const Reading& r)>;
using Generate = std::function<FilterPicture(QSize size, const Reading& r)>;

// How a filter is drawn on a picture smaller than its project. Choose by what the filter reads: a
// blur's radius can shrink along with the picture, but a difference between adjacent pixels cannot
// get finer than one pixel.
enum class Small {
    scaled, ///< its sizes are scaled to the picture's pixels
    /// it works on a pixel's neighbours (relief, edges, a fine screen), which a
    /// small picture has too few of: drawn at the project's scale (ProjectScaleDrawing)
    atProjectScale,
};

// Makes a node that filters its first input. The kernel needs the node's own parameter list to
// read values, and the returned node will be copied and moved, so the kernel shares ownership of a
// separate schema and does not point back at the node.
EffectNode effect(EffectType type, QList<EffectParameterSchema> parameters, Draw draw, Small small = Small::scaled)
{
    auto schema = std::make_shared<EffectNode>();
    schema->type = type.name();
    schema->onDecodedPicture = true;
    schema->parameters = std::move(parameters);
    // Copied before the kernel is set, so the schema itself holds no kernel. Setting the kernel
    // first and sharing that node would make the closure own itself and never be freed. Type,
    // flags and parameters must be filled in above this line to reach both.
    EffectNode node = *schema;
    node.kernel = [schema, draw = std::move(draw), small](const QList<QImage>& inputs, const EffectValues& values,
                                                          const NodeContext& context) {
        // QList::value gives a null image when the list is empty, so a missing input and a null
        // one both end in returning a null picture.
        const QImage picture = inputs.value(0);
        if (picture.isNull())
            return picture;
        // Takes picture and context as arguments because drawing at the project's scale may call
        // it with a different pair. The Reading must use the context that belongs to the picture
        // drawn, or lengths would be scaled for the wrong size.
        const auto drawn = [&](const QImage& at, const NodeContext& atContext) {
            return draw(FilterPicture::from(at), Reading{*schema, values, atContext}).toImageLike(at);
        };
        // The scaled case draws once on the picture as it came; the other hands the same lambda to
        // ProjectScaleDrawing, which decides the picture and context it runs on.
        return small == Small::scaled ? drawn(picture, context) : ProjectScaleDrawing::draw(picture, context, drawn);
    };
    return node;
}

// Counterpart of effect for nodes that draw from nothing: the inputs are ignored and the context's
// frame size sets the size of the result. The schema is shared with the kernel, and copied before
// the kernel is set, for the same reasons as there.
EffectNode generator(EffectType type, QList<EffectParameterSchema> parameters, Generate draw)
{
    auto schema = std::make_shared<EffectNode>();
    schema->type = type.name();
    schema->role = EffectNode::Role::generator;
    schema->parameters = std::move(parameters);
    EffectNode node = *schema;
    node.kernel = [schema, draw = std::move(draw)](const QList<QImage>&, const EffectValues& values,
                                                   const NodeContext& context) {
        // Without a frame size there is nothing to draw on, so the result is a null image and the
        // lambda never sees an empty size.
        if (context.frameSize.isEmpty())
            return QImage();
        return draw(context.frameSize, Reading{*schema, values, context}).toImage(false);
    };
    return node;
}

// Shared by glow and bloom, so a change to a range or default here alters both.
QList<EffectParameterSchema> glowParameters()
{
    return {number("brightness", "Brightness", 40, 0, 100), number("radius", "Radius", 20, 1, 80),
            number("threshold", "Threshold", 60, 0, 100)};
}

// These work on colours or on fractions of the picture, so no value goes through pixels and the
// result does not depend on the picture's scale. Their kernels change p in place, which is why
// each lambda returns p afterwards.
QList<EffectNode> toneFilters()
{
    return {
        effect(EffectTypeName::brightnessContrast,
               {number("brightness", "Brightness", 0, -1, 1), number("contrast", "Contrast", 1, 0, 4)},
               [](FilterPicture p, const Reading& r) {
                   K::brightnessContrast(p, r("brightness"), r("contrast"));
                   return p;
               }),
        effect(EffectTypeName::hueSaturation,
               {number("hue", "Hue", 0, -180, 180), number("saturation", "Saturation", 1, 0, 2),
                number("lightness", "Lightness", 0, -1, 1)},
               [](FilterPicture p, const Reading& r) {
                   K::hueSaturation(p, r("hue"), r("saturation"), r("lightness"));
                   return p;
               }),
        effect(EffectTypeName::levels,
               {number("inputBlack", "Input Black", 0, 0, 1), number("inputWhite", "Input White", 1, 0, 1),
                number("gamma", "Gamma", 1, 0.1, 10), number("outputBlack", "Output Black", 0, 0, 1),
                number("outputWhite", "Output White", 1, 0, 1)},
               [](FilterPicture p, const Reading& r) {
                   // The kernel takes five plain numbers in this order, so swapping two would
                   // compile and quietly give wrong tones.
                   K::levels(p, r("inputBlack"), r("inputWhite"), r("gamma"), r("outputBlack"), r("outputWhite"));
                   return p;
               }),
        effect(EffectTypeName::vignette,
               {number("amount", "Amount", 0.5, 0, 1), number("radius", "Radius", 0.7, 0, 1.5),
                number("softness", "Softness", 0.5, 0, 1)},
               [](FilterPicture p, const Reading& r) {
                   K::vignette(p, r("amount"), r("radius"), r("softness"));
                   return p;
               }),
    };
}

// Radii go through pixels and angles do not. Sharpen is an unsharp mask whose radius is fixed at
// one project pixel, which is why it passes the scale itself as the radius. The two sharpening
// filters ask for the project's scale, since their radius can fall below a pixel on a small
// picture; the blurs just shrink theirs.
QList<EffectNode> sharpenAndBlurFilters()
{
    return {
        effect(
            EffectTypeName::sharpen, {number("amount", "Amount", 0.5, 0, 5)},
            [](FilterPicture p, const Reading& r) { return K::unsharpMask(p, r.scale(), r("amount")); },
            Small::atProjectScale),
        effect(
            EffectTypeName::unsharpMask, {number("radius", "Radius", 2, 0, 32), number("amount", "Amount", 1, 0, 5)},
            [](FilterPicture p, const Reading& r) { return K::unsharpMask(p, r.pixels("radius"), r("amount")); },
            Small::atProjectScale),
        effect(EffectTypeName::gaussianBlur, {number("radius", "Radius", 10, 0, 200)},
               [](FilterPicture p, const Reading& r) { return K::gaussianBlur(p, r.pixels("radius")); }),
        effect(EffectTypeName::directionalBlur,
               {number("angle", "Angle", 0, -360, 360), number("radius", "Radius", 10, 0, 200)},
               [](FilterPicture p, const Reading& r) { return K::directionalBlur(p, r.pixels("radius"), r("angle")); }),
        effect(EffectTypeName::motionBlur,
               {number("radius", "Radius", 20, 0, 200), number("angle", "Angle", 0, -360, 360)},
               [](FilterPicture p, const Reading& r) { return K::motionBlur(p, r.pixels("radius"), r("angle")); }),
        effect(EffectTypeName::prismBlur,
               {number("radius", "Radius", 8, 0, 100), number("angle", "Angle", 0, -360, 360)},
               [](FilterPicture p, const Reading& r) { return K::prismBlur(p, r.pixels("radius"), r("angle")); }),
        effect(EffectTypeName::zoomBlurFilter,
               {number("centerX", "Center X", 0.5, 0, 1), number("centerY", "Center Y", 0.5, 0, 1),
                number("amount", "Amount", 20, 0, 200)},
               [](FilterPicture p, const Reading& r) {
                   // The centre is a fraction of the picture and stays as it is; the amount is a
                   // length and is scaled.
                   return K::zoomBlur(p, r("centerX"), r("centerY"), r.pixels("amount"));
               }),
    };
}

QList<EffectNode> glowFilters()
{
    return {
        // The effects tab's Glow and Bloom keep their rows: brightness and
        // threshold 0…100, radius in project pixels.
        effect(EffectTypeName::glow, glowParameters(),
               [](FilterPicture p, const Reading& r) {
                   // Brings the rows to the kernel's ranges: the default brightness of 40 becomes
                   // 0.8 and the threshold of 60 becomes 0.6, with 100 giving 2 and 1.
                   return K::glow(p, r.pixels("radius"), r("brightness") / 50.0, r("threshold") / 100.0);
               }),
        effect(EffectTypeName::bloom, glowParameters(),
               [](FilterPicture p, const Reading& r) {
                   return K::bloom(p, r.pixels("radius"), r("brightness") / 50.0, r("threshold") / 100.0);
               }),
        effect(EffectTypeName::chromaticAberration, {number("amount", "Amount", 4, -50, 50)},
               [](FilterPicture p, const Reading& r) { return K::chromaticAberration(p, r.pixels("amount")); }),
    };
}

// Only lengths are scaled. Fisheye measures against the picture's corner and warp counts its waves
// across the picture, so the amount and zoom of the one and the frequency of the other are passed
// unchanged.
QList<EffectNode> distortionFilters()
{
    return {
        effect(EffectTypeName::bump,
               {number("centerX", "Center X", 0.5, 0, 1), number("centerY", "Center Y", 0.5, 0, 1),
                number("radius", "Radius", 300, 0, 4000), number("scale", "Scale", 0.5, -1, 1)},
               [](FilterPicture p, const Reading& r) {
                   return K::bump(p, r("centerX"), r("centerY"), r.pixels("radius"), r("scale"));
               }),
        effect(EffectTypeName::fisheye, {number("amount", "Amount", 0.5, 0, 1), number("zoom", "Zoom", 1, 0.25, 4)},
               [](FilterPicture p, const Reading& r) { return K::fisheye(p, r("amount"), r("zoom")); }),
        effect(EffectTypeName::twirl,
               {number("centerX", "Center X", 0.5, 0, 1), number("centerY", "Center Y", 0.5, 0, 1),
                number("radius", "Radius", 300, 0, 4000), number("angle", "Angle", 180, -3600, 3600)},
               [](FilterPicture p, const Reading& r) {
                   return K::twirl(p, r("centerX"), r("centerY"), r.pixels("radius"), r("angle"));
               }),
        effect(EffectTypeName::ripple,
               {number("amplitude", "Amplitude", 8, -200, 200), number("wavelength", "Wavelength", 60, 2, 2000)},
               [](FilterPicture p, const Reading& r) {
                   // Both lengths are scaled together, so a half-size picture shows as many rings
                   // with the same proportions.
                   return K::ripple(p, r.pixels("amplitude"), r.pixels("wavelength"));
               }),
        effect(EffectTypeName::warp,
               {number("amount", "Amount", 10, -200, 200), number("frequency", "Frequency", 2, 0, 200)},
               [](FilterPicture p, const Reading& r) { return K::warp(p, r.pixels("amount"), r("frequency")); }),
    };
}

// Pixelate rounds its scaled block size because the kernel cuts fractions off: 16 at a scale of
// 0.47 is 7.52 and gives blocks of 8, not 7. Emboss and comic book have no length to scale and
// pass the scale on as a strength instead, so that their edges look alike at different sizes.
QList<EffectNode> stylizeFilters()
{
    return {
        effect(EffectTypeName::posterize,
               {number("levels", "Levels", 6, 2, 64)}, // "levels": a parameter, not an effect type
               [](FilterPicture p, const Reading& r) {
                   K::posterize(p, r("levels"));
                   return p;
               }),
        effect(EffectTypeName::pixelate, {number("scale", "Scale", 16, 1, 400)},
               [](FilterPicture p, const Reading& r) { return K::pixelate(p, std::round(r.pixels("scale"))); }),
        effect(
            EffectTypeName::halftone, {number("width", "Width", 8, 2, 200), number("angle", "Angle", 45, -360, 360)},
            [](FilterPicture p, const Reading& r) { return K::halftone(p, r.pixels("width"), r("angle")); },
            Small::atProjectScale),
        effect(
            EffectTypeName::emboss, {number("amount", "Amount", 1, 0, 10), number("angle", "Angle", 45, -360, 360)},
            [](FilterPicture p, const Reading& r) { return K::emboss(p, r("amount"), r("angle"), r.scale()); },
            Small::atProjectScale),
        effect(
            EffectTypeName::comicBook,
            {number("edges", "Edges", 1.5, 0, 10),
             number("levels", "Levels", 5, 2, 64)}, // a parameter, not an effect type
            [](FilterPicture p, const Reading& r) { return K::comicBook(p, r("edges"), r("levels"), r.scale()); },
            Small::atProjectScale),
        effect(EffectTypeName::kaleidoscope,
               {number("centerX", "Center X", 0.5, 0, 1), number("centerY", "Center Y", 0.5, 0, 1),
                number("count", "Count", 6, 1, 64), number("angle", "Angle", 0, -360, 360)},
               [](FilterPicture p, const Reading& r) {
                   // The count can be fractional between keyframes; the kernel cuts it to a whole
                   // number, so the sectors change in jumps.
                   return K::kaleidoscope(p, r("centerX"), r("centerY"), r("count"), r("angle"));
               }),
    };
}

// The noise scale is at least 1 project pixel, but on a reduced picture it may come out below one
// picture pixel, which the kernel answers with weaker grain.
QList<EffectNode> patternGenerators()
{
    return {
        generator(EffectTypeName::checker,
                  {number("width", "Width", 80, 1, 2000), number("sharpness", "Sharpness", 1, 0, 1)},
                  [](QSize size, const Reading& r) { return K::checker(size, r.pixels("width"), r("sharpness")); }),
        generator(EffectTypeName::noise, {number("amount", "Amount", 0.25, 0, 1), number("scale", "Scale", 1, 1, 512)},
                  [](QSize size, const Reading& r) {
                      // Made anew for every draw from the clip and its frame, so nothing kept here
                      // carries over from one frame to the next.
                      const SeededNoise source(r.context.clipID, r.context.clipFrame);
                      return K::noise(size, source, r("amount"), r.pixels("scale"));
                  }),
    };
}

// Builds fresh nodes on each call. The order of the groups, and of the nodes in them, is the
// library order that types reports; a new group must be appended here to be listed and registered.
QList<EffectNode> library()
{
    QList<EffectNode> all = toneFilters();
    all.append(sharpenAndBlurFilters());
    all.append(glowFilters());
    all.append(distortionFilters());
    all.append(stylizeFilters());
    all.append(patternGenerators());
    return all;
}

} // namespace

// Builds the whole library to read the names, which costs more than a fixed list but cannot fall
// out of step with what registerAll adds.
QStringList types()
{
    QStringList out;
    for (const EffectNode& node : library())
        out.append(node.type);
    return out;
}

void registerAll(EffectNodeRegistry& registry)
{
    // The loop keeps the temporary list alive until it ends, and the non-const reference lets each
    // node be moved into the registry without copying its parameters and kernel.
    for (EffectNode& node : library())
        registry.add(std::move(node));
}

} // namespace oryn::FilterNodes
