#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace oryn {

/// Asks the user for a folder (`folder` true) or a media file; empty when cancelled.
/// The media panels take one so tests can answer without a modal dialog.
using MediaPathChooser = std::function<QString(QWidget* parent, const QString& title, bool folder)>;

/// The platform's file dialog.
MediaPathChooser platformMediaPathChooser();

} // namespace oryn
