/*
 * Checks that an address belongs to the service and downloads it into a local file. A caller runs
 * refusal() first and passes the resolved address to fetch(), which does not repeat the check. The
 * body goes piece by piece into a partial file; once the reply has ended, its status, size and
 * WAVE header are checked, and then the file is renamed. A shared Download object owns the partial
 * file and deletes it unless the rename succeeded.
 */
#include "AI/Studio/GeneratedMediaFetch.h"

#include "Platform/Foundation/PartialFile.h"
#include "Platform/Net/HttpClient.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QPointer>
#include <QtEndian>

#include <memory>

namespace oryn::GeneratedMediaFetch {

namespace {

int defaultPort(const QUrl& url)
{
    return url.port(url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80);
}

// A file that says it is RIFF/WAVE must hold as many bytes as its header says.
std::optional<QString> incompleteWave(QFile& file)
{
    if (!file.seek(0))
        return QStringLiteral("The generated file could not be read back.");
    const QByteArray head = file.read(12);
    // Anything without the RIFF and WAVE marks, or shorter than 12 bytes, is not judged here and
    // passes as complete.
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    const quint32 riffSize = qFromLittleEndian<quint32>(head.constData() + 4);
    // The RIFF size leaves out the first 8 bytes: a header that says 1000 needs a file of at least
    // 1008. Extra bytes at the end are accepted. The sum is done in 64 bits so that a size near
    // the 32-bit limit cannot wrap.
    if (qint64(riffSize) + 8 > file.size())
        return QStringLiteral("The generated file is incomplete: it stops before the end of its sound.");
    return std::nullopt;
}

} // namespace

std::optional<QString> refusal(const QUrl& base, const QString& outputURL, QUrl* resolved)
{
    const QUrl given(outputURL, QUrl::StrictMode);
    if (!given.isValid() || outputURL.trimmed().isEmpty())
        return QStringLiteral("The service gave no valid address for the generated file.");
    if (given.isLocalFile() || given.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("The service pointed at a local file; only files it serves itself are fetched.");
    // A relative reference such as "out/a.wav" takes its scheme, host and port from the base, so
    // the checks below must look at the resolved address.
    const QUrl target = base.resolved(given);
    const QString scheme = target.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return QStringLiteral("The service gave an address that is not http or https.");
    if (scheme != base.scheme().toLower() || target.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || defaultPort(target) != defaultPort(base))
        return QStringLiteral("The service pointed at another host (%1); only files it serves itself are fetched.")
            .arg(target.host());
    if (!target.userInfo().isEmpty())
        return QStringLiteral("The service gave an address with credentials in it.");
    // Written only after each check has passed; on a refusal the caller's URL stays untouched.
    if (resolved)
        *resolved = target;
    return std::nullopt;
}

void fetch(HttpClient& http, const QUrl& url, const QString& folder, const QString& fileName, QObject* context,
           Done done, FetchLimits limits)
{
    struct Download {
        QFile file;
        QString partial;
        QString writeError;
        bool settled = false;
        ~Download()
        {
            // Whatever did not become the final file goes.
            if (!settled && !partial.isEmpty()) {
                // Closed first, because some systems do not delete a file that is still open.
                file.close();
                QFile::remove(partial);
            }
        }
    };
    // Early failures are queued, so done never runs before fetch() has returned, and not at all if
    // the context is destroyed first.
    const auto later = [context](auto call) { QMetaObject::invokeMethod(context, call, Qt::QueuedConnection); };
    // Only the last part of the name is used: "a/b.wav" ends up as "b.wav" directly in the folder.
    const QString finalPath = QDir(folder).filePath(QFileInfo(fileName).fileName());
    if (!QDir().mkpath(folder))
        return later(
            [done] { done(std::unexpected(QStringLiteral("The folder for generated media could not be made."))); });
    if (QFileInfo::exists(finalPath))
        return later(
            [done] { done(std::unexpected(QStringLiteral("A generated file of that name exists already."))); });
    auto partial = PartialFile::create(finalPath, u"download");
    if (!partial)
        return later([done, e = partial.error().message()] {
            done(std::unexpected(QStringLiteral("The generated file could not be written: %1").arg(e)));
        });
    auto state = std::make_shared<Download>();
    state->partial = *partial;
    state->file.setFileName(*partial);
    // Unbuffered, so a full disk shows up in the write of the piece concerned and not at a later
    // flush. If opening fails, the state's destructor removes the partial file.
    if (!state->file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
        return later([done, e = state->file.errorString()] {
            done(std::unexpected(QStringLiteral("The generated file could not be written: %1").arg(e)));
        });

    HttpRequest request;
    request.url = url;
    request.idleTimeoutMs = limits.stallTimeoutMs;
    request.totalTimeoutMs = limits.totalTimeoutMs;
    request.maxReplyBytes = limits.maxBytes;
    // The sink holds the state weakly, so only the completion handler keeps it alive. When that
    // handler is dropped, the partial file is deleted and a late piece is refused.
    std::weak_ptr<Download> weak = state;
    request.bodySink = [weak](QByteArrayView piece) {
        auto s = weak.lock();
        if (!s)
            return false;
        if (s->file.write(piece.data(), piece.size()) != piece.size()) {
            s->writeError = s->file.errorString();
            return false;
        }
        return true;
    };
    http.send(request, context, [state, finalPath, done, limits](const HttpResult& r) {
        const auto failWith = [&](const QString& reason) { done(std::unexpected(reason)); };
        if (!r) {
            // Looked at before the client's own error, so that a failed disk write is reported as
            // such and not as a network failure.
            if (!state->writeError.isEmpty())
                return failWith(QStringLiteral("The generated file could not be written: %1").arg(state->writeError));
            // The shift by 20 turns bytes into whole megabytes: 200 * 1024 * 1024 becomes 200.
            if (r.error().kind == NetErrorKind::tooLarge)
                return failWith(QStringLiteral("The generated file is larger than %1 MB.").arg(limits.maxBytes >> 20));
            return failWith(QStringLiteral("The generated file could not be fetched: %1").arg(r.error().message));
        }
        if (r->status != 200)
            return failWith(QStringLiteral("The generated file could not be fetched (HTTP %1).").arg(r->status));
        if (!state->file.flush() || state->file.size() == 0)
            return failWith(
                state->file.size() == 0
                    ? QStringLiteral("The service sent an empty file.")
                    : QStringLiteral("The generated file could not be written: %1").arg(state->file.errorString()));
        state->file.close();
        // The file was open for writing only, so it is opened again to read the header.
        if (!state->file.open(QIODevice::ReadOnly))
            return failWith(QStringLiteral("The generated file could not be read back."));
        if (auto incomplete = incompleteWave(state->file))
            return failWith(*incomplete);
        state->file.close();
        // QFile::rename does not overwrite, so a file that took this name during the download is
        // kept and the fetch fails.
        if (!QFile::rename(state->partial, finalPath))
            return failWith(QStringLiteral("The generated file could not be put in place."));
        // Set only after the rename, so each failure above leaves the partial file to the
        // destructor.
        state->settled = true;
        done(finalPath);
    });
}

} // namespace oryn::GeneratedMediaFetch
