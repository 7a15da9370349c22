#pragma once

#include "Actions/Apply/PanelApplyContext.h"

#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class EffectPresetStore;

/// The effects browser's apply and the proxy manager's switch.
struct BrowserProxyHandlers {
    static constexpr const char* effectsBrowserFlag = "showEffectsBrowser";
    static constexpr const char* proxyManagerFlag = "showProxyManager";

    /// "video_blur" → "Video Blur": underscores become spaces, each word capitalised.
    static QString displayName(const QString& effectName);
    /// Adds the effect as the inspector's effect list does; once added, "Applied "
    /// + the display name + "." replaces the handler's message. A refusal stays.
    /// The browser stays open.
    static void applyEffect(const PanelApplyContext& context, const EffectPresetStore& presets,
                            const QString& effectName);
    /// An effects browser row applied through the engine that draws it, as one
    /// named step on every selected clip (the inspector clip when none is
    /// selected): a video or audio effect is added ("Add Effect: " + the row's
    /// name; a clip already drawing an effect that only draws once keeps its own),
    /// a transition becomes each clip's out transition over the transition
    /// catalogue's length ("Apply Transition: " + the name), a generator is
    /// inserted at the playhead as the generators panel does. A row made in a
    /// panel of its own changes nothing here: `openPanel` shows that panel and the
    /// status line gives the row's sentence. A row no engine draws changes nothing
    /// and says so (`blocked`). The browser stays open.
    static void applyBrowserRow(const PanelApplyContext& context, const QString& id,
                                const std::function<void(const QString& flag)>& openPanel = {});
    /// The asset's proxy use ("auto" for none, "proxy", "original"), then "Proxy mode
    /// set to <mode>."; an asset no longer in the project is refused with "That
    /// media is no longer in the project." (`blocked`). Not an undo step.
    static void setProxyUse(const PanelApplyContext& context, const QString& assetID, std::optional<bool> useProxy);
};

} // namespace oryn
