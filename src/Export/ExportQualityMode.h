#pragma once

namespace oryn {

enum class ExportQualityMode { standard, high };

} // namespace oryn
