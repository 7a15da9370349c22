/*
 * Builds the mixdown panel on request and connects it to the current store's mixer and to the
 * workspace's status line. A finished export reports the file name, then closes the panel.
 */
#include "Views/Panels/Audio/Mixdown/ORYNAudioMixdownPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/AudioMixStore.h"

#include <QFileInfo>

ORYN_PANEL_FACTORY(ORYNAudioMixdownPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioMixdownPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        const auto close = c.close;
        // The current timeline's mixer, as the mix plays it.
        AudioMixStore* mixers = &AudioMixStore::of(c.store);
        // The mixer is read at each call, not captured once. A path of "/a/mix.wav" reports
        // "mix.wav", while one without a file name gets the plain message.
        return new ORYNAudioMixdownPanel(
            c.store, [mixers] { return mixers->mixer(); },
            [apply, close](const QString& path) {
                const QString name = QFileInfo(path).fileName();
                apply().showStatus(name.isEmpty() ? QStringLiteral("Mixdown complete.")
                                                  : QStringLiteral("Mixdown complete: %1.").arg(name),
                                   WorkspaceActionTone::success);
                close();
            });
    });
}
