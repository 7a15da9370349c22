#pragma once

#include "Core/Engine/Timeline/TimelineTrimEdge.h"
#include "Platform/Foundation/EnumTraits.h"

#include <Qt>

namespace oryn {

/// What the trim tool does to the edge it grabs.
enum class TrimSubMode { ripple, roll, slip, slide };

template <>
struct EnumTraits<TrimSubMode> {
    static constexpr std::array<EnumCase<TrimSubMode>, 4> cases{{
        {TrimSubMode::ripple, "ripple"},
        {TrimSubMode::roll, "roll"},
        {TrimSubMode::slip, "slip"},
        {TrimSubMode::slide, "slide"},
    }};
};

/// The pointer a trim mode shows over a clip edge.
enum class TrimCursor { resizeLeft, resizeRight, resizeLeftRight, openHand };

/// Ripple points at the edge (left for the start, right for the end), roll and
/// slip both ways, slide shows the open hand.
TrimCursor trimCursor(TrimSubMode mode, TimelineTrimEdge edge);

/// The system shape of a trim cursor (the platform has one horizontal resize
/// shape for all three arrows).
Qt::CursorShape cursorShape(TrimCursor cursor);

/// Pushes that cursor on the application's cursor stack; the caller pops it with
/// QGuiApplication::restoreOverrideCursor() when the hover or drag ends. Does
/// nothing without a GUI application.
void pushCursor(TrimSubMode mode, TimelineTrimEdge edge);

} // namespace oryn
