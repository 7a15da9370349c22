/*
 * Converts a title animation configuration to and from JSON through one table that pairs each key
 * with a member, so writing and reading share the same names. It also turns an animation type's
 * raw value into a display label.
 */
#include "Core/Models/Titles/TitleAnimationConfig.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

QString TitleAnimationConfig::label(TitleAnimationType type)
{
    // The length is passed along because a string view's data need not end in a null character.
    QString raw = QString::fromLatin1(rawValueView(type).data(), qsizetype(rawValueView(type).size()));
    // An empty string has no first character to index; otherwise only that character changes, so
    // "typewriter" becomes "Typewriter".
    if (!raw.isEmpty())
        raw[0] = raw[0].toUpper();
    return raw;
}

// The keys are the stored names, so renaming one makes JSON saved under the old name fail the
// strict read.
constexpr auto recordFields(std::type_identity<TitleAnimationConfig>)
{
    return std::tuple{field("inType", &TitleAnimationConfig::inType),
                      field("outType", &TitleAnimationConfig::outType),
                      field("inDuration", &TitleAnimationConfig::inDuration),
                      field("outDuration", &TitleAnimationConfig::outDuration),
                      field("inDelay", &TitleAnimationConfig::inDelay),
                      field("outDelay", &TitleAnimationConfig::outDelay),
                      field("wordByWord", &TitleAnimationConfig::wordByWord),
                      field("charByChar", &TitleAnimationConfig::charByChar),
                      field("lineByLine", &TitleAnimationConfig::lineByLine),
                      field("ease", &TitleAnimationConfig::ease),
                      field("repeatCount", &TitleAnimationConfig::repeatCount),
                      field("reverseOnRepeat", &TitleAnimationConfig::reverseOnRepeat),
                      field("motionBlur", &TitleAnimationConfig::motionBlur),
                      field("inDirection", &TitleAnimationConfig::inDirection),
                      field("outDirection", &TitleAnimationConfig::outDirection)};
}

Json toJson(const TitleAnimationConfig& c)
{
    return RecordJson::write(c);
}

JsonStatus fromJson(const Json& j, TitleAnimationConfig& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
