#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace oryn {

class OnboardingTour;
class SyncCoalescer;

/// The first-run tour as a 540 × 480 sheet over `tour`: the step counter and dots,
/// Skip, the step's headline, lines and hint, and Back / Continue. Completing or
/// skipping (the model writes the flag) calls `dismiss`.
class ORYNOnboardingTour : public QWidget {
    Q_OBJECT
public:
    ORYNOnboardingTour(OnboardingTour& tour, std::function<void()> dismiss, QWidget* parent = nullptr);

    QAbstractButton* backButton() const { return m_back; }
    QAbstractButton* continueButton() const { return m_continue; }
    QAbstractButton* skipButton() const { return m_skip; }
    QLabel* counter() const { return m_counter; }
    void syncNow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void sync();

    OnboardingTour& m_tour;
    QLabel* m_counter = nullptr;
    QWidget* m_dots = nullptr;
    QAbstractButton* m_skip = nullptr;
    QAbstractButton* m_back = nullptr;
    QAbstractButton* m_continue = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_contentColumn = nullptr;
    SyncCoalescer* m_sync = nullptr;
};

} // namespace oryn
