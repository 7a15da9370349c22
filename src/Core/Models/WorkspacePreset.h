#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The named layouts of the editor window, stored by raw value under
/// "oryn.layout.workspacePreset.v1" (default "editing"). Nothing validates the
/// stored text: a text that is no raw value names no preset.
enum class WorkspacePreset { editing, coloring, audio, review };

template <>
struct EnumTraits<WorkspacePreset> {
    static constexpr std::array<EnumCase<WorkspacePreset>, 4> cases{{
        {WorkspacePreset::editing, "editing"},
        {WorkspacePreset::coloring, "coloring"},
        {WorkspacePreset::audio, "audio"},
        {WorkspacePreset::review, "review"},
    }};
};

} // namespace oryn
