#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// How the auto chapters panel is asked to find chapters; the raw texts are the
/// buttons' labels. Only whether an opening chapter is added depends on it.
enum class ChapterDetectionMethod { aiContent, markers, sceneChanges, speechTopics, manual };

template <>
struct EnumTraits<ChapterDetectionMethod> {
    static constexpr std::array<EnumCase<ChapterDetectionMethod>, 5> cases{{
        {ChapterDetectionMethod::aiContent, "AI Content Analysis"},
        {ChapterDetectionMethod::markers, "From Markers"},
        {ChapterDetectionMethod::sceneChanges, "Scene Changes"},
        {ChapterDetectionMethod::speechTopics, "Speech Topics"},
        {ChapterDetectionMethod::manual, "Manual Entry"},
    }};
};

} // namespace oryn
