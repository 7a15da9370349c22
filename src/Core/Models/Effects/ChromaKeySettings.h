#pragma once

#include "Core/Models/Effects/Effect.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"

#include <QList>
#include <QString>

namespace oryn {

/// The chroma key panel's settings: which colour is keyed, the tolerances, the
/// edge treatment, spill suppression and what the viewer shows. Stored on a clip
/// as the parameters of its first "chroma_key" effect, one key per field.
struct ChromaKeySettings {
    enum class ViewMode { composite, alphaOnly, source, spillMask };

    bool enabled = false;
    QString keyColor = QStringLiteral("green"); ///< "green", "blue" or "custom"
    double hue = 120; ///< degrees, for "custom"
    double hueTolerance = 40; ///< degrees
    double saturationMin = 0.25;
    double lumaTolerance = 0.7;
    double edgeSoften = 2; ///< pixels
    double edgeShrink = 0; ///< pixels, negative grows the kept part
    double spillSuppression = 0.5;
    bool despill = true;
    ViewMode viewMode = ViewMode::composite;

    bool operator==(const ChromaKeySettings&) const = default;

    /// The settings a clip's first "chroma_key" effect holds: its own keys where it
    /// has them (a value that cannot be read keeps the default), else the inspector
    /// keyer's (key hue 120 reads as green, 240 as blue, any other as a custom hue;
    /// its range, saturation threshold and spill as the tolerances). The effect's
    /// switch is the settings' switch. Defaults without such an effect.
    static ChromaKeySettings fromEffects(const QList<Effect>& effects);
};

template <>
struct EnumTraits<ChromaKeySettings::ViewMode> {
    static constexpr std::array<EnumCase<ChromaKeySettings::ViewMode>, 4> cases{{
        {ChromaKeySettings::ViewMode::composite, "Composite"},
        {ChromaKeySettings::ViewMode::alphaOnly, "Alpha"},
        {ChromaKeySettings::ViewMode::source, "Source"},
        {ChromaKeySettings::ViewMode::spillMask, "Spill"},
    }};
};

/// All eleven keys; fails on a number that is not finite.
JsonStatus toJson(const ChromaKeySettings& settings, Json& out);
/// Every key is required; a wrong type or an unknown view mode fails the read.
JsonStatus fromJson(const Json& j, ChromaKeySettings& out);

} // namespace oryn
