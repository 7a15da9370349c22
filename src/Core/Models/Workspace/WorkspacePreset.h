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

/// What a preset sets: the zone widths in whole points and whether the video
/// scopes show (the inspector tab is the window's; see EditorAppearance).
struct WorkspacePresetLayout {
    WorkspacePreset preset = WorkspacePreset::editing;
    QString title;
    QString symbol;
    int browserWidth = 0;
    int inspectorWidth = 0;
    bool showsVideoScopes = false;

    static WorkspacePresetLayout of(WorkspacePreset preset);
    /// "br 260 · in 280", the settings button's summary.
    QString summary() const;
    /// "Coloring — browser 200 / inspector 320", the activity entry's detail.
    QString activityDetail() const;
};

} // namespace oryn
