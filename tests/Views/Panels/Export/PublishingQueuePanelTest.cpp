/*
 * Drives the publishing queue panel over a real queue store by clicking and typing in its widgets,
 * then checks both what the panel shows and what the store holds. A target goes from the platform
 * picker to the compose form, then into the list of rows, and from there to a callback that the
 * fixture records. Panel updates are coalesced, so the fixture's lookup helpers flush them before
 * they search.
 */
#include "Core/Store/Publishing/PublishingPackStore.h"
#include "Core/Store/Publishing/PublishingQueueStore.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Theme/OrynIcons.h"
#include "Views/Components/SyncCoalescer.h"
#include "Views/GalleryRender.h"
#include "Views/Panels/Export/PublishingQueue/ORYNPublishingQueue.h"
#include "support/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oryn;
using oryn::test::renderToGallery;

namespace {

// Holds one panel over one queue. The queue is declared before the panel so that it outlives it on
// destruction.
class PublishingQueuePanel : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrynSymbols::installTheme();
        // The callback only appends to handed, so a test can see which targets the panel passed on
        // without publishing anything.
        panel = std::make_unique<ORYNPublishingQueue>(queue, [this](const QueuePublishTarget& t) { handed << t; });
    }
    // Applies waiting updates first, then carries out deferred deletions. Without the second step
    // a widget that has already been replaced could still be found under the same name. The result
    // may go stale at the next update, so tests look widgets up again after each change.
    template <class T>
    T* child(const char* name)
    {
        SyncCoalescer::flushAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return panel->findChild<T*>(QString::fromLatin1(name));
    }
    // Collects the texts of the labels with this name, leaving out hidden ones. isHidden() asks
    // about the label itself, so the answer does not depend on the panel being on screen.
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
    // Leaving the picker by Cancel must not leave a half-made target behind in the store.
    EXPECT_FALSE(queue.isComposing());

    panel->showPicker(true);
    QTest::mouseClick(child<QPushButton>("pick-twitter"), Qt::LeftButton);
    EXPECT_FALSE(panel->isPickerShown());
    EXPECT_EQ(child<QLineEdit>("titleField")->text(), QStringLiteral("My Video"));
    EXPECT_EQ(child<QLabel>("aspectHint")->text(), QStringLiteral("Aspect: 16:9 or 1:1"));
    EXPECT_EQ(child<QLabel>("presetValue")->text(), QStringLiteral("H.264 720p  1280×720"));
    EXPECT_EQ(child<QPushButton>("headerButton")->text(), QStringLiteral("Cancel"));
    // The title is emptied with real key events, which take the same path as a user's edit.
    // QLineEdit::setText() would not emit textEdited().
    child<QLineEdit>("titleField")->selectAll();
    QTest::keyClick(child<QLineEdit>("titleField"), Qt::Key_Backspace);
    EXPECT_EQ(texts("validationMessage"), QStringList{QStringLiteral("Title is required")});
    EXPECT_FALSE(child<QPushButton>("addToQueue")->isEnabled());
    // The field is empty at this point, so 281 characters is exactly one over the limit of 280.
    QTest::keyClicks(child<QLineEdit>("titleField"), QString(281, u'x'));
    EXPECT_EQ(texts("validationMessage"), QStringList{QStringLiteral("Title exceeds 280 chars")});
    renderToGallery(panel.get(), QStringLiteral("publishing-queue-compose"));
    child<QLineEdit>("titleField")->selectAll();
    QTest::keyClicks(child<QLineEdit>("titleField"), QStringLiteral("Teaser"));
    // A valid title must clear the message. The click that follows relies on this, because a
    // disabled button ignores it.
    EXPECT_TRUE(texts("validationMessage").isEmpty());
    QTest::mouseClick(child<QPushButton>("addToQueue"), Qt::LeftButton);
    ASSERT_EQ(queue.targets().size(), 1);
    EXPECT_EQ(texts("statusBadge"), QStringList{QStringLiteral("Queued")});
    EXPECT_EQ(child<QLabel>("pendingBadge")->text(), QStringLiteral("1"));

    QTest::mouseClick(child<QPushButton>("exportAndPublish"), Qt::LeftButton);
    // Exactly one hand-over is expected, and it must carry the typed title, not the "My Video" the
    // form started with.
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
    // Status and platform are paired by index, so both arrays must keep six entries in matching
    // order.
    for (int i = 0; i < 6; ++i) {
        queue.addTarget(platforms[i]);
        // This is a copy, so clearing the title below reaches the store only through enqueue().
        QueuePublishTarget t = *queue.composingTarget();
        // Only the first target loses its title, to show that its row falls back to "Untitled".
        if (i == 0)
            t.title.clear();
        queue.enqueue(t);
        // The status is set after queueing, since it is addressed by the target's id. The last
        // argument carries the reason for a failure or the link for a live video, and is empty for
        // the other states.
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
    // Searching the panel directly is enough here, because the helper calls just above have
    // already flushed its updates.
    const auto buttons = panel->findChildren<QPushButton*>(QStringLiteral("exportAndPublish"));
    ASSERT_EQ(buttons.size(), 6);
    int enabled = 0;
    for (QPushButton* b : buttons)
        enabled += b->isEnabled();
    // Only the number is checked: three of the six rows can be published, whichever they are.
    EXPECT_EQ(enabled, 3);
    renderToGallery(panel.get(), QStringLiteral("publishing-queue-statuses"));
}

// The form's pack picker links the target to a pack, or makes one from its texts;
// the link goes into the queue with the target.
TEST_F(PublishingQueuePanel, ThePackPickerLinksATargetToAPublishingPack)
{
    // The picker sits in a container that is hidden as a whole, so the check goes to its parent
    // widget.
    EXPECT_TRUE(child<QComboBox>("packPicker")->parentWidget()->isHidden()) << "no packs, no picker";
    const auto dir = oryn::test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    int requests = 0;
    // Each approval request gets a new made-up id: R1, then R2 and so on.
    PublishingPackStore packs(defaults, [&](const PublishingPack&) { return QStringLiteral("R%1").arg(++requests); });
    const QString earlier = packs.add(QStringLiteral("Launch"), {});
    // Moves the earlier pack out of draft before the panel sees it, so the picker's entry has to
    // show a status other than that of a new pack.
    ASSERT_TRUE(packs.requestApproval(earlier));
    // The second argument supplies the project name, which a pack made from the form takes over as
    // "Film".
    panel->setPacks(&packs, [] { return QStringLiteral("Film"); });

    queue.addTarget(SocialPlatform::youtubeShorts);
    child<QLineEdit>("titleField")->selectAll();
    QTest::keyClicks(child<QLineEdit>("titleField"), QStringLiteral("Teaser"));
    QComboBox* picker = child<QComboBox>("packPicker");
    ASSERT_FALSE(picker->parentWidget()->isHidden());
    QStringList items;
    for (int i = 0; i < picker->count(); ++i)
        items << picker->itemText(i);
    EXPECT_EQ(items,
              (QStringList{QStringLiteral("None"), QStringLiteral("Launch · Pending Approval"),
                           ORYNPublishingQueue::newPackItem()}));
    EXPECT_EQ(picker->currentIndex(), 0);

    // Emits the signal of a user's pick by hand, because setCurrentIndex() would not emit
    // activated(). With three entries the index is 2, the item that makes a new pack.
    picker->activated(picker->count() - 1);
    ASSERT_EQ(packs.packs().size(), 2);
    const PublishingPack made = packs.packs().last();
    EXPECT_EQ(made.projectName, QStringLiteral("Film"));
    EXPECT_EQ(made.status, PublishingPackStatus::draft);
    ASSERT_EQ(made.assets.size(), 1);
    // The queue and the packs have separate platform enums, so youtubeShorts must be translated to
    // youtubeShort.
    EXPECT_EQ(made.assets[0].platform, PublishPlatform::youtubeShort);
    EXPECT_EQ(made.assets[0].title, QStringLiteral("Teaser"));
    EXPECT_EQ(queue.composingTarget()->packID, made.id);
    // Looked up again because making the pack changes the entries and may have replaced the
    // widget.
    picker = child<QComboBox>("packPicker");
    EXPECT_EQ(picker->currentText(), QStringLiteral("Film · Draft"));
    oryn::test::renderToGallery(panel.get(), QStringLiteral("publishing-queue-compose-pack"));

    QTest::mouseClick(child<QPushButton>("addToQueue"), Qt::LeftButton);
    ASSERT_EQ(queue.targets().size(), 1);
    EXPECT_EQ(queue.targets()[0].packID, made.id);

    // Editing it again shows its pack; "None" unlinks it.
    queue.edit(queue.targets()[0].id);
    picker = child<QComboBox>("packPicker");
    // The entry's data holds the pack's id, which identifies it even when two packs have the same
    // text.
    EXPECT_EQ(picker->currentData().toString(), made.id);
    picker->activated(0);
    EXPECT_FALSE(queue.composingTarget()->packID);
}

} // namespace
