#include "Platform/Foundation/UuidText.h"

#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

QString UuidText::write(const QUuid& id)
{
    return uuidString(id);
}

JsonStatus UuidText::read(const Json& j, QUuid& out)
{
    QString text;
    if (auto status = fromJson(j, text); !status)
        return status;
    const auto parsed = parseUuid(text);
    if (!parsed)
        return std::unexpected(jsonError(QStringLiteral("not a UUID")));
    out = *parsed;
    return {};
}

} // namespace oryn
