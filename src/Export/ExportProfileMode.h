#pragma once

namespace oryn {

enum class ExportProfileMode { standard, webOptimized };

} // namespace oryn
