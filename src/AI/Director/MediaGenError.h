#pragma once

#include <QString>

namespace oryn {

/// Why a media-generation call gave no job. The client's own errors are the
/// service's refusal (`serverError`, with its text) and an address that cannot be
/// formed (`invalidURL`); transport and decoding failures carry their own readable
/// text. Callers show `description()`.
struct MediaGenError {
    enum class Kind { serverError, invalidURL, transport, decoding };
    Kind kind = Kind::serverError;
    QString message;

    QString description() const;
    bool operator==(const MediaGenError&) const = default;

    static MediaGenError serverError(const QString& text) { return {Kind::serverError, text}; }
    static MediaGenError invalidURL() { return {Kind::invalidURL, {}}; }
    static MediaGenError transport(const QString& text) { return {Kind::transport, text}; }
    static MediaGenError decoding(const QString& text) { return {Kind::decoding, text}; }

    static constexpr const char* kInvalidURLText = "Invalid media generation URL";
    static constexpr const char* kNeedsTokenText = "Media generation needs a token (ORYN_MEDIA_GEN_TOKEN)";
};

} // namespace oryn
