/*
 * Builds the binding text of a customizer entry and converts the entry to and from JSON. The text
 * is more than decoration: the customizer's search and its conflict marking work on it, so a
 * change to its form changes which entries match or clash. Both JSON directions go through
 * RecordJson, with one list of fields describing the record, so that writing and reading stay in
 * step.
 */
#include "Core/Input/KeyboardShortcut2.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

namespace {

// Names are compared exactly and in lower case: "cmd" becomes ⌘, while "Cmd" or an unknown name
// comes back as it is and appears as a word in the binding text.
QString glyphOf(const QString& modifier)
{
    if (modifier == u"cmd")
        return QStringLiteral("⌘");
    if (modifier == u"opt")
        return QStringLiteral("⌥");
    if (modifier == u"shift")
        return QStringLiteral("⇧");
    if (modifier == u"ctrl")
        return QStringLiteral("⌃");
    return modifier;
}

} // namespace

// Key and modifiers fall back to their defaults separately. With default "z" and cmd, shift, a
// custom key "j" alone gives "⌘⇧J"; if customModifiers is present but empty, the result is "J",
// because a present empty list counts as a choice of no modifiers.
QString KeyboardShortcut2::displayBinding() const
{
    QString text;
    // The glyphs follow the order of the list and are not sorted, so shift, cmd gives "⇧⌘Z" and
    // cmd, shift gives "⌘⇧Z". These are different texts for the same keys, which is why modifier
    // lists have to keep the display order.
    for (const QString& modifier : customModifiers.value_or(defaultModifiers))
        text += glyphOf(modifier);
    // Upper-casing makes "b" and "B" the same binding text. It applies to named keys too, and no
    // separator is added: "Delete" with cmd reads "⌘DELETE".
    return text + customKey.value_or(defaultKey).toUpper();
}

// Pairs each JSON key with the member it fills. The parameter is an empty tag that carries just
// the type, so the list can be had without an entry. A member may be renamed freely as long as its
// string stays; changing a string changes the JSON format, and a new member is not part of the
// JSON until it has a line here.
constexpr auto recordFields(std::type_identity<KeyboardShortcut2>)
{
    using K = KeyboardShortcut2;
    return std::tuple{field("id", &K::id),
                      field("action", &K::action),
                      field("category", &K::category),
                      field("displayName", &K::displayName),
                      field("defaultKey", &K::defaultKey),
                      field("defaultModifiers", &K::defaultModifiers),
                      field("customKey", &K::customKey),
                      field("customModifiers", &K::customModifiers),
                      field("isEnabled", &K::isEnabled)};
}

Json toJson(const KeyboardShortcut2& entry)
{
    return RecordJson::write(entry);
}

JsonStatus fromJson(const Json& json, KeyboardShortcut2& entry)
{
    return RecordJson::read(json, entry);
}

} // namespace oryn
