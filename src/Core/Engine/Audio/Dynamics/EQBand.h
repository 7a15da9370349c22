#pragma once

#include "Platform/Dsp/BiquadDesign.h"
#include "Platform/Foundation/EnumTraits.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"
#include "Platform/Foundation/Uuid.h"

#include <QList>
#include <QString>

#include <array>

namespace oryn {

/// One band of the parametric equaliser ("parametric_eq"), identified by `id`
/// within its list.
///
/// JSON: an object with all seven keys in field order, the type as its raw text;
/// reading needs every key with a value of its type and one of the six raw texts.
struct EQBand {
    enum class BandType { highPass, lowShelf, bell, notch, highShelf, lowPass };

    QString id = newUuidString();
    bool isEnabled = true;
    BandType type = BandType::bell;
    double frequency = 1000.0; ///< Hz: corner or centre
    double gain = 0.0; ///< dB; read by bells and shelves only
    double q = 1.0; ///< quality factor; the slope of a shelf
    QString color = QStringLiteral("blue");

    bool operator==(const EQBand&) const = default;

    static constexpr auto fields()
    {
        return std::tuple{field("id", &EQBand::id),      field("isEnabled", &EQBand::isEnabled),
                          field("type", &EQBand::type),  field("frequency", &EQBand::frequency),
                          field("gain", &EQBand::gain),  field("q", &EQBand::q),
                          field("color", &EQBand::color)};
    }

    /// The filter the band runs and draws: a second-order high or low pass at the
    /// band's Q, a bell or notch at its Q, a shelf with the Q as its slope (in the
    /// bass and treble tone controls' form). The frequency is held to 20 Hz …
    /// 20 kHz (the kernel then keeps it below Nyquist); NaN, infinite or
    /// non-positive values are made safe by the kernel.
    BiquadDesign design() const;

    /// The six bands a new equaliser starts with, all flat.
    static QList<EQBand> defaultBands();
};

template <>
struct EnumTraits<EQBand::BandType> {
    static constexpr std::array<EnumCase<EQBand::BandType>, 6> cases{{
        {EQBand::BandType::highPass, "HP"},
        {EQBand::BandType::lowShelf, "Lo Shelf"},
        {EQBand::BandType::bell, "Bell"},
        {EQBand::BandType::notch, "Notch"},
        {EQBand::BandType::highShelf, "Hi Shelf"},
        {EQBand::BandType::lowPass, "LP"},
    }};
};

Json toJson(const EQBand& band);
JsonStatus fromJson(const Json& j, EQBand& out);

} // namespace oryn
