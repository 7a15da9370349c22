#pragma once

#include <QDate>
#include <QString>

namespace oryn {

struct ExportDestination;

/// Turns an output-name template of bracketed tokens into the base name of an
/// export (no dot, no extension). Tokens, replaced in this order as literal,
/// case-sensitive matches: [Project], [Date], [Resolution], [Codec],
/// [Destination], [FPS]. The project name, codec and destination name have
/// / \ : * ? " < > | each replaced by one "_"; nothing else is cleaned or trimmed.
struct ExportFilenameTemplate {
    ExportFilenameTemplate() = delete;

    static constexpr const char* kDefaultTemplate = "[Project]_[Resolution]";

    /// `today` fills [Date] as yyyy-MM-dd.
    static QString resolve(const QString& templateText, const QString& projectName,
                           const ExportDestination& destination, const QDate& today = QDate::currentDate());
    /// The longest file name common file systems hold, in bytes of UTF-8.
    static constexpr qsizetype kMaxFileNameBytes = 255;
    /// `base` and `extension` made into a file name: separators and control
    /// characters replaced, no leading dots, and the base shortened by whole
    /// characters until the name fits within kMaxFileNameBytes.
    static QString safeFileName(const QString& base, const QString& extension);

    /// "Audio" without a picture, "4K", "1080p", "720p", else the height and "p".
    static QString resolutionText(const ExportDestination& destination);
};

} // namespace oryn
