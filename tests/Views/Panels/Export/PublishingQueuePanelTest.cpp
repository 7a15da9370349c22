#include "Core/Store/Publishing/PublishingQueueStore.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Export/PublishingQueue/ORYNPublishingQueue.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using oryn::test::renderToGallery;

namespace {

class PublishingQueuePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        panel = std::make_unique<ORYNPublishingQueue>(queue, [this](const QueuePublishTarget& t) { handed << t; });
    }
    template <class T>
    T* child(const char* name)
    {
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->findChild<T*>(QString::fromLatin1(name));
    }
    QStringList texts(const char* name)
    {
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList out;
        for (QLabel* l : panel->findChildren<QLabel*>(QString::fromLatin1(name)))
            if (!l->isHidden())
                out << l->text();
        return out;
    }

    PublishingQueueStore queue{QString()};
    std::unique_ptr<ORYNPublishingQueue> panel;
    QList<QueuePublishTarget> handed;
};

TEST_F(PublishingQueuePanel, PickComposeValidateAndQueue)
{
    EXPECT_TRUE(child<QWidget>("emptyQueue"));
    EXPECT_TRUE(child<QLabel>("pendingBadge")->isHidden());
    renderToGallery(panel.get(), QStringLiteral("publishing-queue-empty"));

    QTest::mouseClick(child<QPushButton>("headerButton"), Qt::LeftButton);
    EXPECT_TRUE(panel->isPickerShown());
    renderToGallery(panel.get(), QStringLiteral("publishing-queue-picker"));
    QTest::mouseClick(child<QPushButton>("pickerCancel"), Qt::LeftButton);
    EXPECT_FALSE(panel->isPickerShown());
    EXPECT_FALSE(queue.isComposing());

    panel->showPicker(true);
    QTest::mouseClick(child<QPushButton>("pick-twitter"), Qt::LeftButton);
    EXPECT_FALSE(panel->isPickerShown());
    EXPECT_EQ(child<QLineEdit>("titleField")->text(), QStringLiteral("My Video"));
    EXPECT_EQ(child<QLabel>("aspectHint")->text(), QStringLiteral("Aspect: 16:9 or 1:1"));
    EXPECT_EQ(child<QLabel>("presetValue")->text(), QStringLiteral("H.264 720p  1280×720"));
    EXPECT_EQ(child<QPushButton>("headerButton")->text(), QStringLiteral("Cancel"));
    child<QLineEdit>("titleField")->selectAll();
    QTest::keyClick(child<QLineEdit>("titleField"), Qt::Key_Backspace);
    EXPECT_EQ(texts("validationMessage"), QStringList{QStringLiteral("Title is required")});
    EXPECT_FALSE(child<QPushButton>("addToQueue")->isEnabled());
    QTest::keyClicks(child<QLineEdit>("titleField"), QString(281, u'x'));
    EXPECT_EQ(texts("validationMessage"), QStringList{QStringLiteral("Title exceeds 280 chars")});
    renderToGallery(panel.get(), QStringLiteral("publishing-queue-compose"));
    child<QLineEdit>("titleField")->selectAll();
    QTest::keyClicks(child<QLineEdit>("titleField"), QStringLiteral("Teaser"));
    EXPECT_TRUE(texts("validationMessage").isEmpty());
    QTest::mouseClick(child<QPushButton>("addToQueue"), Qt::LeftButton);
    ASSERT_EQ(queue.targets().size(), 1);
    EXPECT_EQ(texts("statusBadge"), QStringList{QStringLiteral("Queued")});
    EXPECT_EQ(child<QLabel>("pendingBadge")->text(), QStringLiteral("1"));

    QTest::mouseClick(child<QPushButton>("exportAndPublish"), Qt::LeftButton);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].title, QStringLiteral("Teaser"));
}

TEST_F(PublishingQueuePanel, RowsShowEveryStatusAndItsReason)
{
    const QueuePublishStatus statuses[] = {QueuePublishStatus::draft,     QueuePublishStatus::queued,
                                           QueuePublishStatus::exporting, QueuePublishStatus::uploading,
                                           QueuePublishStatus::live,      QueuePublishStatus::failed};
    const SocialPlatform platforms[] = {SocialPlatform::youtube,       SocialPlatform::tiktok,
                                        SocialPlatform::vimeo,         SocialPlatform::linkedin,
                                        SocialPlatform::youtubeShorts, SocialPlatform::twitter};
    for (int i = 0; i < 6; ++i) {
        queue.addTarget(platforms[i]);
        QueuePublishTarget t = *queue.composingTarget();
        if (i == 0)
            t.title.clear();
        queue.enqueue(t);
        queue.setStatus(t.id, statuses[i],
                        statuses[i] == QueuePublishStatus::failed
                            ? std::optional<QString>(QStringLiteral("The publish service could not be reached."))
                            : statuses[i] == QueuePublishStatus::live
                            ? std::optional<QString>(QStringLiteral("http://127.0.0.1:3403/watch/publish-2"))
                            : std::nullopt);
    }
    EXPECT_EQ(texts("statusBadge"), (QStringList{"Draft", "Queued", "Exporting", "Uploading", "Live", "Failed"}));
    EXPECT_TRUE(texts("rowTitle").contains(QStringLiteral("Untitled")));
    EXPECT_EQ(child<QLabel>("pendingBadge")->text(), QStringLiteral("3"));
    const auto buttons = panel->findChildren<QPushButton*>(QStringLiteral("exportAndPublish"));
    ASSERT_EQ(buttons.size(), 6);
    int enabled = 0;
    for (QPushButton* b : buttons)
        enabled += b->isEnabled();
    EXPECT_EQ(enabled, 3);
    renderToGallery(panel.get(), QStringLiteral("publishing-queue-statuses"));
}

} // namespace
