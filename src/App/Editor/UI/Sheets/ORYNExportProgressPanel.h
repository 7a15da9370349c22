#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QProgressBar;

namespace oryn {

class ExportProgressStepBar;

/// The sheet shown while a timeline export renders and after it ends: a
/// three-step bar (Configure, Render, Done), a header with a status icon, the
/// title and the output file's name, then a progress bar with its percentage, a
/// full green bar once finished, or the failure text; below, "Reveal in Finder"
/// (finished only) and "Cancel" / "Done".
///
/// A pure view: it shows the inputs it is given and reports the two decisions
/// through its callbacks; it never closes itself.
class ORYNExportProgressPanel : public QWidget {
    Q_OBJECT
public:
    ORYNExportProgressPanel(double progress, std::optional<QString> outputURL, std::optional<QString> errorMessage,
                            bool isDone, std::function<void()> onReveal, std::function<void()> onDismiss,
                            QWidget* parent = nullptr);

    /// Shows new inputs.
    void setInputs(double progress, std::optional<QString> outputURL, std::optional<QString> errorMessage, bool isDone);

    /// -1 when failed, 2 when done, otherwise 1 (never depends on the progress).
    static int activeStep(const std::optional<QString>& errorMessage, bool isDone);
    /// The whole percent of `progress`, truncated ("99%" at 0.999); "0%" for a
    /// value that is not a number.
    static QString percentText(double progress);

    QString titleText() const;
    QString fileLineText() const;
    QString statusText() const;
    QString percentLabelText() const;
    QAbstractButton* revealButton() const { return m_reveal; }
    QAbstractButton* dismissButton() const { return m_dismiss; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();

    double m_progress = 0;
    std::optional<QString> m_outputURL;
    std::optional<QString> m_error;
    bool m_done = false;

    ExportProgressStepBar* m_steps = nullptr;
    QWidget* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_file = nullptr;
    QWidget* m_barSection = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_percent = nullptr;
    QLabel* m_errorText = nullptr;
    QAbstractButton* m_reveal = nullptr;
    QAbstractButton* m_dismiss = nullptr;
};

} // namespace oryn
