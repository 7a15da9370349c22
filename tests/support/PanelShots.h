#pragma once

#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <functional>

namespace oryn::test {

/// Renders `panel` to "<build>/ui-gallery/<name>-1x.png" and "-2x.png" for review.
inline void savePanelShots(QWidget* panel, const QString& name)
{
    const QString out = buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(out);
    EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u'/' + name + QStringLiteral("-1x.png"), 1.0));
    EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + u'/' + name + QStringLiteral("-2x.png"), 2.0));
}

/// Waits (at most `ms`) until `done`, then lets the panel lay out what changed.
inline bool settlePanel(const std::function<bool()>& done, int ms = kHangBoundMs)
{
    const bool ok = QTest::qWaitFor(done, ms);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    return ok;
}

} // namespace oryn::test
