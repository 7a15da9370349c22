// A label or tooltip shows its text as it is: a clip or project name that looks
// like markup draws as those very characters, never as bold words, pictures or links.

#include "Views/Components/PlainTextLabels.h"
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
            label && label->objectName() == QLatin1String(PlainTextLabels::kToolTipLabelName) && label->isVisible())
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

TEST(PlainTextLabels, EveryTooltipShowsItsTextAsItIs)
{
    PlainTextLabels::install();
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
        if (top->objectName() == QLatin1String(PlainTextLabels::kToolTipLabelName) && top->isVisible())
            tip = qobject_cast<QLabel*>(top);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->textFormat(), Qt::PlainText);
    EXPECT_EQ(tip->text(), kMarkupName);
    QToolTip::hideText();
}

TEST(PlainTextLabels, TheTimelineHeadersProjectNameIsShownAsItIs)
{
    PlainTextLabels::install();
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

// A label that leaves the format to Qt shows a markup-like name as its characters:
// drawn, it is the same picture as the name set as plain text. One that asks for
// rich text by name keeps it.
TEST(PlainTextLabels, EveryLabelShowsItsTextAsItIs)
{
    PlainTextLabels::install();
    QWidget window;
    auto* left = new QLabel(kMarkupName, &window);
    auto* asked = new QLabel(&window);
    asked->setTextFormat(Qt::PlainText);
    asked->setText(kMarkupName);
    auto* rich = new QLabel(&window);
    rich->setTextFormat(Qt::RichText);
    rich->setText(QStringLiteral("<b>Bold</b>"));
    for (QLabel* label : {left, asked})
        label->resize(600, 30);
    window.show();
    EXPECT_EQ(left->textFormat(), Qt::PlainText);
    EXPECT_EQ(left->grab().toImage(), asked->grab().toImage());
    EXPECT_EQ(rich->textFormat(), Qt::RichText);
    // A label made after the window is shown is caught too, before it is drawn.
    auto* later = new QLabel(kMarkupName, &window);
    later->resize(600, 30);
    later->show();
    EXPECT_EQ(later->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace oryn
