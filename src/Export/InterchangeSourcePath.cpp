/*
 * Source text from a document becomes a local file path, or nothing when its form is refused. One
 * entry point takes file URLs and bare absolute paths, the other takes relative names and joins
 * them to a folder. Both undo percent escapes first and check the decoded text, since an escape
 * can hide a slash or a NUL. Only the relative route consults the file system, to see where links
 * lead.
 */
#include "Export/InterchangeSourcePath.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

namespace oryn {

namespace {

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/// Percent-decodes UTF-8 text; none when an escape is malformed or the bytes are
/// not valid UTF-8.
std::optional<QString> percentDecoded(QStringView text)
{
    const QByteArray in = text.toUtf8();
    QByteArray out;
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] != '%') {
            out.append(in[i]);
            continue;
        }
        // An escape cut short by the end of the text counts as malformed, like one with a wrong
        // digit.
        const int high = i + 1 < in.size() ? hexValue(in[i + 1]) : -1;
        const int low = i + 2 < in.size() ? hexValue(in[i + 2]) : -1;
        if (high < 0 || low < 0)
            return std::nullopt;
        // Bytes are gathered before UTF-8 decoding because one character may span several escapes,
        // as in "%C3%A9".
        out.append(static_cast<char>(high * 16 + low));
        i += 2;
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding runs on conversion to QString, so the error flag means something only after this
    // line.
    QString decoded = decoder.decode(out);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace

std::optional<QString> localPathFromSource(QStringView source)
{
    QStringView path;
    if (source.startsWith(u"file:", Qt::CaseInsensitive)) {
        QStringView rest = source.mid(5);
        if (rest.startsWith(u"//")) {
            rest = rest.mid(2);
            const qsizetype slash = rest.indexOf(u'/');
            if (slash < 0)
                return std::nullopt;
            const QStringView host = rest.left(slash);
            if (!host.isEmpty() && host.compare(u"localhost", Qt::CaseInsensitive) != 0)
                return std::nullopt; // a file on another machine
            // The slash stays, so what follows the host is still an absolute path.
            rest = rest.mid(slash);
        }
        path = rest;
    } else {
        path = source;
    }
    if (!path.startsWith(u'/'))
        return std::nullopt; // relative, or another scheme ("http:", "concat:", "C:")

    // A name with a bare percent sign, such as "/a/100%.mov", falls back to its text as written,
    // other escapes included.
    QString decoded = percentDecoded(path).value_or(path.toString());
    if (!decoded.startsWith(u'/') || decoded.contains(QChar(u'\0')))
        return std::nullopt;
    return QDir::cleanPath(decoded);
}

std::optional<QString> localPathFromRelativeSource(QStringView source, const QString& folder)
{
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder) || source.isEmpty() || source.startsWith(u'/'))
        return std::nullopt;
    // A colon before the first slash is a scheme ("http:", "concat:", "C:").
    const qsizetype colon = source.indexOf(u':');
    const qsizetype slash = source.indexOf(u'/');
    // "a/b:c.mov" passes because its slash comes first.
    if (colon >= 0 && (slash < 0 || colon < slash))
        return std::nullopt;
    const auto decoded = percentDecoded(source);
    if (!decoded || decoded->contains(QChar(u'\0')) || decoded->startsWith(u'/'))
        return std::nullopt;
    // Splitting after decoding catches "%2E%2E" as well. A doubled or trailing slash leaves an
    // empty segment and is refused.
    for (const QStringView segment : QStringView(*decoded).split(u'/'))
        if (segment.isEmpty() || segment == u"." || segment == u"..")
            return std::nullopt;
    const QString path = QDir::cleanPath(folder + u'/' + *decoded);
    // A link beside the document may lead anywhere: what it names must still lie
    // inside the document's folder.
    const QFileInfo target(path);
    // exists() follows links and is false for a dangling one, hence the separate link test; its
    // canonical path is then empty and refused.
    if (target.isSymLink() || target.exists()) {
        const QString inside = QFileInfo(folder).canonicalFilePath();
        const QString resolved = target.canonicalFilePath();
        // The added slash keeps "/media/show2/x" from passing as inside "/media/show".
        if (inside.isEmpty() || resolved.isEmpty() || !resolved.startsWith(inside + u'/'))
            return std::nullopt;
    }
    return path;
}

} // namespace oryn
