#include "App/DesktopReadinessAssistant/DesktopReadinessReport.h"

#include "Platform/Foundation/RecordJson.h"

namespace oryn {

Json toJson(const DesktopReadinessCheck& check)
{
    return RecordJson::write(check);
}

JsonStatus fromJson(const Json& j, DesktopReadinessCheck& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const DesktopReadinessReport& report)
{
    return RecordJson::write(report);
}

JsonStatus fromJson(const Json& j, DesktopReadinessReport& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
