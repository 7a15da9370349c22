/*
 * Turns the caption look into JSON and back. Both directions go through one table that pairs each
 * stored key with its member, so writing and reading cannot drift apart.
 */
#include "Export/Subtitles/AutoSubtitleStyle.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The strings are the stored keys: renaming one here makes styles saved earlier fail to read,
// because no key is optional.
constexpr auto recordFields(std::type_identity<AutoSubtitleStyle>)
{
    return std::tuple{field("fontName", &AutoSubtitleStyle::fontName),
                      field("fontSize", &AutoSubtitleStyle::fontSize),
                      field("textColor", &AutoSubtitleStyle::textColor),
                      field("backgroundOpacity", &AutoSubtitleStyle::backgroundOpacity),
                      field("position", &AutoSubtitleStyle::position),
                      field("isBold", &AutoSubtitleStyle::isBold),
                      field("isItalic", &AutoSubtitleStyle::isItalic),
                      field("maxCharsPerLine", &AutoSubtitleStyle::maxCharsPerLine),
                      field("maxLines", &AutoSubtitleStyle::maxLines)};
}

Json toJson(const AutoSubtitleStyle& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, AutoSubtitleStyle& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
