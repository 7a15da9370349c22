#include "Platform/Media/LutReferences.h"

#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Foundation/SafeXmlReader.h"
#include "Platform/Media/LutTransform.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace oryn::LutReferences {

namespace {

using Kind = LutFileError::Kind;

std::unexpected<LutFileError> refuse(Kind kind, QString detail = {})
{
    return std::unexpected(LutFileError{kind, std::move(detail)});
}

/// Elements of a process list that describe it rather than change pixels.
bool isDescription(QStringView name)
{
    for (const QStringView known : {u"Description", u"InputDescriptor", u"OutputDescriptor", u"Info"})
        if (name.compare(known, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

/// OpenColorIO's colour decision list reader takes an element whose name merely
/// begins with "ColorDecisionList" or "ColorCorrectionCollection" for that element
/// and then reads through a null pointer; only the names themselves are let through.
std::optional<QString> misreadName(QStringView qualified)
{
    for (const QStringView known : {u"ColorDecisionList", u"ColorCorrectionCollection"})
        if (qualified.startsWith(known) && qualified.size() != known.size())
            return qualified.toString() + QStringLiteral(" is no element of a LUT");
    return std::nullopt;
}

struct Walk {
    const QString folder; ///< what references may resolve into
    const TextCheck& textCheck;
    Checked checked;
    qint64 bytesRead = 0; ///< by the LUT and the files it refers to, together under the LUT size cap
    QCryptographicHash hash{QCryptographicHash::Sha1};
};

std::expected<void, LutFileError> walk(Walk& w, const QByteArray& bytes, int depth);

std::expected<void, LutFileError> follow(Walk& w, const QString& target, int depth)
{
    const QString shown = QFileInfo(target).fileName().isEmpty() ? target : QFileInfo(target).fileName();
    if (depth >= kMaxDepth)
        return refuse(Kind::badReference,
                      QStringLiteral("references nest deeper than ") + CountText::of(kMaxDepth, u"file"));
    if (target.isEmpty())
        return refuse(Kind::badReference, QStringLiteral("a reference names no file"));
    // OpenColorIO puts its context's variables in for "$NAME" and "%NAME%" before it
    // looks: such a path may not name the file checked here.
    if (target.contains(u'$') || target.contains(u'%'))
        return refuse(Kind::badReference, shown + QStringLiteral(": a path with variables cannot be checked"));
    // OpenColorIO looks for a relative path in its search path, which holds the
    // first LUT's folder alone, whichever file refers to it.
    const QString resolved = QDir::cleanPath(QFileInfo(target).isAbsolute() ? target : QDir(w.folder).filePath(target));
    if (!RegularFile::resolvesInside(resolved, w.folder))
        return refuse(Kind::badReference, shown + QStringLiteral(": outside the LUT's folder"));
    const qint64 room = LutTransform::kMaxFileBytes - w.bytesRead;
    const auto bytes = RegularFile::read(resolved, room, w.folder);
    if (!bytes) {
        const QFileInfo info(resolved);
        if (info.isFile() && !info.isSymLink() && info.size() > LutTransform::kMaxFileBytes)
            return refuse(Kind::badReference, shown + QStringLiteral(": larger than 64 MB"));
        if (info.isFile() && !info.isSymLink() && info.size() > room)
            return refuse(Kind::tooLarge, QStringLiteral("together with the files it refers to"));
        return refuse(Kind::badReference, shown + QStringLiteral(": ") + bytes.error().message());
    }
    if (const auto text = w.textCheck(*bytes); !text)
        return refuse(Kind::badReference, shown + QStringLiteral(": ") + text.error().description());
    w.bytesRead += bytes->size();
    ++w.checked.referencedFiles;
    w.hash.addData(QFile::encodeName(resolved));
    w.hash.addData(QByteArrayView("\0", 1));
    w.hash.addData(QCryptographicHash::hash(*bytes, QCryptographicHash::Sha1));
    return walk(w, *bytes, depth + 1);
}

std::expected<void, LutFileError> walk(Walk& w, const QByteArray& bytes, int depth)
{
    if (!isXml(bytes)) {
        ++w.checked.operators;
        return {};
    }
    SafeXmlReader xml(bytes);
    int level = 0;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD: return refuse(Kind::notALut, QStringLiteral("a document type declaration"));
        case QXmlStreamReader::EntityReference: return refuse(Kind::notALut, QStringLiteral("an entity reference"));
        case QXmlStreamReader::StartElement: {
            ++level;
            const QStringView name = xml.name();
            // The reader sees names as written, prefix and all.
            if (const std::optional<QString> misread = misreadName(xml.qualifiedName()))
                return refuse(Kind::notALut, *misread);
            if (level == 2 && !isDescription(name) && ++w.checked.operators > kMaxOperators)
                return refuse(Kind::tooManyOperators);
            if (name.compare(u"Reference", Qt::CaseInsensitive) == 0) {
                const QXmlStreamAttributes attributes = xml.attributes();
                for (const QXmlStreamAttribute& a : attributes) {
                    const QStringView key = a.name();
                    if (key.compare(u"alias", Qt::CaseInsensitive) == 0
                        || key.compare(u"basePath", Qt::CaseInsensitive) == 0)
                        return refuse(Kind::badReference,
                                      QStringLiteral("a reference by %1 cannot be checked").arg(key.toString()));
                }
                // The last "path" wins in a reader that takes attributes in turn;
                // every one of them must pass.
                bool named = false;
                for (const QXmlStreamAttribute& a : attributes) {
                    if (a.name().compare(u"path", Qt::CaseInsensitive) != 0)
                        continue;
                    named = true;
                    if (const auto ok = follow(w, a.value().toString(), depth); !ok)
                        return ok;
                }
                if (!named)
                    return refuse(Kind::badReference, QStringLiteral("a reference names no file"));
            }
            break;
        }
        case QXmlStreamReader::EndElement: --level; break;
        default: break;
        }
    }
    if (xml.hasError())
        return refuse(Kind::notALut, xml.errorString());
    return {};
}

} // namespace

bool isXml(const QByteArray& bytes)
{
    QByteArrayView text(bytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    return text.trimmed().startsWith('<');
}

std::expected<Checked, LutFileError> check(const QString& path, const QByteArray& bytes, const TextCheck& textCheck)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    Walk w{QFileInfo(absolute).absolutePath(), textCheck, {}};
    w.bytesRead = bytes.size();
    if (const auto ok = walk(w, bytes, 0); !ok)
        return std::unexpected(ok.error());
    if (w.checked.referencedFiles > 0)
        w.checked.referencesHash = w.hash.result().toHex();
    return w.checked;
}

} // namespace oryn::LutReferences
