#include "App/Editor/UI/LiveStreamLeaveQuestion.h"

#include "App/Editor/UI/LeaveQuestionBox.h"

#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Export/LiveStream/LiveStreamSession.h"

namespace oryn::app {

QString LiveStreamLeaveQuestion::text(const QString& platform, Leaving leaving)
{
    return QStringLiteral("You are live on %1. %2 ends the broadcast.")
        .arg(platform,
             leaving == Leaving::quitting ? QStringLiteral("Quitting ORYN") : QStringLiteral("Closing the project"));
}

QString LiveStreamLeaveQuestion::stopButton(Leaving leaving)
{
    return leaving == Leaving::quitting ? QStringLiteral("Stop Stream and Quit")
                                        : QStringLiteral("Stop Stream and Close");
}

bool LiveStreamLeaveQuestion::ask(QWidget* parent, EditorStore& store, Leaving leaving, const Runner& run)
{
    LiveStreamSession* session = LiveStreamSession::existing(store);
    if (!session || !session->stream().isLive())
        return true;
    const LeaveQuestionBox question{QStringLiteral("liveStreamLeaveQuestion"),
                                    title(),
                                    text(rawValue(session->stream().config().platform), leaving),
                                    stopButton(leaving),
                                    QStringLiteral("stopStream"),
                                    QStringLiteral("keepStreaming")};
    if (!question.ask(parent, run))
        return false;
    session->endStream();
    return true;
}

} // namespace oryn::app
