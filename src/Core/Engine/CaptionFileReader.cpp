/*
 * Loads a caption file, rejects content outside the limits and hands the text to the parser its
 * extension selects. read() fetches the bytes and logs failures; parse() does the checking,
 * cheapest first, so text in memory meets the same rules. A failure at any step ends the work with
 * a CaptionFileError and no cues.
 */
#include "Core/Engine/CaptionFileReader.h"

#include "Core/Engine/CaptionFileParser.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

namespace oryn {

namespace {
Q_LOGGING_CATEGORY(lcCaptions, "oryn.captionImport")
}

QString CaptionFileError::description() const
{
    switch (kind) {
    case Kind::unreadable: return QStringLiteral("Could not read caption file.");
    case Kind::tooLarge:
        return QStringLiteral("Caption file is too large to import (over %1 MB).")
            .arg(CaptionFileReader::kMaxBytes / (1024 * 1024));
    case Kind::binary: return QStringLiteral("This is not a caption file: it holds binary data.");
    case Kind::nestedTooDeep: return QStringLiteral("Caption file refused: its text formatting is nested too deeply.");
    case Kind::tooManyCues:
        return QStringLiteral("Caption file refused: it holds more than %1 captions.").arg(CaptionFileReader::kMaxCues);
    }
    // Reached just for a value outside the enumeration; the switch has no default, so compilers
    // can warn about a new kind left without a sentence.
    return QStringLiteral("Could not read caption file.");
}

namespace CaptionFileReader {

// Counts "<" before a letter as opening and "</" as closing, without matching names. A stray
// closing tag cannot push the depth below 0, so "</i><b>" gives 1. Past the limit the result is
// just kMaxTagDepth + 1, not the full depth.
int tagDepth(const QString& text)
{
    int depth = 0;
    int deepest = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'<')
            continue;
        const QChar next = text[i + 1];
        if (next == u'/') {
            depth = std::max(0, depth - 1);
        } else if (next.isLetter()) {
            deepest = std::max(deepest, ++depth);
            if (deepest > kMaxTagDepth)
                return deepest; // no need to look further
        }
    }
    return deepest;
}

std::expected<QList<CaptionCue>, CaptionFileError> parse(const QByteArray& bytes, const QString& extension)
{
    using Kind = CaptionFileError::Kind;
    if (bytes.size() > kMaxBytes)
        return std::unexpected(CaptionFileError{Kind::tooLarge, {}});
    for (const char c : bytes) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and all
        // non-ASCII text would be refused as binary.
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f') || u == 0x7F)
            return std::unexpected(CaptionFileError{Kind::binary, {}});
    }
    // Stateless decoding reports a character cut off at the end of the data as an error instead of
    // waiting for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return std::unexpected(CaptionFileError{Kind::unreadable, QStringLiteral("not UTF-8")});

    const QString kind = extension.toLower();
    QList<CaptionCue> cues = kind == QLatin1String("vtt") ? CaptionFileParser::parseVTTCaptions(text)
        : kind == QLatin1String("scc")                    ? CaptionFileParser::parseSCCCaptions(text)
                                                          : CaptionFileParser::parseSRTCaptions(text);
    // Counted after parsing; kMaxBytes already bounds how much text the parsers see. Exactly
    // kMaxCues cues still pass.
    if (cues.size() > kMaxCues)
        return std::unexpected(CaptionFileError{Kind::tooManyCues, {}});
    for (const CaptionCue& cue : cues) {
        if (tagDepth(cue.text) > kMaxTagDepth)
            return std::unexpected(CaptionFileError{Kind::nestedTooDeep, {}});
    }
    return cues;
}

std::expected<QList<CaptionCue>, CaptionFileError> read(const QString& path)
{
    using Kind = CaptionFileError::Kind;
    const QFileInfo info(path);
    // Checked before reading so that an oversized file gets its own message: every error of the
    // read below is reported as unreadable.
    if (info.exists() && info.isFile() && info.size() > kMaxBytes)
        return std::unexpected(CaptionFileError{Kind::tooLarge, path});
    auto bytes = RegularFile::read(path, kMaxBytes);
    if (!bytes) {
        qCWarning(lcCaptions) << "Could not read caption file" << bytes.error().message();
        return std::unexpected(CaptionFileError{Kind::unreadable, bytes.error().message()});
    }
    // suffix() is the part after the last dot, so "talk.en.vtt" selects WebVTT.
    auto cues = parse(*bytes, info.suffix());
    if (!cues)
        qCWarning(lcCaptions) << "Refused caption file" << path << cues.error().description();
    return cues;
}

} // namespace CaptionFileReader

} // namespace oryn
