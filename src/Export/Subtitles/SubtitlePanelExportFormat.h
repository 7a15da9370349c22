#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The subtitle panel's export formats; the raw texts are the menu's labels.
enum class SubtitlePanelExportFormat { srt, vtt, ass, csv };

template <>
struct EnumTraits<SubtitlePanelExportFormat> {
    static constexpr std::array<EnumCase<SubtitlePanelExportFormat>, 4> cases{{
        {SubtitlePanelExportFormat::srt, "SRT"},
        {SubtitlePanelExportFormat::vtt, "VTT"},
        {SubtitlePanelExportFormat::ass, "ASS"},
        {SubtitlePanelExportFormat::csv, "CSV"},
    }};
};

} // namespace oryn
