/*
 * Turns a caption into JSON and back through one table of keys and members that both directions
 * share.
 */
#include "Export/Subtitles/CaptionSegment.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The strings are the stored keys and their order is the order of writing. A member left out of
// this table would be lost on saving.
constexpr auto recordFields(std::type_identity<CaptionSegment>)
{
    return std::tuple{field("id", &CaptionSegment::id),
                      field("text", &CaptionSegment::text),
                      field("startFrame", &CaptionSegment::startFrame),
                      field("endFrame", &CaptionSegment::endFrame),
                      field("isEditing", &CaptionSegment::isEditing),
                      field("confidence", &CaptionSegment::confidence),
                      field("frameRate", &CaptionSegment::frameRate)};
}

Json toJson(const CaptionSegment& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, CaptionSegment& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
