#pragma once

#include <QString>

namespace oryn {

enum class ExportCaptionStyle { boxed, soft, highlight };
enum class ExportCaptionPosition { bottom, center, top };

struct ExportCaptionSettings {
    bool enabled = false;
    QString text;
    ExportCaptionStyle style = ExportCaptionStyle::boxed;
    ExportCaptionPosition position = ExportCaptionPosition::bottom;
};

} // namespace oryn
