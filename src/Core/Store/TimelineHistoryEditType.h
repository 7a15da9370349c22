/*
 * Pairs each kind of timeline edit with its stored text in a compile-time table, which generic
 * enum code can reach through the EnumTraits specialisation.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kind of a recorded timeline edit. The raw strings are display words;
/// `unknown` is stored as "Edit".
enum class TimelineHistoryEditType {
    blade,
    trim,
    rollTrim,
    slide,
    slip,
    move,
    batchMove,
    delete_,
    add,
    addGap,
    addMarker,
    addEffect,
    removeEffect,
    updateEffect,
    addKeyframe,
    removeKeyframe,
    aiEdit,
    unknown,
};

template <>
struct EnumTraits<TimelineHistoryEditType> {
    using E = TimelineHistoryEditType;
    // The size is spelled out, so a new enumerator needs both its own row and a larger count; a
    // row beyond the count does not compile.
    static constexpr std::array<EnumCase<E>, 18> cases{{
        {E::blade, "Blade"},
        {E::trim, "Trim"},
        {E::rollTrim, "Roll Trim"},
        {E::slide, "Slide"},
        {E::slip, "Slip"},
        {E::move, "Move"},
        {E::batchMove, "Batch Move"},
        {E::delete_, "Delete"},
        {E::add, "Add"},
        {E::addGap, "Add Gap"},
        {E::addMarker, "Add Marker"},
        {E::addEffect, "Add Effect"},
        {E::removeEffect, "Remove Effect"},
        {E::updateEffect, "Update Effect"},
        {E::addKeyframe, "Add Keyframe"},
        {E::removeKeyframe, "Remove Keyframe"},
        {E::aiEdit, "AI Edit"},
        {E::unknown, "Edit"},
    }};
};

} // namespace oryn
