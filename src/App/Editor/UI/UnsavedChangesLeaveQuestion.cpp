#include "App/Editor/UI/UnsavedChangesLeaveQuestion.h"

#include "App/Editor/EditorSession.h"
#include "App/Editor/UI/LeaveQuestionBox.h"

namespace oryn::app {

QString UnsavedChangesLeaveQuestion::discardButton(Leaving leaving)
{
    return leaving == Leaving::quitting ? QStringLiteral("Discard Changes and Quit")
                                        : QStringLiteral("Discard Changes and Close");
}

bool UnsavedChangesLeaveQuestion::ask(QWidget* parent, const EditorSession& session, Leaving leaving, const Runner& run)
{
    const auto lost = session.changesLostByClosing();
    if (!lost)
        return true;
    return LeaveQuestionBox{QStringLiteral("unsavedChangesLeaveQuestion"),
                            title(),
                            *lost,
                            discardButton(leaving),
                            QStringLiteral("discardChanges"),
                            QStringLiteral("keepChanges")}
        .ask(parent, run);
}

} // namespace oryn::app
