#pragma once

namespace oryn {

/// The tone of a status banner message. Defined with the banner's message type in
/// App/Editor/WorkspaceActionStatus.h; panels pass tones through without needing the
/// window, so they see the values by name here (checked against the definition where
/// both meet, in PanelApplyContextForSession.cpp).
enum class WorkspaceActionTone;

namespace statusTone {
inline constexpr WorkspaceActionTone success{0};
inline constexpr WorkspaceActionTone blocked{1};
inline constexpr WorkspaceActionTone running{2};
inline constexpr WorkspaceActionTone warning{3};
inline constexpr WorkspaceActionTone info{4};
} // namespace statusTone

} // namespace oryn
