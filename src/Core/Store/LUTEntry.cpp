/*
 * Supplies the LUT browser's entries from two sources: a fixed catalogue built on first use, and
 * library LUTs converted one at a time. Both end up as the same record, told apart by category and
 * the imported flag, so a single filter by category and name serves them alike.
 */
#include "Core/Store/LUTEntry.h"

#include "Core/Models/Color/ColorLUT.h"

#include <QFileInfo>

namespace oryn {

const QList<LUTEntry>& LUTEntry::builtInLUTs()
{
    using C = LUTCategory;
    // Built once, on the first call, and shared from then on, so the returned reference stays
    // valid for later callers. Initialization of a local static is thread-safe in C++.
    static const QList<LUTEntry> list = [] {
        QList<LUTEntry> out;
        const struct {
            const char* id;
            const char* name;
            C category;
            const char* file;
        } rows[] = {
            {"teal_orange", "Teal & Orange", C::creative, "teal_orange.cube"},
            {"golden_hour", "Golden Hour", C::creative, "golden_hour.cube"},
            {"night_city", "Night City", C::creative, "night_city.cube"},
            {"matte_lift", "Matte Lift", C::creative, "matte_lift.cube"},
            {"high_contrast", "High Contrast", C::creative, "high_contrast.cube"},
            {"bleach_bypass", "Bleach Bypass", C::creative, "bleach_bypass.cube"},
            {"cool_shadow", "Cool Shadows", C::creative, "cool_shadow.cube"},
            {"warm_skin", "Warm Skin", C::creative, "warm_skin.cube"},
            {"kodak_2383", "Kodak 2383", C::filmEmulation, "kodak_2383.cube"},
            {"fuji_3510", "Fuji 3510", C::filmEmulation, "fuji_3510.cube"},
            {"cineon_log", "Cineon Log", C::filmEmulation, "cineon_log.cube"},
            {"arri_alexa", "ARRI ALF-2", C::filmEmulation, "arri_alf2.cube"},
            {"bmd_film", "BMD Film", C::filmEmulation, "bmd_film.cube"},
            {"rec709", "Log \u2192 Rec.709", C::technical, "log_rec709.cube"},
            {"hlg_sdr", "HLG \u2192 SDR", C::technical, "hlg_sdr.cube"},
            {"s_log2", "S-Log2 \u2192 Rec.709", C::technical, "slog2_rec709.cube"},
            {"s_log3", "S-Log3 \u2192 Rec.709", C::technical, "slog3_rec709.cube"},
            {"d_log", "D-Log \u2192 Rec.709", C::technical, "dlog_rec709.cube"},
            {"v_log", "V-Log \u2192 Rec.709", C::technical, "vlog_rec709.cube"},
            {"tiktok_pop", "TikTok Pop", C::social, "tiktok_pop.cube"},
            {"instagram_fade", "Instagram Fade", C::social, "instagram_fade.cube"},
            {"youtube_crisp", "YouTube Crisp", C::social, "youtube_crisp.cube"},
            {"reels_warm", "Reels Warm", C::social, "reels_warm.cube"},
        };
        // Decoded as UTF-8 because some names hold an arrow, as in "Log → Rec.709"; read as
        // Latin-1, its three bytes would show as three wrong characters. The final false marks the
        // entry as built in.
        for (const auto& r : rows)
            out.append(
                {QString::fromUtf8(r.id), QString::fromUtf8(r.name), r.category, QString::fromUtf8(r.file), false});
        return out;
    }();
    return list;
}

LUTEntry LUTEntry::imported(const ColorLUT& lut)
{
    // Only the last part of the path is kept, so "/luts/a.cube" gives "a.cube". A LUT without a
    // path gets an empty file name.
    return {lut.id, lut.name, LUTCategory::userImported, lut.filePath ? QFileInfo(*lut.filePath).fileName() : QString(),
            true};
}

// An entry must match the category even while a search is typed, so a search does not reach across
// categories. An empty search keeps the whole category, and the order of the input is preserved.
// In the built-in list, "log" with the technical category finds "S-Log2 → Rec.709" but not "Cineon
// Log", which is a film emulation.
QList<LUTEntry> LUTEntry::filtered(const QList<LUTEntry>& entries, LUTCategory category, const QString& search)
{
    QList<LUTEntry> out;
    for (const LUTEntry& e : entries)
        if (e.category == category && (search.isEmpty() || e.name.contains(search, Qt::CaseInsensitive)))
            out.append(e);
    return out;
}

} // namespace oryn
