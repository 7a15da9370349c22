#pragma once

#include "Platform/Foundation/EnumTraits.h"

namespace oryn {

/// What a job of the render queue makes; stored by its raw string.
enum class RenderJobKind {
    export_,
    optimizedMedia,
    proxies,
    thumbnails,
    renderRange,
    clearRenderFiles,
    handoffRender,
};

template <>
struct EnumTraits<RenderJobKind> {
    static constexpr std::array<EnumCase<RenderJobKind>, 7> cases{{
        {RenderJobKind::export_, "export"},
        {RenderJobKind::optimizedMedia, "optimizedMedia"},
        {RenderJobKind::proxies, "proxies"},
        {RenderJobKind::thumbnails, "thumbnails"},
        {RenderJobKind::renderRange, "renderRange"},
        {RenderJobKind::clearRenderFiles, "clearRenderFiles"},
        {RenderJobKind::handoffRender, "handoffRender"},
    }};
};

} // namespace oryn
