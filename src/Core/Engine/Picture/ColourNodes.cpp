/*
 * Builds colour effect nodes and draws their stages: LUTs, tone and hue/sat curves, grade presets,
 * and LUT stacks with secondaries. The kernels turn stored text or values into ready objects
 * through decoded() and tablesFor(), whose caches are static and guarded by mutexes, and then draw
 * on the picture. transformFor() is the common way to a LUT, for drawing as well as for
 * openLooksAhead(), which collects the LUTs a render graph names and starts opening them as
 * separate tasks. registerAll() hands the finished nodes to a registry.
 */
#include "Core/Engine/Picture/ColourNodes.h"

#include "Core/Engine/Picture/ColorBoardNode.h"
#include "Core/Engine/Picture/ColorCurveTables.h"
#include "Core/Engine/Picture/ColorGradeProcessor.h"
#include "Core/Engine/Picture/ColorWheelsNode.h"
#include "Core/Engine/Picture/ColourFaults.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Engine/Picture/HDRNode.h"
#include "Core/Engine/Picture/HueSatCurveTables.h"
#include "Core/Engine/Picture/LutLocator.h"
#include "Core/Engine/Picture/RenderClip.h"
#include "Core/Engine/Picture/RenderGraph.h"
#include "Core/Engine/Picture/SecondaryCorrectionKernel.h"
#include "Core/Engine/Picture/WorkingFrame.h"
#include "Core/Models/Color/ClipColorGradePreset.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Color/LUTStack.h"
#include "Core/Models/Color/SecondaryColorCorrection.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/DirectWork.h"
#include "Platform/Foundation/WorkPools.h"
#include "Platform/Media/FramePool.h"
#include "Platform/Media/LutTransform.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <cstring>
#include <memory>

namespace oryn {

namespace ColourNodes {
namespace {

using namespace Qt::Literals::StringLiterals;

EffectParameterSchema textParameter(const QString& key, const QString& label)
{
    EffectParameterSchema schema;
    schema.key = key;
    schema.label = label;
    schema.kind = EffectParameterSchema::Kind::text;
    schema.defaultValue = QString();
    return schema;
}

// A missing key and a value that is not a string both read as empty text, which decoded() and
// applyGradeLut() take as nothing to draw.
QString textOf(const EffectValues& values, const QString& key)
{
    const auto it = values.constFind(key);
    const QString* s = it == values.cend() ? nullptr : it->asString();
    return s ? *s : QString();
}

using ColourFaults::logOnce;

// Both ways to fail, no file found and a file that does not open, log once and return nullopt, so
// callers leave out this one LUT and go on with the rest of the picture.
std::optional<LutTransform> transformFor(const QString& id, const std::optional<QString>& filePath)
{
    const std::optional<QString> file = LutLocator::fileFor(id, filePath);
    if (!file) {
        // An empty id or "lut_none" means that no LUT was chosen, so it is not worth a log line.
        if (!id.isEmpty() && id != u"lut_none")
            logOnce(u"LUT not found, drawn without it: "_s + id);
        return std::nullopt;
    }
    auto opened = LutTransform::open(*file);
    if (!opened) {
        logOnce(u"LUT left out, "_s + *file + u": "_s + opened.error().description());
        return std::nullopt;
    }
    return *opened;
}

// The decoded stage lists, kept per stored text: frames of one clip share them.
template <class T, class Read>
std::shared_ptr<const T> decoded(const QString& text, const char* what, Read read)
{
    // These statics belong to one instantiation, so each decoded type has its own lock and cache.
    // advancedColorGrade() and collectLooks() pass the same type and reader for LUT stacks, so a
    // stack decoded while looks are collected is found again when it is drawn.
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const T>> cache;
    if (text.isEmpty())
        return nullptr;
    {
        QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(text); it != cache.cend())
            return *it;
    }
    // Decoding runs without the lock, so a long text does not hold up threads that want another
    // entry. Two threads may decode the same text at once; the later insert replaces the earlier
    // one, and each caller keeps its own result through the shared pointer.
    auto value = read(text);
    std::shared_ptr<const T> out;
    if (value)
        out = std::make_shared<const T>(std::move(*value));
    else
        logOnce(QString::fromLatin1(what) + u" does not decode, stage skipped: "_s + value.error().message());
    QMutexLocker lock(&mutex);
    // The cache grows to 65 entries at most and is then emptied as a whole. Objects in use survive
    // that, because their users share ownership.
    if (cache.size() > 64)
        cache.clear();
    // A failed decode is stored too, as a null pointer, so a broken text is not parsed again for
    // every frame while its entry lasts.
    cache.insert(text, out);
    return out;
}

// Curve tables made ready to draw, kept per stored curves: the frames of a clip
// whose curves do not change sample them once.
template <class T, class Make>
std::shared_ptr<const T> tablesFor(const CodableValue& stored, Make make)
{
    // The key is the whole stored value, so moving one curve point leads to fresh tables. Each
    // pair of T and Make has its own cache, which keeps tables read by
    // ColorCurveTables::fromObject() apart from those read through fromChannels().
    static QMutex mutex;
    static QHash<CodableValue, std::shared_ptr<const T>> cache;
    {
        QMutexLocker lock(&mutex);
        if (const auto it = cache.constFind(stored); it != cache.cend())
            return *it;
    }
    auto made = std::make_shared<const T>(make(stored));
    QMutexLocker lock(&mutex);
    if (cache.size() > 64)
        cache.clear();
    cache.insert(stored, made);
    return made;
}

} // namespace

QList<EffectParameterSchema> gradeLutParameters()
{
    EffectParameterSchema strength;
    strength.key = u"lutStrength"_s;
    strength.label = u"LUT Strength"_s;
    // applyGradeLut() falls back on the same 1.0 when the key is absent; change the two together.
    strength.defaultValue = 1.0;
    strength.minimum = 0;
    strength.maximum = 1;
    strength.keyframable = true;
    return {textParameter(u"lutID"_s, u"LUT"_s), textParameter(u"lutName"_s, u"LUT Name"_s), strength};
}

void applyGradeLut(QImage& picture, const EffectValues& values)
{
    const QString id = textOf(values, u"lutID"_s);
    if (id.isEmpty() || id == u"lut_none")
        return;
    const auto it = values.constFind(u"lutStrength"_s);
    const double strength = it == values.cend() ? 1.0 : it->asDouble() ? *it->asDouble() : 1.0;
    // Written as a negation so that NaN returns here as well, which `strength <= 0` would let
    // through.
    if (!(strength > 0))
        return;
    if (const auto lut = transformFor(id, std::nullopt))
        lut->apply(picture, strength);
}

QList<EffectParameterSchema> gradeCurveParameters()
{
    return {textParameter(u"curves"_s, u"Curves"_s), textParameter(u"hsl_curves"_s, u"Hue/Sat Curves"_s)};
}

void applyGradeCurves(QImage& picture, const EffectValues& values)
{
    // The order counts: the hue/sat curves work on colours that the tone curves have already
    // changed.
    if (const auto it = values.constFind(u"curves"_s); it != values.cend())
        tablesFor<ColorCurveTables>(*it, &ColorCurveTables::fromObject)->apply(picture);
    if (const auto it = values.constFind(u"hsl_curves"_s); it != values.cend())
        tablesFor<HueSatCurveTables>(*it, &HueSatCurveTables::fromObject)->apply(picture);
}

EffectNode colorCurves()
{
    EffectNode node;
    node.type = EffectTypeName::colorCurves.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    for (const QString& channel : {u"Luma"_s, u"R"_s, u"G"_s, u"B"_s})
        node.parameters.append(textParameter(u"curve_"_s + channel, channel + u" Curve"_s));
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        QImage picture = inputs.value(0);
        // Only the curve keys that are present go into this object. It is the cache key, so a
        // change to any other value does not make the tables be sampled again.
        CodableValue::Object channels;
        for (const QString& channel : {u"Luma"_s, u"R"_s, u"G"_s, u"B"_s})
            if (const auto it = values.constFind(u"curve_"_s + channel); it != values.cend())
                channels.insert(it.key(), *it);
        tablesFor<ColorCurveTables>(CodableValue(channels), [](const CodableValue& stored) {
            // The dereference holds because the value was built from an Object just above.
            return ColorCurveTables::fromChannels(*stored.asObject());
        })->apply(picture);
        return picture;
    };
    return node;
}

EffectNode gradePreset()
{
    EffectNode node;
    node.type = EffectTypeName::colorGradePreset.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    node.parameters = {textParameter(u"presetJSON"_s, u"Preset"_s), textParameter(u"presetName"_s, u"Preset Name"_s),
                       textParameter(u"category"_s, u"Category"_s)};
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        QImage picture = inputs.value(0);
        // The reader brings parse errors and preset errors into one JsonResult, so decoded() can
        // log either by its message and the kernel only has to test for null.
        const auto preset = decoded<ClipColorGradePreset>(textOf(values, u"presetJSON"_s), "Grade preset",
                                                          [](const QString& text) -> JsonResult<ClipColorGradePreset> {
                                                              const auto json = parseJson(text.toUtf8());
                                                              if (!json)
                                                                  return std::unexpected(json.error());
                                                              auto read = ClipColorGradePreset::read(*json);
                                                              if (!read)
                                                                  return std::unexpected(jsonError(read.error()));
                                                              return *read;
                                                          });
        if (!preset)
            return picture;
        const GradeParams g = preset->gradeParams();
        // The preset is put into the form of a stored grade, so it gets the scaling every grade
        // gets: an exposure of 25 becomes 0.5 EV. Brightness and hue are not set and therefore
        // count as 0.
        Effect grade;
        grade.type = EffectTypeName::colorGrade;
        grade.parameters = {{u"exposure"_s, CodableValue(g.exposure)},
                            {u"contrast"_s, CodableValue(g.contrast)},
                            {u"highlights"_s, CodableValue(g.highlights)},
                            {u"shadows"_s, CodableValue(g.shadows)},
                            {u"saturation"_s, CodableValue(g.saturation)},
                            {u"temperature"_s, CodableValue(g.temperature)},
                            {u"tint"_s, CodableValue(g.tint)}};
        // This comes before the LUT, which takes the graded colours as its input.
        picture = ColorGradeProcessor::applyGrade(picture, grade);
        // The look is a built-in one, by its file name.
        if (preset->lutName)
            applyGradeLut(picture,
                          {{u"lutID"_s, CodableValue(*preset->lutName)},
                           {u"lutStrength"_s, CodableValue(std::clamp(preset->lutStrength, 0.0, 1.0))}});
        return picture;
    };
    return node;
}

EffectNode advancedColorGrade()
{
    EffectNode node;
    node.type = EffectTypeName::advancedColorGrade.name();
    node.firstOnly = true;
    node.parameters = {textParameter(u"lutStack"_s, u"LUT Stack"_s), textParameter(u"secondaries"_s, u"Secondaries"_s)};
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext&) {
        QImage picture = inputs.value(0);
        const auto secondaries = decoded<QList<SecondaryColorCorrection>>(
            textOf(values, u"secondaries"_s), "Secondaries", &ColorPipelineJson::readSecondaries);
        QList<std::pair<LutTransform, double>> steps;
        if (const auto stack =
                decoded<LUTStack>(textOf(values, u"lutStack"_s), "LUT stack", &ColorPipelineJson::readStack)) {
            for (const LUTStackEntry& entry : stack->entries) {
                // The negated comparison also skips an entry whose intensity is NaN.
                if (!entry.enabled || !(entry.intensity > 0))
                    continue;
                // Steps keep the order of the stack, and a LUT that cannot be opened drops out
                // without stopping those after it.
                if (auto lut = transformFor(entry.lut.id, entry.lut.filePath))
                    steps.append({std::move(*lut), entry.intensity});
            }
        }
        // A null list, from empty or undecodable text, counts as no secondaries. This test also
        // guards the dereferences of `secondaries` below.
        const bool anySecondary = secondaries
            && std::any_of(secondaries->begin(), secondaries->end(),
                           [](const auto& c) { return c.enabled && !SecondaryCorrectionKernel::isIdentity(c); });
        if (!anySecondary && steps.isEmpty())
            return picture;
        // On the working picture every stage is drawn in one pass over bands of rows:
        // each band is copied into the new picture, then its secondaries and its LUTs
        // are drawn while it is in the cache. A pixel's stages depend on its colour and
        // place alone, so this is the picture the stages drawn one after another give.
        if (picture.format() == WorkingFrame::kFormat
            && (steps.isEmpty() || LutTransform::drawsInTurnOnRows(picture, steps))) {
            const QImage& in = picture;
            QImage out = FramePool::take(in.size(), in.format());
            // Without a buffer from the pool the frame is shown without this effect instead of
            // being lost.
            if (out.isNull())
                return picture;
            const int height = in.height();
            // The pixels of a row take 8 bytes each. Only these are copied, without the padding,
            // since the two pictures may have different strides.
            const qsizetype rowBytes = qsizetype(in.width()) * 8;
            // From 16 rows up, each band has at least 16 rows: a height of 1080 allows 67 bands,
            // which 8 threads limit to 32. The lower bound of 1 keeps a picture of fewer than 16
            // rows from getting no band at all.
            const int bands = std::clamp(height / 16, 1, WorkPools::computeThreads() * 4);
            WorkPools::shareRuns(bands, [&](int band) {
                // Both edges come from the same formula, so a band ends exactly where the next
                // begins: 100 rows in 6 bands split at 16, 33, 50, 66 and 83, with no row missed
                // or drawn twice.
                const int top = height * band / bands, bottom = height * (band + 1) / bands;
                // constBits() does not detach, whereas a detach from inside one band would pull
                // the buffer away from the others.
                auto* bits = const_cast<uchar*>(out.constBits()); // not shared: bands write their own rows
                for (int y = top; y < bottom; ++y)
                    std::memcpy(bits + out.bytesPerLine() * y, in.constScanLine(y), size_t(rowBytes));
                if (anySecondary)
                    SecondaryCorrectionKernel::applyToRows(out, *secondaries, top, bottom);
                if (!steps.isEmpty())
                    LutTransform::applyInTurnToRows(out, steps, top, bottom);
            });
            return out;
        }
        // Reached by pictures in another format and by LUTs that cannot be drawn on rows. The
        // stages keep the order used in the bands, secondaries first, because the LUTs take their
        // result as input.
        if (anySecondary)
            SecondaryCorrectionKernel::apply(picture, *secondaries);
        LutTransform::applyInTurn(picture, steps);
        return picture;
    };
    return node;
}

namespace {

void collectLooks(const RenderGraph& graph, int depth, QList<std::pair<QString, std::optional<QString>>>& looks)
{
    const auto add = [&](const QString& id, const std::optional<QString>& filePath) {
        // An entry with an empty id still counts when it has a file path, since transformFor()
        // hands both to the locator.
        if ((id.isEmpty() && !filePath) || id == u"lut_none")
            return;
        const std::pair<QString, std::optional<QString>> look{id, filePath};
        // A LUT used by many clips is listed once, in the order of first use; an id with two
        // different paths gives two entries.
        if (!looks.contains(look))
            looks.append(look);
    };
    for (const RenderClip& rc : graph.clips) {
        for (const Effect& effect : rc.clip.details().effects) {
            if (!effect.enabled)
                continue;
            if (effect.type == EffectTypeName::colorGrade) {
                add(textOf(effect.parameters, u"lutID"_s), std::nullopt);
            } else if (effect.type == EffectTypeName::advancedColorGrade) {
                const auto stack = decoded<LUTStack>(textOf(effect.parameters, u"lutStack"_s), "LUT stack",
                                                     &ColorPipelineJson::readStack);
                if (!stack)
                    continue;
                // The same test as in the advancedColorGrade() kernel, so entries that would not
                // be drawn are not opened ahead. Keep the two alike.
                for (const LUTStackEntry& entry : stack->entries)
                    if (entry.enabled && entry.intensity > 0)
                        add(entry.lut.id, entry.lut.filePath);
            }
        }
    }
    // Compounds hold graphs of their own; a hostile nesting stops at a sane depth.
    if (depth < 16)
        for (const auto& inner : graph.compounds)
            if (inner)
                collectLooks(*inner, depth + 1, looks);
}

} // namespace

QList<std::pair<QString, std::optional<QString>>> looksOf(const RenderGraph& graph)
{
    QList<std::pair<QString, std::optional<QString>>> looks;
    // Depth counts from 0 and the walk goes deeper while it is below 16, so at most 17 levels of
    // graphs are read. They all fill the same list, so a LUT used inside and outside a compound
    // appears once.
    collectLooks(graph, 0, looks);
    return looks;
}

void openLooksAhead(const RenderGraph& graph)
{
    // The task gets its own copies of id and path, as it may run after the list made here is gone.
    // Its result is dropped, and a LUT that is missing or does not open is logged from there.
    for (const auto& [id, filePath] : looksOf(graph))
        DirectWork::start(DirectWork::media(), [id, filePath] { (void)transformFor(id, filePath); });
}

void registerAll(EffectNodeRegistry& registry)
{
    registry.add(advancedColorGrade());
    registry.add(ColorBoardNode::make());
    registry.add(ColorWheelsNode::make());
    registry.add(colorCurves());
    registry.add(gradePreset());
    registry.add(HDRNode::node());
}

} // namespace ColourNodes

} // namespace oryn
