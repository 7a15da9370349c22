#include "Platform/Media/MediaLibraryLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <cstdio>
#include <mutex>
#include <string>

namespace oryn {

namespace {

std::mutex& secretsMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Every secret with its percent-encoded form; a list, since the same secret may be
// hidden by two streams at once.
QList<QByteArray>& secrets()
{
    static QList<QByteArray> list;
    return list;
}

void replaceAll(std::string& text, const QByteArray& secret)
{
    if (secret.isEmpty())
        return;
    const std::string needle(secret.constData(), size_t(secret.size()));
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 5))
        text.replace(at, needle.size(), "<key>");
}

// The libraries' own line, printed as they would print it, with the secrets out.
void printRedacted(void* owner, int level, const char* format, va_list arguments)
{
    if (level > av_log_get_level())
        return;
    thread_local int printPrefix = 1;
    char line[2048];
    av_log_format_line2(owner, level, format, arguments, line, int(sizeof line), &printPrefix);
    std::string text(line);
    {
        std::lock_guard lock(secretsMutex());
        for (const QByteArray& secret : secrets()) {
            replaceAll(text, secret);
            replaceAll(text, QUrl::toPercentEncoding(QString::fromUtf8(secret)));
        }
    }
    std::fputs(text.c_str(), stderr);
}

} // namespace

void quietMediaLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(&printRedacted);
    });
}

void hideInMediaLibraryLog(const QByteArray& secret)
{
    quietMediaLibraryLog();
    if (secret.isEmpty())
        return;
    std::lock_guard lock(secretsMutex());
    secrets().append(secret);
}

void showInMediaLibraryLog(const QByteArray& secret)
{
    std::lock_guard lock(secretsMutex());
    secrets().removeOne(secret);
}

} // namespace oryn
