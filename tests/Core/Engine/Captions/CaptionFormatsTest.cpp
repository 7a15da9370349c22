#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Captions/CaptionFileWriter.h"
#include "Core/Models/Timeline/Timeline.h"
#include "Core/Store/Captions/CaptionLanesModel.h"
#include "Core/Store/EditorStore.h"
#include "Core/Store/StoreFixtures.h"
#include "Platform/Foundation/JobRegistry.h"
#include "Platform/Media/CaptionMarkup.h"
#include "support/MediaFixtures.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QXmlStreamReader>

using namespace oryn;
using namespace oryn::test;
using namespace Qt::StringLiterals;

namespace {

const QList<CaptionCue> kCues = {
    {u"Hello there"_s, 1.0, 2.5, 0},
    {u"Two lines\nof text & more"_s, 3.0, 5.0, 0},
    {u"A caption that is rather longer than one row of thirty-two"_s, 6.0, 8.0, 0},
    {u"reversed"_s, 9.0, 8.5, 0},
};

QString writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return {};
    return path;
}

/// (start, end, text) of each cue, times in milliseconds.
/// Each cue's times and the words it shows (a stored "&" may be the character or
/// its reference, which show the same).
QStringList summary(const QList<CaptionCue>& cues)
{
    QStringList out;
    for (const CaptionCue& c : cues)
        out.append(u"%1-%2 %3"_s.arg(qint64(std::llround(c.start * 1000)))
                       .arg(qint64(std::llround(c.end * 1000)))
                       .arg(CaptionMarkup::read(c.text).text));
    return out;
}

/// pts and duration (milliseconds) of the subtitle packets ffprobe reads.
QStringList ffprobePackets(const QString& path)
{
    QProcess p;
    p.start(
        u"ffprobe"_s,
        {u"-v"_s, u"error"_s, u"-show_entries"_s, u"packet=pts_time,duration_time"_s, u"-of"_s, u"csv=p=0"_s, path});
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        return {u"ffprobe failed"_s};
    QStringList out;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList f = line.split(u',');
        if (f.size() >= 2)
            out.append(u"%1+%2"_s.arg(qint64(std::llround(f[0].toDouble() * 1000)))
                           .arg(qint64(std::llround(f[1].toDouble() * 1000))));
    }
    return out;
}

TEST(CaptionFormats, SubRipAndWebVttReadBackByOurReaderAndByFfprobe)
{
    const auto dir = makeTempDir();
    const QStringList expected = {u"1000-2500 Hello there"_s, u"3000-5000 Two lines of text & more"_s,
                                  u"6000-8000 A caption that is rather longer than one row of thirty-two"_s};
    const QStringList packets = {u"1000+1500"_s, u"3000+2000"_s, u"6000+2000"_s};
    for (const auto& [format, ext] : {std::pair{CaptionFormat::srt, "srt"}, std::pair{CaptionFormat::vtt, "vtt"}}) {
        QString extension;
        const QByteArray bytes = CaptionFileWriter::write(format, kCues, {}, &extension);
        EXPECT_EQ(extension, QLatin1String(ext));
        const QString path = writeFile(dir->path() + u"/c."_s + extension, bytes);
        const auto read = CaptionFileReader::read(path);
        ASSERT_TRUE(read) << ext;
        EXPECT_EQ(summary(*read), expected) << ext << "\n" << bytes.toStdString();
        EXPECT_EQ(ffprobePackets(path), packets) << ext;
    }
    EXPECT_TRUE(CaptionFileWriter::vtt(kCues).contains("of text &amp; more"));
    // Text that would end a cue or start a new one stays text.
    const QByteArray hostile = CaptionFileWriter::srt({{u"a --> b\n\n2\n00:00:01,000 --> 00:00:02,000\nx"_s, 0, 1, 0}});
    const auto back = CaptionFileReader::parse(hostile, u"srt"_s);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->size(), 1) << hostile.toStdString();
}

TEST(CaptionFormats, SccIsPopOnCea608ReadBackByOurReaderAndByFfmpeg)
{
    const auto dir = makeTempDir();
    qsizetype unwritable = 0;
    const QByteArray bytes = CaptionFileWriter::scc(kCues, &unwritable);
    EXPECT_EQ(unwritable, 0);
    EXPECT_TRUE(bytes.startsWith("Scenarist_SCC V1.0\n")) << bytes.toStdString();
    // Every byte carries odd parity.
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        if (tab < 0)
            continue;
        for (const QByteArray& word : line.mid(tab + 1).split(' ')) {
            bool ok = false;
            const int pair = word.toInt(&ok, 16);
            ASSERT_TRUE(ok) << word.toStdString();
            EXPECT_EQ(std::popcount(unsigned(pair >> 8)) % 2, 1) << word.toStdString();
            EXPECT_EQ(std::popcount(unsigned(pair & 0xFF)) % 2, 1) << word.toStdString();
        }
    }
    const QString path = writeFile(dir->path() + u"/c.scc"_s, bytes);
    const auto read = CaptionFileReader::read(path);
    ASSERT_TRUE(read);
    // Times on the nearest frame of 29.97 video.
    EXPECT_EQ(summary(*read),
              (QStringList{u"1001-2503 Hello there"_s, u"3003-5005 Two lines of text & more"_s,
                           u"6006-8008 A caption that is rather longer than one row of thirty-two"_s}))
        << bytes.toStdString();

    // ffmpeg's own SCC demuxer and CEA-608 decoder.
    const QString srt = dir->path() + u"/from-scc.srt"_s;
    ASSERT_TRUE(MediaFixtures::ffmpeg({u"-i"_s, path, srt}));
    const auto decoded = CaptionFileReader::read(srt);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->size(), 3) << QFile(srt).size();
    const QStringList texts = {u"Hello there"_s, u"Two lines of text & more"_s,
                               u"A caption that is rather longer than one row of thirty-two"_s};
    const double starts[] = {1.0, 3.0, 6.0};
    for (qsizetype i = 0; i < 3; ++i) {
        QString text = (*decoded)[i].text;
        text.remove(QRegularExpression(u"<[^>]*>|\\{[^}]*\\}"_s)); // the decoder's styling
        EXPECT_EQ(text.simplified(), texts[i]);
        EXPECT_NEAR((*decoded)[i].start, starts[i], 0.05);
    }
}

TEST(CaptionFormats, IttIsWellFormedTtmlWithOneParagraphPerCue)
{
    const QByteArray bytes = CaptionFileWriter::itt(kCues, u"es"_s);
    QXmlStreamReader xml(bytes);
    QStringList begins;
    QString lang;
    int breaks = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"tt") {
            EXPECT_EQ(xml.namespaceUri(), u"http://www.w3.org/ns/ttml"_s);
            lang = xml.attributes().value(u"http://www.w3.org/XML/1998/namespace"_s, u"lang"_s).toString();
        }
        if (xml.name() == u"p")
            begins.append(xml.attributes().value(u"begin"_s).toString());
        if (xml.name() == u"br")
            ++breaks;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << "\n" << bytes.toStdString();
    EXPECT_EQ(lang, u"es"_s);
    EXPECT_EQ(begins, (QStringList{u"00:00:01.000"_s, u"00:00:03.000"_s, u"00:00:06.000"_s}));
    EXPECT_EQ(breaks, 1);
    EXPECT_TRUE(bytes.contains("of text &amp; more"));
}

TEST(CaptionFormats, ExportAllWritesEachEnabledLaneInItsFormat)
{
    const auto dir = makeTempDir();
    StandardLocations::setOverrideRoot(dir->path());
    UserDefaults defaults(dir->path() + u"/defaults.ini"_s);
    Timeline t = timeline(u"Interview"_s, {clip(u"V"_s, 0, 300)});
    CaptionLanesModel* unused = nullptr;
    (void)unused;
    QList<CaptionLane> lanes;
    const CaptionFormat formats[] = {CaptionFormat::srt, CaptionFormat::vtt, CaptionFormat::scc, CaptionFormat::itt,
                                     CaptionFormat::srt};
    for (qint64 i = 0; i < 5; ++i) {
        Clip c = clip(u"c%1"_s.arg(i), 30 * i, 30, NLEClipType::title);
        c.layerIndex = 3 + i;
        c.connectionFrame = c.timelineStartFrame;
        c.editDetails().semanticRole = u"caption"_s;
        c.editDetails().titleText = u"Lane %1"_s.arg(i);
        t.connectedClips.append(c);
        lanes.append(CaptionLane{3 + i, i == 1 ? u"../Spanish"_s : u"Lane %1"_s.arg(i), {}, formats[i], i != 4, true});
    }
    t.captionLanes = lanes;
    EditorStore store(project({t}), &defaults);
    JobRegistry jobs;
    CaptionLanesModel model(store, jobs);
    const QString out = dir->path() + u"/out"_s;
    QDir().mkpath(out);
    QSignalSpy finished(&model, &CaptionLanesModel::exportFinished);
    model.exportAll(out);
    EXPECT_EQ(model.status(), u"Exporting 4 lanes…"_s);
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_EQ(model.status(), u"Exported 4 lanes to out."_s);
    QStringList names = QDir(out).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(names,
              (QStringList{u"Interview - Lane 0.srt"_s, u"Interview - Lane 2.scc"_s, u"Interview - Lane 3.itt"_s,
                           u"Interview - _Spanish.vtt"_s}));
    const auto spanish = CaptionFileReader::read(out + u"/Interview - _Spanish.vtt"_s);
    ASSERT_TRUE(spanish);
    EXPECT_EQ(summary(*spanish), QStringList{u"1000-2000 Lane 1"_s});

    // A folder that is gone: said so, nothing claimed.
    model.exportAll(dir->path() + u"/missing"_s);
    ASSERT_TRUE(finished.wait(600'000));
    EXPECT_TRUE(model.status().startsWith(u"Export stopped"_s)) << model.status().toStdString();
    EXPECT_TRUE(model.lastExported().isEmpty());
    StandardLocations::setOverrideRoot({});
}

} // namespace
