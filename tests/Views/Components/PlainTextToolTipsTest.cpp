// A tooltip shows its text as it is: a clip or project name that looks like markup
// draws as those very characters, never as bold words, pictures or links.

#include "Views/Components/PlainTextToolTips.h"
#include "TimelineCanvas/TimelineHeaderFacts.h"
#include "TimelineCanvas/TimelinePanelActions.h"
#include "TimelineCanvas/TimelinePanelState.h"
#include "Views/Editor/Timeline/Panel/ORYNTimelineHeader.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include <gtest/gtest.h>

namespace oryn {
namespace {

const QString kMarkupName = QStringLiteral("<b>Bold</b><img src=\"/etc/passwd\"><a href=\"x\">link</a>");

/// The label Qt shows the tooltip in, once `widget` has been asked for its help.
QLabel* shownTip(QWidget& widget)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&widget, &help);
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* label = qobject_cast<QLabel*>(top);
            label && label->objectName() == QLatin1String(PlainTextToolTips::kToolTipLabelName) && label->isVisible())
            return label;
    return nullptr;
}

void expectShownAsItIs(QWidget& widget, const QString& text)
{
    QLabel* tip = shownTip(widget);
    ASSERT_TRUE(tip) << "a tooltip is shown";
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), text);
    QToolTip::hideText();
}

TEST(PlainTextToolTips, EveryTooltipShowsItsTextAsItIs)
{
    PlainTextToolTips::install();
    QWidget plain;
    plain.setToolTip(kMarkupName);
    QPushButton button(QStringLiteral("Clip"));
    button.setToolTip(kMarkupName);
    QLabel label(QStringLiteral("Clip"));
    label.setToolTip(QStringLiteral("<p>first</p>\nsecond"));
    for (QWidget* w : {&plain, static_cast<QWidget*>(&button), static_cast<QWidget*>(&label)}) {
        w->show();
        expectShownAsItIs(*w, w->toolTip());
    }
    // Shown straight from code, as the canvas shows a clip's name.
    QToolTip::showText(plain.mapToGlobal(QPoint(4, 4)), kMarkupName, &plain);
    QLabel* tip = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QLatin1String(PlainTextToolTips::kToolTipLabelName) && top->isVisible())
            tip = qobject_cast<QLabel*>(top);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), kMarkupName);
    QToolTip::hideText();
}

TEST(PlainTextToolTips, TheTimelineHeadersProjectNameIsShownAsItIs)
{
    PlainTextToolTips::install();
    ORYNTimelineHeader header(TimelinePanelActions{}, {});
    TimelineHeaderFacts facts;
    facts.projectName = kMarkupName;
    header.setInputs(TimelinePanelState{}, facts);
    header.resize(1200, 40);
    header.show();
    QWidget* named = nullptr;
    for (QWidget* child : header.findChildren<QWidget*>())
        if (child->toolTip() == kMarkupName)
            named = child;
    ASSERT_TRUE(named) << "the project's name is the tooltip of its part of the header";
    expectShownAsItIs(*named, kMarkupName);
}

} // namespace
} // namespace oryn
