#include "App/Editor/UI/EditorWindowFileDialogs.h"
#include "Platform/Foundation/ProposedFileName.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace oryn {

namespace {

QString startFolderOf(const QString& folder)
{
    // A folder that has gone (an unplugged volume, a deleted project) would open the
    // dialog somewhere arbitrary; the home folder is the expected fallback.
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QDir::homePath();
}

} // namespace

EditorWindowFileDialogs::EditorWindowFileDialogs(QWidget* window)
    : m_window(window)
{
}

QStringList EditorWindowFileDialogs::chooseFilesToOpen(const OpenRequest& request)
{
    QFileDialog dialog(m_window, request.title, startFolderOf(request.startFolder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (request.chooseFolders) {
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog.setFileMode(request.allowMultiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        if (!request.nameFilters.isEmpty())
            dialog.setNameFilters(request.nameFilters);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList chosen;
    for (const QString& path : dialog.selectedFiles())
        chosen.append(QFileInfo(path).absoluteFilePath());
    return chosen;
}

std::optional<QString> EditorWindowFileDialogs::chooseSaveLocation(const SaveRequest& request)
{
    QFileDialog dialog(m_window, request.title, startFolderOf(request.startFolder));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.nameFilters.isEmpty())
        dialog.setNameFilters(request.nameFilters);
    if (!request.suggestedName.isEmpty()) {
        // Whoever built the proposal, the panel offers one name in its folder.
        const QString proposed = ProposedFileName::of(request.suggestedName);
        dialog.selectFile(proposed);
        // A name typed without an extension gets the proposed one.
        dialog.setDefaultSuffix(QFileInfo(proposed).suffix());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return QFileInfo(dialog.selectedFiles().first()).absoluteFilePath();
}

} // namespace oryn
