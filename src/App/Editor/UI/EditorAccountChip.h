#pragma once

#include <QWidget>

#include <functional>

class QAbstractButton;
class QLabel;

namespace oryn {

class AccountStore;

/// The account chip right of the toolbar. Signed in (an active session): the
/// initial of the display name ("?" without one) on an accent circle, the
/// e-mail, and "Sign Out". Any other state: a "Sign In" button that opens the
/// sign-in sheet. Follows the account store as it changes.
class EditorAccountChip : public QWidget {
    Q_OBJECT
public:
    /// `onSignIn` empty: the sign-in sheet is not available and the button is disabled.
    EditorAccountChip(AccountStore& accounts, std::function<void()> onSignIn, QWidget* parent = nullptr);

    bool showsSignedIn() const;
    QLabel* badge() const { return m_badge; }
    QLabel* email() const { return m_email; }
    QAbstractButton* signOutButton() const { return m_signOut; }
    QAbstractButton* signInButton() const { return m_signIn; }
    /// The badge text of a session: the display name's first character upper-cased,
    /// "?" without a display name.
    static QString initials(const std::optional<QString>& displayName);

private:
    void sync();

    AccountStore& m_accounts;
    QWidget* m_signedIn = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_email = nullptr;
    QAbstractButton* m_signOut = nullptr;
    QAbstractButton* m_signIn = nullptr;
};

} // namespace oryn
