#include "Platform/Foundation/SafeXmlReader.h"

namespace oryn {

namespace {

/// Qt lists general entities; a parameter entity is not listed but still spelled
/// out in the declaration's text.
bool declaresEntities(const QXmlStreamReader& xml)
{
    return !xml.entityDeclarations().isEmpty() || xml.text().contains(u"<!ENTITY");
}

/// Reads the prolog, where a document type declaration must stand, and stops at
/// the first element: entities declared anywhere later are an error to Qt itself.
std::optional<QString> prologRefusal(QXmlStreamReader& probe)
{
    while (!probe.atEnd()) {
        switch (probe.readNext()) {
        case QXmlStreamReader::DTD:
            if (declaresEntities(probe))
                return SafeXmlReader::entitiesRefused();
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
{
}

SafeXmlReader::SafeXmlReader(const QString& data)
    : QXmlStreamReader(data)
{
}

QXmlStreamReader::TokenType SafeXmlReader::readNext()
{
    if (m_refuseNext) {
        m_refuseNext = false;
        raiseError(entitiesRefused());
        return Invalid;
    }
    const TokenType token = QXmlStreamReader::readNext();
    // Nothing expands before the first element, which the next token could be.
    if (token == DTD && declaresEntities(*this))
        m_refuseNext = true;
    return token;
}

std::optional<QString> SafeXmlReader::refusal(const QByteArray& data)
{
    QXmlStreamReader probe(data);
    return prologRefusal(probe);
}

std::optional<QString> SafeXmlReader::refusal(const QString& data)
{
    QXmlStreamReader probe(data);
    return prologRefusal(probe);
}

QString SafeXmlReader::entitiesRefused()
{
    return QStringLiteral("The document declares XML entities, which are not read.");
}

} // namespace oryn
