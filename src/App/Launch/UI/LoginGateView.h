#pragma once

#include "App/Launch/LoginGateModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace oryn {

class FilledButton;
class Scheduler;

/// The first screen while nobody is signed in: the word mark, a card with the sign-in
/// and create-account forms, and the footer. A thin view over LoginGateModel.
class LoginGateView : public QWidget {
    Q_OBJECT
public:
    LoginGateView(LoginGateModel::Operations operations, Scheduler& scheduler, std::function<void()> onAuthenticated,
                  QWidget* parent = nullptr);

    LoginGateModel& model() { return *m_model; }
    QLineEdit* input(LoginGateModel::Field field) const;
    FilledButton* actionButton() const { return m_action; }
    /// Shown while an attempt runs.
    FilledButton* cancelButton() const { return m_cancel; }
    /// Shown when there is no keyring to keep the account in.
    FilledButton* thisRunButton() const { return m_thisRun; }
    QLabel* thisRunNote() const { return m_thisRunNote; }
    QWidget* tab(LoginGateModel::Mode mode) const;
    QLabel* messageLine() const { return m_message; }
    void sync();

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildCard();
    QWidget* buildForm(const QList<LoginGateModel::Field>& fields);
    void focusField(LoginGateModel::Field field);

    LoginGateModel* m_model = nullptr;
    Scheduler& m_scheduler;
    QLineEdit* m_inputs[5] = {};
    QWidget* m_tabs[2] = {};
    QStackedWidget* m_forms = nullptr;
    QWidget* m_card = nullptr;
    QLabel* m_message = nullptr;
    FilledButton* m_action = nullptr;
    FilledButton* m_cancel = nullptr;
    QLabel* m_thisRunNote = nullptr;
    FilledButton* m_thisRun = nullptr;
    QLabel* m_footer = nullptr;
    bool m_shownOnce = false;
};

} // namespace oryn
