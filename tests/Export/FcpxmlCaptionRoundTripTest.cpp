// Captions go out to the interchange format as caption elements with their role
// (caption format and language), so the next application shows them as closed
// captions instead of burning titles into the picture, and they come back as
// captions: a public Final Cut Pro export, and a timeline of 45 imported captions
// on two caption lanes.

#include "Core/Engine/Captions/CaptionClipLayout.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Export/FcpxmlCaptionRole.h"
#include "Export/TimelineXMLExporter.h"
#include "Export/TimelineXMLHandoffConfig.h"
#include "Export/TimelineXMLImporter.h"
#include "Platform/Media/CaptionMarkup.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QProcess>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>

namespace oryn {
namespace {

// A validator that never answers is a fault, not a slow machine.
constexpr int kValidatorBoundMs = 600'000;

/// One caption element as a document holds it.
struct CaptionElement {
    QString lane;
    QString role;
    QString text;
    bool operator==(const CaptionElement&) const = default;
};

struct Elements {
    QList<CaptionElement> captions;
    qsizetype titles = 0;
};

Elements elementsOf(const QByteArray& xml)
{
    Elements out;
    QXmlStreamReader reader(xml);
    bool inCaption = false;
    QStringList path;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            path.append(reader.name().toString());
            if (reader.name() == u"title")
                ++out.titles;
            if (reader.name() == u"caption") {
                inCaption = true;
                out.captions.append({reader.attributes().value(QLatin1String("lane")).toString(),
                                     reader.attributes().value(QLatin1String("role")).toString(), QString()});
            }
        } else if (reader.isEndElement()) {
            if (reader.name() == u"caption")
                inCaption = false;
            path.removeLast();
        } else if (inCaption && reader.isCharacters() && path.size() >= 2 && path.last() == u"text-style"
                   && path[path.size() - 2] == u"text") {
            out.captions.last().text += reader.text().trimmed();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

void expectValid(const QString& xml)
{
    const auto dir = test::makeTempDir();
    const QString path = dir->path() + QStringLiteral("/captions.fcpxml");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_GE(file.write(xml.toUtf8()), 0);
    file.close();
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start(QStringLiteral("xmllint"),
               {QStringLiteral("--noout"), QStringLiteral("--dtdvalid"),
                test::buildDir() + QStringLiteral("/fixtures/interchange/fcpxml-1.10-subset.dtd"), path});
    ASSERT_TRUE(lint.waitForFinished(kValidatorBoundMs) && lint.exitStatus() == QProcess::NormalExit);
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString() << "\n" << xml.toStdString();
}

TimelineXMLHandoffConfig handoff()
{
    TimelineXMLHandoffConfig config;
    config.resolution = HandoffResolution::hd1080p;
    config.audioSampleRate = 48000;
    config.audioChannels = 2;
    config.includeMarkers = true;
    config.eventName = QStringLiteral("Captions");
    config.libraryName = QStringLiteral("ORYN");
    return config;
}

QList<Clip> captionsOf(const Timeline& timeline)
{
    QList<Clip> out;
    for (const Clip& clip : timeline.connectedClips)
        if (FcpxmlCaptionRole::isCaption(clip))
            out.append(clip);
    std::stable_sort(out.begin(), out.end(),
                     [](const Clip& a, const Clip& b) { return a.timelineStartFrame < b.timelineStartFrame; });
    return out;
}

/// The captions of `timeline` as written and read back: the same texts, roles,
/// frames, lanes and switches.
void expectSameCaptions(const QList<Clip>& back, const QList<Clip>& sent)
{
    ASSERT_EQ(back.size(), sent.size());
    for (qsizetype i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back[i].details().titleText, sent[i].details().titleText);
        EXPECT_EQ(back[i].details().subrole, sent[i].details().subrole);
        EXPECT_EQ(back[i].timelineStartFrame, sent[i].timelineStartFrame);
        EXPECT_EQ(back[i].durationFrames, sent[i].durationFrames);
        EXPECT_EQ(back[i].layerIndex, sent[i].layerIndex);
        EXPECT_EQ(back[i].disabled, sent[i].disabled);
    }
}

TEST(FcpxmlCaptionRoundTrip, APublicExportsCaptionsGoOutAsCaptionsAndComeBack)
{
    QFile file(test::buildDir() + QStringLiteral("/fixtures/interchange/public/Annotations.fcpxml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray sample = file.readAll();
    const Elements source = elementsOf(sample);
    ASSERT_EQ(source.captions.size(), 2);

    const auto read = TimelineXMLImporter::importXML(sample);
    ASSERT_TRUE(read.has_value());
    const QList<Clip> captions = captionsOf(read->timeline);
    ASSERT_EQ(captions.size(), source.captions.size());
    for (qsizetype i = 0; i < captions.size(); ++i) {
        EXPECT_EQ(captions[i].details().titleText, source.captions[i].text);
        EXPECT_EQ(captions[i].details().subrole, source.captions[i].role);
        EXPECT_EQ(FcpxmlCaptionRole::languageOf(*captions[i].details().subrole), u"en");
    }
    // 3 s and 9.4 s into the clip at 25 fps, for 4 s and 2 s; the first switched off.
    EXPECT_EQ(captions[0].timelineStartFrame, 75);
    EXPECT_EQ(captions[0].durationFrames, 100);
    EXPECT_TRUE(captions[0].disabled);
    EXPECT_EQ(captions[1].timelineStartFrame, 235);
    EXPECT_EQ(captions[1].durationFrames, 50);

    const QString written = TimelineXMLExporter::buildXML(read->timeline, handoff(), QStringLiteral("Annotations"));
    expectValid(written);
    const Elements out = elementsOf(written.toUtf8());
    EXPECT_EQ(out.captions, source.captions) << written.toStdString();
    EXPECT_EQ(out.titles, 0) << "no caption goes out as a title";

    const auto back = TimelineXMLImporter::importXML(written.toUtf8());
    ASSERT_TRUE(back.has_value());
    expectSameCaptions(captionsOf(back->timeline), captions);
}

TEST(FcpxmlCaptionRoundTrip, ImportedCaptionsGoOutWithTheirLanesFormatAndLanguage)
{
    // 45 captions as a caption file gives them, every ninth overlapping the one
    // before, so that those go on the next caption lane up.
    QList<CaptionCue> cues;
    for (int i = 0; i < 45; ++i) {
        const double start = 1.0 + i * 2.0 - (i % 9 == 8 ? 1.0 : 0.0);
        // Characters that are markup elsewhere, as a caption's text stores them.
        cues.append({CaptionMarkup::literal(QStringLiteral("Caption %1 & <more>").arg(i + 1)), start, start + 1.5,
                     qsizetype(i + 1)});
    }
    Timeline timeline;
    timeline.frameRate = 25;
    timeline.durationFrames = 100 * 25;
    Clip picture;
    picture.id = QStringLiteral("picture");
    picture.name = QStringLiteral("Interview");
    picture.type = NLEClipType::video;
    picture.assetId = QStringLiteral("a1");
    // The picture covers the first half: the later captions hang on the gap after it.
    picture.durationFrames = timeline.durationFrames / 2;
    picture.sourceOutFrame = picture.durationFrames;
    timeline.primaryStoryline = {picture};
    timeline.connectedClips = CaptionClipLayout::clips(cues, timeline.frameRate);
    ASSERT_EQ(timeline.connectedClips.size(), 45);
    CaptionLane french;
    french.layerIndex = CaptionClipLayout::kCaptionLane;
    french.language = QStringLiteral("fr");
    french.format = CaptionFormat::itt;
    CaptionLane second;
    second.layerIndex = CaptionClipLayout::kCaptionLane + 1;
    second.language = QStringLiteral("English"); // a label, not a language tag
    second.format = CaptionFormat::scc;
    timeline.captionLanes = QList<CaptionLane>{french, second};

    const QString written = TimelineXMLExporter::buildXML(timeline, handoff(), QStringLiteral("Captions"));
    expectValid(written);
    const Elements out = elementsOf(written.toUtf8());
    ASSERT_EQ(out.captions.size(), 45);
    EXPECT_EQ(out.titles, 0);
    qsizetype onSecondLane = 0;
    for (const CaptionElement& caption : out.captions) {
        if (caption.lane == u"1") {
            EXPECT_EQ(caption.role, u"iTT?captionFormat=ITT.fr");
        } else {
            ++onSecondLane;
            EXPECT_EQ(caption.lane, u"2");
            EXPECT_EQ(caption.role, u"CEA-608?captionFormat=CEA608.en");
        }
    }
    EXPECT_EQ(onSecondLane, 5);

    // Back as captions with the roles they went out with; written again, the same.
    const auto back = TimelineXMLImporter::importXML(written.toUtf8());
    ASSERT_TRUE(back.has_value());
    QList<Clip> sent = captionsOf(timeline);
    for (Clip& clip : sent)
        clip.editDetails().subrole = FcpxmlCaptionRole::roleOf(clip, timeline.captionLanes);
    expectSameCaptions(captionsOf(back->timeline), sent);
    Timeline again = back->timeline;
    again.captionLanes.reset(); // the roles the captions kept are enough
    EXPECT_EQ(elementsOf(TimelineXMLExporter::buildXML(again, handoff(), QStringLiteral("Captions")).toUtf8()).captions,
              out.captions);
}

} // namespace
} // namespace oryn
