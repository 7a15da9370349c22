#pragma once

#include "Views/Components/SyncCoalescer.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLineEdit;

namespace oryn {

/// Asks for the name of a new named version. The typed name lives in the
/// window's draft (two-way); Return or "Save" saves, "Cancel" closes. The name
/// field takes the keyboard focus when the sheet appears.
class ORYNSaveVersionSheet : public QWidget {
    Q_OBJECT
public:
    ORYNSaveVersionSheet(Binding<QString> draft, std::function<void()> onSave, std::function<void()> onCancel,
                         QWidget* parent = nullptr);
    QLineEdit* nameField() const { return m_field; }
    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* cancelButton() const { return m_cancel; }

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    Binding<QString> m_draft;
    QLineEdit* m_field = nullptr;
    QAbstractButton* m_save = nullptr;
    QAbstractButton* m_cancel = nullptr;
};

} // namespace oryn
