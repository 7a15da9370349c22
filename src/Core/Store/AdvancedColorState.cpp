/*
 * Reads a clip's advanced colour grade into an editable value, changes it in memory and writes it
 * back as one effect. Data flows from the effect's text parameters through `of` into the LUT stack
 * and the secondaries, and `writeInto` encodes both as text again. The edits in between touch no
 * clip, so a change reaches the clip once `writeInto` succeeds.
 */
#include "Core/Store/AdvancedColorState.h"

#include "Core/Models/Color/ColorLUT.h"
#include "Core/Models/Color/ColorPipelineJson.h"
#include "Core/Models/Effects/EffectTypeName.h"
#include "Core/Models/Timeline/Clip.h"
#include "Platform/Foundation/JsonCodec.h"

#include <QUuid>

#include <optional>

namespace oryn {

using namespace Qt::Literals::StringLiterals;

namespace {

QString newID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// Gives no text when the value cannot be encoded, which lets `writeInto` give up before it has
// touched the clip.
std::optional<QString> sortedText(const Json& value)
{
    const auto bytes = encodeJson(value, JsonStyle{false, true, true});
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

// A missing parameter and one that is not a string both give an empty string, so the caller has
// one case to handle.
QString textParameter(const Effect& effect, const QString& key)
{
    const auto it = effect.parameters.constFind(key);
    if (it == effect.parameters.cend())
        return {};
    const QString* text = it->asString();
    return text ? *text : QString();
}

} // namespace

AdvancedColorState AdvancedColorState::of(const Clip& clip)
{
    AdvancedColorState state;
    for (const Effect& effect : clip.details().effects) {
        if (effect.type != EffectTypeName::advancedColorGrade)
            continue;
        // The two parts decode independently: a stack that cannot be read keeps its empty default,
        // and the secondaries are still taken.
        if (auto stack = ColorPipelineJson::readStack(textParameter(effect, u"lutStack"_s)))
            state.lutStack = std::move(*stack);
        if (auto secondaries = ColorPipelineJson::readSecondaries(textParameter(effect, u"secondaries"_s)))
            state.secondaries = std::move(*secondaries);
        // Later effects of the same type are ignored here, and the next `writeInto` removes them.
        break;
    }
    return state;
}

QString AdvancedColorState::addLUT(const ColorLUT& lut)
{
    LUTStackEntry entry;
    entry.id = newID();
    entry.lut = lut;
    entry.enabled = true;
    entry.intensity = lut.intensity;
    lutStack.entries.append(entry);
    return entry.id;
}

bool AdvancedColorState::toggleLUT(const QString& id)
{
    for (LUTStackEntry& entry : lutStack.entries)
        if (entry.id == id) {
            entry.enabled = !entry.enabled;
            return true;
        }
    return false;
}

bool AdvancedColorState::setLUTIntensity(const QString& id, double value)
{
    for (LUTStackEntry& entry : lutStack.entries)
        if (entry.id == id) {
            entry.intensity = value;
            return true;
        }
    return false;
}

void AdvancedColorState::removeLUT(const QString& id)
{
    lutStack.entries.removeIf([&](const LUTStackEntry& entry) { return entry.id == id; });
}

bool AdvancedColorState::moveLUT(const QString& id, int offset)
{
    QList<LUTStackEntry>& entries = lutStack.entries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].id != id)
            continue;
        // With entries a, b, c, moving a by 2 gives index 2 and the order b, c, a; moving it by 3
        // or by -1 is refused. An offset of 0 also returns false, since nothing moves.
        const qsizetype to = i + offset;
        if (offset == 0 || to < 0 || to >= entries.size())
            return false;
        entries.move(i, to);
        return true;
    }
    return false;
}

QString AdvancedColorState::addSecondary()
{
    SecondaryColorCorrection correction;
    correction.id = newID();
    // The number comes from the count before the append: with two corrections present the new one
    // is "Secondary 3".
    correction.name = u"Secondary "_s + QString::number(secondaries.size() + 1);
    secondaries.append(correction);
    return correction.id;
}

void AdvancedColorState::removeSecondary(const QString& id)
{
    secondaries.removeIf([&](const SecondaryColorCorrection& c) { return c.id == id; });
}

// The pointer leads into the `secondaries` list, so use it at once: adding or removing a
// correction can leave it dangling.
SecondaryColorCorrection* AdvancedColorState::secondary(const QString& id)
{
    for (SecondaryColorCorrection& c : secondaries)
        if (c.id == id)
            return &c;
    return nullptr;
}

Json AdvancedColorState::secondariesJson() const
{
    Json list = Json::array();
    for (const SecondaryColorCorrection& c : secondaries)
        list.push_back(toJson(c));
    return list;
}

bool AdvancedColorState::writeInto(Clip& clip) const
{
    // Both parts are encoded before the clip is opened for editing, so a failure in either one
    // leaves the old effect in place.
    const std::optional<QString> secondaryText = sortedText(secondariesJson());
    const std::optional<QString> stackText = sortedText(toJson(lutStack));
    if (!secondaryText || !stackText)
        return false;
    auto& effects = clip.editDetails().effects;
    // Every grade effect goes, not just the first, which keeps the clip at one. The new one is
    // appended, so it ends up last in the effect list whatever place the old one had.
    effects.removeIf([](const Effect& e) { return e.type == EffectTypeName::advancedColorGrade; });
    Effect effect;
    // The effect gets a new id on each write, so an id remembered from before the write no longer
    // finds it.
    effect.id = newID();
    effect.type = EffectTypeName::advancedColorGrade;
    effect.enabled = true;
    effect.parameters.insert(u"secondaries"_s, CodableValue(*secondaryText));
    effect.parameters.insert(u"lutStack"_s, CodableValue(*stackText));
    effects.append(std::move(effect));
    return true;
}

// Hand-written codec: the effect row's argument, two members that are each written
// by their own codec.
Json AdvancedColorState::argument() const
{
    return Json{{"secondaries", secondariesJson()}, {"lutStack", toJson(lutStack)}};
}

} // namespace oryn
