/*
 * Holds the built-in finishing styles as a table in code and hands the whole list out by
 * reference. Each row is a run of positional values that a small helper copies into the named
 * fields of one preset. The rows become presets on the first call to `catalog()`; later calls only
 * return the finished list.
 */
#include "Core/Engine/Analysis/StylePreset.h"

#include <array>

namespace oryn {

namespace {

// Arguments are matched by position alone. Six of them are plain strings, so swapping two, such as
// the transition and the LUT id, still compiles and fills the wrong fields.
StylePreset preset(const char* id, const char* name, const char* description, const char* icon,
                   std::array<double, 6> grade, double pacing, const char* transition, const char* lut,
                   AssignmentAudioRole role)
{
    StylePreset p;
    p.id = QString::fromUtf8(id);
    p.name = QString::fromUtf8(name);
    p.description = QString::fromUtf8(description);
    p.icon = QString::fromUtf8(icon);
    // The index order here must match the order in which the rows list their numbers. The row {8,
    // 20, 0, -12, 4, -100} gives exposure 8, contrast 20, brightness 0, highlights -12, shadows 4
    // and saturation -100.
    p.colorGrade.exposure = grade[0];
    p.colorGrade.contrast = grade[1];
    p.colorGrade.brightness = grade[2];
    p.colorGrade.highlights = grade[3];
    p.colorGrade.shadows = grade[4];
    p.colorGrade.saturation = grade[5];
    p.pacingMultiplier = pacing;
    p.transitionType = QString::fromUtf8(transition);
    // Assigning makes the optional hold a value, so an empty string passed here would still count
    // as a recommendation.
    p.recommendedLUTID = QString::fromUtf8(lut);
    p.recommendedAudioRole = role;
    return p;
}

} // namespace

// The function-local static is initialised once, even when several threads make the first call
// together. The row order is the list order, and the declaration promises which three come first.
const QList<StylePreset>& StylePreset::catalog()
{
    using R = AssignmentAudioRole;
    // exposure, contrast, brightness, highlights, shadows, saturation
    static const QList<StylePreset> presets{
        preset("sty_cinematic", "Cinematic", "Epic, widescreen feel with film contrast", "film.fill",
               {2, 18, -1, -20, 12, -8}, 0.85, "crossfade", "lut_film_a", R::music),
        preset("sty_vlog", "Vlog", "Clean, punchy, bright YouTube aesthetic", "video.fill", {4, 14, 2, -14, 8, 6}, 1.1,
               "cut", "lut_velvia", R::dialogue),
        preset("sty_docu", "Documentary", "Neutral, truthful, journalism grade", "doc.text.fill", {2, 10, 0, -10, 6, 0},
               0.9, "cut", "lut_rec709", R::dialogue),
        preset("sty_music_video", "Music Video", "High-contrast, saturated, beat-synced cuts", "music.note",
               {0, 24, 0, -16, 4, 14}, 1.4, "flash", "lut_teal_org", R::music),
        preset("sty_corporate", "Corporate", "Clean, professional, trustworthy", "briefcase.fill",
               {2, 10, 1, -12, 8, 2}, 0.95, "crossfade", "lut_rec709", R::narration),
        preset("sty_retro", "Retro", "Warm film look with lifted shadows", "camera.fill", {4, 12, 2, -18, 14, -6}, 0.88,
               "dissolve", "lut_vintage", R::music),
        preset("sty_noir", "Noir", "Moody black-and-white, dramatic shadows", "moon.fill", {8, 20, 0, -12, 4, -100},
               0.8, "iris", "lut_noir", R::music),
        preset("sty_wedding", "Wedding", "Soft, airy, romantic with gentle flares", "heart.fill", {6, 8, 4, -20, 10, 4},
               0.85, "crossfade", "lut_film_b", R::music),
        preset("sty_travel", "Travel", "Vibrant, energetic, wanderlust feel", "airplane", {2, 16, 2, -16, 8, 10}, 1.15,
               "whip", "lut_velvia", R::music),
        preset("sty_horror", "Horror", "Desaturated, harsh shadows, dread palette", "eye.trianglebadge.exclamationmark",
               {-4, 22, -2, -8, 2, -14}, 0.75, "cut", "lut_noir", R::effects),
        preset("sty_fashion", "Fashion", "High-key, clean, editorial magazine look", "star.fill",
               {-6, 12, -2, -28, 6, 4}, 1.05, "cut", "lut_arctic", R::music),
        preset("sty_sports", "Sports", "Punchy, fast, high-energy broadcast look", "figure.run", {0, 22, 0, -14, 6, 8},
               1.35, "flash", "lut_hdr_v", R::effects),
    };
    return presets;
}

} // namespace oryn
