#pragma once

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <expected>

namespace oryn {

/// Why a document could not be read at all. `description()` is the XML parser's own
/// message, or one of ours for a document refused before or while parsing.
struct TimelineXMLImportError {
    static constexpr const char* kDomain = "TimelineXMLImporter";
    int code = 1;
    QString message;

    QString domain() const { return QString::fromLatin1(kDomain); }
    QString description() const { return message; }
    bool operator==(const TimelineXMLImportError&) const = default;
};

/// Reads an FCPXML or ORYNXML document into new timelines: one per project, plus
/// one per compound clip's media, with every clip, storyline, marker, transition
/// and caption where the document places it (see TimelineXMLParser).
///
/// The document is read in one streaming pass without namespace processing or
/// external resources. Documents larger than `kMaxDocumentBytes`, nested deeper than
/// `kMaxElementDepth` or declaring entities in their DTD are refused, so a hostile
/// file cannot exhaust memory or make the parser expand text without bound.
/// Everything else that is wrong but survivable (an unknown version, unreadable or
/// out-of-range times, unusable frame rates, sources that are not local files) is
/// read as well as it can be and reported in `warnings`.
namespace TimelineXMLImporter {

struct ImportResult {
    /// The first project's timeline (an empty one when the document has none).
    Timeline timeline;
    /// The timelines of the document's later projects, in document order: every
    /// project is a timeline of its own.
    QList<Timeline> furtherTimelines;
    /// The timelines of the compound clips, by timeline id (`compoundTimelineId`
    /// of the clips that use them).
    QMap<QString, Timeline> compoundTimelines;
    /// One asset per distinct resource that a clip used, in order of first use.
    QList<MediaAsset> assets;
    /// Non-fatal findings, in order of discovery.
    QStringList warnings;
    /// What the document holds that was not read, as one message ("Not read:
    /// 3 filter-video, 1 timeMap."); empty when everything was read.
    QString notRead;
    /// How the document was read where it does not say so itself (clips kept
    /// outside any project, laid end to end on a timeline); empty otherwise.
    QString note;
};

inline constexpr qsizetype kMaxDocumentBytes = 64 * 1024 * 1024;
inline constexpr qsizetype kMaxElementDepth = 256;
/// Warnings past this many are summed up in one last line.
inline constexpr qsizetype kMaxWarnings = 100;

std::expected<ImportResult, TimelineXMLImportError> importXML(const QByteArray& data);
/// As above, for a document read from the folder `documentFolder`: relative media
/// sources name files in that folder (or below it, never above).
std::expected<ImportResult, TimelineXMLImportError> importXML(const QByteArray& data, const QString& documentFolder);
/// Reads the document at `path` (a regular file of at most kMaxDocumentBytes, or
/// an .fcpxmld bundle folder, whose document is its Info.fcpxml) and imports it
/// with its folder as the place of relative media sources.
std::expected<ImportResult, TimelineXMLImportError> importFile(const QString& path);

} // namespace TimelineXMLImporter

} // namespace oryn
