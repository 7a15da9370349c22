#pragma once

#include "Core/Models/Marker.h"
#include "Core/Models/NLEClipType.h"
#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLImporter.h"

#include <QHash>
#include <QSet>
#include <QXmlStreamAttributes>

#include <optional>

namespace oryn {

/// The reader's state machine; use `TimelineXMLImporter::importXML`.
///
/// It keeps the resources seen so far, the open element names and a stack of the
/// clip elements being read. Clip elements nest in FCPXML (a connected clip is a
/// child of its parent clip), so every clip keeps its own builder: an inner clip is
/// filed as connected to the outer one, and the outer clip is still finished at its
/// own end. Markers, keywords and title text go to the innermost open clip.
///
/// One instance per document; `parse()` is called once.
///
/// Bounds: every piece of work is linear in the document (text split into many
/// pieces is appended in place), and the timeline built from it is bounded too:
/// a document with more than kMaxElements elements or kMaxTimelineItems clips and
/// markers is refused, since each such item costs far more memory than its few
/// bytes of XML.
class TimelineXMLParser {
public:
    static constexpr qsizetype kMaxElements = 1'000'000;
    static constexpr qsizetype kMaxTimelineItems = 100'000;

    explicit TimelineXMLParser(QByteArray data);

    std::expected<TimelineXMLImporter::ImportResult, TimelineXMLImportError> parse();

private:
    struct FormatResource {
        QString id;
        QString name;
        InterchangeRate rate;
        qint64 width = 1920;
        qint64 height = 1080;
    };

    struct AssetResource {
        QString id;
        QString name;
        QString src;
        qint64 durationFrames = 0;
        bool hasVideo = false;
        bool hasAudio = false;
    };

    struct ClipBuilder {
        QString id;
        std::optional<QString> assetId;
        NLEClipType type = NLEClipType::video;
        QString name = QStringLiteral("Clip");
        qint64 timelineStart = 0;
        qint64 duration = 0;
        qint64 sourceIn = 0;
        qint64 sourceOut = 0;
        std::optional<QString> semanticRole;
        qint64 layerIndex = 0;
        QList<QString> keywords;
        std::optional<QString> titleText;
        bool isGap = false;
        bool isConnected = false;
        std::optional<QString> parentClipId;

        ClipBuilder();
        Clip build() const;
    };

    void startElement(const QString& name, const QXmlStreamAttributes& attributes);
    void endElement(const QString& name);
    void characters(QStringView text);

    void startMediaClip(const QString& element, const QXmlStreamAttributes& attributes);
    void startTitleClip(const QXmlStreamAttributes& attributes);
    void startGapClip(const QXmlStreamAttributes& attributes);
    void pushClip(ClipBuilder builder, const QString& element);
    void finishClip();
    void addMarker(const QXmlStreamAttributes& attributes);
    void readMediaRepresentation(const QXmlStreamAttributes& attributes);

    /// A time attribute as frames at the current rate; a missing one is "0s".
    qint64 frames(const QXmlStreamAttributes& attributes, QStringView attribute, QStringView element);
    /// A timeline position: never before frame 0.
    qint64 timelinePosition(qint64 frames, QStringView element);
    void warn(const QString& warning);
    Timeline buildTimeline() const;

    static QString normalizeRole(const QString& role);
    static MarkerKind parseMarkerKind(const std::optional<QString>& completed, const std::optional<QString>& note);

    QByteArray m_data;
    QStringList m_warnings;
    qsizetype m_droppedWarnings = 0;
    QHash<QString, FormatResource> m_formats;
    QHash<QString, AssetResource> m_assetResources;
    QList<MediaAsset> m_parsedAssets;
    QSet<QString> m_parsedAssetIds;
    QList<Clip> m_primaryClips;
    QList<Clip> m_connectedClips;
    QList<Marker> m_markers;
    QString m_timelineName = QStringLiteral("Imported Timeline");
    InterchangeRate m_projectRate;
    qint64 m_projectWidth = 1920;
    qint64 m_projectHeight = 1080;
    QStringList m_elementStack;
    QList<ClipBuilder> m_clipBuilders;
    /// The "asset" element being read, for its "media-rep" children.
    std::optional<QString> m_openAssetId;
    qint64 m_spineDepth = 0;
    qsizetype m_elementCount = 0;
    qint64 m_sequenceDuration = 0;
};

} // namespace oryn
