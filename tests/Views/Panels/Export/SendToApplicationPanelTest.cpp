#include "Views/Panels/Export/SendToApplication/ORYNSendToApplicationPanel.h"

#include "Core/Services/RenderQueue.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Export/SendToApplicationStore.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Theme/OrynIcons.h"
#include "support/PanelShots.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace oryn {
namespace {

class SendToApplicationPanel : public test::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        OrynSymbols::installTheme();
        queue = std::make_unique<RenderQueue>(m_dir->filePath(u"queue"_s), registry);
        Project p = test::project({test::timeline(u"T1"_s, {test::clip(u"A"_s, 0, 30, NLEClipType::title)})});
        store = makeStore(p);
        build();
    }
    void TearDown() override
    {
        panel.reset();
        store.reset();
        queue.reset();
        registry.waitForIdle();
        StoreTest::TearDown();
    }
    void build()
    {
        auto* send = new SendToApplicationStore(
            *queue, registry, [](const QString&) { return true; }, [](const QString&) {},
            m_dir->filePath(u"ORYN Handoffs"_s));
        panel = std::make_unique<ORYNSendToApplicationPanel>(
            *store, send, [this](SendToApp app, const QString&) { completed << rawValue(app); });
        panel->show();
    }
    template <class T>
    T* one(const char* name)
    {
        T* w = panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    bool settle(const std::function<bool()>& done)
    {
        panel->syncNow();
        const bool ok = test::settlePanel(done);
        panel->syncNow();
        return ok;
    }
    void save(const QString& name) { test::savePanelShots(panel.get(), name); }

    JobRegistry registry;
    std::unique_ptr<RenderQueue> queue;
    std::unique_ptr<EditorStore> store;
    std::unique_ptr<ORYNSendToApplicationPanel> panel;
    QStringList completed;
};

TEST_F(SendToApplicationPanel, CardsOptionsAndTheSendFollowTheStore)
{
    const QList<QPushButton*> cards = panel->findChildren<QPushButton*>(u"appCard"_s);
    ASSERT_EQ(cards.size(), 8);
    QStringList formats;
    for (QLabel* label : panel->findChildren<QLabel*>(u"cardFormat"_s))
        formats << label->text();
    EXPECT_EQ(formats.first(), u"ORYNXML + audio files"_s) << "the card says what is written";
    EXPECT_FALSE(formats.contains(u"OMF / AAF + Audio"_s));
    EXPECT_EQ(one<QPushButton>("sendButton")->text(), u"Send to Pro Audio DAW (Mix)"_s);
    EXPECT_FALSE(one<QWidget>("qualityPicker")->isVisibleTo(panel.get()));
    save(u"send-to-application"_s);

    // The scope picker chooses what the send covers.
    auto* scope = one<QComboBox>("scopePicker");
    EXPECT_TRUE(scope->isEnabled());
    scope->setCurrentText(u"Audio Only"_s);
    EXPECT_EQ(panel->sendStore().scope(), SendScope::audioOnly);
    scope->setCurrentText(u"Entire Timeline"_s);
    EXPECT_EQ(panel->sendStore().scope(), SendScope::timeline);

    QTest::mouseClick(cards[3], Qt::LeftButton);
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_EQ(panel->sendStore().selectedApp(), SendToApp::colorAndGrading);
    EXPECT_EQ(one<QPushButton>("sendButton")->text(), u"Send to Color & Grading Suite"_s);
    one<QCheckBox>("renderBeforeSendingCheck")->click();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_TRUE(one<QWidget>("qualityPicker")->isVisibleTo(panel.get()));
    one<QComboBox>("qualityPicker")->setCurrentText(u"ProRes 422 LT"_s);
    one<QCheckBox>("renderBeforeSendingCheck")->click();
    ASSERT_TRUE(settle([] { return true; }));
    EXPECT_FALSE(one<QWidget>("qualityPicker")->isVisibleTo(panel.get()));
    EXPECT_EQ(panel->sendStore().renderQuality(), u"ProRes 422 LT"_s) << "hidden, the quality is kept";

    QTest::mouseClick(cards[4], Qt::LeftButton);
    QTest::mouseClick(one<QPushButton>("sendButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !panel->sendStore().isSending(); }));
    EXPECT_TRUE(one<QWidget>("successText")->isVisibleTo(panel.get()));
    EXPECT_TRUE(one<QLabel>("successText")->text().startsWith(u"Exported to: "_s));
    EXPECT_FALSE(one<QWidget>("errorRow")->isVisibleTo(panel.get()));
    EXPECT_EQ(completed, QStringList{u"VFX Compositor"_s});
    save(u"send-to-application-sent"_s);
}

TEST_F(SendToApplicationPanel, AFailedSendShowsItsReason)
{
    panel.reset();
    store = makeStore(test::project({}));
    build();
    QTest::mouseClick(one<QPushButton>("sendButton"), Qt::LeftButton);
    ASSERT_TRUE(settle([&] { return !panel->sendStore().isSending(); }));
    EXPECT_TRUE(one<QWidget>("errorRow")->isVisibleTo(panel.get()));
    EXPECT_EQ(one<QLabel>("errorText")->text(), u"No timeline available — open a project first."_s);
    EXPECT_TRUE(completed.isEmpty());
    save(u"send-to-application-failed"_s);
}

} // namespace
} // namespace oryn
