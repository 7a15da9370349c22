#pragma once

// Renders a hub widget at 1x and 2x into the build folder's ui-hub/ for review.

#include "Views/Components/WidgetSnapshot.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace oryn::test {

inline void renderHub(QWidget* widget, const QString& name)
{
    const QString dir = buildDir() + QStringLiteral("/ui-hub");
    QDir().mkpath(dir);
    for (qreal dpr : {1.0, 2.0})
        EXPECT_TRUE(WidgetSnapshot::savePng(widget, dir + QStringLiteral("/%1@%2x.png").arg(name).arg(dpr), dpr,
                                            QColor(20, 20, 22)));
}

} // namespace oryn::test
