#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <array>

namespace oryn {

/// A plugin's filter group; the raw value is also its label.
enum class PluginCategory { effect, generator, export_, analysis, utility };

template <>
struct EnumTraits<PluginCategory> {
    static constexpr std::array<EnumCase<PluginCategory>, 5> cases{{
        {PluginCategory::effect, "Effect"},
        {PluginCategory::generator, "Generator"},
        {PluginCategory::export_, "Export Hook"},
        {PluginCategory::analysis, "Analysis"},
        {PluginCategory::utility, "Utility"},
    }};
};

/// What a plugin provides.
enum class PluginCapability {
    videoEffect,
    audioEffect,
    generator,
    exportHook,
    timelineAction,
    mediaAnalysis,
    titleTemplate
};

template <>
struct EnumTraits<PluginCapability> {
    using C = PluginCapability;
    static constexpr std::array<EnumCase<C>, 7> cases{{
        {C::videoEffect, "video_effect"},
        {C::audioEffect, "audio_effect"},
        {C::generator, "generator"},
        {C::exportHook, "export_hook"},
        {C::timelineAction, "timeline_action"},
        {C::mediaAnalysis, "media_analysis"},
        {C::titleTemplate, "title_template"},
    }};
};

/// What a plugin asks to be allowed.
enum class PluginPermission { readMedia, writeMedia, network, fileSystem, clipboardRead, notifications };

template <>
struct EnumTraits<PluginPermission> {
    using P = PluginPermission;
    static constexpr std::array<EnumCase<P>, 6> cases{{
        {P::readMedia, "read_media"},
        {P::writeMedia, "write_media"},
        {P::network, "network"},
        {P::fileSystem, "file_system"},
        {P::clipboardRead, "clipboard_read"},
        {P::notifications, "notifications"},
    }};
};

} // namespace oryn
