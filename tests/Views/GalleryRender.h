#pragma once

#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace oryn::test {

/// Shows `widget`, lets its layout settle and saves it on black at 1× and 2× as
/// "<name>-1x.png" and "<name>-2x.png" in the build's "ui-gallery" folder, to be
/// looked at.
inline void renderToGallery(QWidget* widget, const QString& name)
{
    const QString out = buildDir() + QStringLiteral("/ui-gallery");
    QDir().mkpath(out);
    widget->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    (void)WidgetSnapshot::render(widget, 1.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    EXPECT_TRUE(WidgetSnapshot::savePng(widget, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
    EXPECT_TRUE(WidgetSnapshot::savePng(widget, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
}

} // namespace oryn::test
