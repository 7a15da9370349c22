#include "Views/Panels/Audio/Normalizer/ORYNAudioNormalizerPanel.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Panels/EffectWriterExceptions.h"
#include "Panels/PanelApply.h"
#include "Panels/PanelContext.h"
#include "Panels/PanelRegistry.h"

ORYN_PANEL_FACTORY(ORYNAudioNormalizerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioNormalizerPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        const QString flag = c.flag;
        return new ORYNAudioNormalizerPanel(c.store, [apply, flag](const QList<ClipLoudnessResult>& rows) {
            const PanelApplyContext context = apply();
            PanelApply::forwardThenClose(context, flag,
                                         [&] { EffectWriterExceptions::applyNormalization(context, rows); });
        });
    });
}
