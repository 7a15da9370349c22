#include "Views/Panels/Audio/NoiseReduction/NoiseReductionEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Audio/NoiseReductionSettings.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNNoiseReductionPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"noiseReduction"_s,
                         .showFlag = u"showNoiseReductionPanel"_s,
                         .effectType = EffectTypeName::noiseReduction,
                         .parameters = of({decodesAs<NoiseReductionSettings>(), plain()}),
                         .idPrefix = u"noise_reduction_"_s,
                         .undoName = says(u"Noise Reduction"_s),
                         .message = [](const Json& a) -> QString {
                             return u"Noise Reduction applied ("_s + wholeNumber(numberIn(a, u"reduction"_s))
                                 + u" dB)."_s;
                         }});
}

namespace oryn::NoiseReductionEffectWriter {

using namespace Qt::Literals::StringLiterals;

void write(const PanelApplyContext& context, const NoiseReductionSettings& settings)
{
    EffectWriterRows::apply(context, u"noiseReduction"_s, toJson(settings));
}

} // namespace oryn::NoiseReductionEffectWriter
