/*
 * Carries the panel's curves into a "colorCurves" effect in two stages. The writer turns the
 * adjustment into a JSON object with one point list per channel and hands it to the row of that
 * name. The row, declared with the registry, checks that JSON and turns it into "curve_"
 * parameters, and supplies the reason to give when the curves are neutral. Writer and row share
 * only the row name and the channel labels, so both sides must agree on them.
 */
#include "Views/Panels/Color/ColorCurves/ColorCurvesEffectWriter.h"

#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Color/CurveAdjustment.h"
#include "Core/Models/Effects/EffectTypeName.h"

#include <array>
#include <cmath>
#include <nlohmann/json.hpp>

namespace oryn::ColorCurvesPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

// One list of {x, y} per channel the adjustment holds, under "curve_" + the label.
Piece curveChannels()
{
    // The whole argument is checked for known keys and array values before any parameter is
    // inserted. An unknown key is refused rather than skipped, so a misspelt channel can't vanish
    // unnoticed.
    return [](const Json& argument, Parameters& out) -> Status {
        static const QStringList channels{u"Luma"_s, u"R"_s, u"G"_s, u"B"_s};
        if (!argument.is_object())
            return std::unexpected(unreadable());
        for (auto it = argument.begin(); it != argument.end(); ++it) {
            if (!channels.contains(QString::fromStdString(it.key())) || !it.value().is_array())
                return std::unexpected(unreadable());
        }
        // The encoded bytes are not used here; the call matters only for the error it may return.
        if (const auto bytes = encoded(argument); !bytes)
            return std::unexpected(bytes.error());
        // Walking the fixed list, not the argument, gives the channels a set order. An absent
        // channel gets no parameter, while an empty array still gets an empty list.
        for (const QString& channel : channels) {
            const Json* points = memberOf(argument, channel);
            if (!points)
                continue;
            CodableValue::Array list;
            for (const Json& point : *points) {
                // The object test must come first because value() throws on anything else. The
                // number tests also ensure that both keys exist, which the const lookups below
                // rely on. Other keys, such as the id the writer adds, are dropped.
                if (!point.is_object() || !point.value("x", Json()).is_number()
                    || !point.value("y", Json()).is_number())
                    return std::unexpected(unreadable());
                list.append(CodableValue(CodableValue::Object{{u"x"_s, CodableValue(point["x"].get<double>())},
                                                              {u"y"_s, CodableValue(point["y"].get<double>())}}));
            }
            out.insert(u"curve_"_s + channel, CodableValue(std::move(list)));
        }
        return {};
    };
}

// Why curves that all run along the diagonal change no picture; empty otherwise.
QString straightCurves(const Json& argument)
{
    // Malformed input gives an empty reason, so it isn't reported as neutral here; the parameter
    // piece is what rejects it.
    if (!argument.is_object())
        return {};
    for (auto it = argument.begin(); it != argument.end(); ++it) {
        if (!it.value().is_array())
            return {};
        for (const Json& point : it.value()) {
            if (!point.is_object() || !point.value("x", Json()).is_number() || !point.value("y", Json()).is_number())
                return {};
            // One point off the diagonal is enough to make the curves count. For example, (0.5,
            // 0.5) passes as straight, while (0.25, 0.5) differs by 0.25 and ends the search. With
            // no points at all, the loops find nothing and the reason is returned.
            if (std::abs(point["x"].get<double>() - point["y"].get<double>()) > 1e-6)
                return {};
        }
    }
    return u"every curve is a straight line"_s;
}

} // namespace
} // namespace oryn::ColorCurvesPanelRows

// The parameters come from the one piece above, and the neutral check reads the same JSON argument
// as that piece.
ORYN_EFFECT_WRITER_ROWS(ORYNColorCurvesPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::ColorCurvesPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"colorCurves"_s,
                         .showFlag = u"showColorCurvesPanel"_s,
                         .effectType = EffectTypeName::colorCurves,
                         .parameters = of({curveChannels()}),
                         .placement = Row::Placement::upsertWhole,
                         .idPrefix = u"color_curves_"_s,
                         .undoName = says(u"Color Curves"_s),
                         .message = says(u"Color Curves applied."_s),
                         .neutral = straightCurves});
}

namespace oryn::ColorCurvesEffectWriter {

using namespace Qt::Literals::StringLiterals;

// Hand-written codec: the effect's parameters, keyed as its picture or sound treatment reads
// them (nested lists and the panel's options in one object); no record holds them together.
void write(const PanelApplyContext& context, const CurveAdjustment& curves)
{
    // Paired by index with kAllCurveChannels, so the order must match that array, and the spelling
    // must match the list in curveChannels(), which refuses other keys.
    static constexpr std::array<const char*, 4> kLabels{"Luma", "R", "G", "B"};
    Json channels = Json::object();
    for (std::size_t i = 0; i < kAllCurveChannels.size(); ++i) {
        const auto points = curves.curves.constFind(kAllCurveChannels[i]);
        // A channel missing from the map is left out of the JSON instead of being written as an
        // empty list.
        if (points == curves.curves.constEnd())
            continue;
        Json list = Json::array();
        for (const CurvePoint& point : *points)
            list.push_back(
                {{"id", point.id.toString(QUuid::WithoutBraces).toStdString()}, {"x", point.x}, {"y", point.y}});
        channels[kLabels[i]] = std::move(list);
    }
    EffectWriterRows::apply(context, u"colorCurves"_s, channels);
}

} // namespace oryn::ColorCurvesEffectWriter
