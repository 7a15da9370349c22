#pragma once

#include <QString>
#include <QUrl>

namespace oryn {

/// Appends `component` to the base URL's path as path components, the way a
/// file path is extended: "/api" + "auth/signin" gives "/api/auth/signin", and a
/// base with or without a trailing "/" gives the same result. Query and fragment
/// of the base are dropped. `component` is taken as a path: put any value from
/// outside input through `percentEncodedSegment` first.
QUrl appendingPathComponent(const QUrl& base, const QString& component);

/// Plain text concatenation without any checking or escaping, for places that
/// build a URL text from configured pieces and parse it later.
QString joinedText(const QString& head, const QString& tail);

/// `segment` percent-encoded so that it stays one path segment: "/", "?", "#",
/// "%" and every byte outside the unreserved set are escaped ("a/b" gives "a%2Fb").
QString percentEncodedSegment(const QString& segment);

/// True for "localhost", 127.0.0.0/8 and ::1 (plain http is allowed only there).
bool isLoopbackHost(const QString& host);

/// True when both URLs share scheme, host and effective port.
bool sameOrigin(const QUrl& a, const QUrl& b);

} // namespace oryn
