/*
 * Turns a film look into JSON text and back, and writes the stock presets into it. Both directions
 * use the header's field table and the same finiteness test, so a NaN or infinite number is
 * refused on the way out as well as on the way in.
 */
#include "Core/Models/Color/FilmLookSettings.h"

#include "Platform/Foundation/RecordJson.h"

#include <cmath>

namespace oryn {

namespace {

// The list is kept by hand, so a new number in the struct is tested only once it is named here.
bool finite(const FilmLookSettings& s)
{
    for (double v : {s.grainAmount, s.grainSize, s.halationAmount, s.halationRadius, s.vignetteAmount, s.vignetteRadius,
                     s.vignetteSoftness, s.bleachBypassAmount, s.contrastBoost, s.saturationShift})
        if (!std::isfinite(v))
            return false;
    return true;
}

} // namespace

std::optional<QByteArray> FilmLookSettings::toJson() const
{
    if (!finite(*this))
        return std::nullopt;
    const auto text = encodeJson(RecordJson::write(*this));
    return text ? std::optional<QByteArray>(*text) : std::nullopt;
}

std::optional<FilmLookSettings> FilmLookSettings::fromJson(QByteArrayView text)
{
    const JsonResult<Json> parsed = parseJson(text);
    FilmLookSettings s;
    // The order matters: the parsed value is dereferenced only after the parse has succeeded.
    if (!parsed || !RecordJson::read(*parsed, s) || !finite(s))
        return std::nullopt;
    return s;
}

// A field the case does not name keeps its earlier value: kodak250d applied after fuji500d leaves
// halationAmount at 0.08. `filmBase` is not set here either.
void FilmLookSettings::applyPreset(FilmBase stock)
{
    switch (stock) {
    case FilmBase::none: break;
    case FilmBase::kodak5207:
        grainAmount = 0.12, grainSize = 1.2, halationAmount = 0.15, contrastBoost = 0.2, saturationShift = 0.1;
        break;
    case FilmBase::fuji500d:
        grainAmount = 0.1, grainSize = 1.0, saturationShift = 0.2, halationAmount = 0.08, contrastBoost = 0.1;
        break;
    case FilmBase::kodak250d: grainAmount = 0.08, grainSize = 0.8, contrastBoost = 0.15, saturationShift = 0.05; break;
    case FilmBase::ektachrome: grainAmount = 0.06, grainSize = 0.7, saturationShift = 0.35, contrastBoost = 0.25; break;
    case FilmBase::blackAndWhite:
        grainAmount = 0.2, grainSize = 1.8, saturationShift = -1.0, contrastBoost = 0.3;
        break;
    }
}

} // namespace oryn
