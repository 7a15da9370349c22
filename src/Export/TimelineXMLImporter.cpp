#include "Export/TimelineXMLImporter.h"

#include "Export/TimelineXMLParser.h"
#include "Platform/Foundation/RegularFile.h"

#include <QFileInfo>

namespace oryn::TimelineXMLImporter {

std::expected<ImportResult, TimelineXMLImportError> importXML(const QByteArray& data)
{
    TimelineXMLParser parser(data);
    return parser.parse();
}

std::expected<ImportResult, TimelineXMLImportError> importXML(const QByteArray& data, const QString& documentFolder)
{
    TimelineXMLParser parser(data, documentFolder);
    return parser.parse();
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
