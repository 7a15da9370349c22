/*
 * Declares the videoDenoise row for the effect writer, with its parameters, undo name and message,
 * and provides write(), which sends the panel's settings through that row as JSON.
 */
#include "Views/Panels/Video/VideoDenoise/VideoDenoiseEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Video/VideoDenoiseSettings.h"

#include <nlohmann/json.hpp>

ORYN_EFFECT_WRITER_ROWS(ORYNVideoDenoisePanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    // The name is the key that write() passes to EffectWriterRows::apply(), so the two strings
    // must stay equal.
    registry.declare(Row{.name = u"videoDenoise"_s,
                         .showFlag = u"showVideoDenoisePanel"_s,
                         .effectType = EffectTypeName::videoDenoise,
                         .parameters = of({jsonText(u"settingsJSON"_s), number(u"lumaAmount"_s, u"lumaAmount"_s),
                                           number(u"chromaAmount"_s, u"chromaAmount"_s)}),
                         .undoName = says(u"Video Denoise"_s),
                         .message = [](const Json& a) -> QString {
                             // The amounts are fractions from 0 to 1 shown as percentages: luma
                             // 0.5 and chroma 0.25 give "Denoise applied (L:50% C:25%)."
                             return u"Denoise applied (L:"_s + wholeNumber(numberIn(a, u"lumaAmount"_s) * 100.0)
                                 + u"% C:"_s + wholeNumber(numberIn(a, u"chromaAmount"_s) * 100.0) + u"%)."_s;
                         },
                         .close = Row::Close::keepOpen,
                         .coalesces = true});
}

namespace oryn::VideoDenoiseEffectWriter {

using namespace Qt::Literals::StringLiterals;

// Turns the settings into text and parses that into the Json the row reads its parameters from. If
// toJson() yields nothing, no effect is written.
void write(const PanelApplyContext& context, const VideoDenoiseSettings& settings)
{
    if (const auto text = settings.toJson())
        EffectWriterRows::apply(context, u"videoDenoise"_s, Json::parse(text->toStdString()));
}

} // namespace oryn::VideoDenoiseEffectWriter
