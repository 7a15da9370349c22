// XML readers on the elements with most attributes they accept, and on those they
// refuse. Qt checks one element's attributes for repeats pairwise, so the worst a
// reader may be handed is a file at its size cap made of elements with as many
// attributes as the XML reader allows: an 8 MB caption file and a 64 MB interchange
// document, each read within 2 s of CPU (goal). The element of 50,000 attributes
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

/// `head`, then as many elements of the most attributes allowed as fit in `size`, then `tail`.
QByteArray filled(const QByteArray& head, const QByteArray& open, const QByteArray& close, const QByteArray& tail,
                  qsizetype size)
{
    const QByteArray element = open + attributes(SafeXmlReader::kMaxAttributesPerElement - 2) + close;
    QByteArray out = head;
    while (out.size() + element.size() + tail.size() <= size)
        out += element;
    return out + tail;
}

void XmlWidestElementsAccepted(benchmark::State& state)
{
    const bool captions = state.range(0) == 0;
    const qsizetype size = captions ? bench::pick<qsizetype>(CaptionFileReader::kMaxBytes, 1024 * 1024)
                                    : bench::pick<qsizetype>(TimelineXMLImporter::kMaxDocumentBytes, 4 * 1024 * 1024);
    const QByteArray document =
        captions ? filled("<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>",
                          "<p begin=\"0s\" end=\"1s\"", ">Hello</p>", "</div></body></tt>\n", size)
                 : filled("<?xml version=\"1.0\"?><fcpxml version=\"1.10\"><resources><format id=\"r1\" "
                          "frameDuration=\"1/30s\"/></resources><library><event name=\"E\"><project name=\"P\">"
                          "<sequence format=\"r1\"><spine>",
                          "<gap offset=\"0s\" duration=\"1s\"", "/>", "</spine></sequence></project></event></library></fcpxml>",
                          size);
    for (auto _ : state) {
        const bench::Run run = bench::measureInProcess([&] {
            if (captions)
                return CaptionFileReader::parse(document, QStringLiteral("ttml")).has_value();
            return TimelineXMLImporter::importXML(document).has_value();
        });
        if (!run.ok) {
            state.SkipWithError("the document was not read");
            continue;
        }
        state.SetIterationTime(run.wallSeconds);
        bench::judgeAtMost(QStringLiteral("%1 of %2 MB, %3 attributes an element (CPU s)")
                               .arg(captions ? QStringLiteral("TTML") : QStringLiteral("FCPXML"))
                               .arg(double(document.size()) / (1024 * 1024), 0, 'f', 1)
                               .arg(SafeXmlReader::kMaxAttributesPerElement),
                           run.cpuSeconds, 2.0, QStringLiteral("s"));
    }
}

void XmlElementOfFiftyThousandAttributesRefused(benchmark::State& state)
{
    const QByteArray document = "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div><p begin=\"0s\""
        + attributes(50'000) + ">Hello</p></div></body></tt>\n";
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const auto read = CaptionFileReader::parse(document, QStringLiteral("ttml"));
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        if (read) {
            state.SkipWithError("the element was read");
            continue;
        }
        state.SetIterationTime(ms / 1000);
        bench::judgeAtMost(QStringLiteral("TTML element of 50,000 attributes refused (ms)"), ms, 50.0,
                           QStringLiteral("ms"));
    }
}

} // namespace

BENCHMARK(XmlWidestElementsAccepted)->DenseRange(0, 1)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(XmlElementOfFiftyThousandAttributesRefused)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
