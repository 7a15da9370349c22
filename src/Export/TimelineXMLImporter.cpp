#include "Export/TimelineXMLImporter.h"

#include "Export/TimelineXMLParser.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFileInfo>

namespace oryn::TimelineXMLImporter {

namespace {

/// The parser bounds what a document may hold; a document within the bounds can
/// still need more memory than is free, and that refuses the document only.
std::expected<ImportResult, TimelineXMLImportError> parseWithinMemory(const QByteArray& data,
                                                                      const QString& documentFolder)
{
    return ReaderMemory::orRefuse(
        [&] {
            TimelineXMLParser parser(data, documentFolder);
            return parser.parse();
        },
        [] {
            return std::expected<ImportResult, TimelineXMLImportError>(std::unexpected(TimelineXMLImportError{
                1, QStringLiteral("The document was not imported: ") + ReaderMemory::needsMoreMemory() + u'.'}));
        });
}

} // namespace

std::expected<ImportResult, TimelineXMLImportError> importXML(const QByteArray& data)
{
    return parseWithinMemory(data, QString());
}

std::expected<ImportResult, TimelineXMLImportError> importXML(const QByteArray& data, const QString& documentFolder)
{
    return parseWithinMemory(data, documentFolder);
}

std::expected<ImportResult, TimelineXMLImportError> importFile(const QString& path)
{
    // An .fcpxmld bundle keeps its document inside.
    const QString file = QFileInfo(path).isDir() ? path + QStringLiteral("/Info.fcpxml") : path;
    const auto bytes = RegularFile::read(file, kMaxDocumentBytes);
    if (!bytes)
        return std::unexpected(TimelineXMLImportError{1, bytes.error().message()});
    // Relative media sources name files beside the document.
    return importXML(*bytes, QFileInfo(file).absolutePath());
}

} // namespace oryn::TimelineXMLImporter
