#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

namespace oryn {

/// The sheet that asks once whether accepted and rejected AI edits may be learnt
/// from. It only shows the question and reports the answer: each button calls its
/// callback once and does nothing else; its host stores the answer, closes it and
/// runs the held command. Neither button takes Return or Escape.
class ORYNAIConsentSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 380;

    ORYNAIConsentSheet(std::function<void()> onAgree, std::function<void()> onDecline, QWidget* parent = nullptr);

    QPushButton* agreeButton() const { return m_agree; }
    QPushButton* declineButton() const { return m_decline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<void()> m_onAgree;
    std::function<void()> m_onDecline;
    QPushButton* m_agree = nullptr;
    QPushButton* m_decline = nullptr;
};

} // namespace oryn
