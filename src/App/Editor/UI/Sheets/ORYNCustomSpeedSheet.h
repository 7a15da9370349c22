#pragma once

#include "App/Editor/UI/Sheets/ORYNSheetSurface.h"
#include "Views/Components/SyncCoalescer.h"

#include <QList>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace oryn {

/// Asks for a clip's speed as a percentage (negative reverses). The text lives
/// in the window's draft (two-way); a badge reads what it means, presets fill
/// it, "Apply" is enabled only for a number while Return in the field submits
/// whatever it holds. The field has the keyboard focus on show.
class ORYNCustomSpeedSheet : public ORYNSheetSurface {
    Q_OBJECT
public:
    /// The presets, in percent, as they are written into the draft.
    static QStringList presets();

    ORYNCustomSpeedSheet(Binding<QString> draft, double currentSpeed, std::function<void()> onSubmit,
                         std::function<void()> onCancel, QWidget* parent = nullptr);
    QLineEdit* field() const { return m_field; }
    QPushButton* applyButton() const { return m_apply; }
    QPushButton* cancelButton() const { return m_cancel; }
    /// The reading badge; hidden while the text is no number.
    QLabel* badge() const { return m_badge; }
    QList<QPushButton*> presetButtons() const { return m_presets; }
    QLabel* currentReading() const { return m_current; }

protected:
    void showEvent(QShowEvent*) override;

private:
    void refresh();

    Binding<QString> m_draft;
    QLineEdit* m_field = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_current = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_cancel = nullptr;
    QList<QPushButton*> m_presets;
};

} // namespace oryn
