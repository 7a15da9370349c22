#pragma once

namespace oryn {

/// What must hold before a panel's command changes its flag; when it fails the
/// guard's refusal text is shown with the tone `blocked` and the flag stays as it is.
enum class PanelGuard {
    none,
    selectedClip, ///< the window's selected clip id is not empty
    browserAsset, ///< the media browser has a selected asset
    copiedAttributes, ///< attributes have been copied
};

} // namespace oryn
