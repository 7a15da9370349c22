#pragma once

#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"
#include "Views/Components/SyncCoalescer.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace oryn {

/// Asks for a clip's new name. The text lives in the window's draft (two-way);
/// "Rename" (disabled while the name is blank) and Return in the field submit,
/// "Cancel" closes. The field has the keyboard focus on show.
class ORYNRenameClipSheet : public ORYNSheetSurface {
    Q_OBJECT
public:
    ORYNRenameClipSheet(Binding<QString> draft, std::function<void()> onSubmit, std::function<void()> onCancel,
                        QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QPushButton* renameButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void syncButton();

    Binding<QString> m_draft;
    QLineEdit* m_field = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace oryn
