/*
 * Converts a caption burn style to and from JSON through a single field list. toJson and fromJson
 * add nothing of their own: RecordJson takes the keys and members from recordFields, so a field
 * left out of that list is neither written nor read.
 */
#include "Core/Models/Captions/BurnStyle.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

constexpr auto recordFields(std::type_identity<BurnStyle>)
{
    // The text is the stored key and the member pointer says where the value lives, so renaming a
    // key makes records written under the old name fail to read. The position is stored as its raw
    // value, for example "Bottom Center".
    return std::tuple{field("fontName", &BurnStyle::fontName),
                      field("fontSize", &BurnStyle::fontSize),
                      field("fontWeight", &BurnStyle::fontWeight),
                      field("textColor", &BurnStyle::textColor),
                      field("hasOutline", &BurnStyle::hasOutline),
                      field("outlineWidth", &BurnStyle::outlineWidth),
                      field("outlineColor", &BurnStyle::outlineColor),
                      field("hasShadow", &BurnStyle::hasShadow),
                      field("hasBackground", &BurnStyle::hasBackground),
                      field("backgroundOpacity", &BurnStyle::backgroundOpacity),
                      field("position", &BurnStyle::position),
                      field("bottomMarginPercent", &BurnStyle::bottomMarginPercent),
                      field("maxCharsPerLine", &BurnStyle::maxCharsPerLine),
                      field("maxLines", &BurnStyle::maxLines)};
}

Json toJson(const BurnStyle& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, BurnStyle& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
