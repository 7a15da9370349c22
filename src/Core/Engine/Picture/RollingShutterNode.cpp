/*
 * Builds the effect's node: its parameter schema and the kernel that draws it. On each call the
 * kernel estimates motion from the neighbouring pictures, turns the stored values into a readout,
 * scan order and resampling choice, and passes them to the correction. Stored choices that are
 * missing or unreadable fall back to defaults, so a fresh effect draws without any values set.
 */
#include "Core/Engine/Picture/RollingShutterNode.h"

#include "Core/Models/Video/RollingShutterAmount.h"
#include "Core/Models/Video/RollingShutterScanDir.h"
#include "Platform/Vision/RollingShutterKernel.h"

#include <QImage>

namespace oryn::RollingShutterNode {

namespace {

// Lists the enum's raw strings as the choices, in the order of its cases. `chosen` parses the same
// strings back, so a stored choice maps to its enumerator without a separate table.
template <StringEnum E>
EffectParameterSchema choiceOf(const char* key, const char* label, E fallback)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.kind = EffectParameterSchema::Kind::choice;
    for (const auto& c : EnumTraits<E>::cases)
        s.choices.append(QString::fromUtf8(c.raw.data(), qsizetype(c.raw.size())));
    s.defaultValue = rawValue(fallback);
    return s;
}

EffectParameterSchema numberOf(const char* key, const char* label, double fallback)
{
    EffectParameterSchema s;
    s.key = QString::fromLatin1(key);
    s.label = QString::fromLatin1(label);
    s.defaultValue = fallback;
    return s;
}

// Gives the fallback when the key is absent, holds something other than a string, or holds a
// string that no case of the enum has.
template <StringEnum E>
E chosen(const EffectValues& values, const char* key, E fallback)
{
    const CodableValue value = values.value(QString::fromLatin1(key));
    const QString* raw = value.asString();
    return raw ? enumFromRaw<E>(QStringView(*raw)).value_or(fallback) : fallback;
}

RollingShutterKernel::ScanOrder orderOf(RollingShutterScanDir d)
{
    using O = RollingShutterKernel::ScanOrder;
    switch (d) {
    case RollingShutterScanDir::topToBottom: return O::topToBottom;
    case RollingShutterScanDir::bottomToTop: return O::bottomToTop;
    case RollingShutterScanDir::leftToRight: return O::leftToRight;
    case RollingShutterScanDir::rightToLeft: return O::rightToLeft;
    }
    return O::topToBottom;
}

} // namespace

double readout(const EffectNode& node, const EffectValues& values)
{
    // The flag is stored as a number, so 0.5 splits off from on.
    if (node.number(values, QStringLiteral("useCustomStrength")) >= 0.5)
        return node.number(values, QStringLiteral("customStrength"));
    return readoutOf(chosen(values, "amount", RollingShutterAmount::medium));
}

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    // One frame each way covers the neighbours -1 and 1 that the kernel asks for.
    node.neighbourFrames = 1;
    EffectParameterSchema quality;
    quality.key = QStringLiteral("renderQuality");
    quality.label = QStringLiteral("Render Quality");
    quality.kind = EffectParameterSchema::Kind::choice;
    quality.choices = {QStringLiteral("Good (Faster)"), QStringLiteral("Better (Slower)"),
                       QStringLiteral("Best (Slowest)")};
    quality.defaultValue = QStringLiteral("Better (Slower)");
    node.parameters = {choiceOf("amount", "Correction Amount", RollingShutterAmount::medium),
                       choiceOf("scanDirection", "Scan Direction", RollingShutterScanDir::topToBottom),
                       numberOf("customStrength", "Custom Strength", 0.5),
                       numberOf("useCustomStrength", "Use Custom Strength", 0), quality};
    // The kernel needs the schema after this function has returned, so it holds a shared copy, not
    // a reference to the local. The copy is taken once the parameters are filled and before the
    // kernel is set; it therefore knows the defaults and does not hold itself alive through its
    // own kernel.
    auto schema = std::make_shared<EffectNode>(node);
    node.kernel = [schema](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        const QImage picture = inputs.value(0);
        const QImage before = context.neighbour(-1);
        const QImage after = context.neighbour(1);
        // Motion per frame: across both neighbours where there are two, else from
        // the one there is (the clip's first and last frames).
        QPointF motion;
        // From before to after is two frame steps, hence the halving: a shift of 6 pixels is 3 per
        // frame. With no neighbour at all, motion stays at zero.
        if (!before.isNull() && !after.isNull())
            motion = RollingShutterKernel::globalMotion(before, after) / 2.0;
        else if (!after.isNull())
            motion = RollingShutterKernel::globalMotion(picture, after);
        else if (!before.isNull())
            motion = RollingShutterKernel::globalMotion(before, picture);
        const auto order = orderOf(chosen(values, "scanDirection", RollingShutterScanDir::topToBottom));
        const CodableValue chosenQuality = values.value(QStringLiteral("renderQuality"));
        // A missing value counts as bicubic, in line with the schema's default of "Better
        // (Slower)".
        const bool bicubic = !chosenQuality.asString() || *chosenQuality.asString() != QLatin1String("Good (Faster)");
        return RollingShutterKernel::correct(picture, motion, readout(*schema, values), order, bicubic);
    };
    return node;
}

} // namespace oryn::RollingShutterNode
