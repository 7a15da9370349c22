/*
 * Drives the login form from typed values to a signed-in account, with the account calls passed in
 * as functions. attemptAction checks the rules, marks the model busy and schedules the call; its
 * result comes back through finish, which either keeps a refusal or goes on to succeed. An attempt
 * number ties the delayed call and its result to the attempt that started them, so cancelAttempt
 * only has to raise it to make both void. After certain keyring failures continueForThisRun offers
 * a second, synchronous way to succeed. Views follow all of this through changed().
 */
#include "App/Launch/LoginGateModel.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/Scheduler.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace oryn {

// The functions capture the store by reference and the struct keeps a pointer to it, so the store
// must outlive each copy of the result.
LoginGateModel::Operations LoginGateModel::Operations::of(AccountStore& store)
{
    Operations ops;
    ops.signIn = [&store](const QString& id, const QString& pw, Done done) {
        store.signInWithCredentialsAsync(id, pw, std::move(done));
    };
    ops.signInRemote = [&store](const QString& id, const QString& pw, Done done) {
        store.signInWithCredentialsRemote(id, pw, std::move(done));
    };
    ops.createAccount = [&store](const QString& user, const QString& email, const QString& pw, Done done) {
        store.createAccountAsync(user, email, pw, std::nullopt, std::move(done));
    };
    ops.createAccountRemote = [&store](const QString& user, const QString& email, const QString& pw, Done done) {
        store.createAccountRemote(user, email, pw, std::nullopt, std::move(done));
    };
    ops.useRealProvider = [&store] { return store.usesRealProvider(); };
    ops.cancel = [&store] { store.cancelAttempt(); };
    ops.signInForThisRun = [&store](const QString& id) { return store.signInForThisRun(id); };
    ops.createAccountForThisRun = [&store](const QString& user, const QString& email, const QString& pw) {
        return store.createAccountForThisRun(user, email, pw);
    };
    ops.store = &store;
    return ops;
}

LoginGateModel::LoginGateModel(Operations operations, Scheduler& scheduler, std::function<void()> onAuthenticated,
                               QObject* parent)
    : QObject(parent)
    , m_ops(std::move(operations))
    , m_scheduler(scheduler)
    , m_onAuthenticated(std::move(onAuthenticated))
{
    if (m_ops.store) {
        // Prompt notices count only while an attempt runs, and a repeated one emits nothing. With
        // this as the context object, the connection ends with the model.
        connect(m_ops.store, &AccountStore::keyringPromptChanged, this, [this](bool open) {
            if (!m_busy || m_promptOpen == open)
                return;
            m_promptOpen = open;
            Q_EMIT changed();
        });
    }
}

QString LoginGateModel::rawValue(Mode mode)
{
    return mode == Mode::signIn ? QStringLiteral("Sign In") : QStringLiteral("Create Account");
}

LoginGateModel::Field LoginGateModel::firstField(Mode mode)
{
    return mode == Mode::signIn ? Field::identifier : Field::username;
}

std::optional<LoginGateModel::Field> LoginGateModel::nextField(Field field)
{
    switch (field) {
    case Field::identifier: return Field::password;
    case Field::username: return Field::email;
    case Field::email: return Field::newPassword;
    case Field::password:
    case Field::newPassword: return std::nullopt;
    }
    return std::nullopt;
}

bool LoginGateModel::isBlank(const QString& value)
{
    for (const QChar c : value)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

// Counts grapheme clusters rather than QChars: an "e" followed by a combining accent is two QChars
// but one character here. The finder gives -1 when no boundary is left, which ends the loop, so an
// empty password counts 0.
qsizetype LoginGateModel::passwordLength(const QString& password)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, password);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// The meaning of the values depends on the mode: identifier and password for signing in, with
// third ignored; user name, e-mail and password for creating.
std::optional<QString> LoginGateModel::disabledReason(Mode mode, const QString& first, const QString& second,
                                                      const QString& third)
{
    const QString shortPassword =
        QStringLiteral("Password must be at least ") + CountText::of(kMinimumPasswordLength, u"character") + u'.';
    if (mode == Mode::signIn) {
        if (isBlank(first))
            return QStringLiteral("Enter your username or email.");
        if (passwordLength(second) < kMinimumPasswordLength)
            return shortPassword;
        return std::nullopt;
    }
    if (isBlank(first))
        return QStringLiteral("Choose a username.");
    if (isBlank(second))
        return QStringLiteral("Enter your email.");
    if (passwordLength(third) < kMinimumPasswordLength)
        return shortPassword;
    return std::nullopt;
}

QString LoginGateModel::footerText(bool realProvider)
{
    return realProvider ? QStringLiteral("Closed beta · Secured authentication")
                        : QStringLiteral("Closed beta · Simulated authentication · No network calls");
}

QString LoginGateModel::footerText() const
{
    // An unset switch counts as the simulated provider, the same reading attemptAction uses.
    return footerText(m_ops.useRealProvider && m_ops.useRealProvider());
}

QString LoginGateModel::value(Field field) const
{
    // The enum's value is the index, so m_values needs one slot for each Field.
    return m_values[static_cast<int>(field)];
}

std::optional<QString> LoginGateModel::disabledReason() const
{
    if (m_mode == Mode::signIn)
        return disabledReason(m_mode, value(Field::identifier), value(Field::password));
    return disabledReason(m_mode, value(Field::username), value(Field::email), value(Field::newPassword));
}

// A refusal outranks the keyring note, and the note outranks the form's hint.
std::optional<QString> LoginGateModel::messageLine() const
{
    if (m_errorMessage)
        return m_errorMessage;
    if (const auto note = waitingNote())
        return note;
    return disabledReason();
}

// Typed values stay, so switching tabs loses no input, and a running attempt is not stopped. The
// offer to go on without saving goes away together with the refusal it belonged to.
void LoginGateModel::setMode(Mode mode)
{
    m_mode = mode;
    m_errorMessage.reset();
    m_offerThisRun = false;
    Q_EMIT changed();
}

void LoginGateModel::setValue(Field field, const QString& value)
{
    QString& slot = m_values[static_cast<int>(field)];
    // An unchanged value emits nothing, so a view that writes its text back in response to
    // changed() does not start a loop.
    if (slot == value)
        return;
    slot = value;
    Q_EMIT changed();
}

bool LoginGateModel::attemptAction()
{
    if (m_busy || !canSubmit())
        return false;
    m_busy = true;
    m_promptOpen = false;
    m_offerThisRun = false;
    m_errorMessage.reset();
    // Each attempt keeps its own number. If attempt 1 is cancelled the counter becomes 2 and the
    // next attempt is 3, so a late result carrying 1 no longer matches.
    const quint64 attempt = ++m_attempt;
    Q_EMIT changed();
    scheduleFor(m_scheduler, kAttemptDelayMs, this, [this, attempt] {
        if (attempt != m_attempt)
            return; // cancelled during the wait
        // The switch, the mode and the fields as they are when the wait ends.
        const bool real = m_ops.useRealProvider && m_ops.useRealProvider();
        // The account operation may hold done for longer than the model lives; the QPointer is
        // null by then and the result is dropped.
        QPointer<LoginGateModel> self(this);
        auto done = [self, attempt](AccountResult result) {
            // The busy test also drops a second result for the same attempt, because finish clears
            // m_busy first.
            if (self && attempt == self->m_attempt && self->m_busy)
                self->finish(result);
        };
        if (m_mode == Mode::signIn) {
            const QString id = value(Field::identifier);
            const QString pw = value(Field::password);
            (real ? m_ops.signInRemote : m_ops.signIn)(id, pw, done);
        } else {
            const QString user = value(Field::username);
            const QString email = value(Field::email);
            const QString pw = value(Field::newPassword);
            (real ? m_ops.createAccountRemote : m_ops.createAccount)(user, email, pw, done);
        }
    });
    return true;
}

bool LoginGateModel::cancelAttempt()
{
    if (!m_busy)
        return false;
    // Raised before the operation is told to stop, so a Done that fires from inside cancel() is
    // already stale and cannot replace the message set below.
    ++m_attempt;
    if (m_ops.cancel)
        m_ops.cancel();
    m_busy = false;
    m_promptOpen = false;
    m_errorMessage = AccountAuthError::of(AccountAuthError::Kind::keyringCancelled).description();
    Q_EMIT changed();
    return true;
}

std::optional<QString> LoginGateModel::waitingNote() const
{
    if (!m_busy || !m_promptOpen)
        return std::nullopt;
    return QStringLiteral("The keyring is asking for its password in a window of its own. Answer it there to "
                          "continue, or press Cancel.");
}

QString LoginGateModel::thisRunNote()
{
    return QStringLiteral("Without a keyring, this sign-in will not be remembered next time.");
}

bool LoginGateModel::continueForThisRun()
{
    if (!m_offerThisRun || m_busy)
        return false;
    // This refusal stands when the current mode has no operation set; calling an empty
    // std::function would throw instead.
    AccountResult result = std::unexpected(AccountAuthError::of(AccountAuthError::Kind::keyringUnreachable));
    if (m_mode == Mode::signIn && m_ops.signInForThisRun)
        result = m_ops.signInForThisRun(value(Field::identifier));
    else if (m_mode == Mode::create && m_ops.createAccountForThisRun)
        result = m_ops.createAccountForThisRun(value(Field::username), value(Field::email), value(Field::newPassword));
    if (!result) {
        // A failure withdraws the offer, so only another full attempt can bring it back.
        m_offerThisRun = false;
        m_errorMessage = result.error().description();
        Q_EMIT changed();
        return false;
    }
    m_offerThisRun = false;
    m_errorMessage.reset();
    succeed();
    return true;
}

// Reached only through attemptAction's done, after it has checked that the attempt is still
// current.
void LoginGateModel::finish(const AccountResult& result)
{
    m_busy = false;
    m_promptOpen = false;
    if (!result) {
        using Kind = AccountAuthError::Kind;
        const Kind kind = result.error().kind;
        // Only these two failures open the way to continueForThisRun; for other refusals the offer
        // stays off.
        m_offerThisRun = kind == Kind::keyringUnreachable || kind == Kind::keyringDismissed;
        // A new account has nothing saved yet: the prompt kept it from being saved.
        m_errorMessage = kind == Kind::keyringDismissed && m_mode == Mode::create ? dismissedWhileCreatingText()
                                                                                  : result.error().description();
        Q_EMIT changed();
        return;
    }
    succeed();
}

void LoginGateModel::succeed()
{
    // Listeners hear of the cleared busy state and message before the callback runs. The callback
    // comes last, and the callers touch no member after it.
    Q_EMIT changed();
    if (m_onAuthenticated)
        m_onAuthenticated();
}

} // namespace oryn
