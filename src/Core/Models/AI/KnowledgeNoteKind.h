#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// The kind of a note of the local knowledge inbox, stored as its label.
enum class KnowledgeNoteKind {
    insight,
    research,
    clientFeedback,
    selfNote,
    brandRule,
    projectWin,
    projectLesson,
    custom
};

template <>
struct EnumTraits<KnowledgeNoteKind> {
    using K = KnowledgeNoteKind;
    static constexpr std::array<EnumCase<K>, 8> cases{{
        {K::insight, "Insight"},
        {K::research, "Research"},
        {K::clientFeedback, "Client Feedback"},
        {K::selfNote, "Self Note"},
        {K::brandRule, "Brand Rule"},
        {K::projectWin, "Project Win"},
        {K::projectLesson, "Project Lesson"},
        {K::custom, "Custom"},
    }};
};

} // namespace oryn
