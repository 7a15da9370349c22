/*
 * Prepares the store, the icon theme and the picture folder before each test body, so panels can
 * be built at once. The lookups work by name, and a name that isn't found is recorded as a failure
 * while the test carries on with null or -1.
 */
#pragma once

// The fixture of the motion and time panels' tests: a store over a temporary
// folder, the panel renders and a few lookups.
#include "Core/Store/StoreFixtures.h"

#include "Core/Store/Motion/RetimingStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "Views/Panels/Video/Retiming/ORYNVideoRetimingPanel.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn {

class MotionPanels : public test::StoreTest {
protected:
    void SetUp() override
    {
        // This override replaces the base set-up, so the store's preparation has to be called by
        // hand, and first.
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = test::buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }

    // A window that never appears ends only this function, not the calling test.
    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    template <class W>
    static W* child(QWidget& panel, const QString& name)
    {
        auto* found = panel.findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }

    // The index follows the store's preset order, which is also what the panel expects when a
    // preset is applied.
    static int presetIndex(ORYNVideoRetimingPanel& panel, const QString& name)
    {
        const QList<RetimingPreset>& presets = panel.retimeStore().presets();
        for (int i = 0; i < presets.size(); ++i)
            if (presets[i].name == name)
                return i;
        ADD_FAILURE() << "no preset " << name.toStdString();
        return -1;
    }

    // Names come in preset order, so a test expecting several must list them that way.
    static QStringList activePresets(ORYNVideoRetimingPanel& panel)
    {
        QStringList names;
        for (int i = 0; i < panel.retimeStore().presets().size(); ++i)
            if (panel.presetActive(i))
                names << panel.retimeStore().presets()[i].name;
        return names;
    }

    QString out;
};

} // namespace oryn
