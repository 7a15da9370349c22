#pragma once

namespace oryn {

/// How a status message looks and whether it goes away by itself: `success` and
/// `blocked` clear themselves after 3 s, the others stay until replaced (or, but
/// for `running`, closed by the user). Panels and their descriptors name the tone of
/// what they report without needing the window.
enum class WorkspaceActionTone {
    success,
    blocked,
    running,
    warning,
    info,
};

} // namespace oryn
