#pragma once

namespace oryn {

class EditorHandlers;
class ORYNEditorLayout;

/// Attaches the export road's three sheets to an editor window, each presented
/// while its flag of the export entry handler is set, in this order (later ones
/// above): the progress panel, the readiness check and the destination picker.
/// Their buttons call the handler; Escape or a click beside a sheet counts as
/// its Cancel, except on a running export, which only its Cancel button stops.
/// `handlers` must outlive the layout.
namespace ExportSheets {
void install(ORYNEditorLayout& layout, EditorHandlers& handlers);
} // namespace ExportSheets

} // namespace oryn
