#pragma once

#include "App/Editor/EditorFileDialogs.h"

#include <QPointer>

class QWidget;

namespace oryn {

/// The editor's open and save panels on the desktop's own file dialogs, modal to
/// the window they are given.
class EditorWindowFileDialogs final : public EditorFileDialogs {
public:
    explicit EditorWindowFileDialogs(QWidget* window);

    QStringList chooseFilesToOpen(const OpenRequest& request) override;
    std::optional<QString> chooseSaveLocation(const SaveRequest& request) override;

private:
    QPointer<QWidget> m_window;
};

} // namespace oryn
