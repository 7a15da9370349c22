/*
 * Moves a title's style between its struct, the parameters of an effect on a clip, and JSON. The
 * field list in the header drives the effect conversion, and each member's type picks the
 * readParameter() and writeParameter() overload, so a field of another type needs a new pair.
 * Reading from a clip falls back to defaults, while reading JSON is strict.
 */
#include "Core/Models/Titles/TitleStyle.h"

#include "Core/Models/Effects/Effect.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/RecordJson.h"
#include "Platform/Foundation/Uuid.h"

#include <type_traits>

namespace oryn {
namespace {

// Each field kind reads the parameter cases its stored form allows; anything
// else leaves the field's default in place.
void readParameter(const CodableValue& value, QString& out)
{
    if (const QString* text = value.asString())
        out = *text;
}

void readParameter(const CodableValue& value, double& out)
{
    // A number may be held as a double or an integer, so a font size stored as the integer 72
    // reads as 72.0.
    if (const double* number = value.asDouble())
        out = *number;
    else if (const qint64* whole = value.asInt())
        out = double(*whole);
}

void readParameter(const CodableValue& value, bool& out)
{
    // The stored form of a flag is a number; a Boolean case is not one.
    if (const double* number = value.asDouble())
        out = *number != 0;
    else if (const qint64* whole = value.asInt())
        out = *whole != 0;
}

CodableValue writeParameter(const QString& text)
{
    return CodableValue(text);
}

CodableValue writeParameter(double number)
{
    return CodableValue(number);
}

CodableValue writeParameter(bool flag)
{
    // A double is a form the flag overload of readParameter() accepts, so flags survive the trip
    // through an effect.
    return CodableValue(flag ? 1.0 : 0.0);
}

} // namespace

TitleStyle TitleStyle::fromClip(const Clip* clip)
{
    TitleStyle style;
    if (!clip)
        return style;
    const EffectType type = effectType();
    for (const Effect& effect : clip->details().effects) {
        if (effect.type != type)
            continue;
        // The fold over the comma operator runs the inner lambda once per field, in list order.
        std::apply(
            [&](const auto&... f) {
                (
                    [&] {
                        const auto found = effect.parameters.constFind(QString::fromLatin1(f.key));
                        if (found != effect.parameters.constEnd())
                            readParameter(*found, style.*(f.member));
                    }(),
                    ...);
            },
            fields());
        // Only the first matching effect counts, even if it lacks parameters that a later one has.
        break;
    }
    return style;
}

Effect TitleStyle::toEffect(const std::optional<QString>& existingID) const
{
    Effect effect;
    effect.id = existingID ? *existingID : newUuidString();
    effect.type = effectType();
    effect.enabled = true;
    std::apply(
        [&](const auto&... f) {
            (effect.parameters.insert(QString::fromLatin1(f.key), writeParameter(this->*(f.member))), ...);
        },
        fields());
    return effect;
}

void TitleStyle::writeTo(Clip& clip) const
{
    QList<Effect>& effects = clip.editDetails().effects;
    std::optional<QString> firstID;
    const EffectType type = effectType();
    // The index advances only when nothing was removed, because removeAt() shifts the next effect
    // into position i. With style effects at 1 and 2, advancing after the first removal would skip
    // the second.
    for (qsizetype i = 0; i < effects.size();) {
        if (effects[i].type == type) {
            if (!firstID)
                firstID = effects[i].id;
            effects.removeAt(i);
        } else {
            ++i;
        }
    }
    // The style is rebuilt rather than edited in place, so it ends up last and enabled, and
    // parameters outside the field list are dropped.
    effects.append(toEffect(firstID));
}

size_t qHash(const TitleStyle& style, size_t seed)
{
    return RecordJson::hash(style, seed);
}

Json toJson(const TitleStyle& style)
{
    return RecordJson::write(style);
}

JsonStatus fromJson(const Json& j, TitleStyle& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
