#include "Export/TimelineXMLParser.h"

#include "Core/Models/AudioSettings.h"
#include "Core/Models/Transform.h"
#include "Export/InterchangeSourcePath.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/Uuid.h"

#include <QLoggingCategory>
#include <QXmlStreamReader>

#include <algorithm>

Q_LOGGING_CATEGORY(lcTimelineXMLImporter, "oryn.timelinexmlimporter")

namespace oryn {

namespace {

// Frame rates beyond this are not a timeline's; such a format reads as 30 fps.
constexpr double kMaxFrameRate = 1000;
// Values quoted in warnings are cut to this length.
constexpr qsizetype kQuotedLength = 48;

QString quoted(QStringView value)
{
    if (value.size() <= kQuotedLength)
        return value.toString();
    return value.left(kQuotedLength).toString() + u"\u2026";
}

std::optional<QString> attribute(const QXmlStreamAttributes& attributes, QStringView name)
{
    const QString key = name.toString();
    if (!attributes.hasAttribute(key))
        return std::nullopt;
    return attributes.value(key).toString();
}

QString attributeOr(const QXmlStreamAttributes& attributes, QStringView name, const QString& fallback)
{
    return attribute(attributes, name).value_or(fallback);
}

/// A positive decimal integer (digits only), or none.
std::optional<qint64> positiveInteger(const std::optional<QString>& text)
{
    if (!text || text->isEmpty() || text->size() > 18)
        return std::nullopt;
    for (const QChar c : *text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 value = text->toLongLong();
    return value > 0 ? std::optional(value) : std::nullopt;
}

QString markerColor(MarkerKind kind)
{
    switch (kind) {
    case MarkerKind::standard: return QStringLiteral("#6ba0e0");
    case MarkerKind::chapter: return QStringLiteral("#d6c071");
    case MarkerKind::todoIncomplete: return QStringLiteral("#dc7a6d");
    case MarkerKind::todoCompleted: return QStringLiteral("#7dc998");
    case MarkerKind::red: return QStringLiteral("#dc7a6d");
    }
    return QStringLiteral("#6ba0e0");
}

bool isMediaClip(QStringView name)
{
    return name == u"asset-clip" || name == u"video" || name == u"audio" || name == u"mc-clip";
}

bool isClipElement(QStringView name)
{
    return isMediaClip(name) || name == u"title" || name == u"gap";
}

} // namespace

TimelineXMLParser::ClipBuilder::ClipBuilder()
    : id(newUuidString())
{
}

Clip TimelineXMLParser::ClipBuilder::build() const
{
    Clip clip;
    clip.id = id;
    clip.assetId = assetId;
    // Gaps become the model's gap clips rather than video clips without media.
    clip.type = isGap ? NLEClipType::gap : type;
    clip.name = name;
    clip.timelineStartFrame = timelineStart;
    clip.durationFrames = std::max<qint64>(duration, 1);
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = std::max(sourceOut, saturatingAdd(sourceIn, 1));
    clip.layerIndex = layerIndex;
    clip.editDetails().semanticRole = semanticRole;
    clip.editDetails().titleText = titleText;
    if (!keywords.isEmpty())
        clip.editDetails().keywords = keywords;
    if (parentClipId) {
        clip.parentClipId = parentClipId;
        clip.connectionFrame = timelineStart;
    }
    clip.editDetails().transform = Transform();
    clip.editDetails().audio = AudioSettings::neutral();
    return clip;
}

TimelineXMLParser::TimelineXMLParser(QByteArray data)
    : m_data(std::move(data))
{
}

std::expected<TimelineXMLImporter::ImportResult, TimelineXMLImportError> TimelineXMLParser::parse()
{
    const auto failure = [](const QString& message) {
        qCWarning(lcTimelineXMLImporter) << "import failed:" << message;
        return std::unexpected(TimelineXMLImportError{1, message});
    };
    if (m_data.size() > TimelineXMLImporter::kMaxDocumentBytes)
        return failure(QStringLiteral("The document is larger than %1 MB.")
                           .arg(TimelineXMLImporter::kMaxDocumentBytes / (1024 * 1024)));

    QXmlStreamReader xml(m_data);
    xml.setNamespaceProcessing(false);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are where expansion bombs and external references live; an
            // interchange document has no use for them.
            if (!xml.entityDeclarations().isEmpty())
                xml.raiseError(QStringLiteral("The document declares entities, which are not supported."));
            break;
        case QXmlStreamReader::StartElement:
            if (m_elementStack.size() >= TimelineXMLImporter::kMaxElementDepth) {
                xml.raiseError(QStringLiteral("The document nests elements more than %1 deep.")
                                   .arg(TimelineXMLImporter::kMaxElementDepth));
                break;
            }
            if (++m_elementCount > kMaxElements) {
                xml.raiseError(QStringLiteral("The document has more than %1 elements.").arg(kMaxElements));
                break;
            }
            if (m_primaryClips.size() + m_connectedClips.size() + m_markers.size() + m_clipBuilders.size()
                    >= kMaxTimelineItems
                && (isClipElement(xml.qualifiedName()) || xml.qualifiedName() == u"marker")) {
                xml.raiseError(
                    QStringLiteral("The document has more than %1 clips and markers.").arg(kMaxTimelineItems));
                break;
            }
            startElement(xml.qualifiedName().toString(), xml.attributes());
            break;
        case QXmlStreamReader::EndElement: endElement(xml.qualifiedName().toString()); break;
        case QXmlStreamReader::Characters:
            if (!xml.isCDATA())
                characters(xml.text());
            break;
        case QXmlStreamReader::EntityReference:
            // Only a DTD outside the document could declare it, and that is never read.
            warn(u"The document refers to the undeclared entity '" + quoted(xml.name()) + u"'; it was left out.");
            break;
        default:
            // Comments and processing instructions carry nothing the timeline needs.
            break;
        }
    }
    if (xml.hasError()) {
        const QString message = xml.errorString();
        return failure(message.isEmpty() ? QStringLiteral("XML parse failed") : message);
    }

    if (m_droppedWarnings > 0)
        m_warnings.append(QStringLiteral("%1 more warnings were not listed.").arg(m_droppedWarnings));
    TimelineXMLImporter::ImportResult result;
    result.timeline = buildTimeline();
    result.assets = m_parsedAssets;
    result.warnings = m_warnings;
    return result;
}

void TimelineXMLParser::startElement(const QString& name, const QXmlStreamAttributes& attributes)
{
    m_elementStack.append(name);

    if (name == u"fcpxml") {
        const QString version = attributeOr(attributes, u"version", QStringLiteral("?"));
        if (!version.startsWith(u"1."))
            warn(u"Unexpected ORYNXML version '" + quoted(version) + u"'; attempting import anyway.");
    } else if (name == u"format") {
        const auto id = attribute(attributes, u"id");
        if (!id)
            return;
        FormatResource format;
        format.id = *id;
        format.name = attributeOr(attributes, u"name", QString());
        if (const auto duration = attribute(attributes, u"frameDuration")) {
            const auto rate = parseInterchangeRate(*duration);
            if (rate && rate->isPositive() && rate->fps() <= kMaxFrameRate)
                format.rate = *rate;
            else
                warn(u"Format '" + quoted(*id) + u"' has an unusable frame duration '" + quoted(*duration)
                     + u"'; reading it as 30 fps.");
        }
        format.width = positiveInteger(attribute(attributes, u"width")).value_or(1920);
        format.height = positiveInteger(attribute(attributes, u"height")).value_or(1080);
        m_formats.insert(format.id, format);
    } else if (name == u"asset") {
        const auto id = attribute(attributes, u"id");
        if (!id)
            return;
        AssetResource asset;
        asset.id = *id;
        asset.name = attributeOr(attributes, u"name", *id);
        asset.src = attributeOr(attributes, u"src", QString());
        asset.durationFrames = frames(attributes, u"duration", name);
        const auto flag = [&](QStringView key) {
            const auto value = attribute(attributes, key);
            return value && *value != u"0";
        };
        asset.hasVideo = flag(u"hasVideo");
        asset.hasAudio = flag(u"hasAudio");
        m_assetResources.insert(asset.id, asset);
        m_openAssetId = asset.id;
    } else if (name == u"media-rep") {
        readMediaRepresentation(attributes);
    } else if (name == u"event" || name == u"project") {
        if (const auto title = attribute(attributes, u"name"))
            m_timelineName = *title;
    } else if (name == u"sequence") {
        if (const auto formatId = attribute(attributes, u"format")) {
            if (const auto it = m_formats.constFind(*formatId); it != m_formats.cend()) {
                m_projectRate = it->rate;
                m_projectWidth = it->width;
                m_projectHeight = it->height;
            }
        }
        m_sequenceDuration = frames(attributes, u"duration", name);
    } else if (name == u"spine") {
        ++m_spineDepth;
    } else if (isMediaClip(name)) {
        startMediaClip(name, attributes);
    } else if (name == u"title") {
        startTitleClip(attributes);
    } else if (name == u"gap") {
        startGapClip(attributes);
    } else if (name == u"marker") {
        addMarker(attributes);
    } else if (name == u"keyword-range") {
        if (m_clipBuilders.isEmpty())
            return;
        QString value = attributeOr(attributes, u"value", QString());
        value.remove(QStringLiteral("oryn:"));
        if (!value.isEmpty())
            m_clipBuilders.last().keywords.append(value);
    }
}

void TimelineXMLParser::endElement(const QString& name)
{
    if (!m_elementStack.isEmpty())
        m_elementStack.removeLast();
    if (name == u"spine") {
        m_spineDepth = std::max<qint64>(0, m_spineDepth - 1);
    } else if (name == u"asset") {
        m_openAssetId.reset();
    } else if (isClipElement(name)) {
        finishClip();
    }
}

void TimelineXMLParser::characters(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty() || m_clipBuilders.isEmpty() || m_elementStack.isEmpty())
        return;
    const QString& innermost = m_elementStack.last();
    ClipBuilder& builder = m_clipBuilders.last();
    if ((innermost == u"param" || innermost == u"text") && builder.type == NLEClipType::title) {
        // Appended in place: text split into many pieces (by comments, say) must
        // not copy what was gathered so far for every piece.
        if (!builder.titleText)
            builder.titleText.emplace();
        builder.titleText->append(trimmed);
    }
}

void TimelineXMLParser::readMediaRepresentation(const QXmlStreamAttributes& attributes)
{
    // FCPXML 1.9 and later keep an asset's location in a media-rep child; the
    // original media wins over a proxy, and a "src" on the asset itself over both.
    if (!m_openAssetId || m_elementStack.size() < 2 || m_elementStack[m_elementStack.size() - 2] != u"asset")
        return;
    const auto kind = attribute(attributes, u"kind");
    if (kind && *kind != u"original-media")
        return;
    const auto src = attribute(attributes, u"src");
    auto it = m_assetResources.find(*m_openAssetId);
    if (src && it != m_assetResources.end() && it->src.isEmpty())
        it->src = *src;
}

void TimelineXMLParser::startMediaClip(const QString& element, const QXmlStreamAttributes& attributes)
{
    const qint64 offset = frames(attributes, u"offset", element);
    const qint64 duration = frames(attributes, u"duration", element);
    const qint64 start = frames(attributes, u"start", element);
    const QString ref = attributeOr(attributes, u"ref", QString());

    ClipBuilder builder;
    if (const auto name = attribute(attributes, u"name"))
        builder.name = *name;
    else if (const auto it = m_assetResources.constFind(ref); it != m_assetResources.cend())
        builder.name = it->name;
    const QString role = attribute(attributes, u"role")
                             .value_or(attribute(attributes, u"audioRole").value_or(QStringLiteral("dialogue")));
    if (!ref.isEmpty())
        builder.assetId = ref;
    builder.type = element == u"audio" ? NLEClipType::audio : NLEClipType::video;
    builder.timelineStart = offset;
    builder.duration = duration;
    builder.sourceIn = start;
    builder.sourceOut = saturatingAdd(start, duration);
    builder.semanticRole = normalizeRole(role);
    builder.layerIndex = m_spineDepth > 1 ? 1 : 0;
    pushClip(std::move(builder), element);
}

void TimelineXMLParser::startTitleClip(const QXmlStreamAttributes& attributes)
{
    ClipBuilder builder;
    builder.type = NLEClipType::title;
    builder.name = attributeOr(attributes, u"name", QStringLiteral("Title"));
    builder.timelineStart = frames(attributes, u"offset", u"title");
    builder.duration = frames(attributes, u"duration", u"title");
    builder.sourceOut = builder.duration;
    builder.semanticRole = QStringLiteral("title");
    builder.layerIndex = 3;
    pushClip(std::move(builder), QStringLiteral("title"));
}

void TimelineXMLParser::startGapClip(const QXmlStreamAttributes& attributes)
{
    ClipBuilder builder;
    builder.name = QStringLiteral("Gap");
    builder.timelineStart = frames(attributes, u"offset", u"gap");
    builder.duration = frames(attributes, u"duration", u"gap");
    builder.sourceOut = builder.duration;
    builder.isGap = true;
    pushClip(std::move(builder), QStringLiteral("gap"));
}

void TimelineXMLParser::pushClip(ClipBuilder builder, const QString& element)
{
    if (!m_clipBuilders.isEmpty()) {
        // A clip inside a clip is connected to it. Its offset counts in the
        // parent's source time, where the parent's start sits at its offset.
        const ClipBuilder& parent = m_clipBuilders.last();
        builder.timelineStart =
            saturatingAdd(parent.timelineStart, saturatingSub(builder.timelineStart, parent.sourceIn));
        builder.isConnected = true;
        builder.parentClipId = parent.id;
        builder.layerIndex = builder.type == NLEClipType::title ? builder.layerIndex : 1;
    }
    builder.timelineStart = timelinePosition(builder.timelineStart, element);
    m_clipBuilders.append(std::move(builder));
}

void TimelineXMLParser::finishClip()
{
    if (m_clipBuilders.isEmpty())
        return;
    const ClipBuilder builder = m_clipBuilders.takeLast();

    if (builder.assetId && !m_parsedAssetIds.contains(*builder.assetId)) {
        if (const auto it = m_assetResources.constFind(*builder.assetId); it != m_assetResources.cend()) {
            const AssetResource& resource = *it;
            MediaAsset asset;
            asset.id = *builder.assetId;
            if (!resource.src.isEmpty()) {
                if (const auto path = localPathFromSource(resource.src))
                    asset.filePath = *path;
                else
                    warn(u"Asset '" + quoted(resource.name) + u"' has a source that is not a local file ('"
                         + quoted(resource.src) + u"'); it was imported without its media.");
            }
            asset.name = resource.name;
            asset.type = resource.hasVideo ? NLEMediaAssetType::video : NLEMediaAssetType::audio;
            asset.durationFrames = resource.durationFrames;
            asset.frameRate = m_projectRate.fps();
            if (resource.hasVideo) {
                asset.width = m_projectWidth;
                asset.height = m_projectHeight;
            }
            asset.assetRating = AssetRangeRating::unrated;
            m_parsedAssets.append(asset);
            m_parsedAssetIds.insert(asset.id);
        }
    }

    const Clip clip = builder.build();
    if (m_spineDepth > 1 || builder.isConnected)
        m_connectedClips.append(clip);
    else
        m_primaryClips.append(clip);
}

void TimelineXMLParser::addMarker(const QXmlStreamAttributes& attributes)
{
    qint64 frame = frames(attributes, u"start", u"marker");
    if (!m_clipBuilders.isEmpty())
        frame = saturatingAdd(frame, m_clipBuilders.last().timelineStart);
    const auto note = attribute(attributes, u"note");
    const MarkerKind kind = parseMarkerKind(attribute(attributes, u"completed"), note);

    Marker marker;
    marker.id = newUuidString();
    marker.frame = timelinePosition(frame, u"marker");
    marker.name = attribute(attributes, u"value").value_or(note.value_or(QStringLiteral("Marker")));
    marker.color = markerColor(kind);
    marker.note = note;
    marker.kind = kind;
    m_markers.append(marker);
}

qint64 TimelineXMLParser::frames(const QXmlStreamAttributes& attributes, QStringView attribute, QStringView element)
{
    const QString key = attribute.toString();
    if (!attributes.hasAttribute(key))
        return 0;
    const QStringView text = attributes.value(key);
    const InterchangeFrames result = parseInterchangeFrames(text, m_projectRate);
    switch (result.status) {
    case InterchangeFrames::Status::ok: break;
    case InterchangeFrames::Status::unreadable:
        warn(u"The time '" + quoted(text) + u"' of " + attribute + u" on <" + element
             + u"> is not readable; it counts as 0.");
        break;
    case InterchangeFrames::Status::clamped:
        warn(u"The time '" + quoted(text) + u"' of " + attribute + u" on <" + element
             + u"> is out of range; it was clamped to " + QString::number(result.frames) + u" frames.");
        break;
    }
    return result.frames;
}

qint64 TimelineXMLParser::timelinePosition(qint64 frame, QStringView element)
{
    if (frame >= 0)
        return frame;
    warn(u"A <" + element + u"> lies before the start of the timeline; it was moved to frame 0.");
    return 0;
}

void TimelineXMLParser::warn(const QString& warning)
{
    if (m_warnings.size() >= TimelineXMLImporter::kMaxWarnings) {
        ++m_droppedWarnings;
        return;
    }
    m_warnings.append(warning);
}

Timeline TimelineXMLParser::buildTimeline() const
{
    qint64 end = 0;
    for (const Clip& clip : m_primaryClips)
        end = std::max(end, saturatingAdd(clip.timelineStartFrame, clip.durationFrames));
    qint64 duration = std::max(m_sequenceDuration, end);
    if (duration == 0 && m_primaryClips.isEmpty())
        duration = 300;

    QList<Clip> primary = m_primaryClips;
    std::stable_sort(primary.begin(), primary.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    QList<Marker> markers = m_markers;
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });

    Timeline timeline;
    timeline.id = newUuidString();
    timeline.name = m_timelineName;
    timeline.frameRate = m_projectRate.fps();
    timeline.durationFrames = duration;
    timeline.primaryStoryline = primary;
    timeline.connectedClips = m_connectedClips;
    timeline.markers = markers;
    return timeline;
}

QString TimelineXMLParser::normalizeRole(const QString& role)
{
    const QString lower = role.toLower();
    const auto containsAny = [&](std::initializer_list<const char16_t*> needles) {
        return std::any_of(needles.begin(), needles.end(),
                           [&](const char16_t* needle) { return lower.contains(QStringView(needle)); });
    };
    if (containsAny({u"dial", u"voice", u"interview"}))
        return QStringLiteral("dialogue");
    if (containsAny({u"music", u"score", u"bgm"}))
        return QStringLiteral("music");
    if (containsAny({u"sfx", u"effect", u"ambi"}))
        return QStringLiteral("sfx");
    if (containsAny({u"title"}))
        return QStringLiteral("title");
    if (containsAny({u"broll", u"b-roll"}))
        return QStringLiteral("broll");
    return lower;
}

MarkerKind TimelineXMLParser::parseMarkerKind(const std::optional<QString>& completed,
                                              const std::optional<QString>& note)
{
    if (completed)
        return *completed == u"1" ? MarkerKind::todoCompleted : MarkerKind::todoIncomplete;
    if (note && note->toLower().contains(u"chapter"))
        return MarkerKind::chapter;
    return MarkerKind::standard;
}

} // namespace oryn
