#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

// The sample panel's result: a gain on the selected clip, written as one named step.
ORYN_EFFECT_WRITER_ROWS(ORYNSampleWavePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    registry.declare({.name = u"sampleWaveGain"_s,
                      .showFlag = u"showSampleWavePanel"_s,
                      .effectType = EffectTypeName::audioGain,
                      .parameters = of({number(u"gainDB"_s, u"gainDB"_s)}),
                      .placement = EffectWriterRow::Placement::upsertWhole,
                      .undoName = says(u"Sample Wave Gain"_s),
                      .message = [](const Json& a) -> QString {
                          return u"Gain of "_s + wholeNumber(numberIn(a, u"gainDB"_s)) + u" dB applied."_s;
                      }});
}
