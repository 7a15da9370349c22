/*
 * Builds the signed-in and signed-out halves side by side once and afterwards only switches which
 * one is visible. The account store is the single source: its change signal leads to sync, which
 * rereads the session and refreshes visibility, badge and e-mail together. The buttons do not
 * update the chip themselves; it changes when the store reports a change.
 */
#include "App/Editor/UI/EditorAccountChip.h"

#include "App/Editor/EditorWindowRules.h"
#include "Core/Store/AccountStore.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"
#include "Views/Components/PanelKitLooks.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace oryn {

namespace {

// Created on first use and then shared by the capsule and both buttons, which keeps their fills
// the same.
const QColor& chipGrey()
{
    static const QColor grey = ZODColor::literal(0.14, 0.14, 0.14);
    return grey;
}

// The capsule behind the badge and the e-mail.
class Capsule : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(chipGrey());
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
};

} // namespace

QString EditorAccountChip::initials(const std::optional<QString>& displayName)
{
    // Only a missing name gives "?". A name that is present but empty gives an empty badge, and
    // "studio" gives "S".
    if (!displayName)
        return QStringLiteral("?");
    return displayName->left(1).toUpper();
}

EditorAccountChip::EditorAccountChip(AccountStore& accounts, std::function<void()> onSignIn, QWidget* parent)
    : QWidget(parent)
    , m_accounts(accounts)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 8, 0);
    row->setSpacing(4);

    m_signedIn = new QWidget(this);
    auto* signedRow = new QHBoxLayout(m_signedIn);
    signedRow->setContentsMargins(0, 0, 0, 0);
    signedRow->setSpacing(4);
    auto* capsule = new Capsule(m_signedIn);
    auto* capsuleRow = new QHBoxLayout(capsule);
    capsuleRow->setContentsMargins(8, 4, 8, 4);
    capsuleRow->setSpacing(5);
    m_badge = EditorChrome::label({}, ORYNType::systemFont(9, ORYNFontWeight::bold), ZODColor::textPrimary(), capsule);
    m_badge->setFixedSize(16, 16);
    m_badge->setAlignment(Qt::AlignCenter);
    // The radius is half the fixed 16-pixel side, which turns the square label into a circle;
    // change the two together.
    PanelKit::styleLook(m_badge, {.normal = {.fill = PanelKit::SheetColour::hex(ZODColor::accent()), .radius = 8}});
    m_email = EditorChrome::label({}, ORYNType::systemFont(10), ZODColor::textSecondary(), capsule);
    m_email->setMaximumWidth(90);
    capsuleRow->addWidget(m_badge);
    capsuleRow->addWidget(m_email);
    signedRow->addWidget(capsule);
    m_signOut = EditorChrome::flatButton(QStringLiteral("Sign Out"), ORYNType::systemFont(9), ZODColor::textSecondary(),
                                         chipGrey(), 4, 6, 3, [this] { EditorWindowRules::signOut(m_accounts); });
    signedRow->addWidget(m_signOut);
    row->addWidget(m_signedIn);

    m_signIn = EditorChrome::flatButton(QStringLiteral("Sign In"), ORYNType::systemFont(10), ZODColor::textSecondary(),
                                        chipGrey(), 8, 8, 4, onSignIn, Qt::transparent, this);
    m_signIn->setIcon(OrynSymbols::pixmap(QStringLiteral("person.circle"), 12, ZODColor::textSecondary(), 2.0));
    m_signIn->setIconSize(QSize(12, 12));
    // An empty callback still gets a button, so the chip keeps its layout, but one that cannot be
    // clicked.
    m_signIn->setEnabled(onSignIn != nullptr);
    row->addWidget(m_signIn);

    connect(&m_accounts, &AccountStore::changed, this, &EditorAccountChip::sync);
    // The signal reports only later changes, so the first state has to be read here. All widgets
    // that sync touches must exist by this point.
    sync();
}

bool EditorAccountChip::showsSignedIn() const
{
    return m_accounts.session().syncState == AccountSyncState::active;
}

// Both halves are set from one reading of the state, so exactly one is meant to show. The texts
// are refreshed even while their half is hidden, so a signed-out session without a name or e-mail
// also clears the old ones.
void EditorAccountChip::sync()
{
    const MacAccountSession& session = m_accounts.session();
    const bool signedIn = showsSignedIn();
    m_signedIn->setVisible(signedIn);
    m_signIn->setVisible(!signedIn);
    m_badge->setText(initials(session.displayName));
    const QString email = session.email.value_or(QString());
    // The 90 pixels match the label's maximum width set in the constructor; if they differ, the
    // text is cut without an ellipsis or shortened too early. The tooltip keeps the full address.
    m_email->setText(QFontMetrics(m_email->font()).elidedText(email, Qt::ElideRight, 90));
    m_email->setToolTip(email);
}

} // namespace oryn
