#include "Export/TimelineXMLExporter.h"

#include "Core/Models/Clip.h"
#include "Core/Models/Marker.h"
#include "Core/Models/Timeline.h"
#include "Export/InterchangeTime.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Platform/Foundation/Checked.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>
#include <cmath>

namespace oryn::TimelineXMLExporter {

namespace {

// Rates with a conventional fractional form. A rate within this distance of one of
// them counts as that rate, so 30000/1001 computed by division is written as 29.97
// and 23.9999999 as 24 instead of falling to the next integer below.
constexpr double kRateTolerance = 0.001;

enum class NamedRate { none, r23976, r2997, r5994 };

struct RateForm {
    NamedRate named = NamedRate::none;
    qint64 integerPart = 1;
};

RateForm rateForm(double fps)
{
    if (!std::isfinite(fps))
        return {NamedRate::none, 1};
    constexpr std::array<std::pair<double, NamedRate>, 3> kFractional{{
        {23.976, NamedRate::r23976},
        {29.97, NamedRate::r2997},
        {59.94, NamedRate::r5994},
    }};
    for (const auto& [rate, named] : kFractional) {
        if (std::abs(fps - rate) < kRateTolerance)
            return {named, static_cast<qint64>(rate)};
    }
    double whole = std::trunc(fps);
    if (std::abs(fps - std::round(fps)) < kRateTolerance)
        whole = std::round(fps);
    // A time over a rate below 1 would have a denominator of 0.
    return {NamedRate::none, std::max<qint64>(1, truncatedInt64(whole).value_or(std::numeric_limits<qint64>::max()))};
}

double effectiveRate(const Timeline& timeline, const TimelineXMLHandoffConfig& config)
{
    double rate = config.frameRate > 0 ? config.frameRate : timeline.frameRate;
    if (!(rate >= 1)) // also catches NaN
        rate = 1;
    return rate;
}

/// Drops the characters that XML 1.0 cannot carry at all (most C0 controls,
/// unpaired surrogates, U+FFFE and U+FFFF) and writes a tab or carriage return as
/// a character reference, so the document holds neither literally.
void appendXMLText(QString& out, QStringView value)
{
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value[i].unicode();
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < value.size() && QChar::isLowSurrogate(value[i + 1].unicode())) {
                out.append(value[i]);
                out.append(value[i + 1]);
                ++i;
            }
            continue;
        }
        if (QChar::isLowSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            continue;
        switch (c) {
        case u'&': out.append(u"&amp;"); break;
        case u'"': out.append(u"&quot;"); break;
        case u'<': out.append(u"&lt;"); break;
        case u'>': out.append(u"&gt;"); break;
        case u'\t': out.append(u"&#9;"); break;
        case u'\r': out.append(u"&#13;"); break;
        case u'\n': out.append(u'\n'); break;
        default:
            if (c >= 0x20)
                out.append(QChar(c));
        }
    }
}

QString escaped(QStringView value)
{
    QString out;
    out.reserve(value.size());
    appendXMLText(out, value);
    return out;
}

/// Percent-encodes for a URL path: every UTF-8 byte outside letters, digits and
/// ! $ & ' ( ) * + , - . / : = @ _ ~ becomes "%XX".
QString percentEncodedPath(QStringView value)
{
    static constexpr std::string_view kAllowed = "!$&'()*+,-./:=@_~";
    const QByteArray utf8 = value.toUtf8();
    QString out;
    out.reserve(utf8.size());
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char byte : utf8) {
        const auto u = static_cast<unsigned char>(byte);
        const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
            || (u < 0x80 && kAllowed.find(static_cast<char>(u)) != std::string_view::npos);
        if (plain) {
            out.append(QLatin1Char(static_cast<char>(u)));
        } else {
            out.append(u'%');
            out.append(QLatin1Char(kHex[u >> 4]));
            out.append(QLatin1Char(kHex[u & 0xF]));
        }
    }
    return out;
}

struct Attribute {
    const char16_t* name;
    QString value;
};

/// One element line: indentation, "<name", the attributes in order, then "/>" or ">".
void appendElement(QString& out, int indent, QStringView name, std::initializer_list<Attribute> attributes, bool empty,
                   bool lineFeed = true)
{
    out.append(QString(indent, u' '));
    out.append(u'<');
    out.append(name);
    for (const auto& attribute : attributes) {
        out.append(u' ');
        out.append(QStringView(attribute.name));
        out.append(u"=\"");
        out.append(attribute.value);
        out.append(u'"');
    }
    out.append(empty ? u"/>" : u">");
    if (lineFeed)
        out.append(u'\n');
}

void appendClosing(QString& out, int indent, QStringView name)
{
    out.append(QString(indent, u' '));
    out.append(u"</");
    out.append(name);
    out.append(u">\n");
}

QString assetKey(const Clip& clip)
{
    return clip.assetId.value_or(clip.id);
}

} // namespace

QString xmlTime(qint64 frames, double fps)
{
    if (frames < 1)
        return QStringLiteral("0s");
    frames = std::min(frames, kMaxInterchangeFrames); // keeps frames × 1001 well inside 64 bits
    const RateForm form = rateForm(fps);
    switch (form.named) {
    case NamedRate::r23976: return QString::number(frames * 1001) + u"/24000s";
    case NamedRate::r2997: return QString::number(frames * 1001) + u"/30000s";
    case NamedRate::r5994: return QString::number(frames * 1001) + u"/60000s";
    case NamedRate::none: break;
    }
    return QString::number(frames) + u'/' + QString::number(form.integerPart) + u's';
}

QString xmlFrameDuration(double fps)
{
    const RateForm form = rateForm(fps);
    switch (form.named) {
    case NamedRate::r23976: return QStringLiteral("1001/24000s");
    case NamedRate::r2997: return QStringLiteral("1001/30000s");
    case NamedRate::r5994: return QStringLiteral("1001/60000s");
    case NamedRate::none: break;
    }
    return u"1/" + QString::number(form.integerPart) + u's';
}

QString xmlFormatName(HandoffResolution resolution, double fps)
{
    QString prefix;
    switch (resolution) {
    case HandoffResolution::hd720p: prefix = QStringLiteral("FFVideoFormat720p"); break;
    case HandoffResolution::uhd4k: prefix = QStringLiteral("FFVideoFormat4Kp"); break;
    case HandoffResolution::hd1080p:
    case HandoffResolution::vertical:
    case HandoffResolution::square: prefix = QStringLiteral("FFVideoFormat1080p"); break;
    }
    const RateForm form = rateForm(fps);
    switch (form.named) {
    case NamedRate::r23976: return prefix + u"2398";
    case NamedRate::r2997: return prefix + u"2997";
    case NamedRate::r5994: return prefix + u"5994";
    case NamedRate::none: break;
    }
    return prefix + QString::number(form.integerPart);
}

QString buildXML(const Timeline& timeline, const TimelineXMLHandoffConfig& config, const QString& projectName)
{
    const double fps = effectiveRate(timeline, config);
    const auto time = [fps](qint64 frames) { return xmlTime(frames, fps); };

    QSet<QString> seenKeys;
    QHash<QString, QString> resourceIds;
    qint64 nextResource = 2;

    QString resources;
    appendElement(resources, 4, u"format",
                  {{u"id", QStringLiteral("r1")},
                   {u"name", xmlFormatName(config.resolution, fps)},
                   {u"frameDuration", xmlFrameDuration(fps)},
                   {u"width", QString::number(handoffWidth(config.resolution))},
                   {u"height", QString::number(handoffHeight(config.resolution))}},
                  true);
    for (const Clip& clip : timeline.primaryStoryline) {
        const QString key = assetKey(clip);
        if (seenKeys.contains(key))
            continue;
        seenKeys.insert(key);
        const QString id = u'r' + QString::number(nextResource++);
        resourceIds.insert(key, id);
        QString source;
        if (config.embedSourcePaths) {
            const QString encoded = percentEncodedPath(clip.name);
            source = escaped(QString(u"file:///" + (encoded.isEmpty() ? clip.name : encoded)));
        }
        appendElement(
            resources, 4, u"asset",
            {{u"id", id},
             {u"name", escaped(clip.name)},
             {u"uid", id + u"-uid"},
             {u"src", source},
             {u"start", QStringLiteral("0s")},
             {u"duration", time(clip.durationFrames)},
             {u"hasVideo",
              QString::fromLatin1(clip.type == NLEClipType::video || clip.type == NLEClipType::title ? "1" : "0")},
             {u"hasAudio", QString::fromLatin1(clip.type == NLEClipType::audio ? "1" : "0")}},
            true);
    }

    QString spine;
    for (const Clip& clip : timeline.primaryStoryline) {
        const QString ref = resourceIds.value(assetKey(clip));
        const bool keyword = config.includeAIAnnotations && clip.details().semanticRole.has_value();
        const bool marker = config.includeMarkers && clip.details().titleText.has_value();
        const bool hasChildren = keyword || marker;
        const QString name = escaped(clip.name);
        const QString offset = time(clip.timelineStartFrame);
        const QString duration = time(clip.durationFrames);
        const QString start = time(clip.sourceInFrame);
        if (clip.type == NLEClipType::audio) {
            appendElement(
                spine, 16, u"asset-clip",
                {{u"name", name},
                 {u"ref", ref},
                 {u"offset", offset},
                 {u"duration", duration},
                 {u"start", start},
                 {u"audioRole",
                  clip.details().semanticRole ? escaped(*clip.details().semanticRole) : QStringLiteral("dialogue")}},
                !hasChildren, !hasChildren);
        } else {
            appendElement(
                spine, 16, u"asset-clip",
                {{u"name", name}, {u"ref", ref}, {u"offset", offset}, {u"duration", duration}, {u"start", start}},
                !hasChildren, !hasChildren);
        }
        if (!hasChildren)
            continue;
        if (keyword) {
            spine.append(u'\n');
            appendElement(spine, 16, u"keyword-range",
                          {{u"start", start},
                           {u"duration", duration},
                           {u"value", u"oryn:" + escaped(*clip.details().semanticRole)}},
                          true, false);
        }
        if (marker) {
            spine.append(u'\n');
            appendElement(spine, 16, u"marker",
                          {{u"start", start},
                           {u"duration", QStringLiteral("0s")},
                           {u"value", escaped(*clip.details().titleText)}},
                          true, false);
        }
        spine.append(u'\n');
        appendClosing(spine, 16, u"asset-clip");
    }
    // Timeline markers sit in the spine after the clips, outside every clip
    // element, where the reader takes them as markers at their own start.
    if (config.includeMarkers) {
        for (const Marker& m : timeline.markers) {
            appendElement(spine, 12, u"marker",
                          {{u"start", time(m.frame)}, {u"duration", QStringLiteral("0s")}, {u"value", escaped(m.name)}},
                          true);
        }
    }

    QString out;
    out.reserve(resources.size() + spine.size() + 1024);
    out.append(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    out.append(u"<!DOCTYPE fcpxml>\n");
    out.append(u"<fcpxml version=\"1.10\">\n");
    out.append(u"  <resources>\n");
    out.append(resources);
    out.append(u"  </resources>\n");
    appendElement(out, 2, u"library", {{u"name", escaped(config.libraryName)}}, false);
    appendElement(out, 4, u"event", {{u"name", escaped(config.eventName)}}, false);
    appendElement(out, 6, u"project", {{u"name", escaped(projectName)}}, false);
    appendElement(out, 8, u"sequence",
                  {{u"duration", time(timeline.durationFrames)},
                   {u"tcStart", QStringLiteral("0s")},
                   {u"tcFormat", QStringLiteral("NDF")},
                   {u"audioLayout", config.audioChannels == 1 ? QStringLiteral("mono") : QStringLiteral("stereo")},
                   {u"audioRate", QString::number(config.audioSampleRate)}},
                  false);
    out.append(u"          <spine>\n");
    out.append(spine);
    out.append(u"          </spine>\n");
    appendClosing(out, 8, u"sequence");
    appendClosing(out, 6, u"project");
    appendClosing(out, 4, u"event");
    appendClosing(out, 2, u"library");
    out.append(u"</fcpxml>");
    return out;
}

} // namespace oryn::TimelineXMLExporter
