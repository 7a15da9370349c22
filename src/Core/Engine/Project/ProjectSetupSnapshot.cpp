/*
 * Builds the setup record's key lists, JSON writer and JSON reader from a single field table. Each
 * function expands that table with its own macros, then undefines them so the next can reuse the
 * names. The key lists are built on first call and shared by reference afterwards.
 */
#include "Core/Engine/Project/ProjectSetupSnapshot.h"

#include "Platform/Foundation/RecordJson.h"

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
// Optional entries expand to nothing, leaving platformPreset, aspectRatio, resolutionPreset and
// exportPreset.
#define ORYN_SETUP_SKIP(Type, name)
    static const QStringList keys{ORYN_PROJECT_SETUP_FIELDS(ORYN_SETUP_KEY, ORYN_SETUP_SKIP)};
#undef ORYN_SETUP_KEY
#undef ORYN_SETUP_SKIP
    return keys;
}

// The description comes from the one table of keys: the required members are
// plain fields, the optional ones are left out when absent.
constexpr auto recordFields(std::type_identity<ProjectSetupSnapshot>)
{
#define ORYN_SETUP_FIELD(name) field(#name, &ProjectSetupSnapshot::name),
#define ORYN_SETUP_OPTIONAL_FIELD(Type, name) field(#name, &ProjectSetupSnapshot::name),
    // Every entry expands with a trailing comma, which these braces accept after the last item.
    return std::tuple{ORYN_PROJECT_SETUP_FIELDS(ORYN_SETUP_FIELD, ORYN_SETUP_OPTIONAL_FIELD)};
#undef ORYN_SETUP_FIELD
#undef ORYN_SETUP_OPTIONAL_FIELD
}

Json toJson(const ProjectSetupSnapshot& value)
{
    return RecordJson::write(value);
}

JsonStatus fromJson(const Json& j, ProjectSetupSnapshot& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
