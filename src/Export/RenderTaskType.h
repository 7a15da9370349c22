#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// The kinds of background task; the raw value is also the text shown.
enum class RenderTaskType { videoOptimized, renderAll, renderSelection, clearRendered, thumbnails, proxies };

template <>
struct EnumTraits<RenderTaskType> {
    static constexpr std::array<EnumCase<RenderTaskType>, 6> cases{{
        {RenderTaskType::videoOptimized, "Optimized Media"},
        {RenderTaskType::renderAll, "Render All"},
        {RenderTaskType::renderSelection, "Render Selection"},
        {RenderTaskType::clearRendered, "Clear Rendered"},
        {RenderTaskType::thumbnails, "Update Thumbnails"},
        {RenderTaskType::proxies, "Create Proxies"},
    }};
};

} // namespace oryn
