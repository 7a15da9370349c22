#pragma once

#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"
#include "Views/Components/SyncCoalescer.h"

#include <functional>

class QLineEdit;
class QPushButton;

namespace oryn {

/// Asks for a clip's new duration as text ("m:ss:ff", "ss:ff" or frames). The
/// text lives in the window's draft (two-way); Return in the field or "Apply"
/// submits whatever it holds, "Cancel" closes. It never reads the text itself:
/// the editor does on submit. The field has the keyboard focus on show.
class ORYNChangeDurationSheet : public ORYNSheetSurface {
    Q_OBJECT
public:
    ORYNChangeDurationSheet(Binding<QString> draft, std::function<void()> onSubmit, std::function<void()> onCancel,
                            QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    void showEvent(QShowEvent*) override;

private:
    Binding<QString> m_draft;
    QLineEdit* m_field = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
};

} // namespace oryn
