#pragma once

#include "Core/Store/AccountStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace oryn {

class Scheduler;

/// The state of the login gate, without widgets: the two forms, the client-side rules,
/// the busy state and one attempt at a time.
///
/// An attempt waits 150 ms on the scheduler, then reads the provider switch, the mode
/// and that mode's fields, and calls the account operation for them; when it ends,
/// `busy` is false again and either the refusal text is shown or `onAuthenticated` runs,
/// once. While an attempt is in flight no second one starts, whether from the button or
/// from Return.
///
/// Every account operation completes later, from the event loop: the store does its
/// keyring work off the GUI thread, and the keyring may show a prompt of its own for as
/// long as the user takes. While busy, `cancelAttempt` stops the attempt. When the
/// keyring cannot be reached or its prompt was dismissed, `offersThisRunOnly` is true
/// and `continueForThisRun` signs in without keeping anything. Main thread only.
class LoginGateModel : public QObject {
    Q_OBJECT
public:
    enum class Mode { signIn, create };
    enum class Field { identifier, password, username, email, newPassword };

    /// The account store's own minimum: a shorter password is refused there anyway.
    static constexpr int kMinimumPasswordLength = 10;
    static constexpr qint64 kAttemptDelayMs = 150;

    using Done = std::function<void(AccountResult)>;
    /// The account operations and the provider switch, normally the shared store's.
    /// Each of the four attempts reports through its `Done`, later or at once.
    struct Operations {
        std::function<void(const QString&, const QString&, Done)> signIn;
        std::function<void(const QString&, const QString&, Done)> signInRemote;
        std::function<void(const QString&, const QString&, const QString&, Done)> createAccount;
        std::function<void(const QString&, const QString&, const QString&, Done)> createAccountRemote;
        std::function<bool()> useRealProvider;
        /// Stops the running attempt (its `Done` may then never come).
        std::function<void()> cancel;
        /// Sign-in (identifier) or creation (user name, e-mail, password) for this run only.
        std::function<AccountResult(const QString&)> signInForThisRun;
        std::function<AccountResult(const QString&, const QString&, const QString&)> createAccountForThisRun;
        /// The store whose keyring-prompt notices the gate shows; none for none.
        AccountStore* store = nullptr;

        static Operations of(AccountStore& store);
    };

    LoginGateModel(Operations operations, Scheduler& scheduler, std::function<void()> onAuthenticated,
                   QObject* parent = nullptr);

    static QString rawValue(Mode mode);
    /// The first input of a mode's form, and the input Return moves to (none: submit).
    static Field firstField(Mode mode);
    static std::optional<Field> nextField(Field field);

    /// A value is blank when nothing is left after removing spaces and tabs at both ends.
    static bool isBlank(const QString& value);
    /// User-perceived characters, as typed.
    static qsizetype passwordLength(const QString& password);
    /// The first rule the form breaks, in rule order; none when it may be submitted.
    static std::optional<QString> disabledReason(Mode mode, const QString& first, const QString& second,
                                                 const QString& third = {});
    static QString footerText(bool realProvider);

    Mode mode() const { return m_mode; }
    QString value(Field field) const;
    const std::optional<QString>& errorMessage() const { return m_errorMessage; }
    bool busy() const { return m_busy; }
    std::optional<QString> disabledReason() const;
    bool canSubmit() const { return !disabledReason().has_value(); }
    bool actionEnabled() const { return canSubmit() && !m_busy; }
    /// The line under the form: the refusal, else the rule's hint, else nothing.
    std::optional<QString> messageLine() const;
    QString actionTitle() const { return m_busy ? QStringLiteral("Working…") : rawValue(m_mode); }
    QString footerText() const;
    /// While busy, what the attempt waits for, in plain words: the keyring's prompt.
    std::optional<QString> waitingNote() const;
    /// The last attempt failed because there is no keyring to keep the account in.
    bool offersThisRunOnly() const { return m_offerThisRun; }
    static QString thisRunTitle() { return QStringLiteral("Continue Without Saving"); }
    /// The refusal when the keyring's prompt was closed while an account was being made.
    static QString dismissedWhileCreatingText()
    {
        return QStringLiteral("The keyring's password prompt was closed, so ORYN could not save your new account. "
                              "Try again to answer the prompt.");
    }
    /// What continuing for this run means, shown beside its button.
    static QString thisRunNote();

    /// Clicking a tab (the current one too) clears the refusal.
    void setMode(Mode mode);
    void setValue(Field field, const QString& value);
    /// Starts one attempt; false (and nothing happens) while busy or while a rule fails.
    bool attemptAction();
    /// Stops the running attempt and says so; false when none runs.
    bool cancelAttempt();
    /// Signs in for this run only with the current form; false when not offered.
    bool continueForThisRun();

Q_SIGNALS:
    void changed();

private:
    void finish(const AccountResult& result);
    void succeed();

    Operations m_ops;
    Scheduler& m_scheduler;
    std::function<void()> m_onAuthenticated;
    Mode m_mode = Mode::signIn;
    QString m_values[5];
    std::optional<QString> m_errorMessage;
    bool m_busy = false;
    bool m_offerThisRun = false;
    bool m_promptOpen = false;
    quint64 m_attempt = 0;
};

} // namespace oryn
