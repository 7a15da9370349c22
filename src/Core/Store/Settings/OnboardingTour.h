#pragma once

#include "Core/Store/Settings/OnboardingStep.h"

#include <QList>
#include <QObject>

namespace oryn {

class UserDefaults;

/// The four-step introduction shown once after a sign-in through the login gate.
///
/// Continue moves on, Back moves back (never below the first step); Continue on
/// the last step ("Start Editing") or Skip on any step completes it: the flag
/// "oryn.onboarding.completed.v1" is written true, then `completed` is emitted.
/// Closing it any other way leaves the flag unset, so the tour comes again after
/// the next sign-in. Main thread only.
class OnboardingTour : public QObject {
    Q_OBJECT
public:
    explicit OnboardingTour(UserDefaults& defaults, QObject* parent = nullptr);

    /// The four steps, in order.
    static const QList<OnboardingStep>& steps();
    /// Whether a sign-in through the login gate shows the tour.
    static bool shouldShow(const UserDefaults& defaults);
    /// The delay after the sign-in, in milliseconds.
    static constexpr int kShowDelayMs = 300;

    int stepIndex() const { return m_stepIndex; }
    const OnboardingStep& step() const { return steps()[m_stepIndex]; }
    bool isLastStep() const { return m_stepIndex + 1 == steps().size(); }
    bool canGoBack() const { return m_stepIndex > 0; }
    /// "STEP 1 OF 4".
    QString counterText() const;
    /// "Continue" or, on the last step, "Start Editing".
    QString continueLabel() const;

    void goForward();
    void goBack();
    void skip();

Q_SIGNALS:
    void changed();
    /// The flag is written; the presenter closes the sheet.
    void completed();

private:
    void complete();

    UserDefaults& m_defaults;
    int m_stepIndex = 0;
};

} // namespace oryn
