/*
 * Maps each preset to its fixed pane widths, title and symbol, and formats the two widths as short
 * display texts.
 */
#include "Core/Models/Workspace/WorkspacePreset.h"

using namespace Qt::Literals::StringLiterals;

namespace oryn {

WorkspacePresetLayout WorkspacePresetLayout::of(WorkspacePreset preset)
{
    using P = WorkspacePreset;
    switch (preset) {
    case P::editing: return {P::editing, u"Editing"_s, u"rectangle.split.3x1"_s, 260, 280, false};
    case P::coloring: return {P::coloring, u"Coloring"_s, u"paintpalette"_s, 200, 320, true};
    case P::audio: return {P::audio, u"Audio"_s, u"waveform"_s, 200, 360, false};
    case P::review: return {P::review, u"Review"_s, u"eye"_s, 220, 240, false};
    }
    // Reached only by a value outside the four cases, such as a cast integer; it recurses once,
    // since editing has a case of its own.
    return of(P::editing);
}

QString WorkspacePresetLayout::summary() const
{
    return u"br %1 · in %2"_s.arg(browserWidth).arg(inspectorWidth);
}

QString WorkspacePresetLayout::activityDetail() const
{
    return u"%1 — browser %2 / inspector %3"_s.arg(title).arg(browserWidth).arg(inspectorWidth);
}

} // namespace oryn
