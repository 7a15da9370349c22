#include "App/Editor/UI/LiveStreamLeaveQuestion.h"

#include "Core/Store/LiveStream/LiveStreamStore.h"
#include "Export/LiveStream/LiveStreamSession.h"

#include <QMessageBox>
#include <QPushButton>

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
    QMessageBox box(parent);
    box.setObjectName(QStringLiteral("liveStreamLeaveQuestion"));
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title());
    box.setTextFormat(Qt::PlainText);
    box.setText(title());
    box.setInformativeText(text(rawValue(session->stream().config().platform), leaving));
    QPushButton* stop = box.addButton(stopButton(leaving), QMessageBox::DestructiveRole);
    stop->setObjectName(QStringLiteral("stopStream"));
    QPushButton* cancel = box.addButton(QMessageBox::Cancel);
    cancel->setObjectName(QStringLiteral("keepStreaming"));
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    if (run)
        run(box);
    else
        box.exec();
    if (box.clickedButton() != stop)
        return false;
    session->endStream();
    return true;
}

} // namespace oryn::app
