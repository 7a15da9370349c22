#pragma once

#include "Core/Store/RelinkChooserRequest.h"

class QFileDialog;
class QWidget;

namespace oryn {

/// Sets up a file dialog as the relink request asks: title, message above the
/// file list, confirm label, file or folder, one item only, media name filters.
/// Our own dialog is used (not the desktop's) so the message is always shown.
void configureRelinkDialog(QFileDialog& dialog, const RelinkChooserRequest& request);

/// The chooser the media relink store runs: a modal dialog over `parent`;
/// returns the chosen path, or none when the user cancels.
RelinkChooser makeRelinkFileChooser(QWidget* parent);

} // namespace oryn
