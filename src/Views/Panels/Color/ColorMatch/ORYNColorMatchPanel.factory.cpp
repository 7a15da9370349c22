/*
 * Creates the Color Match panel for a PanelContext and connects it to the editor through
 * callbacks.
 */
#include "Views/Panels/Color/ColorMatch/ORYNColorMatchPanel.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/Audio/SelectedClipMedia.h"
#include "Core/Store/EditorStore.h"

#include <QFileDialog>

ORYN_PANEL_FACTORY(ORYNColorMatchPanel)
{
    using namespace oryn;
    // The selected clip is read once, when the panel is created, so a later selection does not
    // change what it measures. The assets and the apply context are fetched at the moment of use.
    // A cancelled file dialog returns an empty string, which the panel treats as no choice.
    registry.attachFactory(QStringLiteral("showColorMatchPanel"), [](const PanelContext& c) -> QWidget* {
        EditorStore* store = &c.store;
        const auto apply = c.apply;
        return new ORYNColorMatchPanel(
            c.jobs, ClipAnalysisSource::of(SelectedClipMedia::of(c.store)), [store] { return store->mediaAssets(); },
            [] {
                return QFileDialog::getOpenFileName(
                    nullptr, QStringLiteral("Import Frame"), {},
                    QStringLiteral("Pictures and movies (*.jpg *.jpeg *.png *.bmp *.tif *.tiff *.heic *.heif *.mov "
                                   "*.mp4 *.m4v *.mkv *.avi *.mxf *.webm)"));
            },
            [apply](const ColorMatchAnalysis& a) { ORYNColorMatchPanel::recordMatch(apply(), a); });
    });
}
