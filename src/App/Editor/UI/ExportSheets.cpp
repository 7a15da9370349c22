#include "App/Editor/UI/ExportSheets.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorShellActions.h"
#include "App/Editor/ExportEntryHandler.h"
#include "App/Editor/SessionReadouts.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationPicker.h"
#include "App/Editor/UI/Sheets/ORYNExportDestinationSheet.h"
#include "App/Editor/UI/Sheets/ORYNExportProgressPanel.h"
#include "App/Editor/UI/Sheets/ORYNExportReadinessSheet.h"
#include "App/Editor/Wiring/EditorHandlers.h"
#include "Core/Store/EditorStore.h"
#include "Views/Components/Presentation.h"

#include <QPointer>

namespace oryn {

namespace {

// A flag of the handler as a sheet's presentation: reading gives the flag, a
// dismissal by the sheet layer (Escape, a click beside the sheet) runs `close`.
Binding<bool> presented(QPointer<ExportEntryHandler> handler, bool (ExportEntryHandler::*flag)() const,
                        std::function<void(ExportEntryHandler&)> close)
{
    return {[handler, flag] { return handler && ((*handler).*flag)(); },
            [handler, close = std::move(close)](const bool& value) {
                if (handler && !value)
                    close(*handler);
            }};
}

} // namespace

void ExportSheets::install(ORYNEditorLayout& layout, EditorHandlers& handlers)
{
    ExportEntryHandler& entry = handlers.shell().exportEntry();
    QPointer<ExportEntryHandler> h(&entry);
    EditorSession* session = &layout.session();

    auto* progress = new SheetHost(&layout,
                                   presented(h, &ExportEntryHandler::showExportProgress,
                                             [](ExportEntryHandler& e) {
                                                 // A running export stays on show: only its Cancel stops it.
                                                 if (!e.isExporting())
                                                     e.dismissProgress();
                                             }),
                                   [h](QWidget* parent) -> QWidget* {
                                       return new ORYNExportProgressPanel(
                                           h->exportProgress(), h->exportOutputURL(), h->exportError(), h->exportDone(),
                                           [h] {
                                               if (h)
                                                   h->revealOutput();
                                           },
                                           [h] {
                                               if (!h)
                                                   return;
                                               // Cancel stops the render (no partial file stays); Done only closes.
                                               if (h->exportDone())
                                                   h->dismissProgress();
                                               else
                                                   h->cancelAndDismissProgress();
                                           },
                                           parent);
                                   });

    auto* readiness = new SheetHost(
        &layout, presented(h, &ExportEntryHandler::showExportReadiness, &ExportEntryHandler::cancelReadiness),
        [h](QWidget* parent) -> QWidget* {
            return new ORYNExportReadinessSheet(
                h->exportReadinessIssues(),
                [h] {
                    if (h)
                        h->continueFromReadiness();
                },
                [h] {
                    if (h)
                        h->cancelReadiness();
                },
                [h](const QString& label) {
                    if (h)
                        h->handleExportReadinessFix(label);
                },
                parent);
        });

    auto* destination = new SheetHost(
        &layout, presented(h, &ExportEntryHandler::showExportDestinationPicker, &ExportEntryHandler::cancelDestination),
        [h, session](QWidget* parent) -> QWidget* {
            Binding<std::optional<ExportDestination>> selected{
                [h] { return h ? h->selectedExportDestination() : std::nullopt; },
                [h](const std::optional<ExportDestination>& value) {
                    if (h)
                        h->setSelectedExportDestination(value);
                }};
            auto* sheet = new ORYNExportDestinationSheet(
                std::move(selected), SessionReadouts::projectName(*session), session->defaults(),
                [h](const ExportDestination& chosen, const QString& baseName) {
                    if (h)
                        h->confirmDestination(chosen, baseName);
                },
                [h] {
                    if (h)
                        h->cancelDestination();
                },
                parent);
            // The parameters show the rate the movie gets and warn where it is not the project's.
            if (const auto timeline = session->store().currentTimeline())
                sheet->picker()->setProjectFrameRate(timeline->frameRate);
            if (const auto& project = session->store().project())
                sheet->picker()->setProgrammeSize(QSize(int(project->width), int(project->height)));
            return sheet;
        });

    QObject::connect(&entry, &ExportEntryHandler::changed, &layout, [h, progress, readiness, destination] {
        if (!h)
            return;
        progress->sync();
        readiness->sync();
        destination->sync();
        if (auto* panel = qobject_cast<ORYNExportProgressPanel*>(progress->sheet()))
            panel->setInputs(h->exportProgress(), h->exportOutputURL(), h->exportError(), h->exportDone());
        if (auto* sheet = qobject_cast<ORYNExportDestinationSheet*>(destination->sheet()))
            sheet->refresh();
    });
}

} // namespace oryn
