// XML readers on the elements with most attributes they accept, and on those they
// refuse. Qt checks one element's attributes for repeats pairwise, so the worst a
// reader may be handed is a file at its size cap made of elements with as many
// attributes as the XML reader allows: an 8 MB caption file, read within 2 s of CPU
// (goal), and an interchange document of as many such elements as the bound on all
// its attributes lets through (some 60 MB), within 1.5 times the CPU of the same
// size in elements of eight attributes (goal): reading itself is most of it. The element of 50,000 attributes
// that took minutes is refused by the counting pass alone (goal 50 ms).

#include "BenchHarness.h"

#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Export/TimelineXMLImporter.h"
#include "Platform/Foundation/SafeXmlReader.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

using namespace oryn;

QByteArray attributes(qint64 count)
{
    QByteArray out;
    for (qint64 i = 0; i < count; ++i)
        out += " a" + QByteArray::number(i) + "=\"" + QByteArray::number(i % 10) + '"';
    return out;
}

/// `head`, then as many elements of the most attributes allowed as fit in `size`
/// and in the document's bound on attributes, then `tail`.
QByteArray filled(const QByteArray& head, const QByteArray& open, const QByteArray& close, const QByteArray& tail,
                  qsizetype size, qint64 perElement = SafeXmlReader::kMaxAttributesPerElement)
{
    const QByteArray element = open + attributes(perElement - 2) + close; // the element's own two count too
    QByteArray out = head;
    for (qint64 all = perElement;
         out.size() + element.size() + tail.size() <= size && all + perElement <= SafeXmlReader::kMaxAttributes;
         all += perElement)
        out += element;
    return out + tail;
}

/// The CPU seconds of reading `document`, or why it was not read.
std::pair<bench::Run, QString> readAs(bool captions, const QByteArray& document)
{
    QString refusal;
    const bench::Run run = bench::measureInProcess([&] {
        if (captions) {
            const auto read = CaptionFileReader::parse(document, QStringLiteral("ttml"));
            refusal = read ? QString() : read.error().description();
            return read.has_value();
        }
        const auto read = TimelineXMLImporter::importXML(document);
        refusal = read ? QString() : read.error().description();
        return read.has_value();
    });
    return {run, refusal};
}

void XmlWidestElementsAccepted(benchmark::State& state)
{
    const bool captions = state.range(0) == 0;
    const qsizetype size = captions ? bench::pick<qsizetype>(CaptionFileReader::kMaxBytes, 1024 * 1024)
                                    : bench::pick<qsizetype>(TimelineXMLImporter::kMaxDocumentBytes, 4 * 1024 * 1024);
    const auto document = [&](qsizetype bytes, qint64 perElement) {
        return captions ? filled("<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>",
                                 "<p begin=\"0s\" end=\"1s\"", ">Hello</p>", "</div></body></tt>\n", bytes, perElement)
                        : filled("<?xml version=\"1.0\"?><fcpxml version=\"1.10\"><resources><format id=\"r1\" "
                                 "frameDuration=\"1/30s\"/>",
                                 "<metadata id=\"m\" name=\"n\"", "/>",
                                 "</resources><library><event name=\"E\"><project name=\"P\"><sequence "
                                 "format=\"r1\"><spine><gap offset=\"0s\" duration=\"1s\"/></spine></sequence>"
                                 "</project></event></library></fcpxml>",
                                 bytes, perElement);
    };
    const QByteArray widest = document(size, SafeXmlReader::kMaxAttributesPerElement);
    // The same bytes in elements of eight attributes: what reading costs without
    // the parser's pairwise check growing (interchange only: as many small
    // paragraphs would be more captions than a file may hold).
    const QByteArray narrow = captions ? QByteArray() : document(widest.size(), 8);
    for (auto _ : state) {
        const auto [wide, refusal] = readAs(captions, widest);
        if (!wide.ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the document was not read: ") + refusal));
            continue;
        }
        state.SetIterationTime(wide.wallSeconds);
        const QString name = QStringLiteral("%1 of %2 MB, %3 attributes an element")
                                 .arg(captions ? QStringLiteral("TTML") : QStringLiteral("FCPXML"))
                                 .arg(double(widest.size()) / (1024 * 1024), 0, 'f', 1)
                                 .arg(SafeXmlReader::kMaxAttributesPerElement);
        if (captions) {
            bench::judgeAtMost(name + QStringLiteral(" (CPU s)"), wide.cpuSeconds, 2.0, QStringLiteral("s"));
            continue;
        }
        const auto [small, smallRefusal] = readAs(captions, narrow);
        if (!small.ok || small.cpuSeconds <= 0) {
            state.SkipWithError(qPrintable(QStringLiteral("the narrow document was not read: ") + smallRefusal));
            continue;
        }
        bench::judgeAtMost(name + QStringLiteral(", CPU against 8 an element"), wide.cpuSeconds / small.cpuSeconds, 1.5,
                           QStringLiteral("x"));
    }
}

void XmlElementOfFiftyThousandAttributesRefused(benchmark::State& state)
{
    const QByteArray document =
        "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"0s\"" + attributes(50'000)
        + ">Hello</p></div></body></tt>\n";
    for (auto _ : state) {
        const bench::CpuStopwatch clock;
        const auto read = CaptionFileReader::parse(document, QStringLiteral("ttml"));
        const double cpuMs = clock.cpuMs();
        const double ms = clock.wallMs();
        if (read) {
            state.SkipWithError("the element was read");
            continue;
        }
        state.SetIterationTime(ms / 1000);
        bench::judgeAtMost(QStringLiteral("TTML element of 50,000 attributes refused (CPU ms)"), cpuMs, 50.0,
                           bench::cpuMsBesideWall(ms));
    }
}

} // namespace

BENCHMARK(XmlWidestElementsAccepted)->DenseRange(0, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(XmlElementOfFiftyThousandAttributesRefused)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
