/*
 * Both directions go through EnumKeyedLevels, so the written and read layouts must change together
 * there.
 */
#include "AI/Director/EmotionalChannel.h"

#include "AI/Director/EnumKeyedLevels.h"

namespace oryn {

Json toJson(const EmotionalChannelLevels& levels)
{
    return EnumKeyedLevels::write(levels);
}

JsonStatus fromJson(const Json& j, EmotionalChannelLevels& out)
{
    return EnumKeyedLevels::read(j, out);
}

} // namespace oryn
