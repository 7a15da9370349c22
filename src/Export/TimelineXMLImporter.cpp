#include "Export/TimelineXMLImporter.h"

#include "Export/TimelineXMLParser.h"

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

} // namespace oryn::TimelineXMLImporter
