#include "Views/Panels/Audio/Normalizer/ORYNAudioNormalizerPanel.h"
#include "Actions/Apply/PanelApply.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Engine/Audio/LoudnessNormalization.h"
#include "Views/Panels/Audio/Normalizer/NormalizerEffectWriter.h"

ORYN_PANEL_FACTORY(ORYNAudioNormalizerPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showAudioNormalizerPanel"), [](const PanelContext& c) -> QWidget* {
        const auto apply = c.apply;
        const QString flag = c.flag;
        return new ORYNAudioNormalizerPanel(c.store, [apply, flag](const QList<ClipLoudnessResult>& rows) {
            const PanelApplyContext context = apply();
            PanelApply::forwardThenClose(context, flag, [&] { NormalizerEffectWriter::write(context, rows); });
        });
    });
}
