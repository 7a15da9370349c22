#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace oryn {

/// What the media relink store asks the user for: one file or one folder, with
/// the chooser's texts. The editor supplies the chooser (a modal file dialog);
/// it returns the chosen path, or none when the user cancels.
struct RelinkChooserRequest {
    QString title;
    QString message;
    QString confirmLabel;
    bool chooseFolder = false;
    /// Name filters for files, e.g. "Media files (*.mov *.mp4 …)".
    QStringList nameFilters;

    bool operator==(const RelinkChooserRequest&) const = default;
};

using RelinkChooser = std::function<std::optional<QString>(const RelinkChooserRequest&)>;

} // namespace oryn
