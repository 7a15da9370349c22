/*
 * Declares the set of timeline tools and, in an EnumTraits specialization, the text that stands
 * for each of them.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The active timeline tool.
enum class EditorTool { select, trim, blade, range, position, zoom, hand };

template <>
struct EnumTraits<EditorTool> {
    // A new enumerator needs its own entry here and a larger array size.
    static constexpr std::array<EnumCase<EditorTool>, 7> cases{{
        {EditorTool::select, "select"},
        {EditorTool::trim, "trim"},
        {EditorTool::blade, "blade"},
        {EditorTool::range, "range"},
        {EditorTool::position, "position"},
        {EditorTool::zoom, "zoom"},
        {EditorTool::hand, "hand"},
    }};
};

} // namespace oryn
