#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// When automatic backups run. The raw value is the text shown to the user and
/// the value stored; the order is the order pickers list them in.
enum class BackupTrigger { onSave, timer15, timer30, timer60, onExport, manual };

template <>
struct EnumTraits<BackupTrigger> {
    static constexpr std::array<EnumCase<BackupTrigger>, 6> cases{{
        {BackupTrigger::onSave, "On Every Save"},
        {BackupTrigger::timer15, "Every 15 Minutes"},
        {BackupTrigger::timer30, "Every 30 Minutes"},
        {BackupTrigger::timer60, "Every Hour"},
        {BackupTrigger::onExport, "Before Export"},
        {BackupTrigger::manual, "Manual Only"},
    }};
};

} // namespace oryn
