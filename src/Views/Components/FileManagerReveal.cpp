/*
 * Asks the desktop's file manager over the session bus to show the file, and otherwise opens the
 * folder that holds it. URLs that are not local files are ignored.
 */
#include "Views/Components/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>

namespace oryn {

void FileManagerReveal::reveal(const QUrl& file)
{
    if (!file.isLocalFile())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{file.toString(QUrl::FullyEncoded)} << QString();
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString service = QStringLiteral("org.freedesktop.FileManager1");
    // The call itself is sent without waiting for its reply.
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(service).value() && bus.send(call))
        return;
    // Reached when the bus, the service or the sending fails; an error the service reports later
    // does not lead here.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(file.toLocalFile()).absolutePath()));
}

} // namespace oryn
