#pragma once

#include "Actions/EffectWriter/EffectWriterRow.h"

#include <QList>
#include <QString>
#include <optional>

namespace oryn {

struct PanelApplyContext;
struct Timeline;

/// The panel results written as one effect entry on one clip, and the one path
/// that writes a row: decide the target (a missing clip is refused with
/// PanelApply::clipGone()), build the parameters (a refusal writes nothing, keeps
/// the panel open and says why), place the effect in a copy of the timeline,
/// commit it as the row's named undo step, report, and close as the row says.
///
/// A panel's callback hands its result as the record's JSON tree (several
/// arguments as one object of named members), so a row can be written and tested
/// before its panel exists. Main thread only.
namespace EffectWriterRows {

/// Every row the panels' folders declare (EffectWriterRowTable::shared()).
const QList<EffectWriterRow>& all();
/// The row of that name; null when none has it.
const EffectWriterRow* find(const QString& name);

enum class WriteOutcome {
    committed,
    stopped, ///< nothing to do (no timeline, no clip); silent or "Select a clip first."
    refused, ///< the result was refused (bad value, gone clip) with a banner
};

WriteOutcome apply(const PanelApplyContext& context, const EffectWriterRow& row, const Json& argument);
/// The row of that name; a name no row has writes nothing.
WriteOutcome apply(const PanelApplyContext& context, const QString& name, const Json& argument);

/// The current timeline as the row of that name would leave it, written nowhere
/// and saying nothing: what a viewer preview shows. None where the write would
/// change nothing or be refused (no timeline, no clip, bad parameters), and for
/// rows that also change the clip's speed.
std::optional<Timeline> preview(const PanelApplyContext& context, const QString& name, const Json& argument);

} // namespace EffectWriterRows

} // namespace oryn
