/*
 * Declares how an auto-colour request becomes an effect: a JSON argument holding a strength and a
 * nested result is turned into the effect's parameters, undo name and confirmation message. The
 * strength is multiplied into the shifts before they are stored, so the written values are the
 * blended ones. A number that can't be read stops the conversion and its error is returned.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <nlohmann/json.hpp>

namespace oryn::AutoColorPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

// Each shift of the auto-colour result times the strength.
Piece scaledShifts()
{
    return [](const Json& argument, Parameters& out) -> Status {
        Parameters strength;
        // Read into a scratch set first, so a missing or bad strength returns before anything
        // reaches out.
        if (Status done = number(u"strength"_s, u"strength"_s)(argument, strength); !done)
            return done;
        const double s = *strength.value(u"strength"_s).asDouble();
        // Each shift is read from under "result." but stored by its bare name: strength 0.5 with
        // an exposureShift of 0.4 stores 0.2.
        for (const char* key : {"exposureShift", "temperatureShift", "tintShift", "contrastBoost", "saturationBoost"}) {
            const QString name = QString::fromLatin1(key);
            Parameters one;
            if (Status done = number(name, u"result."_s + name)(argument, one); !done)
                return done;
            out.insert(name, CodableValue(s * *one.value(name).asDouble()));
        }
        // Kept beside shifts that already include it; multiplying them by it again would apply the
        // blend twice.
        out.insert(u"strength"_s, CodableValue(s));
        return {};
    };
}

} // namespace
} // namespace oryn::AutoColorPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNAutoColorPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::AutoColorPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"autoColor"_s,
                         .showFlag = u"showAutoColorPanel"_s,
                         .effectType = EffectTypeName::autoColor,
                         .parameters = of({scaledShifts()}),
                         .undoName = says(u"Auto Color"_s),
                         .isAIGenerated = true,
                         .message = [](const Json& a) -> QString {
                             // The strength is a fraction in the argument and a percentage in the
                             // text, so 0.75 reads as 75%.
                             return u"Auto color applied ("_s + wholeNumber(numberIn(a, u"strength"_s) * 100.0)
                                 + u"% strength)."_s;
                         },
                         .close = Row::Close::afterCommit});
}
