/*
 * Reads chroma key settings out of a clip's effect stack and converts them to and from JSON. The
 * stack may hold either of two parameter layouts, told apart by a text "keyColor"; each value
 * found replaces a default, so the result is complete even when parameters are missing. The JSON
 * route is strict instead: one field table drives both directions, and a number that is not finite
 * stops the write.
 */
#include "Core/Models/Effects/ChromaKeySettings.h"

#include "Core/Models/CodableNumber.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

namespace {

// Gives no value when the key is absent or holds no finite number, which lets the caller keep its
// default.
std::optional<double> numberOf(const Effect& e, const char* key)
{
    const auto it = e.parameters.constFind(QString::fromLatin1(key));
    if (it == e.parameters.constEnd())
        return std::nullopt;
    return CodableNumber::finite(*it);
}

// A flag as panels store it: true or false, or a number (not 0 is on).
std::optional<bool> flagOf(const Effect& e, const char* key)
{
    const auto it = e.parameters.constFind(QString::fromLatin1(key));
    if (it == e.parameters.constEnd())
        return std::nullopt;
    if (const bool* b = it->asBool())
        return *b;
    if (const auto n = CodableNumber::finite(*it))
        return *n != 0;
    return std::nullopt;
}

// Overwrites the field only when a value was found.
void take(double& field, std::optional<double> value)
{
    if (value)
        field = *value;
}

} // namespace

ChromaKeySettings ChromaKeySettings::fromEffects(const QList<Effect>& effects)
{
    ChromaKeySettings s;
    const Effect* found = nullptr;
    for (const Effect& e : effects)
        if (e.type == EffectTypeName::chromaKey) {
            // The first match decides, even when it is disabled and a later chroma key is enabled.
            found = &e;
            break;
        }
    if (!found)
        return s;
    const Effect& e = *found;
    const auto colour = e.parameters.constFind(QStringLiteral("keyColor"));
    // Only the panel's own layout stores the colour as text. Without it the parameters are read
    // under the inspector keyer's names further down.
    if (colour != e.parameters.constEnd() && colour->asString()) {
        // The effect's switch has the last word: a stored "enabled" of true on a disabled effect
        // gives false, a stored false on an enabled effect gives false, and a missing flag follows
        // the effect.
        s.enabled = flagOf(e, "enabled").value_or(e.enabled) && e.enabled;
        // Caps text from a document at 64 UTF-16 units; the colour name itself is not checked.
        s.keyColor = colour->asString()->left(64);
        take(s.hue, numberOf(e, "hue"));
        take(s.hueTolerance, numberOf(e, "hueTolerance"));
        take(s.saturationMin, numberOf(e, "saturationMin"));
        take(s.lumaTolerance, numberOf(e, "lumaTolerance"));
        take(s.edgeSoften, numberOf(e, "edgeSoften"));
        take(s.edgeShrink, numberOf(e, "edgeShrink"));
        take(s.spillSuppression, numberOf(e, "spillSuppression"));
        s.despill = flagOf(e, "despill").value_or(s.despill);
        const auto view = e.parameters.constFind(QStringLiteral("viewMode"));
        if (view != e.parameters.constEnd() && view->asString())
            s.viewMode = enumFromRaw<ViewMode>(*view->asString()).value_or(s.viewMode);
        return s;
    }
    // The inspector keyer's chroma key.
    s.enabled = e.enabled;
    // The comparisons below are exact: 240 reads as blue, while 240.5 reads as custom with hue
    // 240.5. A missing hue counts as 120, so green.
    const double keyHue = numberOf(e, "keyHue").value_or(120);
    s.keyColor = keyHue == 120 ? QStringLiteral("green")
        : keyHue == 240        ? QStringLiteral("blue")
                               : QStringLiteral("custom");
    s.hue = keyHue;
    // This layout sets no luma tolerance, edge, despill or view mode, so those keep their
    // defaults.
    take(s.hueTolerance, numberOf(e, "hueRange"));
    take(s.saturationMin, numberOf(e, "satThreshold"));
    take(s.spillSuppression, numberOf(e, "spillSuppression"));
    return s;
}

// The texts are the stored keys, shared by write and read.
constexpr auto recordFields(std::type_identity<ChromaKeySettings>)
{
    using R = ChromaKeySettings;
    return std::tuple{field("enabled", &R::enabled),
                      field("keyColor", &R::keyColor),
                      field("hue", &R::hue),
                      field("hueTolerance", &R::hueTolerance),
                      field("saturationMin", &R::saturationMin),
                      field("lumaTolerance", &R::lumaTolerance),
                      field("edgeSoften", &R::edgeSoften),
                      field("edgeShrink", &R::edgeShrink),
                      field("spillSuppression", &R::spillSuppression),
                      field("despill", &R::despill),
                      field("viewMode", &R::viewMode)};
}

JsonStatus toJson(const ChromaKeySettings& s, Json& out)
{
    // JSON has no form for NaN or infinity. The list is kept by hand, so a new double field has to
    // be added here as well; on failure `out` is not written.
    for (const double v :
         {s.hue, s.hueTolerance, s.saturationMin, s.lumaTolerance, s.edgeSoften, s.edgeShrink, s.spillSuppression})
        if (!std::isfinite(v))
            return std::unexpected(jsonError(QStringLiteral("a chroma key setting is not a finite number")));
    out = RecordJson::write(s);
    return {};
}

JsonStatus fromJson(const Json& j, ChromaKeySettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
