/*
 * Works on its arguments alone, without network access: extends a base URL's path, escapes a
 * single segment for it, and compares hosts and origins. Path text stays percent-encoded
 * throughout, so an escaped segment survives being appended.
 */
#include "Platform/Net/UrlHelpers.h"

#include <QHostAddress>

namespace oryn {

QUrl appendingPathComponent(const QUrl& base, const QString& component)
{
    QUrl result = base;
    result.setQuery(QString());
    result.setFragment(QString());
    QString path = base.path(QUrl::FullyEncoded);
    if (!path.endsWith(u'/'))
        path += u'/';
    QString tail = component;
    while (tail.startsWith(u'/'))
        tail.remove(0, 1);
    // Tolerant mode keeps existing escapes, so "a%2Fb" stays one segment; decoded mode would turn
    // its "%" into "%25".
    result.setPath(path + tail, QUrl::TolerantMode);
    return result;
}

QString joinedText(const QString& head, const QString& tail)
{
    return head + tail;
}

QString percentEncodedSegment(const QString& segment)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(segment));
}

bool isLoopbackHost(const QString& host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const auto defaultPort = [](const QUrl& u) {
        // A missing port counts as the scheme's default, so https without a port matches https
        // with port 443.
        return u.port(u.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
    };
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && defaultPort(a) == defaultPort(b);
}

} // namespace oryn
