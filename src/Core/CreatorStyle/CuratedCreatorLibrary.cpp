/*
 * Turns a fixed table of style presets into the list of profiles that the creator style library
 * starts from. Each row holds C strings, a niche and eleven positional numbers; a conversion
 * function copies them into a profile and fills in the fields that are the same for every entry.
 * The accessor runs that conversion over the whole table on its first call and returns a reference
 * to the same list from then on. Table order is list order, which matters to callers that take the
 * first match or fall back to the first profile.
 */
#include "Core/CreatorStyle/CuratedCreatorLibrary.h"

namespace oryn {

namespace {

// Rows are filled by position. An initialiser with fewer than eleven numbers still compiles and
// leaves the rest at 0, so a new row needs its numbers counted by hand.
struct Row {
    // Has to be unique in the table: look-ups by id stop at the first match, so a second row with
    // the same id could not be reached that way.
    const char* id;
    // The library's text search looks for fragments of this name in table order, so "tech" finds
    // "Clean Tech Review" before "Studio Tech Showcase".
    const char* name;
    // Not a key: several rows may share a niche, as the two gaming rows do.
    ChannelNiche niche;
    const char* icon;
    // The table uses "cut", "crossfade" and "flash", the same three strings that clip analysis
    // writes into a profile.
    const char* transition;
    // pacing, avg cut s, loudness dB, warmth, saturation, contrast, music, silence,
    // B-roll, subject density, title cards
    double m[11];
};

// clang-format off
const Row kRows[] = {
        {"curated_high_energy", "High-Energy Challenge", ChannelNiche::vlog, "bolt.fill", "flash", {1.45, 3.2, -10, 0.35, 14, 0.85, 0.9, 0.03, 18, 0.75, 2}},
        {"curated_clean_tech", "Clean Tech Review", ChannelNiche::tech, "cpu", "cut", {0.9, 6.8, -17, -0.2, 6, 0.72, 0.55, 0.12, 9, 0.6, 0.4}},
        {"curated_kinetic_vlog", "Kinetic Urban Vlog", ChannelNiche::vlog, "camera.fill", "cut", {1.22, 4.1, -14, 0.5, 8, 0.78, 0.8, 0.06, 14, 0.5, 0.3}},
        {"curated_animated_explainer", "Animated Explainer", ChannelNiche::education, "atom", "crossfade", {0.85, 8.5, -18, 0.1, 16, 0.8, 0.95, 0.04, 7, 0.1, 1.2}},
        {"curated_warm_cinematic", "Warm Cinematic Tutorial", ChannelNiche::filmmaking, "film.fill", "cut", {1, 5.5, -16, 0.42, 7, 0.75, 0.7, 0.1, 11, 0.55, 0.5}},
        {"curated_science_demo", "Science Demonstration", ChannelNiche::science, "waveform", "cut", {0.9, 7.2, -18, 0, 5, 0.7, 0.5, 0.14, 8, 0.65, 0.2}},
        {"curated_studio_tech", "Studio Tech Showcase", ChannelNiche::tech, "desktopcomputer", "cut", {1.32, 3.8, -12, -0.1, 9, 0.78, 0.45, 0.08, 16, 0.55, 0.7}},
        {"curated_fast_comedy", "Fast Comedy Vlog", ChannelNiche::comedy, "face.smiling.fill", "cut", {1.55, 2.1, -11, 0.4, 12, 0.82, 0.85, 0.02, 28, 0.8, 0}},
        {"curated_vfx_crew", "VFX Crew Breakdown", ChannelNiche::filmmaking, "eye.fill", "cut", {0.95, 6, -16, -0.12, 5, 0.68, 0.35, 0.18, 10, 0.7, 0.6}},
        {"curated_deep_explainer", "Deep Explainer", ChannelNiche::science, "questionmark.circle.fill", "cut", {0.8, 9.5, -20, 0, 4, 0.65, 0.4, 0.2, 6, 0.7, 0.1}},
        {"curated_creator_tutorial", "Creator Tutorial", ChannelNiche::tutorial, "lightbulb.fill", "cut", {1, 6, -15, 0.3, 8, 0.72, 0.5, 0.12, 10, 0.65, 0.8}},
        {"curated_social_coach", "Social Skills Coach", ChannelNiche::education, "person.fill.checkmark", "cut", {0.88, 7.5, -17, 0.12, 6, 0.7, 0.6, 0.1, 12, 0.75, 0.5}},
        {"curated_adventure_doc", "Adventure Documentary", ChannelNiche::adventure, "figure.hiking", "crossfade", {1.3, 4.2, -13, 0.6, 10, 0.76, 0.85, 0.05, 14, 0.55, 0.3}},
        {"curated_long_form_doc", "Long-Form Documentary", ChannelNiche::documentary, "globe", "cut", {0.88, 8.2, -19, -0.1, 5, 0.68, 0.75, 0.08, 7, 0.2, 0.9}},
        {"curated_culinary", "Culinary Showcase", ChannelNiche::cooking, "fork.knife", "cut", {0.92, 5.8, -17, 0.45, 9, 0.74, 0.7, 0.08, 11, 0.3, 0.4}},
        {"curated_luxury_realty", "Luxury Real Estate Tour", ChannelNiche::realEstate, "house.fill", "crossfade", {1.18, 4.5, -15, 0.2, 7, 0.72, 0.8, 0.06, 13, 0.15, 0.6}},
        {"curated_news_recap", "News Recap", ChannelNiche::news, "newspaper.fill", "cut", {1.1, 5, -14, 0.15, 8, 0.76, 0.3, 0.05, 12, 0.8, 1.5}},
        {"curated_asmr_relaxation", "ASMR Relaxation", ChannelNiche::asmr, "ear.fill", "crossfade", {0.55, 25, -24, 0.3, 5, 0.55, 0.1, 0.35, 2, 0.85, 0.1}},
        {"curated_auto_review", "Auto Review", ChannelNiche::automotive, "car.fill", "flash", {1.38, 3.5, -12, 0.1, 11, 0.8, 0.7, 0.04, 17, 0.45, 1}},
        {"curated_editorial_fashion", "Editorial Fashion", ChannelNiche::fashion, "tshirt.fill", "crossfade", {0.88, 7, -18, -0.15, 4, 0.62, 0.65, 0.12, 8, 0.7, 0.3}},
        {"curated_creator_podcast", "Creator Podcast", ChannelNiche::podcast, "mic.fill", "cut", {1.05, 5.5, -16, 0.08, 6, 0.7, 0.45, 0.1, 10, 0.75, 0.8}},
        {"curated_narrative_animation", "Narrative Animation", ChannelNiche::animation, "paintbrush.fill", "cut", {0.95, 6.5, -16, 0.15, 14, 0.78, 0.8, 0.06, 9, 0.2, 0.2}},
        {"curated_landscape_photo", "Landscape Photography", ChannelNiche::photography, "camera.aperture", "crossfade", {0.75, 10, -20, 0.25, 6, 0.65, 0.6, 0.18, 5, 0.15, 0.2}},
        {"curated_workshop_diy", "Workshop DIY", ChannelNiche::diy, "wrench.and.screwdriver.fill", "cut", {1, 5.2, -16, 0.3, 7, 0.72, 0.55, 0.1, 11, 0.4, 0.5}},
        {"curated_gaming_commentary", "Gaming Commentary", ChannelNiche::gaming, "gamecontroller.fill", "cut", {1.4, 2.8, -12, -0.05, 13, 0.82, 0.5, 0.03, 20, 0.3, 0.8}},
        {"curated_gaming_esports", "Esports Highlights", ChannelNiche::gaming, "gamecontroller.fill", "flash", {1.6, 1.8, -10, -0.2, 16, 0.88, 0.85, 0.01, 30, 0.15, 1.5}},
        {"curated_fitness_hiit", "HIIT Workout", ChannelNiche::fitness, "figure.run", "cut", {1.35, 3, -12, 0.15, 10, 0.8, 0.95, 0.02, 16, 0.85, 1.2}},
        {"curated_fitness_yoga", "Mindful Yoga", ChannelNiche::fitness, "figure.mind.and.body", "crossfade", {0.65, 15, -22, 0.35, 5, 0.6, 0.8, 0.15, 3, 0.9, 0.2}},
        {"curated_travel_vlog", "Solo Travel Vlog", ChannelNiche::travel, "airplane", "crossfade", {1.15, 4.5, -15, 0.5, 9, 0.75, 0.8, 0.06, 14, 0.45, 0.4}},
        {"curated_travel_cinematic", "Cinematic Travel", ChannelNiche::travel, "globe.americas.fill", "crossfade", {0.8, 8, -20, 0.3, 7, 0.68, 0.9, 0.1, 6, 0.2, 0.1}},
        {"curated_lifestyle_minimal", "Minimal Lifestyle", ChannelNiche::lifestyle, "leaf.fill", "cut", {0.78, 9, -19, -0.1, 4, 0.62, 0.55, 0.14, 7, 0.5, 0.2}},
        {"curated_lifestyle_daily", "Daily Routine", ChannelNiche::lifestyle, "sparkles", "cut", {1.1, 5, -15, 0.4, 9, 0.74, 0.75, 0.06, 12, 0.6, 0.6}},
        {"curated_comedy_sketch", "Comedy Sketch", ChannelNiche::comedy, "theatermasks.fill", "cut", {1.25, 3.5, -13, 0.2, 10, 0.78, 0.4, 0.04, 15, 0.85, 0.3}},
        {"curated_finance_analysis", "Market Analysis", ChannelNiche::finance, "chart.line.uptrend.xyaxis", "cut", {0.85, 8, -18, -0.08, 5, 0.68, 0.25, 0.12, 8, 0.65, 1}},
        {"curated_finance_crypto", "Crypto Breakdown", ChannelNiche::finance, "bitcoinsign.circle", "cut", {1.2, 4, -14, -0.15, 8, 0.76, 0.35, 0.06, 14, 0.7, 1.3}},
        {"curated_tutorial_screencast", "Software Tutorial", ChannelNiche::tutorial, "desktopcomputer", "cut", {0.8, 10, -18, 0, 4, 0.7, 0.3, 0.15, 5, 0.1, 0.8}},
        {"curated_education_lecture", "Academic Lecture", ChannelNiche::education, "graduationcap.fill", "cut", {0.7, 12, -20, 0.05, 4, 0.65, 0.15, 0.18, 4, 0.8, 0.3}},
        {"curated_music_production", "Music Production", ChannelNiche::music, "music.note.list", "cut", {0.95, 6, -14, -0.1, 6, 0.7, 0.9, 0.05, 9, 0.55, 0.4}},
        {"curated_music_performance", "Live Performance", ChannelNiche::music, "music.mic", "crossfade", {1.1, 4.5, -11, 0.4, 10, 0.75, 1, 0.01, 12, 0.6, 0.1}},
        {"curated_podcast_interview", "Interview Podcast", ChannelNiche::podcast, "person.2.fill", "cut", {0.9, 7.5, -17, 0.1, 5, 0.68, 0.2, 0.12, 8, 0.8, 0.5}},
        {"curated_cooking_fast", "Quick Recipe", ChannelNiche::cooking, "flame.fill", "cut", {1.3, 3.2, -14, 0.5, 11, 0.78, 0.75, 0.03, 18, 0.25, 0.8}},
        {"curated_realestate_walkthrough", "Property Walkthrough", ChannelNiche::realEstate, "building.2.fill", "crossfade", {0.85, 7.5, -18, 0.15, 6, 0.7, 0.7, 0.08, 9, 0.1, 0.4}},
        {"curated_asmr_crafting", "ASMR Crafting", ChannelNiche::asmr, "hand.draw.fill", "crossfade", {0.5, 30, -26, 0.2, 4, 0.52, 0.05, 0.4, 1, 0.4, 0.05}},
        {"curated_auto_cinematic", "Cinematic Car Film", ChannelNiche::automotive, "car.side.fill", "crossfade", {0.9, 6.5, -18, -0.2, 6, 0.68, 0.9, 0.08, 8, 0.1, 0.15}},
        {"curated_fashion_haul", "Fashion Haul", ChannelNiche::fashion, "bag.fill", "cut", {1.15, 4.5, -14, 0.35, 10, 0.76, 0.7, 0.04, 13, 0.8, 0.6}},
        {"curated_news_investigative", "Investigative Report", ChannelNiche::news, "magnifyingglass.circle.fill", "cut", {0.92, 6.5, -18, -0.05, 5, 0.72, 0.4, 0.08, 10, 0.65, 1.2}},
        {"curated_diy_renovation", "Home Renovation", ChannelNiche::diy, "hammer.fill", "cut", {1.1, 4.8, -15, 0.25, 8, 0.74, 0.6, 0.08, 13, 0.35, 0.7}},
        {"curated_photography_street", "Street Photography", ChannelNiche::photography, "camera.fill", "crossfade", {0.82, 8.5, -20, -0.15, 5, 0.72, 0.65, 0.12, 6, 0.25, 0.2}},
        {"curated_animation_motion", "Motion Graphics", ChannelNiche::animation, "wand.and.stars", "cut", {1.2, 4, -15, 0, 15, 0.82, 0.85, 0.03, 14, 0.1, 0.9}},
        {"curated_general_variety", "Variety Creator", ChannelNiche::general, "play.rectangle.fill", "cut", {1.05, 5.5, -16, 0.15, 8, 0.72, 0.6, 0.08, 10, 0.55, 0.5}},
        {"curated_general_shorts", "Shorts Creator", ChannelNiche::general, "rectangle.portrait.fill", "flash", {1.5, 2, -11, 0.3, 14, 0.85, 0.9, 0.01, 25, 0.8, 1.8}},
};
// clang-format on

ChannelStyleProfile profileFrom(const Row& row)
{
    ChannelStyleProfile p;
    // fromLatin1 turns each byte into one character, so the table strings have to stay plain
    // ASCII; a UTF-8 accent would come out as two wrong characters.
    p.id = QString::fromLatin1(row.id);
    p.channelName = QString::fromLatin1(row.name);
    // One handle serves all rows. The library's text search reads handles too, so the text
    // "archetype" matches the first entry of the list.
    p.youtubeHandle = QStringLiteral("@archetype");
    p.niche = row.niche;
    p.channelIcon = QString::fromLatin1(row.icon);
    // This value decides how the library treats the entry: whatever is not userAnalyzed is left
    // out of saves, refused by upsertProfile() and kept by deleteChannel().
    p.source = ChannelStyleProfile::ProfileSource::curatedLibrary;
    // Ready from the start, because the numbers come from the table and no analysis has to run
    // first.
    p.state = ChannelStyleProfile::AnalysisState::ready;
    // The zero count and the date in the distant past together say that no clips stand behind
    // these values.
    p.clipCount = 0;
    p.lastAnalyzed = ChannelStyleProfile::distantPast();
    // The indexes must follow the column order given at Row::m. All columns are doubles, so
    // swapping two would compile unnoticed. For curated_asmr_relaxation, m[0] is the pacing 0.55
    // and m[1] the 25 second average cut.
    p.pacingMultiplier = row.m[0];
    p.avgCutLengthSecs = row.m[1];
    p.preferredTransition = QString::fromLatin1(row.transition);
    // Negative decibels, where a value nearer zero is louder: -10 for the esports row against -26
    // for ASMR crafting.
    p.loudnessTargetDB = row.m[2];
    // Signed, with positive meaning warm and negative cool. Clip analysis writes the same field
    // within -1 to 1, while the table stays between -0.2 and 0.6.
    p.colorWarmth = row.m[3];
    // On a scale of its own, 4 to 16 in this table, unlike the contrast, music and silence values
    // below, which lie between 0 and 1.
    p.saturationBoost = row.m[4];
    p.contrastLevel = row.m[5];
    p.musicPresence = row.m[6];
    p.silenceRatio = row.m[7];
    // A rate and not a share; clip analysis stores cuts per minute here. The table value is not
    // computed from the cut length: curated_social_coach has 12, where 60 / 7.5 would give 8.
    p.bRollFrequency = row.m[8];
    p.subjectDensityTarget = row.m[9];
    p.titleCardFrequency = row.m[10];
    // Clip analysis derives the confidence it passes to the learning store from this count: 1
    // gives 0.13 + 0.3 = 0.43.
    p.analysisCount = 1;
    // The same starting confidence that addChannel() gives a new user channel.
    p.confidenceScore = 0.3;
    return p;
}

} // namespace

// Callers get a reference to the one shared list. Copying it is cheap, because QList shares its
// data until one of the copies is changed; the library relies on this list staying as built while
// it edits its own copy.
const QList<ChannelStyleProfile>& CuratedCreatorLibrary::profiles()
{
    // A function-local static is initialised once even when threads race for the first call; the
    // others wait until the list is complete. It also keeps QString and QList work out of program
    // start-up.
    static const QList<ChannelStyleProfile> list = [] {
        QList<ChannelStyleProfile> result;
        // The size comes from the array itself, so adding a row needs no count changed here, and
        // the list does not regrow while it is filled.
        result.reserve(std::size(kRows));
        for (const Row& row : kRows)
            result.append(profileFrom(row));
        return result;
    }();
    return list;
}

} // namespace oryn
