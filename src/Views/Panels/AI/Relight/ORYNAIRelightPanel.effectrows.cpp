/*
 * Describes how a "relight" request becomes an effect: which parameters are written, the undo
 * name, the message and when the panel closes. The row is declarative; its one custom part,
 * lightList(), turns the JSON lights into a short text and reports unreadable input as an error.
 */
#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::AIRelightPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

// A missing or non-string name becomes empty text, so such a light is listed as "(0.50)" rather
// than refused.
QString fromStd(const Json& value)
{
    return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString();
}

// "Key(0.80),Fill(0.50)": each light's name and intensity with two decimals.
Piece lightList()
{
    // Output is written only after every light has passed, so one bad entry leaves "lights" unset.
    // An empty array passes and gives an empty text.
    return [](const Json& argument, Parameters& out) -> Status {
        const Json* lights = memberOf(argument, u"lights"_s);
        if (!lights || !lights->is_array())
            return std::unexpected(unreadable());
        // The encoded bytes are not used; this only passes on the error of a list that cannot be
        // encoded.
        if (const auto bytes = encoded(*lights); !bytes)
            return std::unexpected(bytes.error());
        QStringList entries;
        for (const Json& light : *lights) {
            // The object test comes first because value() throws on other JSON types. A missing
            // intensity falls back to null and fails here, which makes the direct lookup below
            // valid.
            if (!light.is_object() || !light.value("intensity", Json()).is_number())
                return std::unexpected(unreadable());
            entries.append(fromStd(light.value("name", Json())) + u'('
                           + QString::number(light["intensity"].get<double>(), 'f', 2) + u')');
        }
        out.insert(u"lights"_s, CodableValue(entries.join(u',')));
        return {};
    };
}

} // namespace
} // namespace oryn::AIRelightPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNAIRelightPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::AIRelightPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{
        .name = u"relight"_s,
        .showFlag = u"showAIRelightPanel"_s,
        .effectType = EffectTypeName::aiRelight,
        // Beside the names and intensities, each light as the picture draws it.
        .parameters = of({count(u"lightCount"_s, u"lights"_s), lightList(), plainList(u"lightSources"_s, u"lights"_s),
                          number(u"ambientStrength"_s, u"ambientStrength"_s), number(u"contrast"_s, u"contrast"_s)}),
        .undoName = says(u"AI Relight"_s),
        .isAIGenerated = true,
        .message = [](const Json& a) -> QString {
            const qsizetype n = lengthOf(a, u"lights"_s);
            return u"Relight applied ("_s + CountText::of(n, u"light source") + u")."_s;
        },
        .close = Row::Close::afterCommit});
}
