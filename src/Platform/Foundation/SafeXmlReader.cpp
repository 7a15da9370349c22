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

/// Counts bytes as Qt will read them: UTF-8 (and ASCII) as they stand, any other
/// encoding Qt recognises (UTF-16, UTF-32) decoded first, so a quote or an equals
/// sign is never taken from half a character.
XmlMarkupCount countOf(const QByteArray& data)
{
    const std::optional<QStringConverter::Encoding> encoding = QStringConverter::encodingForData(data, u'<');
    if (!encoding || *encoding == QStringConverter::Utf8 || *encoding == QStringConverter::Latin1)
        return XmlMarkupCount::of(QByteArrayView(data));
    QStringDecoder decoder(*encoding);
    return XmlMarkupCount::of(QString(decoder.decode(data)));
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
    : QXmlStreamReader(data)
    , m_refuseNext(countRefusal(countOf(data)))
    , m_length(data.size())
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
    if (auto refused = countRefusal(countOf(data)))
        return refused;
    QXmlStreamReader probe(data);
    return prologRefusal(probe);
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
