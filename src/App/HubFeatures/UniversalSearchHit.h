#pragma once

#include "Core/Models/Workspace/RoadmapFeatureKey.h"
#include "Core/Models/Workspace/SettingsCategory.h"
#include "Platform/Foundation/EnumTraits.h"

#include <QString>

#include <array>
#include <variant>

namespace oryn {

/// One result of the universal search: a flat record every source is turned into.
struct UniversalSearchHit {
    /// The kind of hit; shown as a badge and part of the matched text.
    enum class Category { asset, clip, transcript, marker, command, setting, roadmap };

    /// What activating the hit does.
    struct OpenAsset {
        QString assetId;
        bool operator==(const OpenAsset&) const = default;
    };
    struct SelectClip {
        QString clipId;
        bool operator==(const SelectClip&) const = default;
    };
    struct JumpToFrame {
        qint64 frame = 0;
        bool operator==(const JumpToFrame&) const = default;
    };
    struct RunCommand {
        QString command;
        bool operator==(const RunCommand&) const = default;
    };
    struct OpenSettings {
        SettingsCategory category = SettingsCategory::account;
        bool operator==(const OpenSettings&) const = default;
    };
    struct OpenRoadmap {
        RoadmapFeatureKey key = RoadmapFeatureKey::m35_sceneMood;
        bool operator==(const OpenRoadmap&) const = default;
    };
    using Payload = std::variant<OpenAsset, SelectClip, JumpToFrame, RunCommand, OpenSettings, OpenRoadmap>;

    /// A source prefix ("asset.", "clip.", "kw.", "tx.", "mk.", "set.", "cmd.", "rm.")
    /// followed by the source object's identity.
    QString id;
    QString title;
    QString subtitle;
    Category category = Category::asset;
    Payload payload;

    bool operator==(const UniversalSearchHit&) const = default;
};

template <>
struct EnumTraits<UniversalSearchHit::Category> {
    using C = UniversalSearchHit::Category;
    static constexpr std::array<EnumCase<C>, 7> cases{{
        {C::asset, "Asset"},
        {C::clip, "Clip"},
        {C::transcript, "Transcript"},
        {C::marker, "Marker"},
        {C::command, "Command"},
        {C::setting, "Setting"},
        {C::roadmap, "Roadmap"},
    }};
};

} // namespace oryn
