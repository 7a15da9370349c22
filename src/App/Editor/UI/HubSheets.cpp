#include "App/Editor/UI/HubSheets.h"

#include "App/ApprovalCenter/ApprovalCenter.h"
#include "App/Editor/EditorSession.h"
#include "App/Editor/EditorWindowState.h"
#include "App/Editor/UI/ORYNEditorLayout.h"
#include "App/HubFeatures/UI/ORYNActivityCenter.h"
#include "App/HubFeatures/UI/ORYNApprovalInbox.h"
#include "Core/Activity/ActivityCenter.h"

namespace oryn {

namespace {

std::function<void()> closer(EditorSession* session, bool EditorWindowState::*flag)
{
    return [session, flag] { session->updateWindowState([flag](EditorWindowState& w) { w.*flag = false; }); };
}

} // namespace

void HubSheets::install(ORYNEditorLayout& layout)
{
    EditorSession* s = &layout.session();
    layout.setSheetContent(QStringLiteral("showActivityCenter"), [s](QWidget* host) -> QWidget* {
        return new ORYNActivityCenter(ActivityCenter::shared(), closer(s, &EditorWindowState::showActivityCenter),
                                      host);
    });
    layout.setSheetContent(QStringLiteral("showApprovalInbox"), [s](QWidget* host) -> QWidget* {
        return new ORYNApprovalInbox(ApprovalCenter::shared(), closer(s, &EditorWindowState::showApprovalInbox), host);
    });
}

} // namespace oryn
