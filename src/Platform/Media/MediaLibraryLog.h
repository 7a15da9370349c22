#pragma once

class QByteArray;

namespace oryn {

/// Keeps FFmpeg's libraries quiet on the terminal: only their errors are printed,
/// so a normal export or decode writes nothing to stderr (encoders otherwise
/// announce their settings and statistics there). Safe to call from any thread,
/// any number of times.
void quietMediaLibraryLog();

/// Lines the libraries print (FFmpeg's and the SRT library's) never show `secret`
/// (a stream key in an address they name): it reads "<key>" instead,
/// percent-encoded or not. Whatever the secrets registered, an address in such a
/// line never shows its user information or the values of secret query
/// parameters (passphrase, streamid, key, token, password…). Safe from any thread.
void hideInMediaLibraryLog(const QByteArray& secret);
/// Forgets a secret given to `hideInMediaLibraryLog`.
void showInMediaLibraryLog(const QByteArray& secret);

} // namespace oryn
