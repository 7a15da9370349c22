#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The legacy chapter tool's export formats; the raw texts are the picker's labels.
enum class ChapterExportFormat { youtube, srt, navx, csv };

template <>
struct EnumTraits<ChapterExportFormat> {
    static constexpr std::array<EnumCase<ChapterExportFormat>, 4> cases{{
        {ChapterExportFormat::youtube, "YouTube Description"},
        {ChapterExportFormat::srt, "SRT Chapter Track"},
        {ChapterExportFormat::navx, "NavX XML"},
        {ChapterExportFormat::csv, "CSV"},
    }};
};

} // namespace oryn
