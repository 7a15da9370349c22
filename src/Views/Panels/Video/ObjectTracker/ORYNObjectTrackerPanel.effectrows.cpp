#include "Platform/Foundation/CountText.h"
#include "Views/Panels/Video/ObjectTracker/ObjectTrackerEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/TrackingTargetJson.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNObjectTrackerPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"objectTracking"_s,
                         .showFlag = u"showObjectTrackerPanel"_s,
                         .effectType = EffectTypeName::objectTracking,
                         .parameters = of({jsonText(u"tracking_targets"_s)}),
                         .placement = Row::Placement::replaceType,
                         .undoName = says(u"Apply Object Tracking"_s),
                         .isAIGenerated = true,
                         .message = [](const Json& a) -> QString {
                             return u"Object tracking applied to "_s + CountText::of(lengthOf(a), u"target") + u"."_s;
                         },
                         .marksClipAIGenerated = true});
}

namespace oryn::ObjectTrackerEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const QList<TrackingTarget>& targets)
{
    if (const auto text = TrackingTargetJson::encode(targets))
        EffectWriterRows::apply(context, u"objectTracking"_s, Json::parse(text->toStdString()));
}

} // namespace oryn::ObjectTrackerEffectWriter
