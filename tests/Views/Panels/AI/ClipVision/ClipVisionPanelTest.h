#pragma once

#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/WidgetSnapshot.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace oryn::test {

/// What the clip vision panel tests share: an editor store with one selected clip
/// (with or without media), a job registry of their own, and renders at 1× and 2×
/// into the build folder's gallery.
class ClipVisionPanelTest : public StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        out = buildDir() + QStringLiteral("/ui-gallery");
        QDir().mkpath(out);
    }
    void TearDown() override
    {
        jobs.shutdown();
        StoreTest::TearDown();
    }

    /// One clip "c1" named "Interview", selected; its asset plays `media` when given.
    std::unique_ptr<EditorStore> storeWithClip(const std::optional<QString>& media)
    {
        Clip c = clip(QStringLiteral("c1"), 0, 90);
        c.name = QStringLiteral("Interview");
        Project p = project({timeline(QStringLiteral("T1"), {c})});
        if (media) {
            MediaAsset asset;
            asset.id = QStringLiteral("a1");
            asset.filePath = *media;
            asset.durationFrames = 150;
            asset.frameRate = 30;
            p.mediaAssets.append(asset);
            p.timelines.front().primaryStoryline.front().assetId = asset.id;
        }
        auto store = makeStore(p);
        store->setSelectedClipIDs({QStringLiteral("c1")});
        return store;
    }

    void render(QWidget* panel, const QString& name)
    {
        panel->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-1x.png").arg(name), 1.0, Qt::black));
        EXPECT_TRUE(WidgetSnapshot::savePng(panel, out + QStringLiteral("/%1-2x.png").arg(name), 2.0, Qt::black));
    }

    template <class W = QWidget>
    static W* child(QWidget* panel, const char* name)
    {
        return panel->findChild<W*>(QString::fromLatin1(name));
    }
    /// The visible labels' texts, for "is this shown" checks.
    static QStringList shownTexts(QWidget* panel)
    {
        QStringList texts;
        for (QLabel* label : panel->findChildren<QLabel*>())
            if (label->isVisibleTo(panel))
                texts.append(label->text());
        for (QAbstractButton* button : panel->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(panel) && !button->text().isEmpty())
                texts.append(button->text());
        return texts;
    }

    JobRegistry jobs;
    MediaFixtures fixtures{fixtureCacheDir()};
    QString out;
};

/// Runs the event loop until `done()` holds, a turn at a time on the store's notices.
template <class Store, class Done>
void settle(Store& store, Done done)
{
    QSignalSpy changed(&store, &Store::changed);
    while (!done())
        ASSERT_TRUE(changed.wait(600'000));
}

} // namespace oryn::test
