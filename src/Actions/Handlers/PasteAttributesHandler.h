#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <optional>

namespace oryn {

struct Clip;
struct ClipAttributesCopy;
struct PasteAttributeSelection;

/// The paste attributes sheet's Paste: the ticked attributes of the clipboard go
/// onto the selected clips (else the inspector clip) as one undo step.
namespace PasteAttributesHandler {

inline constexpr const char* sheetFlag = "showPasteAttributesSheet";

/// The clip with the ticked attributes pasted, all but the speed (which refits the
/// clip's length and is pasted through the speed command). Plain effects replace
/// the clip's effects of their types and come after the ones kept; the grade and
/// the Ken Burns move each replace the clip's own. A pasted effect's id is its type,
/// "_" and the clip's id, with "_2", "_3", … for a type pasted more than once.
Clip pasted(const Clip& clip, const ClipAttributesCopy& copy, const PasteAttributeSelection& selection);

/// Nothing without a clipboard or a timeline. No target: "Select a clip first."
/// (`blocked`) and the sheet stays open; so it does when no target is in the
/// timeline any more. Otherwise one step "Paste Attributes to N clip(s)" with N
/// the clips that changed, the sheet closed and "Attributes pasted to N clip(s).".
void execute(const PanelApplyContext& context, const std::optional<ClipAttributesCopy>& copy,
             const PasteAttributeSelection& selection);

} // namespace PasteAttributesHandler

} // namespace oryn
