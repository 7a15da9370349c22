/*
 * Registers the factory that builds the three-point edit panel from the browser's selection. It
 * looks the selected asset up in the store, creates the edit model around it and gives the panel
 * callbacks that apply the edit and then close.
 */
#include "Views/Panels/Timeline/ThreePointEdit/ORYNThreePointEditPanel.h"
#include "Actions/Handlers/SourceInsertHandlers.h"
#include "Actions/Registry/PanelContext.h"
#include "Actions/Registry/PanelRegistry.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/TimelineTools/ThreePointEditModel.h"

// The source is the browser's selected asset and its filmstrip, which the window keeps.
ORYN_PANEL_FACTORY(ORYNThreePointEditPanel)
{
    using namespace oryn;
    registry.attachFactory(QStringLiteral("showThreePointEdit"), [](const PanelContext& c) -> QWidget* {
        if (!c.browserSelection)
            return nullptr;
        std::optional<MediaAsset> asset;
        const QString assetID = c.browserSelection();
        for (const MediaAsset& a : c.store.mediaAssets())
            if (a.id == assetID)
                asset = a;
        // The window shows the panel only with an asset chosen; without one it
        // offers no edit.
        const QList<QImage> thumbnails = asset && c.filmstrip ? c.filmstrip(asset->id) : QList<QImage>();
        auto model = std::make_unique<ThreePointEditModel>(c.store, asset);
        // Moving the unique_ptr later hands over ownership but leaves the object where it is, so
        // the callbacks can use this pointer while the model lives.
        ThreePointEditModel* edit = model.get();
        const auto apply = c.apply;
        const auto close = c.close;
        ThreePointEditActions actions;
        actions.onClose = close;
        if (!asset)
            return new ORYNThreePointEditPanel(std::move(model), thumbnails, std::move(actions));
        const MediaAsset source = *asset;
        // The destination and the apply context are fetched when the user inserts, not when the
        // panel is built. The edit comes before close(), while the model behind the pointer is
        // still needed.
        actions.onInsert = [apply, close, edit, source](qint64 in, qint64 out) {
            SourceInsertHandlers::rippleInsertAt(apply(), source, in, out, edit->destination());
            close();
        };
        actions.onOverwrite = [apply, close, edit, source](qint64 in, qint64 out) {
            SourceInsertHandlers::overwriteAt(apply(), source, in, out, edit->destination());
            close();
        };
        return new ORYNThreePointEditPanel(std::move(model), thumbnails, std::move(actions));
    });
}
