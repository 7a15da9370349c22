/*
 * Checks small callbacks that show a message, if they have one, and close their panel without
 * editing the project. One table calls them through a common signature and compares the messages,
 * the closed flag and the state of the document before and after. A separate test covers order,
 * because statuses and closed are two lists and cannot show which entry came first.
 */
#include "Actions/Handlers/StatusCallbacks.h"

#include "Actions/PanelHandlerFixture.h"
#include "Core/Models/Export/SendToApp.h"
#include "Core/Models/Export/SocialPlatform.h"

namespace oryn::test {
namespace {

using namespace Qt::StringLiterals;

using Statuses = QList<std::pair<QString, WorkspaceActionTone>>;

class StatusCallbacksTest : public PanelHandlerTest { };

TEST_F(StatusCallbacksTest, EachReportsThenClosesItsPanelAndLeavesTheDocumentAlone)
{
    struct Case {
        // Takes only the context, so callbacks with different arguments fit into one table; each
        // lambda supplies the rest.
        std::function<void(const PanelApplyContext&)> call;
        // Exact list of messages with their tone; empty means the callback must stay silent.
        Statuses statuses;
        QString flag;
    };
    // The texts differ in what they name: the send message uses the application's display name,
    // while the publishing message uses the plain identifier "youtubeShorts". The readiness case
    // passes an empty export callback, which must be skipped while the panel still closes.
    const Case cases[] = {
        {[](const PanelApplyContext& c) { StatusCallbacks::smartSearchSelected(c); }, {}, u"showSmartSearchPanel"_s},
        {[](const PanelApplyContext& c) { StatusCallbacks::restoringVersion(c, u"Draft B"_s); },
         {{u"Restoring 'Draft B'\u2026"_s, WorkspaceActionTone::info}},
         u"showProjectVersionPanel"_s},
        {[](const PanelApplyContext& c) { StatusCallbacks::exportQueued(c, u"Master"_s); },
         {{u"Export queued to 'Master'."_s, WorkspaceActionTone::success}},
         u"showAdvancedExportPanel"_s},
        {[](const PanelApplyContext& c) {
             StatusCallbacks::sentToApplication(c, SendToApp::colorAndGrading, u"Reel 1"_s);
         },
         {{u"Sent to Color & Grading Suite: 'Reel 1'."_s, WorkspaceActionTone::success}},
         u"showSendToApplicationPanel"_s},
        {[](const PanelApplyContext& c) { StatusCallbacks::queuedForPublishing(c, SocialPlatform::youtubeShorts); },
         {{u"Queued for publishing: youtubeShorts."_s, WorkspaceActionTone::success}},
         u"showPublishingQueuePanel"_s},
        {[](const PanelApplyContext& c) { StatusCallbacks::exportFromReadiness(c, {}); },
         {},
         u"showExportReadinessPanel"_s},
    };
    for (const Case& c : cases) {
        open(timeline(u"T"_s, {clip(u"a"_s, 0, 30)}));
        const Timeline before = now();
        // Together with the timeline comparison this catches a write that puts back equal values,
        // which would leave the timeline looking unchanged.
        const qint64 mutations = store->mutationCount();
        c.call(context());
        EXPECT_EQ(statuses, c.statuses) << c.flag.toStdString();
        // Demands exactly one close with the right flag, so closing twice or closing another panel
        // fails too.
        EXPECT_EQ(closed, QStringList{c.flag});
        EXPECT_EQ(now(), before);
        EXPECT_EQ(store->mutationCount(), mutations);
        EXPECT_EQ(steps(), 0);
    }
}

TEST_F(StatusCallbacksTest, ExportReadinessRunsTheEditorsExportFirst)
{
    open(timeline(u"T"_s, {clip(u"a"_s, 0, 30)}));
    QStringList order;
    const PanelApplyContext base = context();
    // Reuses the fixture's context but replaces the close callback, so that closing and exporting
    // write into the same list. The members are filled by position, so this line depends on their
    // order in PanelApplyContext.
    PanelApplyContext c{base.store, base.selectedClipID, base.showStatus,
                        [&](const QString& flag) { order << u"close "_s + flag; }};
    StatusCallbacks::exportFromReadiness(c, [&] { order << u"export"_s; });
    // The export must run before the panel closes; the reverse order would give the same two
    // entries swapped.
    EXPECT_EQ(order, (QStringList{u"export"_s, u"close showExportReadinessPanel"_s}));
}

} // namespace
} // namespace oryn::test
