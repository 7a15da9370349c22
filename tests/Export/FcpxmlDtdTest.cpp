// The interchange writer's documents checked by a real validator against the
// format's grammar, and read back clip by clip.

#include "Core/Models/Media/MediaAsset.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Export/TimelineXMLImporter.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace oryn {
namespace {

// A validator that never answers is a fault, not a slow machine.
constexpr int kValidatorBoundMs = 600'000;

QString dtdPath()
{
    return test::buildDir() + QStringLiteral("/fixtures/interchange/fcpxml-1.10-subset.dtd");
}

struct Validation {
    bool ran = false;
    int exitCode = -1;
    QString output;
};

/// Runs xmllint on the document, as a user would from a shell.
Validation validate(const QString& xml, const QString& folder)
{
    const QString path = folder + QStringLiteral("/document.fcpxml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xml.toUtf8()) < 0)
        return {};
    file.close();
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"), dtdPath(), path});
    Validation result;
    result.ran = lint.waitForFinished(kValidatorBoundMs) && lint.exitStatus() == QProcess::NormalExit;
    result.exitCode = lint.exitCode();
    result.output = QString::fromUtf8(lint.readAll());
    return result;
}

/// One element of a parsed document with its attributes and children.
struct Node {
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
    QList<std::shared_ptr<Node>> children;
    const Node* parent = nullptr;

    QString attr(const char* key) const { return attributes.value(QLatin1String(key)).toString(); }
    void collect(QStringView element, QList<const Node*>& out) const
    {
        if (name == element)
            out.append(this);
        for (const auto& child : children)
            child->collect(element, out);
    }
    QList<const Node*> all(QStringView element) const
    {
        QList<const Node*> out;
        collect(element, out);
        return out;
    }
};

std::shared_ptr<Node> parse(const QString& xml)
{
    auto root = std::make_shared<Node>();
    QList<Node*> stack{root.get()};
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            auto node = std::make_shared<Node>();
            node->name = reader.name().toString();
            node->attributes = reader.attributes();
            node->parent = stack.last();
            stack.last()->children.append(node);
            stack.append(node.get());
        } else if (reader.isEndElement()) {
            stack.removeLast();
        } else if (reader.isCharacters() && !reader.isWhitespace()) {
            stack.last()->text += reader.text();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return root;
}

Clip makeClip(const QString& id, NLEClipType type, qint64 start, qint64 duration, qint64 sourceIn,
              std::optional<QString> assetId = std::nullopt)
{
    Clip clip;
    clip.id = id;
    clip.name = id;
    clip.type = type;
    clip.assetId = std::move(assetId);
    clip.timelineStartFrame = start;
    clip.durationFrames = duration;
    clip.sourceInFrame = sourceIn;
    clip.sourceOutFrame = sourceIn + duration;
    return clip;
}

Marker makeMarker(const QString& name, qint64 frame, std::optional<MarkerKind> kind = std::nullopt,
                  std::optional<QString> target = std::nullopt)
{
    Marker marker;
    marker.id = u"m-" + name;
    marker.name = name;
    marker.frame = frame;
    marker.kind = kind;
    marker.targetClipId = std::move(target);
    marker.color = QStringLiteral("#6ba0e0");
    return marker;
}

TimelineXMLHandoffConfig handoffConfig()
{
    TimelineXMLHandoffConfig config;
    config.resolution = HandoffResolution::hd1080p;
    config.audioSampleRate = 48000;
    config.audioChannels = 2;
    config.embedSourcePaths = true;
    config.includeMarkers = true;
    config.includeAIAnnotations = true;
    config.eventName = QStringLiteral("ORYN Test");
    config.libraryName = QStringLiteral("ORYN");
    return config;
}

/// Real media under awkward names (spaces, "#", "%", "&", "?", accents), so that
/// a file URL that is not percent-encoded right names some other file.
class FcpxmlDtd : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QFileInfo::exists(dtdPath())) << dtdPath().toStdString();
        test::MediaFixtures fixtures(test::fixtureCacheDir());
        const QString video = fixtures.indexedH264Mp4();
        const QString sound = fixtures.sineWav(48000);
        ASSERT_FALSE(video.isEmpty());
        ASSERT_FALSE(sound.isEmpty());
        ASSERT_TRUE(QDir(dir->path()).mkpath(QStringLiteral("Day #1/Caf\u00e9 100% & more")));
        const QString folder = dir->path() + QStringLiteral("/Day #1/Caf\u00e9 100% & more/");
        const auto place = [&](const QString& id, const QString& source, const QString& name, NLEMediaAssetType type,
                               bool hasAudio) {
            MediaAsset asset;
            asset.id = id;
            asset.name = name;
            asset.filePath = folder + name;
            asset.type = type;
            asset.hasAudio = hasAudio;
            asset.frameRate = type == NLEMediaAssetType::audio ? 48000 : 30;
            asset.durationFrames = type == NLEMediaAssetType::audio ? 48000 : 150;
            ASSERT_TRUE(QFile::copy(source, asset.filePath)) << asset.filePath.toStdString();
            assets.insert(id, asset);
        };
        place(QStringLiteral("a1"), video, QStringLiteral("Interview take 1.mp4"), NLEMediaAssetType::video, true);
        place(QStringLiteral("a2"), video, QStringLiteral("B-roll #2?.mp4"), NLEMediaAssetType::video, true);
        place(QStringLiteral("a3"), sound, QStringLiteral("Voice [over] \u00e9t\u00e9.wav"), NLEMediaAssetType::audio,
              true);
    }

    /// Picture, sound, a title, a dissolve, a hole, connected clips above and
    /// below, and markers of every kind, at `fps`.
    Timeline project(double fps) const
    {
        Timeline timeline;
        timeline.frameRate = fps;
        timeline.durationFrames = 300;
        Clip interview = makeClip(QStringLiteral("Interview"), NLEClipType::video, 0, 60, 12, QStringLiteral("a1"));
        interview.editDetails().transitionOut = TransitionEffect{};
        interview.editDetails().transitionOut->type = QStringLiteral("crossfade");
        interview.editDetails().transitionOut->durationFrames = 10;
        interview.editDetails().semanticRole = QStringLiteral("dialogue");
        Clip broll = makeClip(QStringLiteral("Broll"), NLEClipType::video, 60, 40, 30, QStringLiteral("a2"));
        Clip title = makeClip(QStringLiteral("Lower third"), NLEClipType::title, 100, 50, 0);
        title.editDetails().titleText = QStringLiteral("Ada Lovelace & <friends>");
        Clip voice = makeClip(QStringLiteral("Voice"), NLEClipType::audio, 175, 50, 5, QStringLiteral("a3"));
        voice.editDetails().semanticRole = QStringLiteral("dialogue");
        Clip again = makeClip(QStringLiteral("Interview again"), NLEClipType::video, 225, 50, 70, QStringLiteral("a1"));
        timeline.primaryStoryline = {interview, broll, title, voice, again};

        Clip music = makeClip(QStringLiteral("Music"), NLEClipType::audio, 20, 90, 0, QStringLiteral("a3"));
        music.layerIndex = -1;
        music.parentClipId = QStringLiteral("Interview");
        music.connectionFrame = 20;
        music.editDetails().semanticRole = QStringLiteral("music");
        Clip cutaway = makeClip(QStringLiteral("Cutaway"), NLEClipType::video, 110, 30, 8, QStringLiteral("a2"));
        cutaway.layerIndex = 1;
        cutaway.parentClipId = QStringLiteral("Lower third");
        Clip overHole = makeClip(QStringLiteral("Over the hole"), NLEClipType::video, 160, 10, 0, QStringLiteral("a2"));
        overHole.layerIndex = 2;
        timeline.connectedClips = {music, cutaway, overHole};

        timeline.markers = {
            makeMarker(QStringLiteral("In the interview"), 30),
            makeMarker(QStringLiteral("Chapter two"), 120, MarkerKind::chapter),
            makeMarker(QStringLiteral("Fix the level"), 230, MarkerKind::todoIncomplete,
                       QStringLiteral("Interview again")),
            makeMarker(QStringLiteral("In the hole"), 155),
            makeMarker(QStringLiteral("Past the end"), 320),
            makeMarker(QStringLiteral("On the cutaway"), 115, std::nullopt, QStringLiteral("Cutaway")),
        };
        return timeline;
    }

    QString write(const Timeline& timeline) const
    {
        return TimelineXMLExporter::buildXML(timeline, handoffConfig(), QStringLiteral("Harbour"), assets);
    }

    std::unique_ptr<QTemporaryDir> dir = test::makeTempDir();
    QHash<QString, MediaAsset> assets;
};

struct RateCase {
    double fps;
    const char* frameDuration;
    const char* tcFormat;
    qint64 denominator; ///< of every time but "0s"
    qint64 step; ///< every numerator is a multiple of it
};

const RateCase kRates[] = {
    {25, "1/25s", "NDF", 25, 1},
    {29.97, "1001/30000s", "DF", 30000, 1001},
    {23.976, "1001/24000s", "NDF", 24000, 1001},
};

TEST_F(FcpxmlDtd, EveryProjectValidatesAgainstTheGrammar)
{
    for (const RateCase& rate : kRates) {
        const QString xml = write(project(rate.fps));
        const Validation result = validate(xml, dir->path());
        ASSERT_TRUE(result.ran) << "xmllint did not run";
        EXPECT_EQ(result.exitCode, 0) << rate.fps << "\n" << result.output.toStdString() << "\n" << xml.toStdString();
        EXPECT_TRUE(result.output.isEmpty()) << result.output.toStdString();
    }
}

TEST_F(FcpxmlDtd, TheGrammarRefusesWhatTheOldWriterWrote)
{
    // Guards the grammar file itself: the faults it exists to catch must fail.
    const QString good = write(project(25));
    const struct {
        const char* what;
        QString xml;
    } broken[] = {
        {"sequence without its format",
         QString(good).replace(QStringLiteral("<sequence format=\"r1\" "), QStringLiteral("<sequence "))},
        {"sample rate in hertz",
         QString(good).replace(QStringLiteral("audioRate=\"48k\""), QStringLiteral("audioRate=\"48000\""))},
        {"asset with a src and no media-rep",
         QString(good).replace(QRegularExpression(QStringLiteral(">\\s*<media-rep kind=\"original-media\" "
                                                                 "src=\"([^\"]*)\"/>\\s*</asset>")),
                               QStringLiteral(" src=\"\\1\"/>"))},
        {"marker directly in the spine",
         QString(good).replace(QStringLiteral("<spine>\n"),
                               QStringLiteral("<spine>\n<marker start=\"0s\" value=\"x\"/>\n"))},
        {"library with a name",
         QString(good).replace(QStringLiteral("<library>"), QStringLiteral("<library name=\"L\">"))},
    };
    for (const auto& [what, xml] : broken) {
        ASSERT_NE(xml, good) << what;
        const Validation result = validate(xml, dir->path());
        ASSERT_TRUE(result.ran);
        EXPECT_NE(result.exitCode, 0) << what;
    }
}

TEST_F(FcpxmlDtd, AssetsPointAtTheRealMedia)
{
    const auto root = parse(write(project(25)));
    const QList<const Node*> reps = root->all(u"media-rep");
    ASSERT_EQ(reps.size(), 3);
    QStringList expected{assets[QStringLiteral("a1")].filePath, assets[QStringLiteral("a2")].filePath,
                         assets[QStringLiteral("a3")].filePath};
    for (qsizetype i = 0; i < reps.size(); ++i) {
        const QString src = reps[i]->attr("src");
        EXPECT_EQ(reps[i]->attr("kind"), QStringLiteral("original-media"));
        EXPECT_EQ(reps[i]->parent->name, QStringLiteral("asset"));
        // Strictly encoded: nothing a URL parser could read as another part.
        EXPECT_TRUE(src.startsWith(u"file:///")) << src.toStdString();
        for (const QChar c : QStringView(src).mid(8))
            EXPECT_TRUE(c.unicode() < 0x80 && c != u' ' && c != u'#' && c != u'?') << src.toStdString();
        const QUrl url(src, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << src.toStdString();
        EXPECT_EQ(url.toLocalFile(), expected[i]);
        EXPECT_TRUE(QFileInfo(url.toLocalFile()).isFile()) << url.toLocalFile().toStdString();
    }
    const QList<const Node*> assetNodes = root->all(u"asset");
    ASSERT_EQ(assetNodes.size(), 3);
    EXPECT_EQ(assetNodes[2]->attr("hasVideo"), QStringLiteral("0"));
    EXPECT_EQ(assetNodes[2]->attr("hasAudio"), QStringLiteral("1"));
    EXPECT_EQ(assetNodes[0]->attr("hasVideo"), QStringLiteral("1"));
    EXPECT_EQ(assetNodes[0]->attr("hasAudio"), QStringLiteral("1"));
    // The whole media (5 s at 25 fps), not just the part the first clip uses.
    EXPECT_EQ(assetNodes[0]->attr("duration"), QStringLiteral("125/25s"));

    // Without embedding, the location is left empty rather than invented.
    auto config = handoffConfig();
    config.embedSourcePaths = false;
    const auto bare = parse(TimelineXMLExporter::buildXML(project(25), config, QStringLiteral("P"), assets));
    for (const Node* rep : bare->all(u"media-rep"))
        EXPECT_EQ(rep->attr("src"), QString());
}

TEST_F(FcpxmlDtd, TimesAreExactFramesOfTheRate)
{
    static const QRegularExpression kTime(QStringLiteral("^(0s|([0-9]+)/([0-9]+)s)$"));
    const QStringList timeAttributes{QStringLiteral("offset"), QStringLiteral("duration"), QStringLiteral("start"),
                                     QStringLiteral("tcStart"), QStringLiteral("frameDuration")};
    for (const RateCase& rate : kRates) {
        const auto root = parse(write(project(rate.fps)));
        const Node* sequence = root->all(u"sequence").value(0);
        ASSERT_NE(sequence, nullptr);
        EXPECT_EQ(sequence->attr("format"), QStringLiteral("r1"));
        EXPECT_EQ(sequence->attr("tcFormat").toStdString(), rate.tcFormat);
        EXPECT_EQ(sequence->attr("audioRate"), QStringLiteral("48k"));
        const Node* format = root->all(u"format").value(0);
        ASSERT_NE(format, nullptr);
        EXPECT_EQ(format->attr("id"), QStringLiteral("r1"));
        EXPECT_EQ(format->attr("frameDuration").toStdString(), rate.frameDuration);
        EXPECT_EQ(format->attr("width"), QStringLiteral("1920"));
        EXPECT_EQ(format->attr("height"), QStringLiteral("1080"));

        std::function<void(const Node&)> visit = [&](const Node& node) {
            for (const QString& key : timeAttributes) {
                if (!node.attributes.hasAttribute(key))
                    continue;
                const QString value = node.attributes.value(key).toString();
                const auto match = kTime.match(value);
                ASSERT_TRUE(match.hasMatch()) << node.name.toStdString() << " " << value.toStdString();
                if (value == u"0s")
                    continue;
                EXPECT_EQ(match.captured(3).toLongLong(), rate.denominator) << value.toStdString();
                EXPECT_EQ(match.captured(2).toLongLong() % rate.step, 0) << value.toStdString();
            }
            for (const auto& child : node.children)
                visit(*child);
        };
        visit(*root);
    }
}

/// The spine element named `name`, and the frame a local time in it stands for.
const Node* element(const Node& root, const QString& name)
{
    for (const QString& kind : {QStringLiteral("asset-clip"), QStringLiteral("title"), QStringLiteral("gap")})
        for (const Node* node : root.all(kind))
            if (node->attr("name") == name)
                return node;
    return nullptr;
}

qint64 framesAt25(const QString& time)
{
    if (time == u"0s")
        return 0;
    EXPECT_TRUE(time.endsWith(u"/25s")) << time.toStdString();
    return time.left(time.indexOf(u'/')).toLongLong();
}

TEST_F(FcpxmlDtd, MarkersAndConnectedClipsSitInTheirClipsInLocalTime)
{
    const auto root = parse(write(project(25)));
    const Node* spine = root->all(u"spine").value(0);
    ASSERT_NE(spine, nullptr);
    for (const auto& child : spine->children)
        EXPECT_NE(child->name, QStringLiteral("marker")) << "a marker directly in the spine";

    struct Expected {
        const char* marker;
        const char* container;
        qint64 localStart; ///< container start + (frame − container offset)
        const char* element;
    };
    const Expected expected[] = {
        {"In the interview", "Interview", 12 + 30, "marker"},
        {"Chapter two", "Lower third", 120 - 100, "chapter-marker"},
        {"Fix the level", "Interview again", 70 + 5, "marker"},
        {"In the hole", "Gap", 155 - 150, "marker"},
        {"On the cutaway", "Cutaway", 8 + 5, "marker"},
    };
    for (const Expected& e : expected) {
        const Node* container = element(*spine, QString::fromUtf8(e.container));
        ASSERT_NE(container, nullptr) << e.container;
        const Node* found = nullptr;
        for (const auto& child : container->children)
            if (child->attr("value") == QString::fromUtf8(e.marker))
                found = child.get();
        ASSERT_NE(found, nullptr) << e.marker << " not in " << e.container;
        EXPECT_EQ(found->name.toStdString(), e.element);
        EXPECT_EQ(framesAt25(found->attr("start")), e.localStart) << e.marker;
    }
    const Node* todo = nullptr;
    for (const Node* marker : root->all(u"marker"))
        if (marker->attr("value") == u"Fix the level")
            todo = marker;
    ASSERT_NE(todo, nullptr);
    EXPECT_EQ(todo->attr("completed"), QStringLiteral("0"));

    // The spine runs on past the timeline's end to hold the last marker.
    const Node* last = spine->children.last().get();
    EXPECT_EQ(last->name, QStringLiteral("gap"));
    EXPECT_GT(framesAt25(last->attr("offset")) + framesAt25(last->attr("duration")), 320);

    // Connected clips: on their lanes, offset in the parent's local time.
    struct Anchor {
        const char* clip;
        const char* parent;
        const char* lane;
        qint64 offset;
    };
    const Anchor anchors[] = {
        {"Music", "Interview", "-1", 12 + 20},
        {"Cutaway", "Lower third", "1", 0 + 10},
        {"Over the hole", "Gap", "2", 160 - 150},
    };
    for (const Anchor& a : anchors) {
        const Node* clip = element(*spine, QString::fromUtf8(a.clip));
        ASSERT_NE(clip, nullptr) << a.clip;
        ASSERT_NE(clip->parent, nullptr);
        EXPECT_EQ(clip->parent->attr("name").toStdString(), a.parent) << a.clip;
        EXPECT_EQ(clip->attr("lane").toStdString(), a.lane) << a.clip;
        EXPECT_EQ(framesAt25(clip->attr("offset")), a.offset) << a.clip;
    }
    EXPECT_EQ(element(*spine, QStringLiteral("Music"))->attr("audioRole"), QStringLiteral("music"));

    // The dissolve sits between the clips it joins, centred on their cut.
    const qsizetype at = [&] {
        for (qsizetype i = 0; i < spine->children.size(); ++i)
            if (spine->children[i]->name == u"transition")
                return i;
        return qsizetype(-1);
    }();
    ASSERT_GT(at, 0);
    EXPECT_EQ(spine->children[at - 1]->attr("name"), QStringLiteral("Interview"));
    EXPECT_EQ(spine->children[at + 1]->attr("name"), QStringLiteral("Broll"));
    EXPECT_EQ(framesAt25(spine->children[at]->attr("offset")), 55);
    EXPECT_EQ(framesAt25(spine->children[at]->attr("duration")), 10);
    ASSERT_EQ(spine->children[at]->children.size(), 1);
    EXPECT_EQ(spine->children[at]->children[0]->name, QStringLiteral("filter-video"));

    // The title carries its text, not a marker.
    const Node* title = element(*spine, QStringLiteral("Lower third"));
    ASSERT_FALSE(title->children.isEmpty());
    EXPECT_EQ(title->children[0]->name, QStringLiteral("text"));
    EXPECT_EQ(title->children[0]->text, QStringLiteral("Ada Lovelace & <friends>"));
}

// ---- Round trip through our own reader -------------------------------------

TimelineXMLImporter::ImportResult readBack(const QString& xml)
{
    auto result = TimelineXMLImporter::importXML(xml.toUtf8());
    EXPECT_TRUE(result.has_value());
    return result ? *result : TimelineXMLImporter::ImportResult{};
}

/// A project the reader of today reads in full: picture, titles, holes and a
/// connected picture clip.
Timeline pictureProject(double fps)
{
    Timeline timeline;
    timeline.frameRate = fps;
    timeline.durationFrames = 240;
    Clip a = makeClip(QStringLiteral("Interview"), NLEClipType::video, 0, 60, 12, QStringLiteral("a1"));
    Clip b = makeClip(QStringLiteral("Broll"), NLEClipType::video, 60, 40, 30, QStringLiteral("a2"));
    Clip t = makeClip(QStringLiteral("Lower third"), NLEClipType::title, 100, 50, 0);
    t.editDetails().titleText = QStringLiteral("Ada");
    Clip c = makeClip(QStringLiteral("Interview again"), NLEClipType::video, 175, 50, 70, QStringLiteral("a1"));
    timeline.primaryStoryline = {a, b, t, c};
    Clip cut = makeClip(QStringLiteral("Cutaway"), NLEClipType::video, 70, 20, 8, QStringLiteral("a2"));
    cut.layerIndex = 1;
    cut.parentClipId = QStringLiteral("Broll");
    timeline.connectedClips = {cut};
    return timeline;
}

TEST_F(FcpxmlDtd, RoundTripKeepsEveryClipExactly)
{
    for (const RateCase& rate : kRates) {
        const Timeline timeline = pictureProject(rate.fps);
        const auto result = readBack(write(timeline));
        const Timeline& back = result.timeline;
        EXPECT_EQ(TimelineXMLExporter::xmlFrameDuration(back.frameRate).toStdString(), rate.frameDuration);
        EXPECT_EQ(back.durationFrames, 240);

        // The hole between the title and the last clip comes back as a gap.
        QList<Clip> clips;
        for (const Clip& clip : back.primaryStoryline)
            if (clip.type != NLEClipType::gap)
                clips.append(clip);
        ASSERT_EQ(clips.size(), timeline.primaryStoryline.size()) << rate.fps;
        for (qsizetype i = 0; i < clips.size(); ++i) {
            const Clip& want = timeline.primaryStoryline[i];
            const Clip& got = clips[i];
            EXPECT_EQ(got.name, want.name) << rate.fps;
            EXPECT_EQ(got.type, want.type) << want.name.toStdString();
            EXPECT_EQ(got.timelineStartFrame, want.timelineStartFrame) << want.name.toStdString() << " @ " << rate.fps;
            EXPECT_EQ(got.durationFrames, want.durationFrames) << want.name.toStdString() << " @ " << rate.fps;
            if (want.type != NLEClipType::title) {
                EXPECT_EQ(got.sourceInFrame, want.sourceInFrame) << want.name.toStdString() << " @ " << rate.fps;
            }
        }
        EXPECT_EQ(clips[2].details().titleText, QStringLiteral("Ada"));
        const auto media = [&](const Clip& clip) {
            for (const MediaAsset& asset : result.assets)
                if (clip.assetId == asset.id)
                    return asset.filePath;
            return QString();
        };
        EXPECT_EQ(media(clips[0]), assets[QStringLiteral("a1")].filePath);
        EXPECT_EQ(media(clips[1]), assets[QStringLiteral("a2")].filePath);
        EXPECT_EQ(media(clips[3]), assets[QStringLiteral("a1")].filePath);

        ASSERT_EQ(back.connectedClips.size(), 1);
        const Clip& cut = back.connectedClips[0];
        EXPECT_EQ(cut.name, QStringLiteral("Cutaway"));
        EXPECT_EQ(cut.timelineStartFrame, 70) << rate.fps;
        EXPECT_EQ(cut.durationFrames, 20);
        EXPECT_EQ(cut.sourceInFrame, 8);
        EXPECT_EQ(cut.parentClipId, clips[1].id);
        EXPECT_EQ(media(cut), assets[QStringLiteral("a2")].filePath);
    }
}

// Round trips through our own reader.

TEST_F(FcpxmlDtd, RoundTripKeepsAudioClipsAudio)
{
    for (const RateCase& rate : kRates) {
        const Timeline timeline = project(rate.fps);
        const auto back = readBack(write(timeline)).timeline;
        for (const Clip& clip : back.primaryStoryline)
            if (clip.name == u"Voice") {
                EXPECT_EQ(clip.type, NLEClipType::audio) << rate.fps;
            }
        for (const Clip& clip : back.connectedClips)
            if (clip.name == u"Music") {
                EXPECT_EQ(clip.type, NLEClipType::audio) << rate.fps;
            }
    }
}

TEST_F(FcpxmlDtd, RoundTripKeepsMarkerFramesInTrimmedClips)
{
    for (const RateCase& rate : kRates) {
        const Timeline timeline = project(rate.fps);
        const auto back = readBack(write(timeline)).timeline;
        for (const Marker& want : timeline.markers) {
            const auto it = std::find_if(back.markers.begin(), back.markers.end(),
                                         [&](const Marker& m) { return m.name == want.name; });
            ASSERT_NE(it, back.markers.end()) << want.name.toStdString();
            EXPECT_EQ(it->frame, want.frame) << want.name.toStdString() << " @ " << rate.fps;
            EXPECT_EQ(it->kind.value_or(MarkerKind::standard), want.kind.value_or(MarkerKind::standard));
        }
    }
}

TEST_F(FcpxmlDtd, RoundTripKeepsTransitionsLanesAndDisabledClips)
{
    Timeline timeline = project(25);
    timeline.primaryStoryline[1].disabled = true;
    const auto back = readBack(write(timeline)).timeline;
    const auto primary = [&](const QString& name) {
        for (const Clip& clip : back.primaryStoryline)
            if (clip.name == name)
                return clip;
        return Clip();
    };
    ASSERT_TRUE(primary(QStringLiteral("Interview")).details().transitionOut.has_value());
    EXPECT_EQ(primary(QStringLiteral("Interview")).details().transitionOut->durationFrames, 10);
    EXPECT_TRUE(primary(QStringLiteral("Broll")).disabled);
    for (const Clip& want : timeline.connectedClips)
        for (const Clip& got : back.connectedClips)
            if (got.name == want.name) {
                EXPECT_EQ(got.layerIndex, want.layerIndex) << want.name.toStdString();
            }
}

TEST_F(FcpxmlDtd, RoundTripKeepsKeywords)
{
    Timeline timeline = pictureProject(25);
    timeline.primaryStoryline[0].editDetails().semanticRole = QStringLiteral("broll");
    const auto back = readBack(write(timeline)).timeline;
    ASSERT_FALSE(back.primaryStoryline.isEmpty());
    EXPECT_EQ(back.primaryStoryline[0].details().keywords, (QList<QString>{QStringLiteral("broll")}));
}

} // namespace
} // namespace oryn
