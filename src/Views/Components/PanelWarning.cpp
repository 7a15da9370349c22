#include "Views/Components/PanelWarning.h"

#include "Core/Style/ZODColor.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/PanelKit.h"

#include <QHBoxLayout>
#include <QLabel>

namespace oryn::PanelWarning {

QWidget* row(QWidget* parent, QLabel** text)
{
    namespace Kit = PanelKit;
    auto* notice = new QWidget(parent);
    notice->setObjectName(QStringLiteral("errorRow"));
    notice->setAttribute(Qt::WA_StyledBackground);
    Kit::styleOwnRoundedBackground(notice, ZODColor::withOpacity(ZODColor::orange(), 0.08), 4);
    auto* line = Kit::row(notice, QMargins(8, 8, 8, 8), 6);
    auto* warning = new QLabel(notice);
    warning->setPixmap(OrynSymbols::pixmap(QStringLiteral("exclamationmark.triangle"), 9, ZODColor::orange(),
                                           notice->devicePixelRatioF()));
    line->addWidget(warning, 0, Qt::AlignTop);
    QLabel* message = Kit::label({}, 9, ORYNFontWeight::regular, ZODColor::orange(), false, notice);
    message->setObjectName(QStringLiteral("errorText"));
    message->setWordWrap(true);
    line->addWidget(message, 1);
    if (text)
        *text = message;
    return notice;
}

} // namespace oryn::PanelWarning
