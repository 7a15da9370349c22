#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Theme/OrynIcons.h"

ORYN_PANEL_FACTORY(ORYNSampleWavePanel)
{
    registry.attachFactory(QStringLiteral("showSampleWavePanel"), [](const oryn::PanelContext&) -> QWidget* {
        auto* view = new oryn::SymbolView(QStringLiteral("sample.wave"), 24, Qt::white);
        view->setObjectName(QStringLiteral("sampleWaveSymbol"));
        return view;
    });
}
