#pragma once

#include <QString>

namespace oryn {

/// Why a sign-in or an account creation failed; `description()` is the text the
/// login gate shows.
struct AccountAuthError {
    enum class Kind {
        missingField,
        serverRejected,
        invalidUsername,
        invalidEmail,
        weakPassword,
        userAlreadyExists,
        unknownUser,
        badPassword,
        /// The secret store (the keyring) did not answer in time, is locked or missing.
        keyringUnreachable,
        /// The keyring asked for its password (to unlock it, or to create it) and the
        /// user closed that prompt.
        keyringDismissed,
        /// The user stopped the attempt before the keyring answered.
        keyringCancelled
    };
    Kind kind = Kind::unknownUser;
    /// The field name of `missingField`, the backend's message of `serverRejected`.
    QString text;

    static AccountAuthError missingField(QString field) { return {Kind::missingField, std::move(field)}; }
    static AccountAuthError serverRejected(QString message) { return {Kind::serverRejected, std::move(message)}; }
    static AccountAuthError of(Kind kind) { return {kind, {}}; }

    QString description() const
    {
        switch (kind) {
        case Kind::missingField: return text + QStringLiteral(" is required.");
        case Kind::serverRejected: return text;
        case Kind::invalidUsername:
            return QStringLiteral("Username must be 3–24 chars (letters / digits / underscores).");
        case Kind::invalidEmail: return QStringLiteral("Please enter a valid email address.");
        case Kind::weakPassword: return QStringLiteral("Password must be at least 10 characters.");
        case Kind::userAlreadyExists: return QStringLiteral("An account with that username or email already exists.");
        case Kind::unknownUser: return QStringLiteral("No account found for that username or email.");
        case Kind::badPassword: return QStringLiteral("Incorrect password.");
        case Kind::keyringUnreachable:
            return QStringLiteral("The keyring could not be reached. Unlock it, or start a keyring service such as "
                                  "GNOME Keyring, then try again.");
        case Kind::keyringDismissed:
            return QStringLiteral("The keyring's password prompt was closed, so ORYN could not open your saved "
                                  "account. Try again to answer the prompt.");
        case Kind::keyringCancelled:
            return QStringLiteral("Stopped before the keyring answered. Nothing was signed in.");
        }
        return text;
    }

    bool operator==(const AccountAuthError&) const = default;
};

} // namespace oryn
