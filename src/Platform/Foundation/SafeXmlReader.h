#pragma once

#include <QString>
#include <QXmlStreamReader>

#include <expected>
#include <optional>

namespace oryn {

/// Why the XML reader for outside documents refuses one before reading it.
struct XmlRefusal {
    enum class Kind {
        /// The document type declaration declares entities.
        declaresEntities,
        /// The document type declaration gives elements default attributes.
        declaresAttributeDefaults,
        /// More attributes on one element, or in the whole document, than the
        /// bounds allow, or more namespace declarations.
        tooManyAttributes,
        /// Written in an encoding this reader does not decode, in one other than the
        /// one it declares, or not correctly encoded in it.
        unreadEncoding,
    };
    Kind kind = Kind::declaresEntities;
    /// The sentence that says why, as errorString() gives it.
    QString reason;

    bool operator==(const XmlRefusal&) const = default;
};

/// The XML reader for documents from outside (captions, interchange, LUTs): every
/// reader of such XML reads through it, so its bounds hold for all of them.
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
/// unresolved reference. Default attributes declared there are refused the same
/// way: they would add attributes to every element they name.
///
/// Qt checks an element's attributes for repeats pairwise, so one element of N
/// attributes costs N² (fifty thousand of them, a few hundred kilobytes, take
/// minutes). Before Qt reads anything, one linear pass counts the attributes
/// (XmlMarkupCount); a document with more than kMaxAttributesPerElement on one
/// element, more than kMaxAttributes in all or more than
/// kMaxNamespaceDeclarations namespace declarations is refused at the first
/// readNext(), with nothing handed out. What Qt then does is bounded by the
/// document's size times kMaxAttributesPerElement.
///
/// The attribute count must see the characters Qt will parse. Handed bytes, Qt
/// itself switches to whatever encoding the XML declaration names (EBCDIC, UTF-7,
/// Shift_JIS… through ICU), where a count of the raw bytes sees no quote and no
/// equals sign at all. So bytes are decoded here first, by the declaration, into
/// the text that is counted and that Qt reads (a string, whose declared encoding
/// Qt no longer acts on). Decoded are the encodings every XML reader knows: UTF-8
/// (and US-ASCII), ISO-8859-1, UTF-16 and UTF-32, the last two in the byte order
/// their first bytes show. Any other declared encoding, a declaration that
/// contradicts the first bytes (UTF-16 named in a document of single bytes), or
/// bytes that are not correctly encoded are refused the same way, at the first
/// readNext().
///
/// Read for a job (ReaderJob), it reports how far through the document it is and
/// stops with an error once the job is cancelled, checking every few thousand
/// tokens, so every XML reader can be watched and stopped the same way.
///
/// Read it token by token with readNext(); the base class's readers that read on
/// by themselves would pass the guard by, so they are not offered here.
class SafeXmlReader : public QXmlStreamReader {
public:
    /// Far above any element of the formats we read (an FCPXML asset has about
    /// twenty, a TTML paragraph with every style a few dozen).
    static constexpr qint64 kMaxAttributesPerElement = 64;
    static constexpr qint64 kMaxAttributes = 8'000'000;
    static constexpr qint64 kMaxNamespaceDeclarations = 1024;

    /// Bytes, decoded by the XML declaration before anything is counted.
    explicit SafeXmlReader(const QByteArray& data);
    explicit SafeXmlReader(const QString& data);

    TokenType readNext();
    bool readNextStartElement() = delete;
    QString readElementText(ReadElementTextBehaviour = ErrorOnUnexpectedElement) = delete;
    void skipCurrentElement() = delete;

    /// Why a document would be refused, or nothing when it may be read. Reads only
    /// up to the first element, after the linear count, so it costs little beside
    /// the reading itself.
    static std::optional<XmlRefusal> refusal(const QByteArray& data);
    static std::optional<XmlRefusal> refusal(const QString& data);

    /// The text of a document handed over as bytes, decoded as this reader reads it,
    /// or why it is not read.
    static std::expected<QString, XmlRefusal> decoded(const QByteArray& data);

    /// The reason given for a document that declares entities.
    static QString entitiesRefused();
    /// The reason given for a document that declares default attributes.
    static QString attributeDefaultsRefused();

    /// Tokens between two looks at the job a reader works for.
    static constexpr int kTokensPerCheck = 4096;

private:
    struct FromBytes { };
    SafeXmlReader(FromBytes, std::expected<QString, XmlRefusal> decoded);

    std::optional<XmlRefusal> m_refuseNext;
    /// The document's length in the units characterOffset() counts.
    qint64 m_length = 0;
    int m_tokensToCheck = kTokensPerCheck;
};

} // namespace oryn
