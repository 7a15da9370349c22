#include "Core/Engine/ProjectSetupSnapshot.h"

#include "Platform/Foundation/JsonCodec.h"

namespace oryn {

const QStringList& ProjectSetupSnapshot::allKeys()
{
#define ORYN_SETUP_KEY(name) QStringLiteral(#name),
#define ORYN_SETUP_OPTIONAL_KEY(Type, name) QStringLiteral(#name),
    static const QStringList keys{ORYN_PROJECT_SETUP_FIELDS(ORYN_SETUP_KEY, ORYN_SETUP_OPTIONAL_KEY)};
#undef ORYN_SETUP_KEY
#undef ORYN_SETUP_OPTIONAL_KEY
    return keys;
}

const QStringList& ProjectSetupSnapshot::requiredKeys()
{
#define ORYN_SETUP_KEY(name) QStringLiteral(#name),
#define ORYN_SETUP_SKIP(Type, name)
    static const QStringList keys{ORYN_PROJECT_SETUP_FIELDS(ORYN_SETUP_KEY, ORYN_SETUP_SKIP)};
#undef ORYN_SETUP_KEY
#undef ORYN_SETUP_SKIP
    return keys;
}

Json toJson(const ProjectSetupSnapshot& value)
{
    JsonObjectWriter writer;
#define ORYN_SETUP_PUT(name) writer.put(#name, value.name);
#define ORYN_SETUP_PUT_OPTIONAL(Type, name) writer.put(#name, value.name);
    ORYN_PROJECT_SETUP_FIELDS(ORYN_SETUP_PUT, ORYN_SETUP_PUT_OPTIONAL)
#undef ORYN_SETUP_PUT
#undef ORYN_SETUP_PUT_OPTIONAL
    return writer.take();
}

JsonStatus fromJson(const Json& j, ProjectSetupSnapshot& out)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    JsonObjectReader reader(j);
    ProjectSetupSnapshot value;
#define ORYN_SETUP_READ(name) reader.required(#name, value.name);
#define ORYN_SETUP_READ_OPTIONAL(Type, name) reader.optional(#name, value.name);
    ORYN_PROJECT_SETUP_FIELDS(ORYN_SETUP_READ, ORYN_SETUP_READ_OPTIONAL)
#undef ORYN_SETUP_READ
#undef ORYN_SETUP_READ_OPTIONAL
    if (!reader.ok())
        return reader.status();
    out = std::move(value);
    return {};
}

} // namespace oryn
