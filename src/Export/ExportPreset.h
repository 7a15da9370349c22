#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QSize>
#include <QString>

#include <array>

namespace oryn {

/// The output shapes of a movie export.
enum class ExportPreset { youtube16x9, reels9x16, square1x1 };
template <>
struct EnumTraits<ExportPreset> {
    static constexpr std::array<EnumCase<ExportPreset>, 3> cases{{{ExportPreset::youtube16x9, "youtube16x9"},
                                                                  {ExportPreset::reels9x16, "reels9x16"},
                                                                  {ExportPreset::square1x1, "square1x1"}}};
};
/// "1920x1080", "1080x1920", "1080x1080".
QString resolution(ExportPreset preset);
QSize renderSize(ExportPreset preset);

} // namespace oryn
