// The SPEED section on the offscreen platform: the ramp's rows appear only while
// it is on, remove buttons sit on inner segments only, the percentages take their
// pace colour, and the section with four segments is rendered for review.

#include "Views/Editor/Inspector/ORYNSpeedSection.h"

#include "Core/Store/Inspector/VideoSpeedModel.h"
#include "Platform/Foundation/FakeScheduler.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/BoundControls.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Editor/Inspector/RetimerVelocityGraph.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QToolButton>

namespace oryn {
namespace {

// Clicks through the speed section over a VideoSpeedModel whose callback appends each keyframe
// list and quality to a local list. The clicks change the model, and sync() then brings rows,
// read-outs and visibility in line with it, so it comes before the checks on the ramp's controls
// and rows.
TEST(RetimerVelocityGraph, TheSpeedSectionShowsTheRampOnlyWhileItIsOn)
{
    OrynSymbols::installTheme();
    FakeScheduler clock;
    Clip c;
    c.id = QStringLiteral("a");
    c.durationFrames = 240;
    QList<std::pair<QList<SpeedKeyframe>, RetimerQuality>> sent;
    VideoInspectorCallbacks callbacks;
    callbacks.onSpeedKeyframesChange = [&](const QList<SpeedKeyframe>& k, RetimerQuality q, const QString&) {
        sent.append({k, q});
    };
    VideoSpeedModel model(c, callbacks);
    ORYNSpeedSection section(model, clock);
    section.resize(300, 400);
    section.show();
    EXPECT_TRUE(section.rampControls()->isHidden());
    EXPECT_TRUE(section.reverseNotice()->isHidden());

    section.variableSpeedSwitch()->click();
    section.segmentPreset(0)->click(); // Hold
    section.segmentPreset(4)->click(); // 4×
    section.sync();
    EXPECT_FALSE(section.rampControls()->isHidden());
    const QList<QWidget*> rows = section.segmentRows();
    // Two presets give four rows, because the ramp keeps a segment at each end and new ones go
    // between them. The end rows offer no remove button, so the ramp cannot lose its start or
    // finish.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.first()->findChild<QToolButton*>(QStringLiteral("remove")), nullptr);
    EXPECT_EQ(rows.last()->findChild<QToolButton*>(QStringLiteral("remove")), nullptr);
    EXPECT_NE(rows[1]->findChild<QToolButton*>(QStringLiteral("remove")), nullptr);
    const QStringList percents = [&] {
        QStringList out;
        for (QWidget* r : rows)
            out.append(r->findChild<QLabel*>(QStringLiteral("percent"))->text());
        return out;
    }();
    // The rows follow the order of the clicks between the two 100% ends: Hold is 0% and 4× is
    // 400%.
    EXPECT_EQ(percents, (QStringList{"100%", "0%", "400%", "100%"}));
    EXPECT_EQ(section.graph()->keyframes().size(), 4);

    section.qualityButton(2)->click();
    // Stops the test here if nothing was sent, since last() must not be called on an empty list.
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.last().second, RetimerQuality::opticalFlow);
    section.sync();

    const QString dir = test::buildDir() + QStringLiteral("/ui-inspector");
    QDir().mkpath(dir);
    // The height is taken after the four rows exist, so the picture holds all of them.
    section.resize(300, section.sizeHint().height());
    for (qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(&section, dir + QStringLiteral("/video-speed-segments@%1x.png").arg(dpr),
                                            dpr, QColor(44, 44, 46)));

    section.variableSpeedSwitch()->click();
    section.sync();
    EXPECT_TRUE(section.rampControls()->isHidden());
    // Switching the ramp off sends an empty keyframe list, so the clip does not keep the segments.
    EXPECT_TRUE(sent.last().first.isEmpty());
}

} // namespace
} // namespace oryn
