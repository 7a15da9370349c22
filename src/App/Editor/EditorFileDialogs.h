#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// The open and save panels the editor session asks for files with. The window
/// installs one built on the platform's file dialogs; tests install a scripted
/// one. Every call is modal and returns what the user chose; none or an empty
/// list when the user cancelled.
class EditorFileDialogs {
public:
    struct OpenRequest {
        QString title;
        /// Name filters as the platform's dialogs take them, e.g. "Movies (*.mov *.mp4)".
        QStringList nameFilters;
        QString startFolder;
        bool allowMultiple = false;
        bool chooseFolders = false;
    };
    struct SaveRequest {
        QString title;
        QStringList nameFilters;
        QString startFolder;
        /// The file name the panel proposes.
        QString suggestedName;
    };

    virtual ~EditorFileDialogs() = default;

    /// Absolute paths of the files (or folders) chosen; empty when cancelled.
    virtual QStringList chooseFilesToOpen(const OpenRequest& request) = 0;
    /// Absolute path to save to; none when cancelled.
    virtual std::optional<QString> chooseSaveLocation(const SaveRequest& request) = 0;
};

/// A dialog that answers every request with "cancelled"; the session's default
/// until a window installs real dialogs.
class CancellingFileDialogs final : public EditorFileDialogs {
public:
    QStringList chooseFilesToOpen(const OpenRequest&) override { return {}; }
    std::optional<QString> chooseSaveLocation(const SaveRequest&) override { return std::nullopt; }
};

} // namespace oryn
