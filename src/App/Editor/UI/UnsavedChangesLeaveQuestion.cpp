#include "App/Editor/UI/UnsavedChangesLeaveQuestion.h"

#include "App/Editor/EditorSession.h"

#include <QMessageBox>
#include <QPushButton>

namespace oryn::app {

QString UnsavedChangesLeaveQuestion::discardButton(Leaving leaving)
{
    return leaving == Leaving::quitting ? QStringLiteral("Discard Changes and Quit")
                                        : QStringLiteral("Discard Changes and Close");
}

bool UnsavedChangesLeaveQuestion::ask(QWidget* parent, const EditorSession& session, Leaving leaving, const Runner& run)
{
    const auto lost = session.changesLostByClosing();
    if (!lost)
        return true;
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("unsavedChangesLeaveQuestion"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title());
    box.setTextFormat(Qt::PlainText);
    box.setText(title());
    box.setInformativeText(*lost);
    QPushButton* discard = box.addButton(discardButton(leaving), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("discardChanges"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("keepChanges"));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    if (run)
        run(box);
    else
        box.exec();
    return box.clickedButton() == discard;
}

} // namespace oryn::app
