#include "Views/Editor/Timeline/Panel/ORYNActiveTimelineBadges.h"

#include "Core/Style/ZODColor.h"
#include "TimelineCanvas/TimelinePanelMath.h"
#include "Views/Components/PanelKit.h"
#include "Views/Editor/Timeline/Panel/PanelButton.h"

#include <QHBoxLayout>

namespace oryn {

ORYNActiveTimelineBadges::ORYNActiveTimelineBadges(QWidget* parent)
    : QWidget(parent)
{
    PanelKit::row(this, {}, 4);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void ORYNActiveTimelineBadges::setInputs(bool fixedPlayhead, bool monitor, bool scopes, qint64 extraLanes)
{
    const QStringList texts = TimelinePanelMath::activeBadgeTexts(fixedPlayhead, monitor, scopes, extraLanes);
    if (texts == m_texts && (layout()->count() > 0 || texts.isEmpty()))
        return;
    m_texts = texts;
    PanelKit::clear(layout());
    for (const QString& text : m_texts) {
        PanelButtonLook look;
        look.text = text;
        look.textSize = 9;
        look.weight = ORYNFontWeight::semibold;
        look.textColor = ZODColor::textPrimary();
        look.fill = ZODColor::withOpacity(ZODColor::bgPanel(), 0.9);
        look.border = ZODColor::borderSubtle();
        look.radius = -1;
        look.padding = {8, 4, 8, 4};
        auto* badge = new PanelButton(look);
        badge->setCursor(Qt::ArrowCursor);
        layout()->addWidget(badge);
    }
    setVisible(!m_texts.isEmpty());
    adjustSize();
}

} // namespace oryn
