#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <optional>

namespace oryn {

/// The XML reader for documents from outside (captions, interchange, LUTs).
///
/// An internal entity is how a few megabytes of XML become gigabytes of text: Qt
/// caps what one entity may expand to, not how often it is used, so one declared
/// entity referred to two million times is enough. No document we read has a use
/// for entities of its own, so a document whose type declaration declares any is
/// refused before a single element is read: the reader starts at its end with
/// hasError() set and errorString() saying why. A type declaration without
/// entities (`<!DOCTYPE fcpxml>`) is read as usual; an external subset is never
/// loaded, so an entity it would declare stays an unresolved reference.
///
/// Use it exactly as a QXmlStreamReader; it adds nothing to reading itself.
class SafeXmlReader : public QXmlStreamReader {
public:
    explicit SafeXmlReader(const QByteArray& data);
    explicit SafeXmlReader(const QString& data);

    /// Why a document would be refused, or nothing when it may be read. Reads only
    /// up to the first element, so it costs little beside the reading itself.
    static std::optional<QString> refusal(const QByteArray& data);
    static std::optional<QString> refusal(const QString& data);

    /// The reason given for a document that declares entities.
    static QString entitiesRefused();
};

} // namespace oryn
