#include "Actions/EffectWriter/EffectWriterParameters.h"
#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterTexts.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Platform/Foundation/CountText.h"

#include <nlohmann/json.hpp>

namespace oryn::EffectMaskPanelRows {
namespace {

using namespace EffectWriterParameters;
using namespace Qt::Literals::StringLiterals;
using Status = std::expected<void, QString>;

// A mask member that is neither text, number nor flag is kept as its JSON text.
std::optional<CodableValue> maskForm(const Json& mask)
{
    if (!mask.is_object() || !encoded(mask))
        return std::nullopt;
    CodableValue::Object object;
    for (auto it = mask.begin(); it != mask.end(); ++it) {
        const QString key = QString::fromStdString(it.key());
        const Json& value = it.value();
        if (value.is_string())
            object.insert(key, CodableValue(QString::fromStdString(value.get<std::string>())));
        else if (value.is_boolean())
            object.insert(key, CodableValue(value.get<bool>() ? 1.0 : 0.0));
        else if (value.is_number())
            object.insert(key, CodableValue(value.get<double>()));
        else
            object.insert(key, CodableValue(QString::fromUtf8(*encoded(value))));
    }
    return CodableValue(std::move(object));
}

// The masks handed in: the list itself, or the panel's object of the list and the
// mode that combines them.
const Json& maskList(const Json& argument)
{
    static const Json none;
    if (argument.is_object()) {
        const auto it = argument.find("masks");
        return it == argument.end() ? none : *it;
    }
    return argument;
}

qsizetype convertibleMasks(const Json& masks)
{
    qsizetype n = 0;
    if (masks.is_array()) {
        for (const Json& mask : masks)
            n += maskForm(mask) ? 1 : 0;
    }
    return n;
}

// Masks that cannot be stored (a value that is not a number) are left out and
// the message says how many of those handed in were applied; an empty list, or
// one none of whose masks can be stored, writes nothing.
Piece masks()
{
    return [](const Json& argument, Parameters& out) -> Status {
        const Json& masks = maskList(argument);
        if (!masks.is_array())
            return std::unexpected(unreadable());
        if (masks.empty())
            return std::unexpected(u"No enabled masks to apply."_s);
        CodableValue::Array list;
        qsizetype bytes = 0;
        for (const Json& mask : masks) {
            if (std::optional<CodableValue> form = maskForm(mask)) {
                bytes += encoded(mask)->size();
                list.append(std::move(*form));
            }
        }
        if (bytes > kMaxJsonBytes)
            return std::unexpected(tooLarge());
        if (list.isEmpty())
            return std::unexpected(notANumber());
        out.insert(u"masks"_s, CodableValue(std::move(list)));
        // How the masks combine, beside them, when the panel says.
        if (argument.is_object()) {
            const auto mode = argument.find("maskCompositeMode");
            if (mode != argument.end() && mode->is_string()) {
                const QString text = QString::fromStdString(mode->get<std::string>());
                if (QStringList{u"Add"_s, u"Intersect"_s, u"Subtract"_s, u"Difference"_s}.contains(text))
                    out.insert(u"maskCompositeMode"_s, CodableValue(text));
            }
        }
        return {};
    };
}

} // namespace
} // namespace oryn::EffectMaskPanelRows

ORYN_EFFECT_WRITER_ROWS(ORYNEffectMaskPanel)
{
    using namespace oryn;
    using namespace oryn::EffectWriterParameters;
    using namespace oryn::EffectWriterTexts;
    using namespace oryn::EffectMaskPanelRows;
    using namespace Qt::Literals::StringLiterals;
    using Row = EffectWriterRow;
    registry.declare(Row{.name = u"masks"_s,
                         .showFlag = u"showEffectMaskPanel"_s,
                         .effectType = EffectTypeName::colorGrade,
                         .parameters = ofEach({masks()}),
                         .placement = Row::Placement::upsert,
                         .idPrefix = u"color_grade_"_s,
                         .undoName = says(u"Apply Effect Masks"_s),
                         .message = [](const Json& a) -> QString {
                             const qsizetype n = lengthOf(maskList(a));
                             const qsizetype applied = convertibleMasks(maskList(a));
                             if (applied == n)
                                 return CountText::of(n, u"mask") + u" applied to clip."_s;
                             return QString::number(applied) + u" of "_s + CountText::of(n, u"mask")
                                 + u" applied to clip."_s;
                         }});
}
