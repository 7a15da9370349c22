#pragma once

// The built-in looks: which generated file each look id draws from. The build's
// look generator (Tools/LookGeneratorMain.cpp) writes one 33³ cube file per file
// name below from its own recipe; the picture engine finds them through
// `BuiltInLooks`. Plain data, free of Qt, so the generator can read it too.
//
// Three vocabularies name the looks: the LUT picker's built-in references
// ("lut_…"), the LUT browser's catalogue, and the look file names of the grade
// preset catalogue. Where two name the same look they share one file.

#include <array>
#include <string_view>

namespace oryn::BuiltInLookFiles {

struct BuiltInLookFile {
    std::string_view id;
    std::string_view fileName;
};

inline constexpr int kLatticeSize = 33;

inline constexpr std::array<BuiltInLookFile, 40> kFiles{{
    // The LUT picker's built-in references ("lut_none" draws nothing and has no file).
    {"lut_rec709", "log_rec709.cube"},
    {"lut_film_a", "film_clean.cube"},
    {"lut_film_b", "film_warm.cube"},
    {"lut_teal_org", "teal_orange.cube"},
    {"lut_matte", "matte_lift.cube"},
    {"lut_noir", "noir.cube"},
    {"lut_arctic", "arctic.cube"},
    {"lut_velvia", "velvia.cube"},
    {"lut_vintage", "vintage.cube"},
    {"lut_hdr_v", "hdr_vivid.cube"},
    {"lut_d_log", "dlog_rec709.cube"},
    // The LUT browser's catalogue.
    {"teal_orange", "teal_orange.cube"},
    {"golden_hour", "golden_hour.cube"},
    {"night_city", "night_city.cube"},
    {"matte_lift", "matte_lift.cube"},
    {"high_contrast", "high_contrast.cube"},
    {"bleach_bypass", "bleach_bypass.cube"},
    {"cool_shadow", "cool_shadow.cube"},
    {"warm_skin", "warm_skin.cube"},
    {"kodak_2383", "kodak_2383.cube"},
    {"fuji_3510", "fuji_3510.cube"},
    {"cineon_log", "cineon_log.cube"},
    {"arri_alexa", "arri_alf2.cube"},
    {"bmd_film", "bmd_film.cube"},
    {"rec709", "log_rec709.cube"},
    {"hlg_sdr", "hlg_sdr.cube"},
    {"s_log2", "slog2_rec709.cube"},
    {"s_log3", "slog3_rec709.cube"},
    {"d_log", "dlog_rec709.cube"},
    {"v_log", "vlog_rec709.cube"},
    {"tiktok_pop", "tiktok_pop.cube"},
    {"instagram_fade", "instagram_fade.cube"},
    {"youtube_crisp", "youtube_crisp.cube"},
    {"reels_warm", "reels_warm.cube"},
    // The grade preset catalogue's look files, by their file names.
    {"OrangeTeal.cube", "teal_orange.cube"},
    {"MutedFilm.cube", "muted_film.cube"},
    {"VSCOA6.cube", "vsco_a6.cube"},
    {"Super8.cube", "super8.cube"},
    {"CrossProcess.cube", "cross_process.cube"},
    {"SilverGelatin.cube", "silver_gelatin.cube"},
}};

} // namespace oryn::BuiltInLookFiles
