// The apply handlers through the real panel host: a stand-in panel per family
// whose button runs the family's callback as the panel's descriptor binds it, then
// the banner the session shows and whether the host still holds the panel.

#include "Actions/Apply/PanelApplyContext.h"
#include "Actions/Handlers/PasteAttributesHandler.h"
#include "Actions/Handlers/TitleFindReplaceHandlers.h"
#include "Actions/Handlers/TranscriptCutCallbacks.h"
#include "App/Editor/FloatingPanels/FloatingPanelFlags.h"
#include "App/Editor/FloatingPanels/FloatingPanelRegistry.h"
#include "App/Editor/UI/FloatingPanels/FloatingPanelHost.h"
#include "App/Editor/WorkspaceActionStatus.h"
#include "Core/Models/Captions/TranscriptWord.h"
#include "Core/Models/Timeline/ClipAttributesCopy.h"
#include "Core/Models/Timeline/PasteAttributeSelection.h"
#include "Core/Store/StoreFixtures.h"
#include "Views/Components/FloatingPanelFrame.h"

#include "../../SessionHandlerFixture.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

class PanelHandlerHostTest : public SessionHandlerTest {
protected:
    PanelHandlerHostTest()
    {
        Clip title = clip(u"t"_s, 300, 60, NLEClipType::title);
        title.editDetails().titleText = u"Hello"_s;
        store().setProject(project({timeline(u"T1"_s, {clip(u"c1"_s, 0, 300), title})}));
        body = std::make_unique<QWidget>();
        body->resize(900, 700);
        body->setLayout(new QVBoxLayout);
    }

    /// A stand-in for the panel of `flag` whose one button runs the flag's entry of
    /// `applies` over the session's apply context of the moment.
    void standIn(const QString& flag)
    {
        if (registered.contains(flag))
            return;
        registered.insert(flag);
        registry.registerPanel(flag, [this, flag](const FloatingPanelBuild& build) -> QWidget* {
            auto* button = new QPushButton(QStringLiteral("Apply"));
            button->setObjectName(QStringLiteral("apply"));
            EditorSession* owner = &build.session;
            QObject::connect(button, &QPushButton::clicked, button,
                             [this, owner, flag] { applies.value(flag)(PanelApplyContext::forSession(*owner)); });
            return button;
        });
    }
    QSet<QString> registered;
    QHash<QString, std::function<void(const PanelApplyContext&)>> applies;
    void run(const QString& flag)
    {
        if (!host) {
            host = new FloatingPanelHost(*session, registry, body.get(), scheduler);
            body->show();
        }
        FloatingPanelFlags::setOpen(*session, flag, true, std::nullopt);
        settle();
        ASSERT_NE(host->entry(flag), nullptr) << flag.toStdString();
        auto* button = host->entry(flag)->findChild<QPushButton*>(QStringLiteral("apply"));
        ASSERT_NE(button, nullptr);
        button->click();
        settle();
    }
    void settle()
    {
        QCoreApplication::sendPostedEvents();
        scheduler.advance(2000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QString banner() const { return session->workspaceStatus() ? session->workspaceStatus()->message : QString(); }
    bool stillOpen(const QString& flag) const
    {
        return FloatingPanelFlags::isOpen(*session, flag) && host->entry(flag) != nullptr;
    }

    FloatingPanelRegistry registry;
    std::unique_ptr<QWidget> body;
    FloatingPanelHost* host = nullptr;
};

TEST_F(PanelHandlerHostTest, EachFamilyReportsAndClosesAsItsPolicySays)
{
    struct Case {
        const char* name;
        QString flag;
        std::function<void(const PanelApplyContext&)> apply;
        QString banner;
        bool staysOpen;
    };
    TranscriptWord word;
    word.startFrame = 100;
    word.endFrame = 150;
    const ClipAttributesCopy copy;
    const Case cases[] = {
        {"word cuts close after the cut", u"showSmartDialoguePanel"_s,
         [word](auto& c) { TranscriptCutCallbacks::commitSmartDialogueCuts(c, {word}); },
         u"Smart dialogue cuts applied."_s, false},
        {"a paste with no target stays open", u"showPasteAttributesSheet"_s,
         [copy](auto& c) { PasteAttributesHandler::execute(c, copy, PasteAttributeSelection{}); },
         u"Select a clip first."_s, true},
        {"one title replaced stays open", u"showFindReplacePanel"_s,
         [](auto& c) { TitleFindReplaceHandlers::replace(c, u"hello"_s, u"Bye"_s, false); }, u"Replaced 1 title."_s,
         true},
        {"all titles replaced closes", u"showFindReplacePanel"_s,
         [](auto& c) { TitleFindReplaceHandlers::replace(c, u"bye"_s, u"Hi"_s, true); }, u"Replaced 1 title."_s, false},
    };
    for (const Case& c : cases) {
        standIn(c.flag);
        applies.insert(c.flag, c.apply);
        const qsizetype stepsBefore = store().undoStack().size();
        run(c.flag);
        EXPECT_EQ(banner(), c.banner) << c.name;
        EXPECT_EQ(stillOpen(c.flag), c.staysOpen) << c.name;
        EXPECT_LE(store().undoStack().size(), stepsBefore + 1) << c.name;
        FloatingPanelFlags::setOpen(*session, c.flag, false, std::nullopt);
        settle();
    }
    EXPECT_EQ(store().undoStack().size(), 3) << "the cut and the two replacements";
    EXPECT_EQ(store().undoStack().first()->name(), u"Smart Dialogue Cuts"_s);
}

} // namespace
} // namespace oryn::test
