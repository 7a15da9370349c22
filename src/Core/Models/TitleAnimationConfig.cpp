/*
 * Turns a title's animation settings into JSON and back, and makes the display label of an
 * animation type from its raw value. The writer and the reader each spell out the same fifteen
 * keys, so a new field has to be added to both under one spelling.
 */
#include "Core/Models/TitleAnimationConfig.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

QString TitleAnimationConfig::label(TitleAnimationType type)
{
    // The size is passed along because a view's data need not end in a null character.
    QString raw = QString::fromLatin1(rawValueView(type).data(), qsizetype(rawValueView(type).size()));
    // Indexing the first character needs a non-empty string. Only that character changes: a raw
    // value "abc" would become "Abc".
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return raw;
}

Json toJson(const TitleAnimationConfig& c)
{
    return JsonObjectWriter()
        .put("inType", c.inType)
        .put("outType", c.outType)
        .put("inDuration", c.inDuration)
        .put("outDuration", c.outDuration)
        .put("inDelay", c.inDelay)
        .put("outDelay", c.outDelay)
        .put("wordByWord", c.wordByWord)
        .put("charByChar", c.charByChar)
        .put("lineByLine", c.lineByLine)
        .put("ease", c.ease)
        .put("repeatCount", c.repeatCount)
        .put("reverseOnRepeat", c.reverseOnRepeat)
        .put("motionBlur", c.motionBlur)
        .put("inDirection", c.inDirection)
        .put("outDirection", c.outDirection)
        .take();
}

JsonStatus fromJson(const Json& j, TitleAnimationConfig& out)
{
    // Defaults in this local never stand in for a missing key, since every field is read with
    // `required`.
    TitleAnimationConfig c;
    JsonObjectReader r(j);
    r.required("inType", c.inType)
        .required("outType", c.outType)
        .required("inDuration", c.inDuration)
        .required("outDuration", c.outDuration)
        .required("inDelay", c.inDelay)
        .required("outDelay", c.outDelay)
        .required("wordByWord", c.wordByWord)
        .required("charByChar", c.charByChar)
        .required("lineByLine", c.lineByLine)
        .required("ease", c.ease)
        .required("repeatCount", c.repeatCount)
        .required("reverseOnRepeat", c.reverseOnRepeat)
        .required("motionBlur", c.motionBlur)
        .required("inDirection", c.inDirection)
        .required("outDirection", c.outDirection);
    if (!r.ok())
        return r.status();
    out = std::move(c);
    return {};
}

} // namespace oryn
