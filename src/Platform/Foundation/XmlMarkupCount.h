#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace oryn {

/// What one pass over a document's markup finds, before any XML parser reads it:
/// the attributes of its start tags, counted by their "=" outside quoted values
/// (each attribute has exactly one), and the namespace declarations among them.
/// Comments, CDATA sections, processing instructions and declarations are passed
/// over by the rules that end them in XML itself, so nothing the parser will take
/// for an attribute is missed; a malformed document may count more than it has.
///
/// The pass looks at each character once: it costs the same for any document of
/// its size, and it is what keeps the parser's own work on attributes, which grows
/// with the square of their number on one element, within a bound.
struct XmlMarkupCount {
    qint64 attributes = 0;
    qint64 mostOnOneElement = 0;
    qint64 namespaceDeclarations = 0;
    /// Characters looked at: the document's length, once.
    qint64 charactersScanned = 0;

    bool operator==(const XmlMarkupCount&) const = default;

    /// The counts of a document in an encoding whose ASCII characters are single
    /// bytes of their own (UTF-8 and its subsets).
    static XmlMarkupCount of(QByteArrayView utf8);
    static XmlMarkupCount of(QStringView text);
};

} // namespace oryn
