#pragma once

#include "Core/Models/Workspace/WorkspaceActionTone.h"
#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

struct Clip;
struct PanelApplyContext;
struct Timeline;

/// What the panels' own writers share when a result does not fit one row of
/// EffectWriterRows (several entries, or entries on clips found by name): each
/// such writer lives in its panel's `<Name>.effectrows.cpp`, beside the rows.
namespace EffectWriterShared {

/// Shows the message on the window's banner, when the window has one.
void say(const PanelApplyContext& context, const QString& message,
         WorkspaceActionTone tone = WorkspaceActionTone::success);

/// The first clip of that name in the primary storyline, then (with
/// `connectedToo`) in the connected clips; null when none has it.
Clip* clipNamed(Timeline& timeline, const QString& name, bool connectedToo);

/// Whether `list` is a list of objects that can be stored; otherwise the refusal
/// is shown and nothing should be written.
bool storable(const PanelApplyContext& context, const Json& list);

} // namespace EffectWriterShared

} // namespace oryn
