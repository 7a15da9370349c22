/*
 * Follows the player cache and compares the media now lacking a proxy with the set last seen,
 * warning when a different, non-empty set appears.
 */
#include "App/Editor/ProxyFallbackNotice.h"

#include "App/Editor/EditorSession.h"
#include "Core/Engine/Playback/TimelineCompositionPlayerItem.h"
#include "Core/Engine/Playback/TimelinePlayerCache.h"

#include <QSet>
#include <QStringList>

#include <memory>

namespace oryn::ProxyFallbackNotice {

void install(EditorSession& session)
{
    // Owned by the connected lambda, so the remembered set lasts as long as the connection.
    auto shown = std::make_shared<QSet<QString>>();
    QObject::connect(&session.playerCache(), &TimelinePlayerCache::changed, &session, [&session, shown] {
        const auto item =
            std::dynamic_pointer_cast<const TimelineCompositionPlayerItem>(session.playerCache().playerItem());
        // Without pictures the remembered set stays, so a passing gap does not repeat the warning.
        if (!item || !item->pictures())
            return;
        QSet<QString> names;
        for (const RenderClip& clip : item->pictures()->clips) {
            if (clip.proxyMissing)
                names.insert(clip.mediaName);
        }
        if (names == *shown)
            return;
        *shown = names;
        // The empty set has been remembered, so a proxy that goes missing again is announced
        // again.
        if (names.isEmpty())
            return;
        // A QSet has no fixed order; sorting keeps the message steady.
        QStringList sorted(names.cbegin(), names.cend());
        sorted.sort();
        session.showStatus(QStringLiteral("Proxy missing for %1: playing the original.").arg(sorted.join(u", ")),
                           WorkspaceActionTone::warning);
    });
}

} // namespace oryn::ProxyFallbackNotice
