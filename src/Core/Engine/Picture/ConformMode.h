#pragma once

namespace oryn {

/// How a picture whose size differs from the frame's is first fitted into it.
enum class ConformMode { fit, fill, none };

} // namespace oryn
