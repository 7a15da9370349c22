#include "App/Launch/LoginGateModel.h"

#include "Platform/Foundation/Scheduler.h"

#include <QPointer>
#include <QTextBoundaryFinder>

namespace oryn {

LoginGateModel::Operations LoginGateModel::Operations::of(AccountStore& store)
{
    Operations ops;
    ops.signIn = [&store](const QString& id, const QString& pw) { return store.signInWithCredentials(id, pw); };
    ops.signInRemote = [&store](const QString& id, const QString& pw, std::function<void(AccountResult)> done) {
        store.signInWithCredentialsRemote(id, pw, std::move(done));
    };
    ops.createAccount = [&store](const QString& user, const QString& email, const QString& pw) {
        return store.createAccount(user, email, pw, std::nullopt);
    };
    ops.createAccountRemote = [&store](const QString& user, const QString& email, const QString& pw,
                                       std::function<void(AccountResult)> done) {
        store.createAccountRemote(user, email, pw, std::nullopt, std::move(done));
    };
    ops.useRealProvider = [&store] { return store.usesRealProvider(); };
    return ops;
}

LoginGateModel::LoginGateModel(Operations operations, Scheduler& scheduler, std::function<void()> onAuthenticated,
                               QObject* parent)
    : QObject(parent)
    , m_ops(std::move(operations))
    , m_scheduler(scheduler)
    , m_onAuthenticated(std::move(onAuthenticated))
{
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

qsizetype LoginGateModel::passwordLength(const QString& password)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, password);
    qsizetype count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

std::optional<QString> LoginGateModel::disabledReason(Mode mode, const QString& first, const QString& second,
                                                      const QString& third)
{
    const QString shortPassword = QStringLiteral("Password must be at least ") + QString::number(kMinimumPasswordLength)
        + QStringLiteral(" characters.");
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
    return footerText(m_ops.useRealProvider && m_ops.useRealProvider());
}

QString LoginGateModel::value(Field field) const
{
    return m_values[static_cast<int>(field)];
}

std::optional<QString> LoginGateModel::disabledReason() const
{
    if (m_mode == Mode::signIn)
        return disabledReason(m_mode, value(Field::identifier), value(Field::password));
    return disabledReason(m_mode, value(Field::username), value(Field::email), value(Field::newPassword));
}

std::optional<QString> LoginGateModel::messageLine() const
{
    if (m_errorMessage)
        return m_errorMessage;
    return disabledReason();
}

void LoginGateModel::setMode(Mode mode)
{
    m_mode = mode;
    m_errorMessage.reset();
    Q_EMIT changed();
}

void LoginGateModel::setValue(Field field, const QString& value)
{
    QString& slot = m_values[static_cast<int>(field)];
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
    m_errorMessage.reset();
    Q_EMIT changed();
    scheduleFor(m_scheduler, kAttemptDelayMs, this, [this] {
        // The switch, the mode and the fields as they are when the wait ends.
        const bool real = m_ops.useRealProvider && m_ops.useRealProvider();
        QPointer<LoginGateModel> self(this);
        auto done = [self](AccountResult result) {
            if (self)
                self->finish(result);
        };
        if (m_mode == Mode::signIn) {
            const QString id = value(Field::identifier);
            const QString pw = value(Field::password);
            if (real)
                m_ops.signInRemote(id, pw, done);
            else
                finish(m_ops.signIn(id, pw));
        } else {
            const QString user = value(Field::username);
            const QString email = value(Field::email);
            const QString pw = value(Field::newPassword);
            if (real)
                m_ops.createAccountRemote(user, email, pw, done);
            else
                finish(m_ops.createAccount(user, email, pw));
        }
    });
    return true;
}

void LoginGateModel::finish(const AccountResult& result)
{
    m_busy = false;
    if (!result) {
        m_errorMessage = result.error().description();
        Q_EMIT changed();
        return;
    }
    Q_EMIT changed();
    if (m_onAuthenticated)
        m_onAuthenticated();
}

} // namespace oryn
