/*
 * Picks up to two coaching tips for a weak metric of a channel style. The texts are fixed tables
 * of C strings, one set per profile and one generic set, and the position of a pair within its set
 * ties it to a metric. On first use the tables are turned into hashes keyed by profile id and
 * metric name, and later calls read those. A lookup tries the profile's own tips first and then
 * the generic ones; a score that has reached the target gets none.
 */
#include "Creator/CreatorCoachingEngine.h"

#include <QHash>

#include <array>

namespace oryn {

namespace {

// These names are the lookup keys that callers must pass, letter for letter: "Audio" does not find
// "audio". A name's index is also the row of its tips in every TipSet, so "hook" at index 2 owns
// the third pair. Reordering the names without reordering every set would still compile but would
// attach tips to the wrong metric. A sixth metric needs a larger array here, a larger TipSet and
// another pair in each set.
constexpr std::array<const char*, 5> kMetrics{"pacing", "audio", "hook", "broll", "color"};

/// Two tips per metric, in kMetrics order.
using TipSet = std::array<std::array<const char*, 2>, 5>;

// One row of the profile library as plain constant data. The pointers refer to string literals,
// which live as long as the program, so nothing here owns or frees memory.
struct Entry {
    // The key a caller's profile id must equal exactly, including case. It is converted as
    // Latin-1, so keep it to plain ASCII.
    const char* profileID;
    // Five pairs in metric order. A third tip in a pair does not compile, but a left-out one does:
    // its pointer is null and it becomes an empty string in the list, so fill both places.
    TipSet tips;
};

// The fallback for a profile id that has no entry of its own, for example a profile the user made.
// It follows the same row order as the library sets: pacing, audio, hook, broll, color. The advice
// therefore avoids naming a particular style. The double braces are needed because std::array
// wraps a built-in array, with one pair for each.
const TipSet kGeneric{{
    {"Cut faster in high-energy moments, slower during emotional beats",
     "Watch your average clip length — viewers engage longer when you respect their attention span"},
    {"Set dialogue to −16 LUFS and music to −20 LUFS before mixing",
     "Use speech ducking to lower music 6–8 dB whenever dialogue is present"},
    {"Lead with your strongest visual or claim — you have 5 seconds before viewers leave",
     "Show, don't tell: visually demonstrate what the video is about before speaking"},
    {"Cover at least 35% of talking-head footage with relevant B-roll",
     "Match B-roll to the rhythm of your speech — cut on key words or phrases"},
    {"Set a consistent white balance before color grading",
     "Match color temperature across clips shot in the same scene"},
}};

// clang-format off
const Entry kLibrary[] = {
    {"curated_high_energy", {{
        {"Open with your highest-energy moment — reveal the climax in the first 30 seconds",
         "Keep every talking-head shot under 4 seconds; cut away to B-roll the instant the sentence ends"},
        {"Pump background music to −10 LUFS so the energy never drops",
         "Layer 3–4 SFX hits on every big cut (whoosh, boom, stinger)"},
        {"State the challenge or prize in the first sentence — viewers decide in 5 seconds",
         "Show people reacting before you explain what they're reacting to"},
        {"Cut to reaction shots of participants every 3–5 seconds to humanize the challenge",
         "Use drone aerials or wide establishing shots between locations to add scale"},
        {"Push saturation +14 on primary subjects; the palette is hyperreal, not cinematic",
         "Boost highlights to near clipping — the look reads 'bright sunny day' even indoors"},
    }}},
    {"curated_clean_tech", {{
        {"Let the idea breathe — let shots run 6–8 seconds so viewers can absorb details",
         "Cut on motion: begin cuts while hands or the camera are already moving"},
        {"Aim for −17 LUFS; restrained loudness feels premium",
         "Use subtle lo-fi beats under voiceover — never let music overpower speech"},
        {"Open with a hands-on product moment, not a talking head — show before you tell",
         "State the review verdict early ('this is the best phone of the year') then walk back to why"},
        {"Product close-ups fill 60% of B-roll; use a macro lens look for premium appeal",
         "Shoot details at 60 fps and slow to 24 fps for satisfying tactile reveals"},
        {"Use a cool −0.2 warmth bias; the look is neutral-to-cool on product shots",
         "Desaturate slightly (−10–15%) to feel polished rather than punchy"},
    }}},
    {"curated_kinetic_vlog", {{
        {"Keep shots around 4 seconds and cut on every footstep or camera move",
         "Use jump cuts inside walking segments to skip dead travel time"},
        {"Mix to −14 LUFS with music under almost everything (0.8 presence)",
         "Let city ambience swell between lines, then duck it the moment you talk"},
        {"Open mid-movement — walking, riding or arriving, never standing still",
         "Tease the day's destination in the first line, then show it in a quick flash"},
        {"Cut away to street details 14 times a minute to keep the city alive",
         "Grab handheld inserts of signs, food and people to bridge every location"},
        {"Grade warm (+0.50 warmth) for a golden-hour feel all day",
         "Keep saturation modest (+8); let the warmth carry the look rather than color pop"},
    }}},
    {"curated_animated_explainer", {{
        {"Hold each idea for about 8–9 seconds so the animation can finish its move",
         "Change scenes on the end of a sentence, never in the middle of a thought"},
        {"Voice at −18 LUFS with a nearly constant music bed (0.95 presence) kept well under it",
         "Add small UI sounds to every animated reveal so the eye follows the ear"},
        {"Open with the question the video answers, drawn on screen as you ask it",
         "Animate the surprising fact first, then explain how it works"},
        {"Use few cut-aways (about 7 a minute); let diagrams do the work instead of footage",
         "Return to one recurring visual metaphor instead of new B-roll for every point"},
        {"Saturated flat colors (+16) with a slight warm bias (+0.10) keep diagrams readable",
         "Limit the palette to 3–4 brand colors and keep them identical in every scene"},
    }}},
    {"curated_studio_tech", {{
        {"Cut every 3–4 seconds; a showcase moves from angle to angle without pause",
         "Use slider moves and cut on their peak speed for a kinetic product flow"},
        {"Master to −12 LUFS; the punchy mix matches the fast edit",
         "Keep music presence moderate (0.45) so the voice explains every detail clearly"},
        {"Open on the hero shot of the product under studio light, before any words",
         "Name the one feature that matters most in the first sentence"},
        {"Aim for about 16 cut-aways a minute: macro details, screens and ports",
         "Film every B-roll angle twice, with a static and a moving camera, to keep cuts fresh"},
        {"Grade slightly cool (−0.10 warmth) with crisp contrast for a studio look",
         "Keep saturation moderate (+9); let accent lights, not the grade, add color"},
    }}},
    {"curated_culinary", {{
        {"Let cooking shots run about 6 seconds so viewers can follow each step",
         "Speed up prep with short time-lapses, then slow down for the plating"},
        {"Keep the mix at −17 LUFS and let sizzles and pours cut through the music",
         "Record foley close to the pan; cooking sound is half the appetite"},
        {"Open on the finished dish, then rewind to the first ingredient",
         "Show the most satisfying moment — the cut, the pour, the crunch — in the first 5 seconds"},
        {"Cut to ingredient close-ups about 11 times a minute",
         "Shoot overhead and 45-degree angles of every step so each cut-away has a partner"},
        {"Grade warm (+0.45 warmth) so food looks fresh and inviting",
         "Boost saturation (+9) on the food only; keep skin and counters natural"},
    }}},
    {"curated_luxury_realty", {{
        {"Glide from room to room with shots of about 4–5 seconds",
         "Cut on the end of each camera move so every room arrives with motion"},
        {"Mix to −15 LUFS with an elegant score under most of the tour (0.8 presence)",
         "Keep voice-over sparse; let the music carry the walk-through"},
        {"Open with the most striking view — the pool, the skyline, the facade at dusk",
         "Reveal the price or the location as a title over the first wide shot"},
        {"Cut to detail shots (fixtures, materials, views) about 13 times a minute",
         "Use drone exteriors between floors to reset the viewer's sense of place"},
        {"Grade gently warm (+0.20) with clean whites; rooms should look bright and airy",
         "Keep saturation restrained (+7) so interiors look real and expensive"},
    }}},
    {"curated_news_recap", {{
        {"Keep each story to shots of about 5 seconds and move on the moment the point lands",
         "Cut between anchor and footage on every new fact"},
        {"Deliver at −14 LUFS with minimal music (0.3 presence) so every word is clear",
         "Use a short sting between stories instead of a continuous music bed"},
        {"Lead with the biggest headline and its key number in the first sentence",
         "Show the most important footage while the headline is spoken"},
        {"Cut to supporting footage or graphics about 12 times a minute",
         "Put a lower-third title on every new source or location (about 1.5 title cards a minute)"},
        {"Keep the grade neutral and slightly warm (+0.15) so the anchor looks trustworthy",
         "Match skin tones between the studio and field footage"},
    }}},
    {"curated_asmr_relaxation", {{
        {"ASMR requires extreme patience — shots run 20–30 seconds minimum",
         "Never cut during a trigger; let the sound complete fully before transitioning"},
        {"−24 LUFS is critical; ASMR listeners use headphones and loud audio breaks immersion",
         "Zero noise reduction — ASMR audiences want to hear every subtle detail"},
        {"Whispered introduction describing the trigger types in the first 15 seconds",
         "Visual preview of the objects/triggers in a slow pan over the table setup"},
        {"Static close-ups of hands interacting with objects — minimal camera movement",
         "Slow, deliberate movements; any fast motion or camera shake breaks the relaxation"},
        {"Warm, soft lighting (+0.30 warmth) with low contrast — cozy and intimate feel",
         "Slightly muted saturation; never harsh or clinical — the grade should feel like candlelight"},
    }}},
    {"curated_auto_review", {{
        {"Cut every 3–4 seconds on driving footage; use flash transitions on gear changes",
         "Match cuts to engine revs and gear shifts so the edit feels driven"},
        {"Mix to −12 LUFS and let the engine note punch through the music",
         "Record the exhaust and cabin separately and cut between them on each shot change"},
        {"Open with the car at speed — a pass-by or a launch — before the walk-around",
         "State the car and its headline number (power, price, range) in the first sentence"},
        {"Cut to details — wheels, badges, interior — about 17 times a minute",
         "Shoot tracking shots from a second car so driving B-roll feels in motion"},
        {"Keep the grade close to neutral (+0.10 warmth) so paint colors stay true",
         "Add saturation (+11) and contrast to make the bodywork shine"},
    }}},
    {"curated_editorial_fashion", {{
        {"Let looks breathe with shots of about 7 seconds and slow crossfades",
         "Cut on a pose or a turn, never in the middle of a walk"},
        {"Keep the mix soft at −18 LUFS with atmospheric music (0.65 presence)",
         "Use silence and fabric sound as accents between tracks"},
        {"Open with the strongest look in a full-length frame",
         "Start on a striking detail — a texture, a silhouette — before revealing the full outfit"},
        {"Keep cut-aways sparse (about 8 a minute) and use them for fabric and accessory details",
         "Shoot details in slow motion so they match the calm rhythm of the edit"},
        {"Grade cool (−0.15 warmth) with low saturation (+4) for an editorial feel",
         "Keep contrast soft (0.62); the look should feel like a magazine page, not a music video"},
    }}},
    {"curated_creator_podcast", {{
        {"Switch angles every 5–6 seconds in back-and-forth, and hold on long answers",
         "Cut to the listener's reaction at every laugh or surprise"},
        {"Level every voice to −16 LUFS; uneven speakers are the first thing listeners notice",
         "Keep music for the intro, breaks and outro only"},
        {"Open with the most quotable 10 seconds of the conversation as a cold open",
         "Name the guest and why they matter before the first question"},
        {"Cut to B-roll or on-screen references about 10 times a minute when topics are visual",
         "Use a title card (about 0.8 a minute) to mark each new topic"},
        {"Match both cameras' white balance and keep a gentle warm bias (+0.08)",
         "Keep saturation low (+6) so skin tones stay natural across long sessions"},
    }}},
    {"curated_narrative_animation", {{
        {"Hold shots about 6–7 seconds and cut on the character's action",
         "Speed the rhythm up only for the story's climax"},
        {"Score most of the film (0.8 music presence) and mix dialogue to −16 LUFS",
         "Give every key action its own sound effect; animation has no natural sound"},
        {"Open inside the story world with the main character in the first shot",
         "Set up the character's want in the first 10 seconds"},
        {"Use few cut-aways (about 9 a minute); each one should show story, not decoration",
         "Cut to reaction shots of secondary characters to carry the emotion"},
        {"Use rich, saturated colors (+14) with a slight warm bias (+0.15)",
         "Give each act its own color key and keep it consistent across scenes"},
    }}},
    {"curated_landscape_photo", {{
        {"Let landscapes play for about 10 seconds; the viewer needs time to explore the frame",
         "Use slow crossfades between locations instead of hard cuts"},
        {"Keep the mix quiet at −20 LUFS and let natural sound lead",
         "Use a calm music bed (0.6 presence) and leave room for wind, water and birds"},
        {"Open with the most breathtaking wide shot of the location",
         "Show the finished photograph first, then how it was taken"},
        {"Cut away sparingly (about 5 a minute), to the camera, settings or the photographer",
         "Use time-lapses of light changing as natural transitions"},
        {"Grade gently warm (+0.25) to keep the golden-hour feel",
         "Keep saturation natural (+6) so the landscape looks like the real place"},
    }}},
    {"curated_workshop_diy", {{
        {"Keep each build step to shots of about 5 seconds and cut the waiting",
         "Speed-ramp repetitive work (sanding, cutting) and slow down for the result"},
        {"Mix to −16 LUFS and keep tool sounds, trimmed, under the voice",
         "Lower music when tools run so viewers still hear the work"},
        {"Open on the finished project, then jump back to the raw materials",
         "Tell viewers what they will be able to build in the first sentence"},
        {"Cut to close-ups of hands and tools about 11 times a minute",
         "Shoot every step from a wide and a close angle so cut-aways are always available"},
        {"Grade warm (+0.30) to make wood and workshop light feel inviting",
         "Keep saturation moderate (+7) and check that material colors stay true"},
    }}},
    {"curated_adventure_doc", {{
        {"Move the story forward with shots of about 4 seconds on the trail",
         "Slow down with long crossfades at summits and camps"},
        {"Mix to −13 LUFS with an epic score under most scenes (0.85 presence)",
         "Keep wind and footsteps in the mix to make the journey feel physical"},
        {"Open with the most dangerous or beautiful moment of the journey",
         "State the goal and the stakes — where, how far, what could go wrong — in the first 15 seconds"},
        {"Cut to landscape and gear details about 14 times a minute",
         "Use drone and wide shots to show the scale of the terrain between each leg"},
        {"Grade warm (+0.60), the warmest of the catalog, for a sunlit, adventurous feel",
         "Add saturation (+10) to skies and landscapes, not to skin tones"},
    }}},
    {"curated_science_demo", {{
        {"Give each demonstration shots of about 7 seconds so viewers can see what happens",
         "Cut right before the result and reveal it on the next shot"},
        {"Keep dialogue at −18 LUFS with a light music bed (0.5 presence)",
         "Let the sound of the experiment (pops, fizzes, cracks) play on its own"},
        {"Open with the most surprising result of the experiment, then ask why",
         "Ask the question the demonstration answers in the first sentence"},
        {"Cut to slow-motion and close-ups of the experiment about 8 times a minute",
         "Show the setup once in a wide shot so every cut-away can be placed"},
        {"Keep the grade neutral (0 warmth) so colors in the experiment stay accurate",
         "Use low saturation (+5) and let the experiment's own colors stand out"},
    }}},
    {"curated_fast_comedy", {{
        {"Fast comedy vlogs average 2.1s per clip — if you're above 3s, cut again",
         "No shot should have a slow moment — if the laugh or reaction ends, cut immediately"},
        {"Music is near-continuous (0.85); upbeat pop tracks set energy before content does",
         "Dialogue is secondary to reaction — prioritize reaction audio over clean speech"},
        {"Open with the punchline, not the setup — show the craziest moment first",
         "No intro sequence — zero time between subscribe-or-skip decision"},
        {"28 cuts/min target; reaction cutaways between every single piece of dialogue",
         "POV camera angles of the host reacting are as important as the main action"},
        {"Warm +0.40 grade, slightly oversaturated — casual, not cinematic",
         "Bright exposure — the content feels like a sunny California day always"},
    }}},
};
// clang-format on

using MetricTips = QHash<QString, QStringList>;

// Changes a set addressed by position into one addressed by metric name. For kGeneric, index 1
// pairs "audio" with the tip on dialogue and music levels followed by the one on speech ducking.
// The order within a pair is kept, so the first text in the table is also the first one shown. The
// strings are copied into QString, so the result does not depend on the set afterwards.
MetricTips tipsFrom(const TipSet& set)
{
    MetricTips result;
    // The two conversions differ on purpose. Metric names are ASCII, for which Latin-1 is enough,
    // while the tips contain long dashes and true minus signs that take several bytes in UTF-8;
    // read as Latin-1, each would turn into several wrong characters. The loop runs over kMetrics,
    // and TipSet has the same length of five, so the index stays within both.
    for (std::size_t i = 0; i < kMetrics.size(); ++i)
        result.insert(QString::fromLatin1(kMetrics[i]), {QString::fromUtf8(set[i][0]), QString::fromUtf8(set[i][1])});
    return result;
}

// Gives the profile tips as a two-step table: profile id, then metric name. It returns a reference
// to one table that lives until the program ends, so callers can hold iterators into it while they
// search. Nothing changes the table after it is built, which keeps those iterators valid.
const QHash<QString, MetricTips>& library()
{
    // A local static is built on the first call, and C++ makes other threads wait until that is
    // done. Calling the lambda at once lets the table be filled in a loop and still be const
    // afterwards. The cost of converting all the texts is paid once, not at program start.
    static const QHash<QString, MetricTips> table = [] {
        QHash<QString, MetricTips> result;
        // Inserting an id that is already there replaces its value, so with two rows of the same
        // id the later one would win without any warning. Row order has no other effect, since
        // lookups go by id.
        for (const Entry& entry : kLibrary)
            result.insert(QString::fromLatin1(entry.profileID), tipsFrom(entry.tips));
        return result;
    }();
    return table;
}

// The same build-once pattern as library(), but one level flatter: with no profile to choose, the
// metric name leads straight to the tips. It has its own static, so it is built when a lookup
// first falls back to it, independently of the profile table.
const MetricTips& genericTips()
{
    static const MetricTips table = tipsFrom(kGeneric);
    return table;
}

} // namespace

// Goes from the specific to the general. With a low score, "curated_news_recap" and "broll" give
// that profile's fourth pair, on supporting footage and lower-third titles. An unknown profile
// with "broll" gives the generic pair, which starts with covering 35% of talking-head footage. A
// metric name outside kMetrics gives an empty list for any profile, so callers must be ready for
// no tips even when the score is low.
QStringList CreatorCoachingEngine::tips(const QString& profileID, const QString& metric, double score)
{
    // Written as a negated "less than" so that NaN is caught as well: every comparison with NaN is
    // false, so it returns no tips here. The form score >= kOnTargetScore would let NaN through to
    // the lookup. A score exactly on the target also gets none.
    if (!(score < kOnTargetScore))
        return {};
    // The iterator is compared with the end of a second library() call. That is valid because both
    // calls return the same static table; if library() returned a copy, the two iterators would
    // belong to different containers.
    const auto entry = library().constFind(profileID);
    if (entry != library().cend()) {
        // Here `entry` is an iterator to the inner table, so the arrow reaches the profile's
        // metrics. tipsFrom fills in all five names for every profile, so this search fails just
        // for a name that is not in kMetrics.
        const auto list = entry->constFind(metric);
        // Limits the answer to two tips whatever the length of the list. Today's lists hold
        // exactly two, so the whole list comes back; mid() also accepts shorter ones.
        if (list != entry->cend())
            return list->mid(0, 2);
    }
    // Reached when the profile or the metric was not found above. value() returns an empty list
    // for a missing key, and mid() on an empty list is empty too, so an unknown metric needs no
    // check of its own.
    return genericTips().value(metric).mid(0, 2);
}

} // namespace oryn
