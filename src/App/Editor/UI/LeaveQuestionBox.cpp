#include "App/Editor/UI/LeaveQuestionBox.h"

#include <QMessageBox>
#include <QPushButton>

namespace oryn::app {

bool LeaveQuestionBox::ask(QWidget* parent, const std::function<void(QMessageBox&)>& run) const
{
    QMessageBox box(parent);
    box.setObjectName(objectName);
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(title);
    box.setInformativeText(text);
    QPushButton* goOn = box.addButton(goOnButton, QMessageBox::DestructiveRole);
    goOn->setObjectName(goOnName);
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setObjectName(cancelName);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    if (run)
        run(box);
    else
        box.exec();
    return box.clickedButton() == goOn;
}

} // namespace oryn::app
