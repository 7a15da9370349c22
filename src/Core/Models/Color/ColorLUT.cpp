/*
 * Builds the fixed catalogue of built-in look-up table references, once on first use, and hands
 * out the same list afterwards.
 */
#include "Core/Models/Color/ColorLUT.h"

namespace oryn {

const QList<ColorLUT>& ColorLUT::builtIns()
{
    static const QList<ColorLUT> list = [] {
        QList<ColorLUT> out;
        // Only the first entry names std::pair: it fixes the element type that the plain braces
        // after it convert to.
        for (const auto& [id, name] : {std::pair{"lut_none", "None"},
                                       {"lut_rec709", "Rec.709"},
                                       {"lut_film_a", "Film \u2014 Clean"},
                                       {"lut_film_b", "Film \u2014 Warm"},
                                       {"lut_teal_org", "Teal & Orange"},
                                       {"lut_matte", "Matte Fade"},
                                       {"lut_noir", "Noir"},
                                       {"lut_arctic", "Arctic"},
                                       {"lut_velvia", "Velvia"},
                                       {"lut_vintage", "Vintage"},
                                       {"lut_hdr_v", "HDR Vivid"},
                                       {"lut_d_log", "D-Log \u2192 Rec709"}})
            out.append(ColorLUT{QString::fromUtf8(id), QString::fromUtf8(name), std::nullopt, AdvancedLUTFormat::cube,
                                1.0, true});
        return out;
    }();
    return list;
}

} // namespace oryn
