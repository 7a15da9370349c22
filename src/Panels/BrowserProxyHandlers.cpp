/*
 * Carries out browser actions on effects and proxies and words their status messages. Applying an
 * effect is delegated to the effect stack handler, whose success message is replaced by one with a
 * readable effect name. The proxy choice is checked against the open project before it reaches the
 * store. A missing status callback silences the messages but not the actions.
 */
#include "Panels/BrowserProxyHandlers.h"

#include "Core/Models/Project.h"
#include "Core/Store/EditorStore.h"
#include "Panels/EffectStackHandlers.h"

#include <algorithm>

namespace oryn {

// Underscores become spaces, all is lowercased, then the first character of each word is raised:
// "film_GRAIN" becomes "Film Grain". A leading digit uses up the word's start, so "8mm_film" gives
// "8mm Film".
QString BrowserProxyHandlers::displayName(const QString& effectName)
{
    QString words = effectName;
    words.replace(QLatin1Char('_'), QLatin1Char(' '));
    words = words.toLower();
    bool start = true;
    for (QChar& c : words) {
        if (c.isSpace()) {
            start = true;
        } else if (start) {
            c = c.toUpper();
            start = false;
        }
    }
    return words;
}

void BrowserProxyHandlers::applyEffect(const PanelApplyContext& context, const EffectPresetStore& presets,
                                       const QString& effectName)
{
    bool added = false;
    PanelApplyContext inner = context;
    // The copied context reports here instead of to the user. Success is only noted in `added`,
    // while other messages pass through unchanged. The lambda captures locals by reference, so it
    // must not be called after this function returns.
    inner.showStatus = [&](const QString& message, WorkspaceActionTone tone) {
        added = tone == WorkspaceActionTone::success;
        if (!added && context.showStatus)
            context.showStatus(message, tone);
    };
    EffectStackHandlers::applyEffect(inner, presets, effectName);
    if (added && context.showStatus)
        context.showStatus(QStringLiteral("Applied ") + displayName(effectName) + QLatin1Char('.'),
                           WorkspaceActionTone::success);
}

void BrowserProxyHandlers::setProxyUse(const PanelApplyContext& context, const QString& assetID,
                                       std::optional<bool> useProxy)
{
    const std::optional<Project>& project = context.store.project();
    // With no project open, no asset is known, so that case takes the same blocked path as a
    // removed asset.
    const bool known = project
        && std::any_of(project->mediaAssets.cbegin(), project->mediaAssets.cend(),
                       [&](const MediaAsset& asset) { return asset.id == assetID; });
    if (!known) {
        if (context.showStatus)
            context.showStatus(QStringLiteral("That media is no longer in the project."), WorkspaceActionTone::blocked);
        return;
    }
    context.store.updateAssetUseProxy(assetID, useProxy);
    // The optional has three states: unset is "auto", true is "proxy" and false is "original".
    // Emptiness must be tested before the value is read.
    const QString mode = !useProxy ? QStringLiteral("auto")
        : *useProxy                ? QStringLiteral("proxy")
                                   : QStringLiteral("original");
    if (context.showStatus)
        context.showStatus(QStringLiteral("Proxy mode set to ") + mode + QLatin1Char('.'),
                           WorkspaceActionTone::success);
}

} // namespace oryn
