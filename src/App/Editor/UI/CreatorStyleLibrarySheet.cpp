/*
 * Registers a builder that gathers the library, editor store, reference client and learning store
 * into one services bundle for the dashboard. The dashboard leaves through the window state: by
 * lowering its own flag, or by doing so and opening the production panel.
 */
#include "App/Editor/UI/CreatorStyleLibrarySheet.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/EditorLayoutServices.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "Core/CreatorStyle/LocalCreatorStyleLibrary.h"
#include "Core/Learning/LearningModuleStore.h"
#include "Creator/ChannelReferenceClient.h"
#include "Views/Creator/StyleLibrary/ORYNCreatorStyleDashboard.h"

namespace oryn::CreatorStyleLibrarySheet {

void install(ORYNEditorLayout& layout)
{
    // The session and the learning store are captured as plain pointers at install, so both must
    // outlive the registered builder.
    EditorSession* session = &layout.session();
    LearningModuleStore* learning = layout.services().learning;
    layout.setSheetContent(QStringLiteral("showCreatorStyleLibrary"), [session, learning](QWidget* host) -> QWidget* {
        ORYNCreatorStyleDashboard::DashboardServices services;
        services.library = &LocalCreatorStyleLibrary::shared();
        services.store = &session->store();
        services.client = &ChannelReferenceClient::shared();
        // A layout without its own learning store falls back to the shared one, so the dashboard
        // never receives null here.
        services.learning = learning ? learning : &LearningModuleStore::shared();
        // "Edit Like This" ends in the production panel, over the editor.
        services.openProductionPanel = [session] {
            // One update lowers this sheet and adds the panel, so the two changes are not seen
            // apart.
            session->updateWindowState([](EditorWindowState& w) {
                w.showCreatorStyleLibrary = false;
                w.openToolPanels.insert(QStringLiteral("showProductionPanel"));
            });
        };
        return new ORYNCreatorStyleDashboard(
            std::move(services),
            [session] { session->updateWindowState([](EditorWindowState& w) { w.showCreatorStyleLibrary = false; }); },
            host);
    });
}

} // namespace oryn::CreatorStyleLibrarySheet
