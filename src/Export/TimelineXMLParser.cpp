#include "Export/TimelineXMLParser.h"

#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Models/Timeline/AudioSettings.h"
#include "Core/Models/Timeline/ClipKind.h"
#include "Core/Models/Timeline/Transform.h"
#include "Export/InterchangeSourcePath.h"
#include "Platform/Foundation/Checked.h"
#include "Platform/Foundation/CountText.h"
#include "Platform/Foundation/SafeXmlReader.h"
#include "Platform/Foundation/Uuid.h"
#include "Platform/Media/CaptionMarkup.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>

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
    return name == u"asset-clip" || name == u"video" || name == u"audio" || name == u"mc-clip" || name == u"ref-clip";
}

/// Elements that place something on a timeline.
bool isStoryElement(QStringView name)
{
    return isMediaClip(name) || name == u"title" || name == u"gap" || name == u"caption" || name == u"clip"
        || name == u"sync-clip" || name == u"audition";
}

/// Elements read for what they hold, or that carry nothing a timeline keeps.
bool isQuietElement(QStringView name)
{
    return name == u"fcpxml" || name == u"resources" || name == u"library" || name == u"event" || name == u"text"
        || name == u"text-style" || name == u"text-style-def" || name == u"param";
}

/// The lane attribute, when it is a readable integer.
std::optional<qint64> laneOf(const QXmlStreamAttributes& attributes)
{
    const auto text = attribute(attributes, u"lane");
    if (!text)
        return std::nullopt;
    bool ok = false;
    const qint64 lane = text->trimmed().toLongLong(&ok);
    if (!ok || lane < -1000 || lane > 1000)
        return std::nullopt;
    return lane;
}

bool isDisabled(const QXmlStreamAttributes& attributes)
{
    const auto enabled = attribute(attributes, u"enabled");
    return enabled && enabled->trimmed() == u"0";
}

/// The model's transition type for a transition's name: "Cross Dissolve" is the
/// model's crossfade; other names as lower-case words joined by "_".
QString transitionType(const QString& name)
{
    QString type = name.trimmed().toLower();
    type.replace(u' ', u'_');
    type.replace(u'-', u'_');
    if (type.isEmpty() || type == u"cross_dissolve")
        return QStringLiteral("crossfade");
    return type;
}

/// a ÷ b as a double, from the exact quotient (so 20 s over 10 s is exactly 2);
/// 0 when it has no value.
double ratio(const InterchangeSeconds& a, const InterchangeSeconds& b)
{
    const auto quotient = InterchangeSeconds{1, 1}.scaled(a, b);
    if (!quotient)
        return 0;
    return static_cast<double>(quotient->num) / static_cast<double>(quotient->den);
}

const InterchangeSeconds& laterOf(const InterchangeSeconds& a, const InterchangeSeconds& b)
{
    return a < b ? b : a;
}

const InterchangeSeconds& earlierOf(const InterchangeSeconds& a, const InterchangeSeconds& b)
{
    return b < a ? b : a;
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
    clip.disabled = disabled;
    clip.editDetails().semanticRole = semanticRole;
    if (subrole)
        clip.editDetails().subrole = subrole;
    clip.editDetails().titleText = titleText && !titleText->isEmpty() ? titleText : styledText;
    // A caption's text is drawn as caption markup; the document's characters are
    // all text, so its "<" and "&" are kept as such.
    if (semanticRole == QStringLiteral("caption") && clip.details().titleText)
        clip.editDetails().titleText = CaptionMarkup::literal(*clip.details().titleText);
    if (!keywords.isEmpty())
        clip.editDetails().keywords = keywords;
    if (isConnected) {
        clip.parentClipId = parentClipId;
        if (parentClipId)
            clip.connectionFrame = timelineStart;
    }
    clip.editDetails().compoundTimelineId = compoundTimelineId;
    if (auditionGroupId) {
        clip.editDetails().auditionGroupID = auditionGroupId;
        clip.editDetails().auditionPickIndex = 0;
    }
    clip.editDetails().transform = Transform();
    clip.editDetails().audio = AudioSettings::neutral();
    if (soundApart && ClipKind::isVideo(clip.type))
        clip.editDetails().audioDetached = true;
    clip.editDetails().speed = speed;
    clip.editDetails().reversed = reversed;
    clip.editDetails().speedKeyframes = speedKeyframes;
    return clip;
}

TimelineXMLParser::TimelineXMLParser(QByteArray data, QString documentFolder)
    : m_data(std::move(data))
    , m_documentFolder(std::move(documentFolder))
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

    SafeXmlReader xml(m_data);
    xml.setNamespaceProcessing(false);
    readDocument(xml);
    if (xml.hasError()) {
        const QString message = xml.errorString();
        return failure(message.isEmpty() ? QStringLiteral("XML parse failed") : message);
    }
    return finishDocument();
}

void TimelineXMLParser::readDocument(SafeXmlReader& xml)
{
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::DTD:
            // Entities are where expansion bombs and external references live; an
            // interchange document has no use for them.
            if (!xml.entityDeclarations().isEmpty())
                xml.raiseError(QStringLiteral("The document declares entities, which are not supported."));
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.qualifiedName();
            if (admitsElement(xml, name))
                startElement(name.toString(), xml.attributes());
            break;
        }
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
}

bool TimelineXMLParser::admitsElement(SafeXmlReader& xml, QStringView name)
{
    if (m_elementStack.size() >= TimelineXMLImporter::kMaxElementDepth) {
        xml.raiseError(QStringLiteral("The document nests elements more than %1 deep.")
                           .arg(TimelineXMLImporter::kMaxElementDepth));
        return false;
    }
    if (++m_elementCount > kMaxElements) {
        xml.raiseError(QStringLiteral("The document has more than ") + CountText::of(kMaxElements, u"element")
                       + QStringLiteral("."));
        return false;
    }
    if (m_itemCount + m_clipBuilders.size() >= kMaxTimelineItems
        && (isStoryElement(name) || name == u"marker" || name == u"chapter-marker")) {
        xml.raiseError(QStringLiteral("The document has more than ") + CountText::of(kMaxTimelineItems, u"clip")
                       + QStringLiteral(" and markers."));
        return false;
    }
    return true;
}

TimelineXMLImporter::ImportResult TimelineXMLParser::finishDocument()
{
    if (m_inBrowserClip) {
        while (!m_scopes.isEmpty())
            finishScope();
        finishBrowserClip();
    }
    if (m_sequence) {
        // Content outside any sequence element, or a document cut short at its end.
        while (!m_scopes.isEmpty())
            finishScope();
        finishSequence();
    }

    if (m_browser) {
        if (m_timelines.isEmpty()) {
            // Nothing else to show them on: the clips as the document keeps them.
            SequenceBuilder browser = std::move(*m_browser);
            m_browser.reset();
            m_sequence = std::move(browser);
            finishSequence();
            m_note = QStringLiteral("The document has no project: its %1 %2 laid end to end on one timeline.")
                         .arg(CountText::of(m_browserClips, u"clip"), CountText::verb(m_browserClips, u"was", u"were"));
        } else {
            m_unread[QStringLiteral("event clip outside any project")] += m_browserClips;
        }
    }
    if (m_droppedWarnings > 0)
        m_warnings.append(QStringLiteral("%1 more %2 %3 not listed.")
                              .arg(QString::number(m_droppedWarnings), CountText::noun(m_droppedWarnings, u"warning"),
                                   CountText::verb(m_droppedWarnings, u"was", u"were")));
    TimelineXMLImporter::ImportResult result;
    if (m_timelines.isEmpty()) {
        SequenceBuilder empty;
        empty.timelineId = newUuidString();
        empty.name = m_lastName;
        m_timelines.append(buildTimeline(empty));
    }
    result.timeline = m_timelines.takeFirst();
    result.furtherTimelines = m_timelines;
    result.compoundTimelines = m_compoundTimelines;
    result.assets = m_parsedAssets;
    result.warnings = m_warnings;
    result.notRead = notReadMessage();
    result.note = m_note;
    return result;
}

void TimelineXMLParser::startElement(const QString& name, const QXmlStreamAttributes& attributes)
{
    m_elementStack.append(name);
    if (m_skipDepth > 0) {
        ++m_skipDepth;
        // What hangs on a group dropped for lying outside its container is dropped
        // with it, and named.
        if (m_droppedGroup && isStoryElement(name) && attributes.hasAttribute(QStringLiteral("lane")))
            noteUnread(QStringLiteral("%1 hung on a %2 outside what \u201c%3\u201d shows")
                           .arg(name, m_droppedGroup->first, m_droppedGroup->second));
        return;
    }

    if (name == u"fcpxml") {
        const QString version = attributeOr(attributes, u"version", QStringLiteral("?"));
        if (!version.startsWith(u"1."))
            warn(u"Unexpected ORYNXML version '" + quoted(version) + u"'; attempting import anyway.");
    } else if (name == u"format") {
        readFormat(attributes);
    } else if (name == u"asset") {
        readAsset(attributes);
    } else if (name == u"media-rep") {
        readMediaRepresentation(attributes);
    } else if (name == u"media") {
        startMedia(name, attributes);
    } else if (name == u"event") {
        if (const auto title = attribute(attributes, u"name"))
            m_lastName = *title;
    } else if (name == u"project") {
        m_projectName = attribute(attributes, u"name");
        if (m_projectName)
            m_lastName = *m_projectName;
    } else if (name == u"sequence") {
        openSequence(name, attributes);
    } else if (name == u"spine") {
        startSpine(attributes);
    } else if (isStoryElement(name)) {
        startStory(name, attributes);
    } else if (name == u"sync-source" && !m_scopes.isEmpty() && m_scopes.last().kind == Scope::Kind::group) {
        m_syncSource = attributeOr(attributes, u"sourceID", QString());
        m_syncRolesOn.clear();
        m_syncRolesOff.clear();
    } else if (name == u"audio-role-source" && m_syncSource) {
        readAudioRoleSource(name, attributes);
    } else if (name == u"conform-rate") {
        readConformRate(name, attributes);
    } else if (name == u"timeMap") {
        startTimeMap(name);
    } else if (name == u"timept") {
        startTimePoint(name, attributes);
    } else if (name == u"transition") {
        readTransition(attributes);
    } else if (name == u"marker" || name == u"chapter-marker") {
        addMarker(name, attributes);
    } else if (name == u"keyword-range" || name == u"keyword") {
        addKeywords(name, attributes);
    } else if (name == u"effect" || name == u"metadata" || name == u"import-options" || name == u"bookmark") {
        // Resources that titles name, and descriptions; nothing of them is placed.
        skipElement(name, false);
    } else if (!isQuietElement(name)) {
        skipElement(name, true);
    }
}

void TimelineXMLParser::startMedia(const QString& name, const QXmlStreamAttributes& attributes)
{
    const auto id = m_sequence ? std::nullopt : attribute(attributes, u"id");
    if (!id) {
        skipElement(name, true);
        return;
    }
    m_openMedia = std::pair{*id, attributeOr(attributes, u"name", *id)};
}

void TimelineXMLParser::openSequence(const QString& name, const QXmlStreamAttributes& attributes)
{
    if (m_inBrowserClip) {
        while (!m_scopes.isEmpty())
            finishScope();
        finishBrowserClip();
    }
    if (m_sequence && !m_implicitSequence) {
        skipElement(name, true);
        return;
    }
    if (m_sequence) {
        while (!m_scopes.isEmpty())
            finishScope();
        finishSequence();
    }
    startSequence(attributes);
}

// A story element right under an event, a library or the document is a browser clip.
void TimelineXMLParser::startStory(const QString& name, const QXmlStreamAttributes& attributes)
{
    if (!m_sequence && m_elementStack.size() >= 2
        && (m_elementStack[m_elementStack.size() - 2] == u"event"
            || m_elementStack[m_elementStack.size() - 2] == u"library"
            || m_elementStack[m_elementStack.size() - 2] == u"fcpxml"))
        startBrowserClip(attributes);
    startStoryElement(name, attributes);
}

void TimelineXMLParser::readAudioRoleSource(const QString& name, const QXmlStreamAttributes& attributes)
{
    const auto role = attribute(attributes, u"role");
    (attributeOr(attributes, u"active", QStringLiteral("1")).trimmed() == u"0" ? m_syncRolesOff : m_syncRolesOn)
        .insert(role ? normalizeRole(*role) : QStringLiteral("*"));
    skipElement(name, false);
}

// A conform from the sequence's own rate changes nothing; any other is a resampling
// the timeline cannot show.
void TimelineXMLParser::readConformRate(const QString& name, const QXmlStreamAttributes& attributes)
{
    bool ok = false;
    const double source = attributeOr(attributes, u"srcFrameRate", QString()).toDouble(&ok);
    const bool sameRate = ok && std::abs(source - m_rate.fps()) < 0.01;
    skipElement(name, !sameRate);
}

void TimelineXMLParser::startTimeMap(const QString& name)
{
    if (m_scopes.isEmpty() || m_timeMap) {
        skipElement(name, true);
        return;
    }
    m_timeMap.emplace();
}

void TimelineXMLParser::startTimePoint(const QString& name, const QXmlStreamAttributes& attributes)
{
    if (!m_timeMap) {
        skipElement(name, true);
        return;
    }
    addTimePoint(attributes);
    skipElement(name, false);
}

void TimelineXMLParser::endElement(const QString& name)
{
    if (!m_elementStack.isEmpty())
        m_elementStack.removeLast();
    if (m_skipDepth > 0) {
        if (--m_skipDepth == 0)
            m_droppedGroup.reset();
        return;
    }
    if (name == u"spine" || isStoryElement(name)) {
        finishScope();
        if (m_inBrowserClip && m_scopes.isEmpty())
            finishBrowserClip();
    } else if (name == u"timeMap") {
        finishTimeMap();
    } else if (name == u"sync-source") {
        // The camera's own sound switched off in a synchronised clip: its picture
        // plays none, as after detaching its audio. Roles of the storyline that stay
        // on (its music, say) keep it playing.
        if (m_syncSource == u"storyline" && !m_scopes.isEmpty() && m_scopes.last().content)
            if (Clip* content = clipAt(*m_scopes.last().content); content && ClipKind::isVideo(content->type)) {
                const QString role = content->details().semanticRole.value_or(QStringLiteral("dialogue"));
                const bool off = m_syncRolesOff.contains(role) || m_syncRolesOff.contains(QStringLiteral("*"));
                if (off && !m_syncRolesOn.contains(role))
                    content->editDetails().audioDetached = true;
            }
        m_syncSource.reset();
    } else if (name == u"asset") {
        m_openAssetId.reset();
    } else if (name == u"media") {
        m_openMedia.reset();
    } else if (name == u"project") {
        m_projectName.reset();
    } else if (name == u"sequence") {
        while (!m_scopes.isEmpty())
            finishScope();
        finishSequence();
    }
}

void TimelineXMLParser::skipElement(const QString& name, bool report)
{
    m_skipDepth = 1;
    if (report)
        noteUnread(name);
}

void TimelineXMLParser::noteUnread(const QString& what)
{
    if (m_unread.contains(what) || m_unread.size() < kMaxNamedUnread)
        ++m_unread[what];
    else
        ++m_unreadOther;
}

QString TimelineXMLParser::notReadMessage() const
{
    if (m_unread.isEmpty())
        return {};
    QStringList parts;
    for (auto it = m_unread.cbegin(); it != m_unread.cend(); ++it)
        parts.append(QStringLiteral("%1 %2").arg(it.value()).arg(quoted(it.key())));
    if (m_unreadOther > 0)
        parts.append(CountText::of(m_unreadOther, u"other element"));
    return u"Not read: " + parts.join(u", ") + u'.';
}

void TimelineXMLParser::characters(QStringView text)
{
    if (m_skipDepth > 0 || m_scopes.isEmpty() || m_elementStack.isEmpty())
        return;
    const QStringView trimmed = text.trimmed();
    const Scope& scope = m_scopes.last();
    if (trimmed.isEmpty() || scope.builder < 0)
        return;
    const QString& innermost = m_elementStack.last();
    ClipBuilder& builder = m_clipBuilders[scope.builder];
    if (!ClipKind::isTitle(builder.type))
        return;
    // Appended in place: text split into many pieces (by comments, say) must
    // not copy what was gathered so far for every piece.
    if (innermost == u"param" || innermost == u"text") {
        if (!builder.titleText)
            builder.titleText.emplace();
        builder.titleText->append(trimmed);
    } else if (innermost == u"text-style" && m_elementStack.size() >= 2
               && m_elementStack[m_elementStack.size() - 2] == u"text") {
        if (!builder.styledText)
            builder.styledText.emplace();
        else if (!builder.styledText->isEmpty())
            builder.styledText->append(u' ');
        builder.styledText->append(trimmed);
    }
}

void TimelineXMLParser::readFormat(const QXmlStreamAttributes& attributes)
{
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
}

void TimelineXMLParser::readAsset(const QXmlStreamAttributes& attributes)
{
    const auto id = attribute(attributes, u"id");
    if (!id)
        return;
    AssetResource asset;
    asset.id = *id;
    asset.name = attributeOr(attributes, u"name", *id);
    asset.src = attributeOr(attributes, u"src", QString());
    asset.start = time(attributes, u"start", u"asset");
    asset.duration = time(attributes, u"duration", u"asset");
    const auto flag = [&](QStringView key) {
        const auto value = attribute(attributes, key);
        return value && *value != u"0";
    };
    asset.hasVideo = flag(u"hasVideo");
    asset.hasAudio = flag(u"hasAudio");
    asset.format = attributeOr(attributes, u"format", QString());
    m_assetResources.insert(asset.id, asset);
    m_openAssetId = asset.id;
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

void TimelineXMLParser::startSequence(const QXmlStreamAttributes& attributes)
{
    SequenceBuilder sequence;
    sequence.timelineId = newUuidString();
    if (m_openMedia) {
        sequence.mediaId = m_openMedia->first;
        sequence.name = m_openMedia->second;
    } else {
        sequence.name = m_projectName.value_or(m_lastName);
    }
    if (const auto formatId = attribute(attributes, u"format")) {
        if (const auto it = m_formats.constFind(*formatId); it != m_formats.cend()) {
            sequence.rate = it->rate;
            sequence.width = it->width;
            sequence.height = it->height;
        }
    }
    m_rate = sequence.rate;
    sequence.tcStart = time(attributes, u"tcStart", u"sequence");
    sequence.durationFrames = frames(attributes, u"duration", u"sequence");
    m_sequence = std::move(sequence);
    m_implicitSequence = false;
}

void TimelineXMLParser::ensureSequence()
{
    if (m_sequence)
        return;
    SequenceBuilder sequence;
    sequence.timelineId = newUuidString();
    sequence.name = m_projectName.value_or(m_lastName);
    m_rate = sequence.rate;
    m_sequence = std::move(sequence);
    m_implicitSequence = true;
}

void TimelineXMLParser::finishSequence()
{
    if (!m_sequence)
        return;
    SequenceBuilder sequence = std::move(*m_sequence);
    m_sequence.reset();
    anchorOnShownClips(sequence);
    m_implicitSequence = false;
    Timeline timeline = buildTimeline(sequence);
    if (sequence.mediaId) {
        m_compounds.insert(*sequence.mediaId, CompoundResource{timeline.id, timeline.name, sequence.tcStart});
        m_compoundTimelines.insert(timeline.id, std::move(timeline));
    } else {
        m_timelines.append(std::move(timeline));
    }
    m_rate = InterchangeRate{};
}

TimelineXMLParser::Scope TimelineXMLParser::sequenceScope() const
{
    Scope scope;
    scope.localStart = m_sequence ? m_sequence->tcStart : Seconds{};
    return scope;
}

const TimelineXMLParser::Scope& TimelineXMLParser::innermostScope() const
{
    static const Scope none;
    return m_scopes.isEmpty() ? none : m_scopes.last();
}

void TimelineXMLParser::startSpine(const QXmlStreamAttributes& attributes)
{
    ensureSequence();
    const Scope parent = m_scopes.isEmpty() ? sequenceScope() : m_scopes.last();
    const auto lane = laneOf(attributes);
    Scope spine;
    spine.kind = Scope::Kind::spine;
    spine.disabled = parent.disabled;
    spine.cropped = parent.cropped;
    spine.visibleStart = parent.visibleStart;
    spine.visibleEnd = parent.visibleEnd;
    spine.scale = parent.scale;
    spine.soundOnly = parent.soundOnly;
    spine.pictureOnly = parent.pictureOnly;
    if (attributes.hasAttribute(QStringLiteral("offset"))) {
        // A storyline's own time starts at 0 at its offset in the parent.
        spine.base = place(parent, time(attributes, u"offset", u"spine"), u"spine");
        spine.localStart = time(attributes, u"start", u"spine");
    } else {
        spine.base = parent.base;
        spine.localStart = parent.localStart;
    }
    const bool inClip = parent.kind != Scope::Kind::spine;
    if (m_scopes.isEmpty()) {
        spine.lane = 0;
        spine.primary = true;
    } else if (inClip && lane.value_or(0) != 0) {
        // A secondary storyline, connected to the clip it is in; switching that
        // clip off leaves what is connected to it on.
        spine.lane = parent.lane + *lane;
        spine.primary = false;
        spine.disabled = false;
        spine.anchorId = parent.primary
            ? (parent.builder >= 0 ? std::optional(m_clipBuilders[parent.builder].id) : parent.contentId)
            : parent.anchorId;
        spine.cropped = false;
    } else if (inClip && parent.kind != Scope::Kind::clip) {
        // A group's own storyline stands where the group stands.
        spine.groupStoryline = true;
        spine.lane = parent.lane;
        spine.primary = parent.primary;
        spine.anchorId = parent.anchorId;
    } else {
        // A storyline inside a storyline, or one in a clip without a lane: above it.
        spine.lane = parent.lane + lane.value_or(1);
        spine.primary = false;
        spine.disabled = false;
        spine.anchorId = parent.kind == Scope::Kind::clip && parent.primary && parent.builder >= 0
            ? std::optional(m_clipBuilders[parent.builder].id)
            : parent.anchorId;
        spine.cropped = false;
    }
    m_scopes.append(std::move(spine));
}

void TimelineXMLParser::startStoryElement(const QString& element, const QXmlStreamAttributes& attributes)
{
    ensureSequence();
    if (!m_scopes.isEmpty() && m_scopes.last().kind == Scope::Kind::audition && m_scopes.last().pickTaken) {
        // An audition's alternates are kept as its group's other takes.
        if (const auto ref = attribute(attributes, u"ref"); ref && m_assetResources.contains(*ref)) {
            m_scopes.last().alternates.append(*ref);
            ensureAsset(*ref);
        }
        skipElement(element, false);
        return;
    }
    const Scope parent = m_scopes.isEmpty() ? sequenceScope() : m_scopes.last();
    const auto lane = laneOf(attributes);
    if (parent.kind == Scope::Kind::audition)
        m_scopes.last().pickTaken = true;

    const StoryPlace at = storyPlace(parent, lane, attributes);
    const QString ref = attributeOr(attributes, u"ref", QString());
    const auto found = m_assetResources.constFind(ref);
    const AssetResource* asset = found != m_assetResources.cend() ? &*found : nullptr;
    const StoryTime when = storyTime(element, attributes, parent, at.cropped, asset);
    const bool group = element == u"clip" || element == u"sync-clip" || element == u"audition";
    if (when.outside) {
        // Wholly outside what its container shows: the user is told it is not
        // there (a gap shows nothing anyway). What hangs on a clip may still play
        // over the part shown, so that is read.
        const QString container = quoted(containerName());
        if (group || element != u"gap")
            noteUnread(QStringLiteral("%1 outside what \u201c%2\u201d shows").arg(element, container));
        if (group) {
            skipElement(element, false);
            m_droppedGroup = std::pair{element, container};
        } else {
            openHiddenScope(parent, at, when);
        }
        return;
    }
    if (group) {
        openStoryGroup(element, attributes, parent, at, when);
        return;
    }
    ClipBuilder builder = storyClipBuilder(element, parent, at, when);
    if (!describeStoryClip(builder, element, attributes, parent, at, when, lane, ref, asset)) {
        skipElement(element, false);
        return;
    }
    openClipScope(std::move(builder), element, parent, at, when);
}

TimelineXMLParser::StoryPlace TimelineXMLParser::storyPlace(const Scope& parent, std::optional<qint64> lane,
                                                            const QXmlStreamAttributes& attributes) const
{
    StoryPlace at;
    at.disabled = isDisabled(attributes);
    at.parentIsGroup = parent.kind == Scope::Kind::group || parent.kind == Scope::Kind::audition;
    const std::optional<QString> parentClip = parent.builder >= 0
        ? std::optional(m_clipBuilders[parent.builder].id)
        : (at.parentIsGroup ? parent.contentId : std::nullopt);
    if (parent.kind == Scope::Kind::spine || (at.parentIsGroup && lane.value_or(0) == 0)) {
        at.storylineItem = true;
        at.primary = parent.primary;
        at.layer = parent.lane;
        at.anchor = parent.anchorId;
        at.cropped = parent.cropped;
        at.disabled = at.disabled || parent.disabled;
        // The first item in a group stands in for it and takes its name: the
        // outermost group's, when groups nest (a clip inside a sync-clip).
        for (qsizetype i = m_scopes.size() - 1; i >= 0; --i) {
            const Scope& scope = m_scopes[i];
            if (scope.kind == Scope::Kind::clip || (scope.kind == Scope::Kind::spine && !scope.groupStoryline))
                break;
            if (scope.kind != Scope::Kind::spine) {
                if (scope.contentId)
                    break;
                if (scope.groupName)
                    at.groupName = scope.groupName;
            }
            if (!standsInOuterStoryline(scope))
                break;
        }
    } else {
        // Connected to the clip it is in, on the lane it names (lane 1 when it names none).
        at.primary = false;
        at.layer = parent.lane + (lane.value_or(0) != 0 ? *lane : 1);
        at.anchor = parent.primary ? parentClip : parent.anchorId;
        // What hangs on a container's contents shows only within the container too.
        at.cropped = parent.cropped;
    }
    return at;
}

TimelineXMLParser::StoryTime TimelineXMLParser::storyTime(const QString& element,
                                                          const QXmlStreamAttributes& attributes, const Scope& parent,
                                                          bool cropped, const AssetResource* asset)
{
    StoryTime t;
    if (parent.kind == Scope::Kind::audition && parent.pickPlace)
        t.position = *parent.pickPlace;
    else
        t.position = place(parent, time(attributes, u"offset", element), element);
    if (m_inBrowserClip && m_scopes.isEmpty())
        t.position = m_browserEnd; // kept outside a timeline: after the one before
    // `duration` counts in the element's own time, `span` on the timeline.
    t.duration = time(attributes, u"duration", element);
    t.span = scaled(parent, t.duration, false, element);
    t.start = time(attributes, u"start", element,
                   asset && (element == u"asset-clip" || element == u"video" || element == u"audio") ? asset->start
                                                                                                     : Seconds{});
    if (cropped) {
        // Contents of a group show only within the group's range.
        Seconds end = sum(t.position, t.span, element);
        const Seconds from = laterOf(t.position, parent.visibleStart);
        end = earlierOf(end, parent.visibleEnd);
        if (from < end) {
            t.start = sum(t.start, scaled(parent, difference(from, t.position, element), true, element), element);
            t.span = difference(end, from, element);
            t.duration = scaled(parent, t.span, true, element);
            t.position = from;
        } else {
            t.outside = true;
        }
    }
    if (m_inBrowserClip && m_scopes.isEmpty())
        m_browserPendingEnd = sum(t.position, t.span, element);
    const auto enabled = attribute(attributes, u"srcEnable");
    t.soundOnly = parent.soundOnly || (enabled && enabled->trimmed() == u"audio");
    t.pictureOnly = parent.pictureOnly || (enabled && enabled->trimmed() == u"video");
    return t;
}

void TimelineXMLParser::openStoryGroup(const QString& element, const QXmlStreamAttributes& attributes,
                                       const Scope& parent, const StoryPlace& at, const StoryTime& t)
{
    Scope group;
    group.kind = element == u"audition" ? Scope::Kind::audition : Scope::Kind::group;
    group.storylineItem = at.storylineItem;
    group.lane = at.layer;
    group.primary = at.primary;
    group.anchorId = at.anchor;
    group.disabled = at.disabled;
    if (element == u"audition") {
        // Its takes sit at the audition's offset, in the parent's time.
        group.base = parent.base;
        group.localStart = parent.localStart;
        if (attributes.hasAttribute(QStringLiteral("offset")) || parent.pickPlace)
            group.pickPlace = t.position;
        group.auditionGroupId = newUuidString();
        group.groupName = at.groupName;
    } else {
        group.base = t.position;
        group.localStart = t.start;
        group.localEnd = sum(t.start, t.duration, element);
        group.cropped = true;
        group.visibleStart = t.position;
        group.visibleEnd = sum(t.position, t.span, element);
        group.groupName = attribute(attributes, u"name").value_or(at.groupName.value_or(QString()));
        if (group.groupName->isEmpty())
            group.groupName.reset();
    }
    group.scale = parent.scale;
    group.soundOnly = t.soundOnly;
    group.pictureOnly = t.pictureOnly;
    m_scopes.append(std::move(group));
}

TimelineXMLParser::ClipBuilder TimelineXMLParser::storyClipBuilder(const QString& element, const Scope& parent,
                                                                   const StoryPlace& at, const StoryTime& t)
{
    ClipBuilder builder;
    builder.storylineItem = at.storylineItem;
    builder.disabled = at.disabled;
    builder.timelineStart = timelinePosition(framesOf(t.position), element);
    builder.duration = framesOf(t.span);
    builder.end = sum(t.position, t.span, element);
    builder.localStart = t.start;
    builder.localDuration = t.duration;
    if (parent.scale) {
        // Inside a retimed container: the media runs at the container's speed.
        builder.containerSpeed = ratio(parent.scale->second, parent.scale->first);
        if (std::isfinite(builder.containerSpeed) && builder.containerSpeed > 0 && builder.containerSpeed != 1)
            builder.speed = builder.containerSpeed;
        else
            builder.containerSpeed = 1;
    }
    builder.layerIndex = at.layer;
    if (!at.primary) {
        builder.isConnected = true;
        builder.parentClipId = at.anchor;
    }
    if (parent.kind == Scope::Kind::audition)
        builder.auditionGroupId = parent.auditionGroupId;
    return builder;
}

bool TimelineXMLParser::describeStoryClip(ClipBuilder& builder, const QString& element,
                                          const QXmlStreamAttributes& attributes, const Scope& parent,
                                          const StoryPlace& at, const StoryTime& t, std::optional<qint64> lane,
                                          const QString& ref, const AssetResource* asset)
{
    if (element == u"title" || element == u"caption") {
        builder.type = NLEClipType::title;
        builder.name = attributeOr(attributes, u"name", element == u"title" ? QStringLiteral("Title") : QString());
        builder.sourceOut = builder.duration;
        if (element == u"caption") {
            builder.semanticRole = QStringLiteral("caption");
            // Its format and language, kept to go out again as they came.
            if (const auto role = attribute(attributes, u"role"); role && !role->isEmpty())
                builder.subrole = *role;
            builder.layerIndex = CaptionClipLayout::kCaptionLane + std::max<qint64>(0, lane.value_or(1) - 1);
            builder.isConnected = true;
            builder.parentClipId = at.anchor;
        } else {
            builder.semanticRole = QStringLiteral("title");
            if (at.primary)
                builder.layerIndex = 3;
        }
    } else if (element == u"gap") {
        builder.name = QStringLiteral("Gap");
        builder.sourceOut = builder.duration;
        builder.isGap = true;
    } else if (element == u"ref-clip") {
        const auto compound = m_compounds.constFind(ref);
        if (compound == m_compounds.cend()) {
            noteUnread(QStringLiteral("ref-clip without its compound"));
            return false;
        }
        builder.type = NLEClipType::compound;
        builder.name = attribute(attributes, u"name").value_or(compound->name);
        builder.compoundTimelineId = compound->timelineId;
        const Seconds in = difference(t.start, compound->tcStart, element);
        builder.origin = compound->tcStart;
        builder.sourceIn = framesOf(in);
        builder.sourceOut =
            parent.scale ? framesOf(sum(in, t.duration, element)) : saturatingAdd(builder.sourceIn, builder.duration);
        if (const auto role = attribute(attributes, u"role").value_or(attributeOr(attributes, u"audioRole", {}));
            !role.isEmpty())
            builder.semanticRole = normalizeRole(role);
    } else {
        describeMediaClip(builder, element, attributes, parent, at, t, ref, asset);
    }
    if (at.groupName && element != u"caption")
        builder.name = *at.groupName;
    return true;
}

void TimelineXMLParser::describeMediaClip(ClipBuilder& builder, const QString& element,
                                          const QXmlStreamAttributes& attributes, const Scope& parent,
                                          const StoryPlace& at, const StoryTime& t, const QString& ref,
                                          const AssetResource* asset)
{
    if (const auto name = attribute(attributes, u"name"))
        builder.name = *name;
    else if (asset)
        builder.name = asset->name;
    const QString role = attribute(attributes, u"role")
                             .value_or(attribute(attributes, u"audioRole").value_or(QStringLiteral("dialogue")));
    if (!ref.isEmpty())
        builder.assetId = ref;
    const bool soundMedia = asset && !asset->hasVideo && asset->hasAudio;
    builder.type = element == u"audio" || (element == u"asset-clip" && soundMedia) || t.soundOnly ? NLEClipType::audio
                                                                                                  : NLEClipType::video;
    builder.soundApart = t.pictureOnly;
    // The in-point counts from the media's first frame.
    builder.origin = asset ? asset->start : Seconds{};
    const Seconds in = asset ? difference(t.start, asset->start, element) : t.start;
    builder.sourceIn = framesOf(in);
    builder.sourceOut =
        parent.scale ? framesOf(sum(in, t.duration, element)) : saturatingAdd(builder.sourceIn, builder.duration);
    builder.semanticRole = normalizeRole(role);
    // A picture's own sound, given as a clip of its own beside it: the picture
    // then plays none, as after detaching its audio.
    if (!at.storylineItem && ClipKind::isAudio(builder.type) && builder.assetId) {
        if (parent.builder >= 0) {
            ClipBuilder& picture = m_clipBuilders[parent.builder];
            if (ClipKind::isVideo(picture.type) && picture.assetId == builder.assetId)
                picture.soundApart = true;
        } else if (at.parentIsGroup && parent.content) {
            // Beside the picture in its container, the picture already read.
            if (Clip* picture = clipAt(*parent.content);
                picture && ClipKind::isVideo(picture->type) && picture->assetId == builder.assetId)
                picture->editDetails().audioDetached = true;
        }
    }
}

void TimelineXMLParser::openClipScope(ClipBuilder builder, const QString& element, const Scope& parent,
                                      const StoryPlace& at, const StoryTime& t)
{
    Scope scope;
    scope.kind = Scope::Kind::clip;
    scope.base = t.position;
    scope.localStart = t.start;
    // What hangs on a storyline title counts its lanes from the storyline, not
    // from the layer titles are drawn on.
    scope.lane = at.primary && element == u"title" ? at.layer : builder.layerIndex;
    scope.primary = at.primary && element != u"caption";
    scope.anchorId = at.primary ? std::optional(builder.id) : at.anchor;
    scope.builder = m_clipBuilders.size();
    scope.scale = parent.scale;
    scope.soundOnly = t.soundOnly;
    scope.pictureOnly = t.pictureOnly;
    scope.cropped = at.cropped;
    scope.visibleStart = parent.visibleStart;
    scope.visibleEnd = parent.visibleEnd;
    if (at.storylineItem) {
        for (qsizetype i = m_scopes.size() - 1; i >= 0; --i) {
            Scope& outer = m_scopes[i];
            if (outer.kind == Scope::Kind::clip || (outer.kind == Scope::Kind::spine && !outer.groupStoryline))
                break;
            if (!outer.contentId)
                outer.contentId = builder.id;
            if (!standsInOuterStoryline(outer))
                break;
        }
    }
    m_clipBuilders.append(std::move(builder));
    m_scopes.append(std::move(scope));
}

void TimelineXMLParser::openHiddenScope(const Scope& parent, const StoryPlace& at, const StoryTime& t)
{
    Scope scope;
    scope.kind = Scope::Kind::clip;
    scope.hidden = true;
    scope.base = t.position;
    scope.localStart = t.start;
    scope.lane = at.layer;
    // What hangs on it hangs on the shown clip it plays over, found when the
    // sequence is complete; on what the element itself hangs on when it is connected.
    scope.primary = false;
    if (at.primary) {
        scope.anchorId = newUuidString();
        m_hiddenAnchors.insert(*scope.anchorId);
    } else {
        scope.anchorId = at.anchor;
    }
    scope.disabled = at.disabled;
    scope.scale = parent.scale;
    scope.soundOnly = t.soundOnly;
    scope.pictureOnly = t.pictureOnly;
    scope.cropped = true;
    scope.visibleStart = parent.visibleStart;
    scope.visibleEnd = parent.visibleEnd;
    m_scopes.append(std::move(scope));
}

bool TimelineXMLParser::standsInOuterStoryline(const Scope& scope)
{
    switch (scope.kind) {
    case Scope::Kind::clip: return false;
    case Scope::Kind::spine: return scope.groupStoryline;
    case Scope::Kind::group:
    case Scope::Kind::audition: return scope.storylineItem;
    }
    return false;
}

void TimelineXMLParser::anchorOnShownClips(SequenceBuilder& sequence) const
{
    if (m_hiddenAnchors.isEmpty())
        return;
    struct Span {
        qint64 start = 0;
        qint64 end = 0;
        QString id;
    };
    QList<Span> spans;
    spans.reserve(sequence.primary.size());
    for (const Clip& clip : std::as_const(sequence.primary))
        spans.append(
            Span{clip.timelineStartFrame, saturatingAdd(clip.timelineStartFrame, clip.durationFrames), clip.id});
    std::ranges::sort(spans, {}, &Span::start);
    for (Clip& clip : sequence.connected) {
        if (!clip.parentClipId || !m_hiddenAnchors.contains(*clip.parentClipId))
            continue;
        // The shown clip under its start, else the first one starting under it.
        const qint64 start = clip.timelineStartFrame;
        const auto after = std::ranges::upper_bound(spans, start, {}, &Span::start);
        std::optional<QString> anchor;
        if (after != spans.begin() && std::prev(after)->end > start)
            anchor = std::prev(after)->id;
        else if (after != spans.end() && after->start < saturatingAdd(start, clip.durationFrames))
            anchor = after->id;
        clip.parentClipId = anchor;
        if (!anchor)
            clip.connectionFrame.reset();
    }
}

QString TimelineXMLParser::containerName() const
{
    for (qsizetype i = m_scopes.size() - 1; i >= 0; --i) {
        const Scope& scope = m_scopes[i];
        if (scope.kind == Scope::Kind::clip && scope.builder >= 0)
            return m_clipBuilders[scope.builder].name;
        if (scope.kind == Scope::Kind::group || scope.kind == Scope::Kind::audition)
            return scope.groupName.value_or(QStringLiteral("its container"));
    }
    return {};
}

void TimelineXMLParser::readTransition(const QXmlStreamAttributes& attributes)
{
    // Its look lives in its children; only its kind, place and length are kept.
    skipElement(QStringLiteral("transition"), false);
    if (m_scopes.isEmpty() || m_scopes.last().kind != Scope::Kind::spine || !m_scopes.last().lastItem) {
        noteUnread(QStringLiteral("transition without a clip before it"));
        return;
    }
    Scope& spine = m_scopes.last();
    Clip* outgoing = clipAt(*spine.lastItem);
    if (!outgoing) {
        noteUnread(QStringLiteral("transition without a clip before it"));
        return;
    }
    const Seconds from = place(spine, time(attributes, u"offset", u"transition"), u"transition");
    const Seconds duration = time(attributes, u"duration", u"transition");
    const Seconds to = sum(from, duration, u"transition");
    TransitionEffect transition;
    transition.type = transitionType(attributeOr(attributes, u"name", QString()));
    transition.durationFrames = std::max<qint64>(1, framesOf(duration));
    if (from == spine.lastItemEnd)
        transition.alignment = QStringLiteral("start_on_cut");
    else if (to == spine.lastItemEnd)
        transition.alignment = QStringLiteral("end_on_cut");
    outgoing->editDetails().transitionOut = transition;
}

void TimelineXMLParser::finishScope()
{
    if (m_scopes.isEmpty())
        return;
    const Scope scope = m_scopes.takeLast();
    if (scope.kind == Scope::Kind::clip)
        finishClip(scope.builder);
    else if (scope.kind == Scope::Kind::audition)
        finishAudition(scope);
}

void TimelineXMLParser::finishClip(qsizetype builderIndex)
{
    if (builderIndex < 0 || builderIndex != m_clipBuilders.size() - 1 || !m_sequence)
        return;
    const ClipBuilder builder = m_clipBuilders.takeLast();
    if (builder.assetId)
        ensureAsset(*builder.assetId);

    const Clip clip = builder.build();
    ClipRef ref;
    ref.connected = builder.isConnected;
    QList<Clip>& list = ref.connected ? m_sequence->connected : m_sequence->primary;
    ref.index = list.size();
    list.append(clip);
    ++m_itemCount;

    if (!builder.storylineItem)
        return;
    // The item is the last of its storyline so far; through the groups it stands
    // in for, also of the storyline the outermost group is in.
    for (qsizetype i = m_scopes.size() - 1; i >= 0; --i) {
        Scope& scope = m_scopes[i];
        if (scope.kind == Scope::Kind::clip)
            break;
        scope.lastItem = ref;
        scope.lastItemEnd = builder.end;
        if (scope.kind != Scope::Kind::spine && !scope.content)
            scope.content = ref;
        if (!standsInOuterStoryline(scope))
            break;
    }
}

void TimelineXMLParser::finishAudition(const Scope& scope)
{
    if (!scope.content || !m_sequence)
        return;
    const Clip* pick = clipAt(*scope.content);
    if (!pick)
        return;
    AuditionGroup group;
    group.id = scope.auditionGroupId;
    group.clipID = pick->id;
    if (pick->assetId)
        group.alternateAssetIDs.append(*pick->assetId);
    group.alternateAssetIDs.append(scope.alternates);
    group.activeIndex = 0;
    group.name = pick->name;
    m_sequence->auditions.append(group);
}

Clip* TimelineXMLParser::clipAt(const ClipRef& ref)
{
    if (!m_sequence)
        return nullptr;
    QList<Clip>& list = ref.connected ? m_sequence->connected : m_sequence->primary;
    return ref.index >= 0 && ref.index < list.size() ? &list[ref.index] : nullptr;
}

void TimelineXMLParser::ensureAsset(const QString& assetId)
{
    if (m_parsedAssetIds.contains(assetId))
        return;
    const auto it = m_assetResources.constFind(assetId);
    if (it == m_assetResources.cend())
        return;
    const AssetResource& resource = *it;
    MediaAsset asset;
    asset.id = assetId;
    if (!resource.src.isEmpty()) {
        if (const auto path = localPathFromSource(resource.src))
            asset.filePath = *path;
        else if (const auto beside = localPathFromRelativeSource(resource.src, m_documentFolder))
            asset.filePath = *beside;
        else
            warn(u"Asset '" + quoted(resource.name) + u"' has a source that is not a local file ('"
                 + quoted(resource.src) + u"'); it was imported without its media.");
    }
    asset.name = resource.name;
    asset.type = resource.hasVideo ? NLEMediaAssetType::video : NLEMediaAssetType::audio;
    asset.hasAudio = resource.hasAudio;
    asset.durationFrames = framesOf(resource.duration);
    asset.frameRate = m_rate.fps();
    if (m_sequence) {
        if (resource.hasVideo) {
            asset.width = m_sequence->width;
            asset.height = m_sequence->height;
        }
    } else if (resource.hasVideo) {
        asset.width = 1920;
        asset.height = 1080;
    }
    asset.assetRating = AssetRangeRating::unrated;
    m_parsedAssets.append(asset);
    m_parsedAssetIds.insert(asset.id);
}

void TimelineXMLParser::startBrowserClip(const QXmlStreamAttributes& attributes)
{
    ++m_browserClips;
    if (m_inBrowserClip && m_sequence)
        return;
    if (!m_browser) {
        SequenceBuilder browser;
        browser.timelineId = newUuidString();
        browser.name = m_lastName;
        // The clip's format, else its media's, else the document's only one.
        QString formatId = attributeOr(attributes, u"format", QString());
        if (formatId.isEmpty())
            formatId = m_assetResources.value(attributeOr(attributes, u"ref", QString())).format;
        if (formatId.isEmpty() && m_formats.size() == 1)
            formatId = m_formats.cbegin().key();
        if (const auto it = m_formats.constFind(formatId); it != m_formats.cend()) {
            browser.rate = it->rate;
            browser.width = it->width;
            browser.height = it->height;
        }
        m_browser = std::move(browser);
    }
    m_sequence = std::move(*m_browser);
    m_browser.reset();
    m_rate = m_sequence->rate;
    m_implicitSequence = true;
    m_inBrowserClip = true;
}

void TimelineXMLParser::finishBrowserClip()
{
    m_inBrowserClip = false;
    m_browserEnd = laterOf(m_browserEnd, m_browserPendingEnd);
    if (m_sequence) {
        m_browser = std::move(*m_sequence);
        m_sequence.reset();
    }
    m_implicitSequence = false;
    m_rate = InterchangeRate{};
}

void TimelineXMLParser::addTimePoint(const QXmlStreamAttributes& attributes)
{
    const auto timeText = attribute(attributes, u"time");
    const auto valueText = attribute(attributes, u"value");
    const auto time = timeText ? Seconds::parse(*timeText) : std::nullopt;
    const auto value = valueText ? Seconds::parse(*valueText) : std::nullopt;
    if (!time || !value) {
        warn(QStringLiteral("A <timept> without a readable time and value was left out."));
        return;
    }
    const QString interpolation = attributeOr(attributes, u"interp", QStringLiteral("smooth2"));
    m_timeMap->append(TimePoint{onWrittenFrame(*time), onWrittenFrame(*value), interpolation == u"linear"});
}

std::optional<TimelineXMLParser::Seconds> TimelineXMLParser::mappedTime(const Seconds& t) const
{
    const QList<TimePoint>& points = *m_timeMap;
    qsizetype i = 0;
    while (i + 2 < points.size() && !(t < points[i + 1].time))
        ++i;
    const auto dt = points[i + 1].time.minus(points[i].time);
    const auto dv = points[i + 1].value.minus(points[i].value);
    const auto along = t.minus(points[i].time);
    if (!dt || !dv || !along)
        return std::nullopt;
    const auto moved = along->scaled(*dv, *dt);
    return moved ? points[i].value.plus(*moved) : std::nullopt;
}

void TimelineXMLParser::finishTimeMap()
{
    if (!m_timeMap)
        return;
    QList<TimePoint>& points = *m_timeMap;
    std::stable_sort(points.begin(), points.end(),
                     [](const TimePoint& a, const TimePoint& b) { return a.time < b.time; });
    // Two points at one time make no segment.
    points.erase(std::unique(points.begin(), points.end(),
                             [](const TimePoint& a, const TimePoint& b) { return a.time == b.time; }),
                 points.end());
    if (m_scopes.isEmpty() || points.size() < 2) {
        noteUnread(QStringLiteral("timeMap without two points"));
    } else if (Scope& scope = m_scopes.last(); scope.kind == Scope::Kind::clip && scope.builder >= 0) {
        retimeClip(m_clipBuilders[scope.builder]);
    } else if (scope.kind == Scope::Kind::group) {
        retimeContainer(scope);
    } else {
        noteUnread(QStringLiteral("timeMap"));
    }
    m_timeMap.reset();
}

void TimelineXMLParser::retimeClip(ClipBuilder& builder)
{
    // The clip's own time is the retimed one: its start and duration, and what is
    // anchored to it, count there; the map gives the media's time for each.
    const Seconds from = builder.localStart;
    const auto to = from.plus(builder.localDuration);
    const auto first = mappedTime(from);
    const auto last = to ? mappedTime(*to) : std::nullopt;
    if (!first || !last) {
        noteUnread(u"timeMap of '" + quoted(builder.name) + u"' out of range");
        return;
    }
    const QList<TimePoint>& points = *m_timeMap;
    Seconds low = earlierOf(*first, *last);
    Seconds high = laterOf(*first, *last);
    struct Segment {
        Seconds at;
        double velocity;
        bool linear;
    };
    QList<Segment> segments;
    bool constant = true;
    std::optional<std::pair<Seconds, Seconds>> slope;
    for (qsizetype k = 0; k + 1 < points.size(); ++k) {
        const bool first_ = k == 0;
        const bool last_ = k + 2 == points.size();
        if ((!first_ && !(points[k].time < *to)) || (!last_ && !(from < points[k + 1].time)))
            continue;
        const auto dt = points[k + 1].time.minus(points[k].time);
        const auto dv = points[k + 1].value.minus(points[k].value);
        if (!dt || !dv)
            continue;
        if (slope && dv->scaled(slope->first, *dt) != slope->second)
            constant = false;
        // Keep the first segment's slope to compare with: dv × dt0 == dv0 × dt.
        if (!slope)
            slope = std::pair{*dt, *dv};
        if (from < points[k].time && points[k].time < *to) {
            low = earlierOf(low, points[k].value);
            high = laterOf(high, points[k].value);
        }
        segments.append(Segment{laterOf(points[k].time, from), ratio(*dv, *dt), points[k].linear});
    }
    if (segments.isEmpty())
        return;
    builder.sourceIn = framesOf(difference(low, builder.origin, u"timeMap"));
    builder.sourceOut = framesOf(difference(high, builder.origin, u"timeMap"));
    if (constant && segments.first().velocity != 0) {
        const double velocity = segments.first().velocity;
        const double speed = std::abs(velocity) * builder.containerSpeed;
        builder.speed = speed == 1 ? std::nullopt : std::optional(speed);
        builder.reversed = velocity < 0 ? std::optional(true) : std::nullopt;
        return;
    }
    // A ramp (or a held frame): one keyframe per segment, from the clip's start.
    builder.speed.reset();
    builder.reversed = *last < *first ? std::optional(true) : std::nullopt;
    for (const Segment& segment : segments) {
        SpeedKeyframe keyframe;
        const double local = double(framesOf(difference(segment.at, from, u"timeMap")));
        keyframe.timelineOffset = qint64(std::llround(local / builder.containerSpeed));
        keyframe.velocity = segment.velocity * builder.containerSpeed;
        keyframe.ease = !segment.linear;
        builder.speedKeyframes.append(keyframe);
    }
}

void TimelineXMLParser::retimeContainer(Scope& scope)
{
    // A container's contents keep the media's own time; the map says which part
    // of it the container's range shows, and how fast.
    const QString name = quoted(scope.groupName.value_or(QStringLiteral("clip")));
    const auto first = mappedTime(scope.localStart);
    const auto last = mappedTime(scope.localEnd);
    const auto span = scope.localEnd.minus(scope.localStart);
    if (!first || !last || !span || !(*first < *last) || !(Seconds{} < *span)) {
        noteUnread(u"reversed or held timeMap of '" + name + u"'");
        return;
    }
    const QList<TimePoint>& points = *m_timeMap;
    for (const TimePoint& point : points)
        if (scope.localStart < point.time && point.time < scope.localEnd) {
            noteUnread(u"speed ramp of '" + name + u"' (read at its average speed)");
            break;
        }
    const auto shown = last->minus(*first);
    if (!shown)
        return;
    std::pair<Seconds, Seconds> scale{*span, *shown};
    if (scope.scale) {
        const auto outer = span->scaled(scope.scale->first, scope.scale->second);
        if (!outer)
            return;
        scale.first = *outer;
    }
    scope.localStart = *first;
    scope.localEnd = *last;
    scope.scale = scale;
}

void TimelineXMLParser::addMarker(const QString& element, const QXmlStreamAttributes& attributes)
{
    ensureSequence();
    const Scope scope = m_scopes.isEmpty() ? sequenceScope() : m_scopes.last();
    if (scope.hidden) {
        noteUnread(QStringLiteral("%1 outside what \u201c%2\u201d shows").arg(element, quoted(containerName())));
        skipElement(element, false);
        return;
    }
    // A marker's start counts in the local time of the clip it is in.
    const qint64 frame = framesOf(place(scope, time(attributes, u"start", element), element));
    const auto note = attribute(attributes, u"note");
    const bool chapter = element == u"chapter-marker";
    const MarkerKind kind = chapter ? MarkerKind::chapter : parseMarkerKind(attribute(attributes, u"completed"), note);

    Marker marker;
    marker.id = newUuidString();
    marker.frame = timelinePosition(frame, element);
    marker.name = attribute(attributes, u"value").value_or(note.value_or(QStringLiteral("Marker")));
    marker.color = markerColor(kind);
    marker.note = note;
    marker.kind = kind;
    if (chapter)
        marker.chapterTitle = marker.name;
    m_sequence->markers.append(marker);
    ++m_itemCount;
    // Its children (none are defined) carry nothing for the timeline.
    skipElement(element, false);
}

void TimelineXMLParser::addKeywords(const QString& element, const QXmlStreamAttributes& attributes)
{
    skipElement(element, false);
    if (m_scopes.isEmpty())
        return;
    Scope& scope = m_scopes.last();
    QList<QString>* keywords = nullptr;
    if (scope.builder >= 0)
        keywords = &m_clipBuilders[scope.builder].keywords;
    else if (scope.content)
        if (Clip* clip = clipAt(*scope.content)) {
            if (!clip->details().keywords)
                clip->editDetails().keywords.emplace();
            keywords = &*clip->editDetails().keywords;
        }
    if (!keywords)
        return;
    QString value = attributeOr(attributes, u"value", QString());
    if (element == u"keyword-range") {
        value.remove(QStringLiteral("oryn:"));
        if (!value.isEmpty())
            keywords->append(value);
        return;
    }
    // Our own writer marks a clip's role "oryn:<role>"; other tools' keywords are
    // a comma-separated list.
    for (const QString& word : value.split(u',', Qt::SkipEmptyParts)) {
        QString trimmed = word.trimmed();
        if (trimmed.startsWith(QLatin1String("oryn:")))
            trimmed.remove(0, 5);
        if (!trimmed.isEmpty() && !keywords->contains(trimmed))
            keywords->append(trimmed);
    }
}

TimelineXMLParser::Seconds TimelineXMLParser::place(const Scope& scope, const Seconds& local, QStringView element)
{
    return sum(scope.base, scaled(scope, difference(local, scope.localStart, element), false, element), element);
}

TimelineXMLParser::Seconds TimelineXMLParser::scaled(const Scope& scope, const Seconds& local, bool inverse,
                                                     QStringView element)
{
    if (!scope.scale)
        return local;
    const auto& [timeline, own] = *scope.scale;
    if (const auto result = inverse ? local.scaled(own, timeline) : local.scaled(timeline, own))
        return *result;
    warn(u"A time on <" + element + u"> is out of range; it counts as 0.");
    return {};
}

TimelineXMLParser::Seconds TimelineXMLParser::sum(const Seconds& a, const Seconds& b, QStringView element)
{
    if (const auto result = a.plus(b))
        return *result;
    warn(u"A time on <" + element + u"> is out of range; it counts as 0.");
    return {};
}

TimelineXMLParser::Seconds TimelineXMLParser::difference(const Seconds& a, const Seconds& b, QStringView element)
{
    if (const auto result = a.minus(b))
        return *result;
    warn(u"A time on <" + element + u"> is out of range; it counts as 0.");
    return {};
}

TimelineXMLParser::Seconds TimelineXMLParser::time(const QXmlStreamAttributes& attributes, QStringView attribute,
                                                   QStringView element, const Seconds& fallback)
{
    const QString key = attribute.toString();
    if (!attributes.hasAttribute(key))
        return fallback;
    const QStringView text = attributes.value(key);
    if (const auto exact = Seconds::parse(text)) {
        bool clamped = false;
        const qint64 count = exact->frames(m_rate, &clamped);
        if (!clamped)
            return onWrittenFrame(*exact);
        warn(u"The time '" + quoted(text) + u"' of " + attribute + u" on <" + element
             + u"> is out of range; it was clamped to " + CountText::of(count, u"frame") + u".");
        return Seconds::ofFrames(count, m_rate);
    }
    // Not an exact time: either no time at all or one with more digits than are kept.
    const InterchangeFrames result = parseInterchangeFrames(text, m_rate);
    switch (result.status) {
    case InterchangeFrames::Status::ok: return Seconds::ofFrames(result.frames, m_rate);
    case InterchangeFrames::Status::unreadable:
        warn(u"The time '" + quoted(text) + u"' of " + attribute + u" on <" + element
             + u"> is not readable; it counts as 0.");
        return {};
    case InterchangeFrames::Status::clamped:
        warn(u"The time '" + quoted(text) + u"' of " + attribute + u" on <" + element
             + u"> is out of range; it was clamped to " + CountText::of(result.frames, u"frame") + u".");
        return Seconds::ofFrames(result.frames, m_rate);
    }
    return {};
}

qint64 TimelineXMLParser::frames(const QXmlStreamAttributes& attributes, QStringView attribute, QStringView element)
{
    return framesOf(time(attributes, attribute, element));
}

TimelineXMLParser::Seconds TimelineXMLParser::onWrittenFrame(const Seconds& exact) const
{
    if (m_rate.num <= 0 || m_rate.den <= 0)
        return exact;
    // In frames: product ÷ divisor, with the divisor above 0.
    __int128 product = 0;
    __int128 divisor = 0;
    if (__builtin_mul_overflow(exact.num, __int128(m_rate.num), &product)
        || __builtin_mul_overflow(exact.den, __int128(m_rate.den), &divisor) || divisor <= 0)
        return exact;
    const __int128 magnitude = product < 0 ? -product : product;
    __int128 nearest = (magnitude + divisor / 2) / divisor;
    const __int128 off = magnitude > nearest * divisor ? magnitude - nearest * divisor : nearest * divisor - magnitude;
    __int128 scaledOff = 0;
    if (__builtin_mul_overflow(off, __int128(kFrameSnapParts), &scaledOff) || scaledOff > divisor
        || nearest > kMaxInterchangeFrames)
        return exact;
    if (product < 0)
        nearest = -nearest;
    return Seconds::ofFrames(qint64(nearest), m_rate);
}

qint64 TimelineXMLParser::framesOf(const Seconds& seconds) const
{
    return seconds.frames(m_rate);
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

Timeline TimelineXMLParser::buildTimeline(const SequenceBuilder& sequence) const
{
    qint64 end = 0;
    for (const Clip& clip : sequence.primary)
        end = std::max(end, saturatingAdd(clip.timelineStartFrame, clip.durationFrames));
    qint64 duration = std::max(sequence.durationFrames, end);
    if (duration == 0 && sequence.primary.isEmpty())
        duration = 300;

    QList<Clip> primary = sequence.primary;
    std::stable_sort(primary.begin(), primary.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    QList<Marker> markers = sequence.markers;
    std::stable_sort(markers.begin(), markers.end(),
                     [](const Marker& a, const Marker& b) { return a.frame < b.frame; });

    Timeline timeline;
    timeline.id = sequence.timelineId;
    timeline.name = sequence.name;
    timeline.frameRate = sequence.rate.fps();
    timeline.durationFrames = duration;
    timeline.primaryStoryline = primary;
    timeline.connectedClips = sequence.connected;
    timeline.markers = markers;
    timeline.auditionGroups = sequence.auditions;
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
