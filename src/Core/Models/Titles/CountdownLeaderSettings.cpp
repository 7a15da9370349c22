/*
 * Carries the countdown leader settings to and from JSON through one shared field table.
 */
#include "Core/Models/Titles/CountdownLeaderSettings.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/RecordJson.h"

namespace oryn {

// The table only names fields and checks no range, so the panel's 2 to 60 seconds is not enforced
// here.
constexpr auto recordFields(std::type_identity<CountdownLeaderSettings>)
{
    return std::tuple{field("enabled", &CountdownLeaderSettings::enabled),
                      field("durationSeconds", &CountdownLeaderSettings::durationSeconds),
                      field("style", &CountdownLeaderSettings::style)};
}

Json toJson(const CountdownLeaderSettings& s)
{
    return RecordJson::write(s);
}

JsonStatus fromJson(const Json& j, CountdownLeaderSettings& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
