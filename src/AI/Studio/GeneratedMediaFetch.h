#pragma once

#include <QString>
#include <QUrl>

#include <expected>
#include <functional>
#include <optional>

class QObject;

namespace oryn {

class HttpClient;

/// Brings a finished generation's file from the service into a local folder.
///
/// Only the service's own origin is fetched from (the scheme, host and port of
/// its base URL; a relative reference is resolved against the base): another
/// host, a `file:` URL or anything but http(s) is refused before a byte moves.
/// The body streams to a partial file beside the destination and is renamed into
/// place only when it arrived whole, as a 16-bit-or-better WAV whose RIFF size
/// matches the bytes received when it claims to be one; on any failure nothing is
/// left in the folder. Time limits: 15 s without bytes moving; no overall limit,
/// since a long file on a slow link keeps moving. Main thread.
namespace GeneratedMediaFetch {

struct FetchLimits {
    qint64 maxBytes = 200LL * 1024 * 1024;
    int stallTimeoutMs = 15'000;
    int totalTimeoutMs = 60 * 60 * 1000;
};

/// Why `outputURL` may not be fetched for a service at `base`; none when it may.
/// On success `resolved` (when given) receives the absolute address.
std::optional<QString> refusal(const QUrl& base, const QString& outputURL, QUrl* resolved = nullptr);

using Done = std::function<void(const std::expected<QString, QString>& pathOrReason)>;

/// Fetches `url` into `folder`/`fileName` (the folder is created). `done` runs once
/// from the event loop with the local path, or with a readable reason, unless
/// `context` goes away first (the partial file is removed then too).
void fetch(HttpClient& http, const QUrl& url, const QString& folder, const QString& fileName, QObject* context,
           Done done, FetchLimits limits = {});

} // namespace GeneratedMediaFetch

} // namespace oryn
