#include "Platform/Foundation/SafeXmlReader.h"

#include "Platform/Foundation/ReaderJob.h"
#include "Platform/Foundation/XmlMarkupCount.h"

#include <algorithm>

#include <QStringDecoder>

namespace oryn {

namespace {

/// Qt lists general entities; a parameter entity is not listed but still spelled
/// out in the declaration's text.
bool declaresEntities(const QXmlStreamReader& xml)
{
    return !xml.entityDeclarations().isEmpty() || xml.text().contains(u"<!ENTITY");
}

std::optional<XmlRefusal> declarationRefusal(const QXmlStreamReader& xml)
{
    if (declaresEntities(xml))
        return XmlRefusal{XmlRefusal::Kind::declaresEntities, SafeXmlReader::entitiesRefused()};
    if (xml.text().contains(u"<!ATTLIST"))
        return XmlRefusal{XmlRefusal::Kind::declaresAttributeDefaults, SafeXmlReader::attributeDefaultsRefused()};
    return std::nullopt;
}

std::optional<XmlRefusal> countRefusal(const XmlMarkupCount& count)
{
    const auto refuse = [](QString reason) {
        return XmlRefusal{XmlRefusal::Kind::tooManyAttributes, std::move(reason)};
    };
    if (count.mostOnOneElement > SafeXmlReader::kMaxAttributesPerElement)
        return refuse(QStringLiteral("The document has an element with more than %1 attributes, which is not read.")
                          .arg(SafeXmlReader::kMaxAttributesPerElement));
    if (count.attributes > SafeXmlReader::kMaxAttributes)
        return refuse(QStringLiteral("The document has more than %1 attributes, which is not read.")
                          .arg(SafeXmlReader::kMaxAttributes));
    if (count.namespaceDeclarations > SafeXmlReader::kMaxNamespaceDeclarations)
        return refuse(QStringLiteral("The document declares more than %1 namespaces, which is not read.")
                          .arg(SafeXmlReader::kMaxNamespaceDeclarations));
    return std::nullopt;
}

std::unexpected<XmlRefusal> encodingRefusal(QString reason)
{
    return std::unexpected(XmlRefusal{XmlRefusal::Kind::unreadEncoding, std::move(reason)});
}

/// How many bytes one code unit of the encoding takes: what the first bytes show.
int unitBytes(QStringConverter::Encoding encoding)
{
    switch (encoding) {
    case QStringConverter::Utf16:
    case QStringConverter::Utf16LE:
    case QStringConverter::Utf16BE: return 2;
    case QStringConverter::Utf32:
    case QStringConverter::Utf32LE:
    case QStringConverter::Utf32BE: return 4;
    default: return 1;
    }
}

struct DecodedAs {
    QStringConverter::Encoding encoding = QStringConverter::Utf8;
    /// US-ASCII: UTF-8 that must not go past its first 128 characters.
    bool asciiOnly = false;
};

/// The encodings decoded here, by the names XML documents give them, compared
/// without regard to case, hyphens or underscores.
std::optional<DecodedAs> decodedAs(QStringView declared)
{
    QString key;
    for (const QChar c : declared) {
        if (c != u'-' && c != u'_')
            key += c.toLower();
    }
    using E = QStringConverter::Encoding;
    static const std::pair<QStringView, DecodedAs> known[] = {
        {u"utf8", {E::Utf8}},       {u"usascii", {E::Utf8, true}}, {u"ascii", {E::Utf8, true}},
        {u"iso88591", {E::Latin1}}, {u"latin1", {E::Latin1}},      {u"utf16", {E::Utf16}},
        {u"utf16le", {E::Utf16LE}}, {u"utf16be", {E::Utf16BE}},    {u"iso10646ucs2", {E::Utf16}},
        {u"ucs2", {E::Utf16}},      {u"utf32", {E::Utf32}},        {u"utf32le", {E::Utf32LE}},
        {u"utf32be", {E::Utf32BE}}, {u"iso10646ucs4", {E::Utf32}}, {u"ucs4", {E::Utf32}},
    };
    for (const auto& [name, as] : known) {
        if (key == name)
            return as;
    }
    return std::nullopt;
}

bool isXmlSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

/// The encoding an XML declaration at the very start of `text` names, if it has
/// one. A declaration this cannot follow names none here: Qt reports it itself, and
/// the text Qt is handed no longer depends on it.
std::optional<QStringView> declaredEncoding(QStringView text)
{
    if (!text.startsWith(u"<?xml") || text.size() < 6 || !isXmlSpace(text[5]))
        return std::nullopt;
    const qsizetype end = text.indexOf(u"?>", 5);
    if (end < 0)
        return std::nullopt;
    qsizetype i = 5;
    const auto skipSpace = [&] {
        while (i < end && isXmlSpace(text[i]))
            ++i;
    };
    while (true) {
        skipSpace();
        const qsizetype nameStart = i;
        while (i < end && text[i].isLetter())
            ++i;
        if (i == nameStart)
            return std::nullopt;
        const QStringView name = text.sliced(nameStart, i - nameStart);
        skipSpace();
        if (i >= end || text[i] != u'=')
            return std::nullopt;
        ++i;
        skipSpace();
        if (i >= end || (text[i] != u'"' && text[i] != u'\''))
            return std::nullopt;
        const qsizetype close = text.indexOf(text[i], i + 1);
        if (close < 0 || close > end)
            return std::nullopt;
        if (name == u"encoding")
            return text.sliced(i + 1, close - i - 1);
        i = close + 1;
    }
}

/// The XML declaration read from the first bytes: the declaration is ASCII in a
/// document of single bytes, and of two or four bytes a character otherwise.
std::optional<QString> declarationEncoding(const QByteArray& data, QStringConverter::Encoding firstBytes)
{
    if (unitBytes(firstBytes) == 1) {
        QByteArrayView bytes(data);
        if (bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        if (!bytes.startsWith("<?xml"))
            return std::nullopt;
        const qsizetype end = bytes.indexOf("?>");
        if (end < 0)
            return std::nullopt;
        const QString head = QString::fromLatin1(bytes.first(end + 2));
        const auto named = declaredEncoding(head);
        return named ? std::optional<QString>(named->toString()) : std::nullopt;
    }
    // The declaration stands at the start; the rest is decoded by the bytes' own
    // form whatever it says further on.
    constexpr qsizetype kDeclarationBytes = 16 * 1024;
    QStringDecoder decoder(firstBytes);
    const QString text = decoder.decode(QByteArrayView(data).first(std::min(data.size(), kDeclarationBytes)));
    const auto named = declaredEncoding(text);
    return named ? std::optional<QString>(named->toString()) : std::nullopt;
}

/// A declared name as it may be shown: XML allows letters, digits and ".-_" in one.
QString shownEncodingName(const QString& name)
{
    constexpr qsizetype kLongest = 40;
    const bool plain =
        !name.isEmpty() && name.size() <= kLongest && std::all_of(name.cbegin(), name.cend(), [](QChar c) {
            return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'.'
                || c == u'-' || c == u'_';
        });
    return plain ? u'"' + name + u'"' : QStringLiteral("with a name that is not an encoding's");
}

std::expected<QString, XmlRefusal> decodedDocument(const QByteArray& data)
{
    // A byte order mark, or the first character "<" in two or four bytes.
    const QStringConverter::Encoding firstBytes =
        QStringConverter::encodingForData(data, u'<').value_or(QStringConverter::Utf8);
    DecodedAs as{firstBytes};
    if (const std::optional<QString> declared = declarationEncoding(data, firstBytes)) {
        const std::optional<DecodedAs> named = decodedAs(*declared);
        if (!named)
            return encodingRefusal(
                QStringLiteral("The document is written in the encoding %1, which is not read: save it as UTF-8.")
                    .arg(shownEncodingName(*declared)));
        const bool utf8Mark = data.startsWith("\xEF\xBB\xBF");
        if (unitBytes(named->encoding) != unitBytes(firstBytes)
            || (utf8Mark && named->encoding != QStringConverter::Utf8))
            return encodingRefusal(QStringLiteral("The document declares the encoding %1 but is not written in it.")
                                       .arg(shownEncodingName(*declared)));
        // The order of the bytes is what the first bytes show; the width agrees.
        if (unitBytes(firstBytes) == 1)
            as = *named;
    }
    QStringDecoder decoder(as.encoding);
    QString text = decoder.decode(data);
    const bool pastAscii =
        as.asciiOnly && std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() > 0x7F; });
    if (decoder.hasError() || pastAscii)
        return encodingRefusal(QStringLiteral("The document is not correctly encoded as %1.")
                                   .arg(as.asciiOnly
                                            ? QStringLiteral("US-ASCII")
                                            : QString::fromLatin1(QStringConverter::nameForEncoding(as.encoding))));
    return text;
}

/// Reads the prolog, where a document type declaration must stand, and stops at
/// the first element: entities declared anywhere later are an error to Qt itself.
std::optional<XmlRefusal> prologRefusal(QXmlStreamReader& probe)
{
    while (!probe.atEnd()) {
        switch (probe.readNext()) {
        case QXmlStreamReader::DTD:
            if (auto refused = declarationRefusal(probe))
                return refused;
            break;
        case QXmlStreamReader::StartElement: return std::nullopt;
        default: break;
        }
    }
    return std::nullopt;
}

} // namespace

SafeXmlReader::SafeXmlReader(const QByteArray& data)
    : SafeXmlReader(FromBytes{}, decodedDocument(data))
{
}

SafeXmlReader::SafeXmlReader(FromBytes, std::expected<QString, XmlRefusal> decoded)
    : QXmlStreamReader(decoded ? *decoded : QString())
    , m_refuseNext(decoded ? countRefusal(XmlMarkupCount::of(QStringView(*decoded)))
                           : std::optional<XmlRefusal>(decoded.error()))
    , m_length(decoded ? decoded->size() : 0)
{
}

SafeXmlReader::SafeXmlReader(const QString& data)
    : QXmlStreamReader(data)
    , m_refuseNext(countRefusal(XmlMarkupCount::of(QStringView(data))))
    , m_length(data.size())
{
}

QXmlStreamReader::TokenType SafeXmlReader::readNext()
{
    if (m_refuseNext) {
        const QString reason = m_refuseNext->reason;
        m_refuseNext.reset();
        raiseError(reason);
        return Invalid;
    }
    if (--m_tokensToCheck <= 0 && ReaderJob::current()) {
        m_tokensToCheck = kTokensPerCheck;
        if (ReaderJob::cancelled()) {
            raiseError(ReaderJob::stoppedText());
            return Invalid;
        }
        // Bytes and characters differ a little for text beyond ASCII: close enough
        // for a progress bar.
        if (m_length > 0)
            ReaderJob::report(float(std::min<qint64>(characterOffset(), m_length)) / float(m_length));
    }
    const TokenType token = QXmlStreamReader::readNext();
    // Nothing expands, and no default attribute is added, before the first element,
    // which the next token could be.
    if (token == DTD)
        m_refuseNext = declarationRefusal(*this);
    return token;
}

std::optional<XmlRefusal> SafeXmlReader::refusal(const QByteArray& data)
{
    const std::expected<QString, XmlRefusal> text = decodedDocument(data);
    if (!text)
        return text.error();
    return refusal(*text);
}

std::expected<QString, XmlRefusal> SafeXmlReader::decoded(const QByteArray& data)
{
    return decodedDocument(data);
}

std::optional<XmlRefusal> SafeXmlReader::refusal(const QString& data)
{
    if (auto refused = countRefusal(XmlMarkupCount::of(QStringView(data))))
        return refused;
    QXmlStreamReader probe(data);
    return prologRefusal(probe);
}

QString SafeXmlReader::entitiesRefused()
{
    return QStringLiteral("The document declares XML entities, which are not read.");
}

QString SafeXmlReader::attributeDefaultsRefused()
{
    return QStringLiteral("The document declares default attributes, which are not read.");
}

} // namespace oryn
