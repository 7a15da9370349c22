#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// Where backup files go: the application's own folder, a "<name> Backups" folder
/// beside the project package, or a folder the user chose (an external drive).
enum class BackupDestination { local, sidecar, external };

template <>
struct EnumTraits<BackupDestination> {
    static constexpr std::array<EnumCase<BackupDestination>, 3> cases{{
        {BackupDestination::local, "Local Folder"},
        {BackupDestination::sidecar, "Next to Project"},
        {BackupDestination::external, "External Drive"},
    }};
};

} // namespace oryn
