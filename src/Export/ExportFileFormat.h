#pragma once

namespace oryn {

enum class ExportFileFormat { mp4, mov };

} // namespace oryn
