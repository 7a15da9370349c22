#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>

namespace oryn {

/// The workspace layout presets, in their order; the raw value is what the
/// user defaults key "oryn.layout.workspacePreset.v1" holds.
enum class WorkspacePreset { editing, coloring, audio, review };

template <>
struct EnumTraits<WorkspacePreset> {
    using W = WorkspacePreset;
    static constexpr std::array<EnumCase<W>, 4> cases{{
        {W::editing, "editing"},
        {W::coloring, "coloring"},
        {W::audio, "audio"},
        {W::review, "review"},
    }};
};

/// The name a preset is shown by: "Editing", "Coloring", "Audio", "Review".
inline QString displayName(WorkspacePreset preset)
{
    switch (preset) {
    case WorkspacePreset::editing: return QStringLiteral("Editing");
    case WorkspacePreset::coloring: return QStringLiteral("Coloring");
    case WorkspacePreset::audio: return QStringLiteral("Audio");
    case WorkspacePreset::review: return QStringLiteral("Review");
    }
    return {};
}

} // namespace oryn
