#pragma once

#include "Core/Models/Captions/BurnCaption.h"
#include "Core/Models/Captions/BurnStyle.h"

#include <QList>

#include <optional>

namespace oryn {

struct PanelApplyContext;
struct Timeline;

/// Burns the caption burn panel's captions: each ticked caption becomes a caption
/// clip on the caption lanes (placed as an imported caption file's are), carrying
/// the burn style as its "caption_burn" effect, which the subtitle renderer draws in
/// the viewer and the export.
namespace CaptionBurnHandler {

/// The timeline with the captions added; none when no caption has times a timeline
/// can hold. `added` receives how many were.
std::optional<Timeline> burned(const Timeline& timeline, const BurnStyle& style, const QList<BurnCaption>& captions,
                               qsizetype* added = nullptr);

/// The panel's "Configure Export": one undo step "Caption Burn Config" and the
/// banner "N captions configured for burn."; false (nothing changes, the panel
/// stays open) without a timeline or without a caption to burn.
bool apply(const PanelApplyContext& context, const BurnStyle& style, const QList<BurnCaption>& captions);

} // namespace CaptionBurnHandler

} // namespace oryn
