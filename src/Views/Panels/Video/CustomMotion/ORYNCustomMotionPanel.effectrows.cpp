/*
 * Holds both ends of the panel's apply step: the row describing the customMotion effect, and
 * write(), which packs nodes and options into one JSON object and passes it to
 * EffectWriterRows::apply under the row's name. That name and the JSON keys are plain strings
 * repeated in both places, so a change to one has to be made in the other; the compiler does not
 * check them.
 */
#include "Views/Panels/Video/CustomMotion/CustomMotionEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Animation/CustomMotionOptions.h"
#include "Core/Models/Animation/MotionPathNode.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNCustomMotionPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The node list comes in under the key nodes, which write() fills, and is paired here with the
    // parameter name nodesJSON; loop and loopCount use one name for both.
    registry.declare(Row{.name = u"customMotion"_s,
                         .showFlag = u"showCustomMotionPanel"_s,
                         .effectType = EffectTypeName::customMotion,
                         .parameters = of({jsonText(u"nodesJSON"_s, u"nodes"_s), flag(u"loop"_s, u"loop"_s),
                                           number(u"loopCount"_s, u"loopCount"_s), optionalFlag(u"reverseOnLoop"_s),
                                           optionalFlag(u"rotateToPath"_s), optionalFlag(u"smoothPath"_s)}),
                         .undoName = counted(u"Custom Motion ("_s, u" nodes)"_s, u"nodes"_s),
                         .message = says(u"Custom motion applied."_s),
                         .close = Row::Close::afterCommit});
}

namespace oryn::CustomMotionEffectWriter {

using namespace Qt::Literals::StringLiterals;

// Hand-written codec: the effect's parameters, keyed as its picture or sound treatment reads
// them (nested lists and the panel's options in one object); no record holds them together.
void write(const PanelApplyContext& context, const QList<MotionPathNode>& nodes, const CustomMotionOptions& options)
{
    // Made an array explicitly, so that an empty path is sent as [] and not as the null a
    // default-constructed value would be.
    Json list = Json::array();
    for (const MotionPathNode& node : nodes)
        list.push_back(toJson(node));
    EffectWriterRows::apply(context, u"customMotion"_s,
                            Json{{"nodes", std::move(list)},
                                 {"loop", options.loop},
                                 {"loopCount", options.loopCount},
                                 {"reverseOnLoop", options.reverseOnLoop},
                                 {"rotateToPath", options.rotateToPath},
                                 {"smoothPath", options.smoothPath}});
}

} // namespace oryn::CustomMotionEffectWriter
