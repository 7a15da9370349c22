/*
 * Lists the roadmap features as enum cases and pairs each with its title. Case names and titles
 * carry the same two numbers, so a case and its row can be checked against each other.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The twenty roadmap features, in milestone order; the raw value is the
/// feature's milestone title.
enum class RoadmapFeatureKey {
    // The digits are the title's numbers with the dot left out: m35 is M3.5, m510 is M5.10 and
    // m1019 is M10.19. The second number runs from 5 to 24 without a gap, and the first goes up by
    // one after every two cases.
    m35_sceneMood,
    m36_tensionCurve,
    m47_brollStyleMatch,
    m48_voiceover,
    m59_musicCompose,
    m510_lowerThird,
    m611_variantExport,
    m612_storyMode,
    m713_marketplace,
    m714_styleClone,
    m815_predictive,
    m816_pacingModel,
    m917_voiceAssistant,
    m918_habitFAB,
    m1019_cloudQueue,
    m1020_collabCursor,
    m1121_branching,
    m1122_teamLearning,
    m1223_mobileHandoff,
    m1224_publish,
};

template <>
struct EnumTraits<RoadmapFeatureKey> {
    using K = RoadmapFeatureKey;
    // Rows follow the order of the enum. The count is fixed at 20: a row too many does not
    // compile, but a missing one does, leaving an empty last entry. The titles use a long dash, so
    // a text typed with a hyphen is not equal to them.
    static constexpr std::array<EnumCase<K>, 20> cases{{
        {K::m35_sceneMood, "M3.5 — Show scene mood inference"},
        {K::m36_tensionCurve, "M3.6 — Show pacing-vs-tension curve"},
        {K::m47_brollStyleMatch, "M4.7 — Generative B-roll (style-matched)"},
        {K::m48_voiceover, "M4.8 — AI voiceover library"},
        {K::m59_musicCompose, "M5.9 — Background music auto-compose"},
        {K::m510_lowerThird, "M5.10 — Lower-third generator"},
        {K::m611_variantExport, "M6.11 — Variant export (16:9/9:16/1:1/2.35:1)"},
        {K::m612_storyMode, "M6.12 — Story-mode AI montage"},
        {K::m713_marketplace, "M7.13 — Learning module marketplace"},
        {K::m714_styleClone, "M7.14 — Style clone from past edits"},
        {K::m815_predictive, "M8.15 — Predictive editing suggestions"},
        {K::m816_pacingModel, "M8.16 — Per-user pacing model"},
        {K::m917_voiceAssistant, "M9.17 — Voice-trained assistant"},
        {K::m918_habitFAB, "M9.18 — Habit-aware quick actions"},
        {K::m1019_cloudQueue, "M10.19 — Cloud render queue"},
        {K::m1020_collabCursor, "M10.20 — Real-time collab cursor"},
        {K::m1121_branching, "M11.21 — Version branching + merge"},
        {K::m1122_teamLearning, "M11.22 — Shared team learning"},
        {K::m1223_mobileHandoff, "M12.23 — Mobile capture handoff"},
        {K::m1224_publish, "M12.24 — Public publish + analytics"},
    }};
};

} // namespace oryn
