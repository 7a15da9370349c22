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
/// refused before a single element is read: the declaration is still handed out
/// (a reader with a reason of its own to refuse it can give that reason), and the
/// next readNext() stops with hasError() set and errorString() saying why. A type
/// declaration without entities (`<!DOCTYPE fcpxml>`) is read as usual; an
/// external subset is never loaded, so an entity it would declare stays an
/// unresolved reference.
///
/// Read it token by token with readNext(); the base class's readers that read on
/// by themselves would pass the guard by, so they are not offered here.
class SafeXmlReader : public QXmlStreamReader {
public:
    explicit SafeXmlReader(const QByteArray& data);
    explicit SafeXmlReader(const QString& data);

    TokenType readNext();
    bool readNextStartElement() = delete;
    QString readElementText(ReadElementTextBehaviour = ErrorOnUnexpectedElement) = delete;
    void skipCurrentElement() = delete;

    /// Why a document would be refused, or nothing when it may be read. Reads only
    /// up to the first element, so it costs little beside the reading itself.
    static std::optional<QString> refusal(const QByteArray& data);
    static std::optional<QString> refusal(const QString& data);

    /// The reason given for a document that declares entities.
    static QString entitiesRefused();

private:
    bool m_refuseNext = false;
};

} // namespace oryn
