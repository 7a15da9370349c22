/*
 * Shows the release notes handed to it and reports the press of Continue. The constructor stacks
 * caption, version, summary, divider, highlights and button in one column, and none of the texts
 * change afterwards. The dialog neither reads nor writes the stored version itself: that is left
 * to the callback it is given.
 */
#include "Milestones/UI/WhatsNewDialog.h"

#include "Core/Style/ZODColor.h"
#include "Milestones/UI/RoadmapSheetKit.h"
#include "Views/Components/PanelKit.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace oryn {

WhatsNewDialog::WhatsNewDialog(const QString& version, const QString& summary, const QStringList& bullets,
                               std::function<void()> onContinue, std::function<void()> dismiss, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WhatsNewDialog"));
    setFixedWidth(440);
    auto* col = PanelKit::column(this, {24, 24, 24, 24}, 16);
    QFont caption = ORYNType::systemFont(10, ORYNFontWeight::semibold);
    caption.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    auto* whatsNew = RoadmapSheetKit::label(QStringLiteral("WHAT'S NEW"), caption, ZODColor::primary(), this);
    whatsNew->setAlignment(Qt::AlignHCenter);
    auto* heading = new QVBoxLayout;
    heading->setSpacing(4);
    heading->addWidget(whatsNew);
    // The "v" is added here, so `version` should come without one: "2.1" is shown as "v2.1".
    auto* versionLine = RoadmapSheetKit::label(
        QStringLiteral("v") + version, ORYNType::systemFont(24, ORYNFontWeight::semibold), ZODColor::ink6(), this);
    versionLine->setObjectName(QStringLiteral("versionLine"));
    versionLine->setAlignment(Qt::AlignHCenter);
    heading->addWidget(versionLine);
    col->addLayout(heading);
    auto* summaryLine = RoadmapSheetKit::wrapped(summary, 12, ZODColor::ink5(), this);
    summaryLine->setAlignment(Qt::AlignHCenter);
    col->addWidget(summaryLine);
    col->addWidget(PanelKit::divider(ZODColor::ink4(), this));
    auto* list = new QVBoxLayout;
    list->setSpacing(8);
    for (const QString& bullet : bullets)
        list->addWidget(RoadmapSheetKit::checkRow(bullet, ZODColor::primary(), ZODColor::ink6(), this));
    col->addLayout(list);
    // Both callbacks are moved into the button's action, so the constructor's parameters must not
    // be used after this point.
    m_continue = RoadmapSheetKit::primaryButton(
        QStringLiteral("Continue"),
        [onContinue = std::move(onContinue), dismiss = std::move(dismiss)] {
            // The order matters: the version is recorded before the sheet is dismissed. Each
            // callback is checked because calling an empty std::function throws, so either may be
            // left out.
            if (onContinue)
                onContinue();
            if (dismiss)
                dismiss();
        },
        this);
    m_continue->setObjectName(QStringLiteral("continueButton"));
    col->addWidget(m_continue);
}

void WhatsNewDialog::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ZODColor::ink4(), 1));
    p.setBrush(ZODColor::ink2());
    // The half-pixel inset centres the 1-pixel outline on whole pixels, so it stays sharp and is
    // not clipped at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace oryn
