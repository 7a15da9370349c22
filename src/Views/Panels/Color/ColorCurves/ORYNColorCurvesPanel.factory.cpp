#include "Views/Panels/Color/ColorCurves/ORYNColorCurvesPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Views/Components/ORYNColorCurvesEditor.h"
#include "Views/Panels/Color/ColorCurves/ColorCurvesEffectWriter.h"
#include "Views/Panels/Color/ColorCurves/ColorCurvesWindowCurves.h"

#include <QPointer>

// The composite edits the window's curves, which outlive the panel; "Apply Curves"
// writes them onto the inspector clip as one step and closes, "Cancel" only closes.
ORYN_PANEL_FACTORY(ORYNColorCurvesPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showColorCurvesPanel"), [](const PanelContext& c) -> QWidget* {
        // Without a session the curves last as long as the panel.
        auto* owned = c.session ? nullptr : new ColorCurvesWindowCurves;
        ColorCurvesWindowCurves* windowCurves = owned ? owned : &ColorCurvesWindowCurves::of(c.session);
        QPointer<ColorCurvesWindowCurves> held(windowCurves);
        auto* editor = new ORYNColorCurvesEditor({[held] { return held ? held->curves : CurveAdjustment::identity(); },
                                                  [held](const CurveAdjustment& curves) {
                                                      if (held)
                                                          held->curves = curves;
                                                  }});
        const auto apply = c.apply;
        ORYNColorCurvesPanel::Callbacks callbacks;
        callbacks.curves = [held] { return held ? held->curves : CurveAdjustment::identity(); };
        callbacks.apply = [apply](const CurveAdjustment& curves) {
            if (apply)
                ColorCurvesEffectWriter::write(apply(), curves);
        };
        callbacks.close = c.close;
        auto* panel = new ORYNColorCurvesPanel(editor, std::move(callbacks));
        if (owned)
            owned->setParent(panel);
        return panel;
    });
}
