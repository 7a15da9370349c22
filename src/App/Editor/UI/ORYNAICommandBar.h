#pragma once

#include "App/Editor/EditorWindowRules.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace oryn {

class AICommandBarModel;
class SymbolView;
class SyncCoalescer;

/// The editor window's AI command bar, a strip on top of the timeline zone: a text field
/// and Run; while a long command works, a progress line and Cancel; after a run,
/// one plain line saying what came of it. Return in the field runs the text;
/// Escape leaves the field, so the window's keys work again.
///
/// Thin over AICommandBarModel: the field writes the model's text, the buttons
/// call it, and the model's changes are drawn once per turn.
class ORYNAICommandBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = int(EditorWindowRules::kCommandBarHeight);
    /// Room kept free at the row's right end for the quick-action button.
    static constexpr int kTrailingReserve = kHeight + 8;

    explicit ORYNAICommandBar(AICommandBarModel& model, QWidget* parent = nullptr);

    AICommandBarModel& model() const { return m_model; }
    QLineEdit* field() const { return m_field; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* cancelButton() const { return m_cancel; }
    QLabel* messageLabel() const { return m_message; }
    QProgressBar* progressLine() const { return m_progress; }
    /// Draws the model's state now (tests).
    void syncNow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void sync();
    void elideMessage();

    AICommandBarModel& m_model;
    SymbolView* m_icon = nullptr;
    QLineEdit* m_field = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_message = nullptr;
    QString m_fullMessage;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
