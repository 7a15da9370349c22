#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QColor>

namespace oryn {

/// The kind of a project note. The raw value is also the text shown and exported.
enum class NoteTag { todo, idea, feedback, bug, approved };

template <>
struct EnumTraits<NoteTag> {
    static constexpr std::array<EnumCase<NoteTag>, 5> cases{{
        {NoteTag::todo, "TODO"},
        {NoteTag::idea, "Idea"},
        {NoteTag::feedback, "Feedback"},
        {NoteTag::bug, "Bug"},
        {NoteTag::approved, "Approved"},
    }};
};

/// The theme colour a tag is drawn in.
QColor noteTagColor(NoteTag tag);

} // namespace oryn
