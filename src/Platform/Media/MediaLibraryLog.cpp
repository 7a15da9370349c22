#include "Platform/Media/MediaLibraryLog.h"

extern "C" {
#include <libavutil/log.h>
}

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <string_view>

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

void replaceAll(std::string& text, const QByteArray& secret);

// Query parameters whose values are secrets in the addresses the libraries print
// (an SRT passphrase or stream id, a key or token in an RTMP or HTTP address).
constexpr std::array<std::string_view, 12> kSecretParameters{
    "passphrase", "streamid", "key", "token", "password", "passwd", "pass", "secret", "auth", "access_token",
    "sig", "signature"};

bool endsValue(char c)
{
    return c == '&' || c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\''
        || c == ';' || c == ',' || c == ')';
}

bool isSecretParameter(std::string_view name)
{
    return std::any_of(kSecretParameters.begin(), kSecretParameters.end(), [&](std::string_view secret) {
        return name.size() == secret.size()
            && std::equal(name.begin(), name.end(), secret.begin(),
                          [](char a, char b) { return std::tolower((unsigned char)a) == b; });
    });
}

// Hides what addresses in `text` carry besides the server and path: the user
// information ("rtmp://name:password@host") and the values of secret query
// parameters, wherever the line names an address.
void redactAddresses(std::string& text)
{
    for (size_t scheme = text.find("://"); scheme != std::string::npos; scheme = text.find("://", scheme + 3)) {
        const size_t start = scheme + 3;
        size_t end = start;
        while (end < text.size() && text[end] != '/' && text[end] != '?' && text[end] != '#' && !endsValue(text[end]))
            ++end;
        const size_t at = text.rfind('@', end == start ? start : end - 1);
        if (at != std::string::npos && at >= start && at < end)
            text.replace(start, at - start, "<hidden>");
    }
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '?' && text[i] != '&')
            continue;
        const size_t equals = text.find('=', i + 1);
        if (equals == std::string::npos)
            break;
        const std::string_view name(text.data() + i + 1, equals - i - 1);
        if (name.empty() || name.size() > 32 || !isSecretParameter(name))
            continue;
        size_t end = equals + 1;
        while (end < text.size() && !endsValue(text[end]))
            ++end;
        if (end > equals + 1)
            text.replace(equals + 1, end - equals - 1, "<hidden>");
    }
}

// A line of a library with the secrets out: those registered, raw or
// percent-encoded, and what addresses carry.
void redactLine(std::string& text)
{
    {
        std::lock_guard lock(secretsMutex());
        for (const QByteArray& secret : secrets()) {
            replaceAll(text, secret);
            replaceAll(text, QUrl::toPercentEncoding(QString::fromUtf8(secret)));
        }
    }
    redactAddresses(text);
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
    redactLine(text);
    std::fputs(text.c_str(), stderr);
}

// The SRT library (which FFmpeg's srt protocol runs on) logs on its own, to the
// terminal, bypassing FFmpeg's callback. Its lines go through the same filter.
// The library comes with FFmpeg's, so its entry point is looked up at run time
// rather than linked.
using SrtLogHandler = void(void* opaque, int level, const char* file, int line, const char* area,
                           const char* message);
using SrtSetLogHandler = void (*)(void* opaque, SrtLogHandler* handler);
using SrtSetLogFlags = void (*)(int flags);
// The library's flags leaving out its time, thread and level prefixes (we print our own).
constexpr int kSrtLogFlagsPlain = 1 | 2 | 4 | 8;

void printSrtLine(void*, int level, const char*, int, const char* area, const char* message)
{
    if (!message)
        return;
    std::string text(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    redactLine(text);
    // Syslog levels: 3 error, 4 warning, 5 notice, 6 info, 7 debug.
    const char* kind = level <= 3 ? "error" : level == 4 ? "warning" : "note";
    std::fprintf(stderr, "[srt %s%s%s] %s\n", kind, area ? " " : "", area ? area : "", text.c_str());
}

void filterSrtLog()
{
    auto setHandler = reinterpret_cast<SrtSetLogHandler>(::dlsym(RTLD_DEFAULT, "srt_setloghandler"));
    if (!setHandler)
        return;
    if (auto setFlags = reinterpret_cast<SrtSetLogFlags>(::dlsym(RTLD_DEFAULT, "srt_setlogflags")))
        setFlags(kSrtLogFlagsPlain);
    setHandler(nullptr, &printSrtLine);
}

} // namespace

void quietMediaLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(&printRedacted);
        filterSrtLog();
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
