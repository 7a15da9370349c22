#pragma once

namespace oryn {

enum class ExportFileType { mpeg4, quickTime };

} // namespace oryn
