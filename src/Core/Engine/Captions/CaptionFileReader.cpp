#include "Core/Engine/Captions/CaptionFileReader.h"

#include "Core/Engine/Captions/CaptionFileParser.h"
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
    return QStringLiteral("Could not read caption file.");
}

namespace CaptionFileReader {

namespace {

/// More than one control byte, and more than one in a hundred.
bool isBinary(qsizetype controls, qsizetype size)
{
    return controls > 1 && controls * 100 > size;
}

} // namespace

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

std::expected<QList<CaptionCue>, CaptionFileError> parse(const QByteArray& bytes, const QString& extension,
                                                         qsizetype* skipped)
{
    using Kind = CaptionFileError::Kind;
    if (bytes.size() > kMaxBytes)
        return std::unexpected(CaptionFileError{Kind::tooLarge, {}});
    // UTF-16 text (with its byte-order mark) is half zero bytes: decode it first.
    const bool utf16 = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    QStringDecoder decoder(utf16 ? (bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE)
                                 : QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless);
    if (!utf16) {
        // A stray control byte here and there is a slip in a text file; many of them
        // mean it is no text at all.
        qsizetype controls = 0;
        for (const char c : bytes) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r' && u != '\f' && u != '\v') || u == 0x7F)
                ++controls;
        }
        if (isBinary(controls, bytes.size()))
            return std::unexpected(CaptionFileError{Kind::binary, {}});
    }
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::unexpected(CaptionFileError{Kind::unreadable, QStringLiteral("not UTF-8")});
    if (utf16 && text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    qsizetype controls = 0;
    for (const QChar c : text)
        if ((c.unicode() < 0x20 && c != u'\t' && c != u'\n' && c != u'\r' && c != u'\f' && c != u'\v')
            || c.unicode() == 0x7F)
            ++controls;
    if (utf16 && isBinary(controls, text.size()))
        return std::unexpected(CaptionFileError{Kind::binary, {}});
    // What is left of them shows nothing: dropped, and a vertical tab inside a line
    // is a space.
    if (controls > 0 || text.contains(u'\v')) {
        QString clean;
        clean.reserve(text.size());
        for (const QChar c : text) {
            if (c == u'\v')
                clean += u' ';
            else if ((c.unicode() >= 0x20 && c.unicode() != 0x7F) || c == u'\t' || c == u'\n' || c == u'\r'
                     || c == u'\f')
                clean += c;
        }
        text = std::move(clean);
    }

    qsizetype notRead = 0;
    QList<CaptionCue> cues;
    switch (kindOf(extension)) {
    case CaptionFileKind::webVTT: cues = CaptionFileParser::parseVTTCaptions(text, &notRead); break;
    case CaptionFileKind::scc: cues = CaptionFileParser::parseSCCCaptions(text); break;
    case CaptionFileKind::ttml: cues = CaptionFileParser::parseTTMLCaptions(text, &notRead); break;
    case CaptionFileKind::ass: cues = CaptionFileParser::parseASSCaptions(text, &notRead); break;
    case CaptionFileKind::subRip: cues = CaptionFileParser::parseSRTCaptions(text, &notRead); break;
    }
    if (cues.size() > kMaxCues)
        return std::unexpected(CaptionFileError{Kind::tooManyCues, {}});
    for (const CaptionCue& cue : cues) {
        if (tagDepth(cue.text) > kMaxTagDepth)
            return std::unexpected(CaptionFileError{Kind::nestedTooDeep, {}});
    }
    if (skipped)
        *skipped = notRead;
    return cues;
}

CaptionFileKind kindOf(const QString& extension)
{
    const QString kind = extension.toLower();
    if (kind == u"vtt")
        return CaptionFileKind::webVTT;
    if (kind == u"scc")
        return CaptionFileKind::scc;
    if (kind == u"ttml" || kind == u"dfxp" || kind == u"itt" || kind == u"xml")
        return CaptionFileKind::ttml;
    if (kind == u"ass" || kind == u"ssa")
        return CaptionFileKind::ass;
    return CaptionFileKind::subRip;
}

QStringList extensions()
{
    return {QStringLiteral("srt"), QStringLiteral("vtt"),  QStringLiteral("scc"),
            QStringLiteral("itt"), QStringLiteral("ttml"), QStringLiteral("dfxp"),
            QStringLiteral("xml"), QStringLiteral("ass"),  QStringLiteral("ssa")};
}

QString skippedText(qsizetype skipped)
{
    if (skipped <= 0)
        return {};
    return skipped == 1 ? QStringLiteral("1 caption with unreadable times was skipped.")
                        : QStringLiteral("%1 captions with unreadable times were skipped.").arg(skipped);
}

std::expected<QList<CaptionCue>, CaptionFileError> read(const QString& path, qsizetype* skipped)
{
    using Kind = CaptionFileError::Kind;
    const QFileInfo info(path);
    if (info.exists() && info.isFile() && info.size() > kMaxBytes)
        return std::unexpected(CaptionFileError{Kind::tooLarge, path});
    auto bytes = RegularFile::read(path, kMaxBytes);
    if (!bytes) {
        qCWarning(lcCaptions) << "Could not read caption file" << bytes.error().message();
        return std::unexpected(CaptionFileError{Kind::unreadable, bytes.error().message()});
    }
    auto cues = parse(*bytes, info.suffix(), skipped);
    if (!cues)
        qCWarning(lcCaptions) << "Refused caption file" << path << cues.error().description();
    return cues;
}

} // namespace CaptionFileReader

} // namespace oryn
