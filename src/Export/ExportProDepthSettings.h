#pragma once

namespace oryn {

struct ExportProDepthSettings {
    double zoom = 1.0;
    double offsetX = 0.0;
    double offsetY = 0.0;
};

} // namespace oryn
