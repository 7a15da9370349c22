/*
 * Builds a one-row card with a warning icon, two lines of text and two buttons, drawn on a rounded
 * ground with a warning-coloured edge. The snapshot is read during construction alone: its texts
 * are copied into labels, so later changes to it do not show here. Both handlers move into their
 * buttons, and the card neither hides nor deletes itself when one is clicked, which leaves closing
 * it to whoever supplied them.
 */
#include "App/Editor/UI/ORYNRecoveryBanner.h"

#include "App/HubFeatures/RecoverySnapshot.h"
#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/EditorChrome.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QVBoxLayout>

namespace oryn {

ORYNRecoveryBanner::ORYNRecoveryBanner(const RecoverySnapshot& snapshot, std::function<void()> onRestore,
                                       std::function<void()> onDiscard, QWidget* parent)
    : QWidget(parent)
{
    setMaximumWidth(kMaxWidth);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 16, 16, 16);
    row->setSpacing(12);
    row->addWidget(new SymbolView(QStringLiteral("clock.arrow.circlepath"), 16, ZODColor::warning(), this));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    // Clock time only, in the user's locale, whatever day the snapshot is from.
    const QString time = QLocale().toString(snapshot.savedAt.time(), QLocale::ShortFormat);
    m_title = EditorChrome::label(QStringLiteral("Recover from ") + time + QLatin1Char('?'),
                                  ORYNType::systemFont(12, ORYNFontWeight::semibold), ZODColor::ink6(), this);
    m_body = EditorChrome::label(bodyText(snapshot), ORYNType::systemFont(11), ZODColor::ink5(), this);
    // The height cap below cuts the body off after two lines, so the tooltip carries the full
    // wording.
    m_body->setToolTip(m_body->text());
    m_body->setWordWrap(true);
    // Two lines of the label's own font plus 2 px of slack: a line spacing of 14 gives 30.
    m_body->setMaximumHeight(QFontMetrics(m_body->font()).lineSpacing() * 2 + 2);
    texts->addWidget(m_title);
    texts->addWidget(m_body);
    texts->setAlignment(Qt::AlignVCenter);
    row->addLayout(texts, 1);
    m_discard = EditorChrome::flatButton(QStringLiteral("Discard"), ORYNType::systemFont(11, ORYNFontWeight::semibold),
                                         ZODColor::ink5(), ZODColor::ink1(), 4, 12, 4, std::move(onDiscard),
                                         ZODColor::ink4(), this);
    m_restore = EditorChrome::flatButton(QStringLiteral("Restore"), ORYNType::systemFont(11, ORYNFontWeight::semibold),
                                         ZODColor::ink6(), ZODColor::primary(), 4, 12, 4, std::move(onRestore),
                                         Qt::transparent, this);
    row->addWidget(m_discard);
    row->addWidget(m_restore);
}

QString ORYNRecoveryBanner::bodyText(const RecoverySnapshot& snapshot)
{
    return snapshot.describe();
}

QSize ORYNRecoveryBanner::sizeHint() const
{
    // The width asked for does not depend on the text; only the height comes from the layout.
    return {kMaxWidth, QWidget::sizeHint().height()};
}

void ORYNRecoveryBanner::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::withOpacity(ZODColor::warning(), 0.4), 1));
    p.setBrush(ZODColor::ink2());
    // The half-pixel inset keeps the 1 px edge wholly inside the widget, where it would otherwise
    // be half clipped.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace oryn
