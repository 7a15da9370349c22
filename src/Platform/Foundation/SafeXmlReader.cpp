#include "Platform/Foundation/SafeXmlReader.h"

namespace oryn {

namespace {

/// Reads the prolog, where a document type declaration must stand, and stops at
/// the first element: entities declared anywhere later are an error to Qt itself.
std::optional<QString> prologRefusal(QXmlStreamReader& probe)
{
    while (!probe.atEnd()) {
        switch (probe.readNext()) {
        case QXmlStreamReader::DTD:
            // Qt lists general entities; a parameter entity is not listed but still
            // spelled out in the declaration's text.
            if (!probe.entityDeclarations().isEmpty() || probe.text().contains(u"<!ENTITY"))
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
    if (const auto reason = refusal(data))
        raiseError(*reason);
}

SafeXmlReader::SafeXmlReader(const QString& data)
    : QXmlStreamReader(data)
{
    if (const auto reason = refusal(data))
        raiseError(*reason);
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
