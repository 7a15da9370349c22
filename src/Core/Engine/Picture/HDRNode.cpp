/*
 * Reads stored "hdr" effect values into settings, turns settings into tone-map options and runs
 * the tone-map kernel on pictures that carry an HDR signal. A clip's decoded picture goes through
 * `toStandard`, while a caller that runs the node alone goes through the kernel made in `node`.
 * Both paths meet in `settingsOf` and `optionsOf`, so equal settings give equal options.
 * `effectOf` goes the opposite way, from settings to a stored effect. Pictures without an HDR
 * signal leave either path as they came.
 */
#include "Core/Engine/Picture/HDRNode.h"

#include "Core/Engine/Picture/ColourFaults.h"
#include "Core/Engine/Picture/EffectNodeRegistry.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Media/HDRSignal.h"

#include <QUuid>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace oryn::HDRNode {

namespace {

using namespace Qt::Literals::StringLiterals;
using Method = HDRSettings::ToneMappingMethod;

// Stored numbers are taken as they are (wide ranges) so that absurd ones can be
// told apart, then brought into the panel's ranges here.
EffectParameterSchema numberOf(const char* key, double fallback)
{
    return EffectParameterSchema::numberParameter(key, key, fallback, -1e15, 1e15);
}

EffectParameterSchema choiceOf(const char* key, const QStringList& choices, const QString& fallback)
{
    EffectParameterSchema schema;
    schema.key = QString::fromLatin1(key);
    schema.label = schema.key;
    schema.kind = EffectParameterSchema::Kind::choice;
    schema.choices = choices;
    schema.defaultValue = fallback;
    return schema;
}

// `value` within `low`…`high`; the default when not a number. Logged when it was not.
double within(const EffectValues& values, const char* key, double fallback, double low, double high)
{
    // An absent key counts as holding the fallback, so it passes without a log entry. A key that
    // is present but unreadable gives an empty optional, which takes the fallback and is logged. A
    // stored maxCLL of 0 is readable but is fitted to 100, so it is logged too.
    const auto it = values.constFind(QString::fromLatin1(key));
    const std::optional<double> stored = it == values.cend() ? std::optional<double>(fallback) : CodableNumber::of(*it);
    // This test has to come before the clamp: comparisons with NaN are false, so `std::clamp`
    // would hand a NaN straight on.
    const double v = stored && std::isfinite(*stored) ? *stored : fallback;
    const double fitted = std::clamp(v, low, high);
    if (!stored || !std::isfinite(*stored) || fitted != v)
        ColourFaults::logOnce(u"HDR: %1 of %2 drawn as %3"_s.arg(QString::fromLatin1(key))
                                  .arg(stored ? QString::number(*stored) : u"an unreadable value"_s)
                                  .arg(fitted));
    return fitted;
}

HDRToneCurve curveOf(Method method)
{
    // There is no default label, so a compiler can warn when a method is added without a curve.
    // The return after the switch covers a value outside the enumerators.
    switch (method) {
    case Method::reinhard: return HDRToneCurve::reinhard;
    case Method::hable: return HDRToneCurve::hable;
    case Method::aces: return HDRToneCurve::aces;
    case Method::linear: return HDRToneCurve::linearClip;
    case Method::hlgOotf: return HDRToneCurve::hlgSystemGamma;
    }
    return HDRToneCurve::reinhard;
}

} // namespace

HDRSettings settingsOf(const EffectValues& values)
{
    const HDRSettings defaults;
    HDRSettings s;
    // A value that is not text, or a name that is not known, leaves the default format in place;
    // the tone-mapping method below is read by the same rule.
    if (const auto it = values.constFind(u"format"_s); it != values.cend())
        if (const QString* name = it->asString())
            s.format = hdrFormatFromName(*name).value_or(defaults.format);
    if (const auto it = values.constFind(u"toneMappingMethod"_s); it != values.cend())
        if (const QString* name = it->asString())
            s.toneMappingMethod = HDRSettings::methodFromName(*name).value_or(defaults.toneMappingMethod);
    // The range is applied before the cast, because converting a double beyond the reach of qint64
    // is undefined. The cast drops any fraction, so 1000.7 becomes 1000.
    s.maxCLL = qint64(within(values, "maxCLL", double(defaults.maxCLL), 100, 10000));
    s.maxFALL = qint64(within(values, "maxFALL", double(defaults.maxFALL), 50, 4000));
    s.masteringPeakLuminance =
        qint64(within(values, "masteringPeakLuminance", double(defaults.masteringPeakLuminance), 400, 10000));
    s.masteringMinLuminance = within(values, "masteringMinLuminance", defaults.masteringMinLuminance, 0, 100);
    s.sdrFallbackGamma = within(values, "sdrFallbackGamma", defaults.sdrFallbackGamma, 1.8, 2.6);
    s.sdrFallbackSaturation = within(values, "sdrFallbackSaturation", defaults.sdrFallbackSaturation, 0.5, 1.5);
    s.hdrMonitorCal = qint64(within(values, "hdrMonitorCal", double(defaults.hdrMonitorCal), 400, 2000));
    // The switch is taken from a boolean or, failing that, from a number, where anything but 0 is
    // on. A value that can be read as neither counts as off.
    if (const auto it = values.constFind(u"showHDRClipping"_s); it != values.cend())
        s.showHDRClipping = it->asBool() ? *it->asBool() : CodableNumber::of(*it).value_or(0) != 0;
    return s;
}

HDRToSDROptions optionsOf(const HDRSettings& settings, bool forViewer)
{
    HDRToSDROptions o;
    o.curve = curveOf(settings.toneMappingMethod);
    // The peak is counted in steps of 100 nits: a MaxCLL of 1000 gives 10. Settings read by
    // `settingsOf` have at least 100 here, so their peak is never below 1.
    o.peak = double(settings.maxCLL) / 100.0;
    o.maxRGB = true;
    o.displayGamma = settings.sdrFallbackGamma;
    o.saturation = settings.sdrFallbackSaturation;
    // Zero stands for no stripes. It can't be confused with a threshold that was read from stored
    // values, as those are held to 400 nits or more.
    o.zebraAboveNits = forViewer && settings.showHDRClipping ? double(settings.hdrMonitorCal) : 0.0;
    return o;
}

HDRSettings settingsOf(const Clip& clip)
{
    // Read as stored (the settings take no keyframes), so that a value sampling
    // would quietly replace is seen and logged.
    if (const Effect* e = EffectNodeRegistry::firstEnabled(clip.details().effects, kType))
        return settingsOf(EffectValues(e->parameters));
    return {};
}

Effect effectOf(const HDRSettings& settings)
{
    Effect e;
    e.id = u"hdr_"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
    e.type = kType;
    // Going through the settings' own JSON gives the effect the keys of the serialised form. If
    // that conversion fails, the parameters stay empty and `settingsOf` reads them back as the
    // defaults.
    CodableValue stored;
    if (fromJson(toJson(settings), stored) && stored.asObject())
        e.parameters = *stored.asObject();
    return e;
}

QImage toStandard(const QImage& decoded, const Clip& clip, bool forViewer)
{
    // Depth is the cheap test and comes first, so an ordinary 32-bit picture returns before its
    // signal or the clip's effects are looked at.
    if (decoded.depth() != 64)
        return decoded;
    const std::optional<HDRSignal> signal = hdrSignalOf(decoded);
    if (!signal)
        return decoded;
    return HDRToneMapKernel::toStandardPicture(decoded, *signal, optionsOf(settingsOf(clip), forViewer));
}

EffectNode node()
{
    EffectNode node;
    node.type = kType.name();
    node.onDecodedPicture = true;
    node.firstOnly = true;
    QStringList formats;
    for (HDRFormat f : kAllHDRFormats)
        formats << hdrFormatName(f);
    QStringList methods;
    for (Method m : HDRSettings::kAllMethods)
        methods << HDRSettings::methodName(m);
    const HDRSettings d;
    EffectParameterSchema clipping;
    clipping.key = u"showHDRClipping"_s;
    clipping.label = clipping.key;
    clipping.kind = EffectParameterSchema::Kind::flag;
    clipping.defaultValue = false;
    node.parameters = {choiceOf("format", formats, hdrFormatName(d.format)),
                       numberOf("maxCLL", double(d.maxCLL)),
                       numberOf("maxFALL", double(d.maxFALL)),
                       numberOf("masteringPeakLuminance", double(d.masteringPeakLuminance)),
                       numberOf("masteringMinLuminance", d.masteringMinLuminance),
                       choiceOf("toneMappingMethod", methods, HDRSettings::methodName(d.toneMappingMethod)),
                       numberOf("sdrFallbackGamma", d.sdrFallbackGamma),
                       numberOf("sdrFallbackSaturation", d.sdrFallbackSaturation),
                       clipping,
                       numberOf("hdrMonitorCal", double(d.hdrMonitorCal))};
    // The renderer tone-maps an HDR source before the clip's effects run; a
    // picture that still holds HDR light (a caller of the node alone) is mapped here.
    node.kernel = [](const QList<QImage>& inputs, const EffectValues& values, const NodeContext& context) {
        // With no input, `value(0)` gives a null picture instead of reading past the list; the
        // const reference keeps that temporary alive until the kernel returns.
        const QImage& in = inputs.value(0);
        const std::optional<HDRSignal> signal = hdrSignalOf(in);
        if (!signal)
            return in;
        return HDRToneMapKernel::toStandardPicture(in, *signal, optionsOf(settingsOf(values), context.forViewer));
    };
    return node;
}

} // namespace oryn::HDRNode
