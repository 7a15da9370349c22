#include "Core/Models/Effects/VideoFilterCategory.h"

namespace oryn {

QString displayLabel(VideoFilterCategory category)
{
    switch (category) {
    case VideoFilterCategory::all: return QStringLiteral("All");
    case VideoFilterCategory::basics: return QStringLiteral("Basics");
    case VideoFilterCategory::blur: return QStringLiteral("Blur");
    case VideoFilterCategory::distort: return QStringLiteral("Distort");
    case VideoFilterCategory::stylize: return QStringLiteral("Stylize");
    case VideoFilterCategory::keying: return QStringLiteral("Keying");
    case VideoFilterCategory::tile: return QStringLiteral("Tile");
    case VideoFilterCategory::generate: return QStringLiteral("Generate");
    }
    return {};
}

} // namespace oryn
