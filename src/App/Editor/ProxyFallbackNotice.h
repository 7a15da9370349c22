#pragma once

namespace oryn {

class EditorSession;

/// Warns in the status banner when the viewer plays an original because an
/// asset set to always use its proxy has none: the playback is heavier than the
/// user asked for. Said once for each new set of such assets.
namespace ProxyFallbackNotice {

void install(EditorSession& session);

} // namespace ProxyFallbackNotice

} // namespace oryn
