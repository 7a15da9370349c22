#pragma once

#include "Core/Models/Workspace/RoadmapFeatureKey.h"
#include "Core/Models/Workspace/SettingsCategory.h"
#include "Core/Models/Workspace/WorkspacePreset.h"

#include <QString>

namespace oryn {

/// What running a palette row does. `text` is the AI command line or the learning
/// module key; the other fields belong to their kinds and keep their first value
/// otherwise, so two payloads compare equal exactly when they do the same thing.
struct CommandPalettePayload {
    enum class Kind {
        aiCommand,
        openSettings,
        applyWorkspacePreset,
        selectLearningModule,
        signOut,
        roadmapFeature,
        openCloudQueue
    };

    Kind kind = Kind::aiCommand;
    QString text;
    SettingsCategory settings = SettingsCategory::account;
    WorkspacePreset preset = WorkspacePreset::editing;
    RoadmapFeatureKey roadmap = RoadmapFeatureKey::m35_sceneMood;

    bool operator==(const CommandPalettePayload&) const = default;

    static CommandPalettePayload aiCommand(QString line) { return {Kind::aiCommand, std::move(line)}; }
    static CommandPalettePayload openSettings(SettingsCategory category)
    {
        CommandPalettePayload p{Kind::openSettings};
        p.settings = category;
        return p;
    }
    static CommandPalettePayload applyWorkspacePreset(WorkspacePreset value)
    {
        CommandPalettePayload p{Kind::applyWorkspacePreset};
        p.preset = value;
        return p;
    }
    static CommandPalettePayload selectLearningModule(QString key)
    {
        return {Kind::selectLearningModule, std::move(key)};
    }
    static CommandPalettePayload signOut() { return {Kind::signOut}; }
    static CommandPalettePayload roadmapFeature(RoadmapFeatureKey key)
    {
        CommandPalettePayload p{Kind::roadmapFeature};
        p.roadmap = key;
        return p;
    }
    static CommandPalettePayload openCloudQueue() { return {Kind::openCloudQueue}; }
};

} // namespace oryn
