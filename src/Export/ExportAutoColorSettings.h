#pragma once

namespace oryn {

enum class ExportColorLook { cream, cool, amber };

struct ExportAutoColorSettings {
    bool enabled = false;
    ExportColorLook look = ExportColorLook::cream;
    double intensity = 0.0;
};

} // namespace oryn
