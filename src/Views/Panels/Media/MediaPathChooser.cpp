/*
 * Supplies a stateless function that opens one of Qt's modal file dialogs and blocks until the
 * user answers.
 */
#include "Views/Panels/Media/MediaPathChooser.h"

#include <QFileDialog>

namespace oryn {

MediaPathChooser platformMediaPathChooser()
{
    return [](QWidget* parent, const QString& title, bool folder) {
        // Both static dialog calls return a null string on cancel, which callers detect with
        // isEmpty().
        if (folder)
            return QFileDialog::getExistingDirectory(parent, title);
        return QFileDialog::getOpenFileName(parent, title, {},
                                            QStringLiteral("Media (*.mov *.mp4 *.m4v *.mxf *.mts *.avi *.mkv *.webm "
                                                           "*.wav *.aif *.aiff *.mp3 *.m4a *.flac *.jpg *.jpeg *.png "
                                                           "*.heic *.tif *.tiff);;All Files (*)"));
    };
}

} // namespace oryn
