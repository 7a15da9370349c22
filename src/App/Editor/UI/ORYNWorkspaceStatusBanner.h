#pragma once

#include "App/Editor/WorkspaceActionStatus.h"

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace oryn {

class EditorBusySpinner;
class SymbolView;

/// The one-line status banner under the toolbar: the tone's mark, the message
/// and, except while something runs, a close button. 24 points high, tinted
/// with the tone's colour, a rule of that colour along its bottom edge.
class ORYNWorkspaceStatusBanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 24;

    ORYNWorkspaceStatusBanner(const WorkspaceActionStatus& status, std::function<void()> onDismiss,
                              QWidget* parent = nullptr);
    /// Shows another status in place (a replacement has no exit in between).
    void setStatus(const WorkspaceActionStatus& status);
    const WorkspaceActionStatus& status() const { return m_status; }
    QAbstractButton* closeButton() const { return m_close; }
    QLabel* messageLabel() const { return m_message; }
    /// The tone's colour.
    static QColor toneColor(WorkspaceActionTone tone);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void elide();

    WorkspaceActionStatus m_status;
    std::function<void()> m_onDismiss;
    SymbolView* m_mark = nullptr;
    EditorBusySpinner* m_spinner = nullptr;
    QLabel* m_message = nullptr;
    QAbstractButton* m_close = nullptr;
};

} // namespace oryn
