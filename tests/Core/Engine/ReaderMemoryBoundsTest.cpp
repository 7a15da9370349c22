// Every reader of outside data, run where memory runs short: each refuses the file
// with the one sentence for it, and none ends the process. Documents of tiny values
// are refused by their count before any value is built.

#include "Core/Engine/Captions/CaptionFileReader.h"
#include "Core/Engine/Project/ProjectPackageStore.h"
#include "Core/Models/Project/Project.h"
#include "Core/Store/History/TimelineHistoryArchive.h"
#include "Export/TimelineXMLImporter.h"
#include "Platform/Foundation/Gzip.h"
#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/ReaderMemory.h"
#include "Platform/Foundation/RegularFile.h"
#include "Platform/Media/LutTransform.h"

#include "support/AddressSanitizer.h"
#include "support/BoundedChild.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <optional>
#include <vector>

namespace oryn {
namespace {

using test::kUnderAddressSanitizer;

constexpr const char* kArchiveID = "bomb-1";

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/// A JSON object whose one array holds `bytes` worth of zeros: two bytes of text,
/// and at least sixteen of tree, per value.
QByteArray tinyValues(qsizetype bytes)
{
    QByteArray text = "{\"values\":[";
    text += QByteArray("0,").repeated(bytes / 2);
    text += "0]}";
    return text;
}

/// A caption file of its kind, close to the reader's size cap.
QByteArray captionFile(CaptionFileKind kind)
{
    const qsizetype target = CaptionFileReader::kMaxBytes - 64 * 1024;
    // Long enough that the file holds fewer cues than the reader's bound.
    const QByteArray line = QByteArray("A caption of some length here, ").repeated(6);
    QByteArray head;
    QByteArray cue;
    QByteArray tail;
    switch (kind) {
    case CaptionFileKind::subRip: cue = "00:00:01,000 --> 00:00:02,000\n" + line + "\n\n"; break;
    case CaptionFileKind::webVTT:
        head = "WEBVTT\n\n";
        cue = "00:01.000 --> 00:02.000\n" + line + "\n\n";
        break;
    case CaptionFileKind::scc:
        head = "Scenarist_SCC V1.0\n\n";
        cue = "00:00:01:00\t9420 9470 " + QByteArray("c1c1 ").repeated(40) + "942f\n\n";
        break;
    case CaptionFileKind::ttml:
        head = "<?xml version=\"1.0\"?><tt xmlns=\"http://www.w3.org/ns/ttml\"><body><div>";
        cue = "<p begin=\"0s\" end=\"1s\">" + line + "</p>";
        tail = "</div></body></tt>\n";
        break;
    case CaptionFileKind::ass:
        head = "[Events]\nFormat: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
        cue = "Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,," + line + "\n";
        break;
    }
    return head + cue.repeated((target - head.size() - tail.size()) / cue.size()) + tail;
}

/// One reader of outside data: what to plant in a folder, and how to read it back.
struct Reader {
    QString name;
    std::function<void(const QString& folder)> plant;
    /// None when it read; the message of its refusal otherwise.
    std::function<std::optional<QString>(const QString& folder)> read;
};

template <class Result>
std::optional<QString> messageOf(const Result& result)
{
    if (result)
        return std::nullopt;
    if constexpr (requires { result.error().message(); })
        return result.error().message();
    else if constexpr (requires { result.error().description(); })
        return result.error().description();
    else
        return result.error();
}

/// Every reader of files from outside, the caption readers generated from the
/// caption reader's own list of extensions.
std::vector<Reader> readers()
{
    constexpr qsizetype kDocument = 8 * 1024 * 1024;
    std::vector<Reader> all;
    const auto package = [](const QString& folder) -> QString { return folder + QStringLiteral("/P.orynproj"); };
    all.push_back(
        {QStringLiteral("project document"),
         [=](const QString& folder) {
             writeFile(package(folder) + QStringLiteral("/nle_project.json"), tinyValues(kDocument));
         },
         [=](const QString& folder) { return messageOf(ProjectPackageStore::readProject(package(folder))); }});
    all.push_back(
        {QStringLiteral("project summary"),
         [=](const QString& folder) {
             writeFile(package(folder) + QStringLiteral("/nle_project.json"), tinyValues(kDocument));
         },
         [=](const QString& folder) { return messageOf(ProjectPackageStore::readSummary(package(folder))); }});
    all.push_back({QStringLiteral("timeline history archive"),
                   [=](const QString& folder) {
                       const auto packed = Gzip::compress(tinyValues(kDocument));
                       ASSERT_TRUE(packed);
                       writeFile(TimelineHistoryArchive::pathFor(package(folder), QLatin1String(kArchiveID)), *packed);
                   },
                   [=](const QString& folder) {
                       return messageOf(TimelineHistoryArchive::load(package(folder), QLatin1String(kArchiveID)));
                   }});
    for (const QString& extension : CaptionFileReader::extensions()) {
        const QString path = QStringLiteral("/captions.") + extension;
        all.push_back({QStringLiteral("captions .") + extension,
                       [=](const QString& folder) {
                           writeFile(folder + path, captionFile(CaptionFileReader::kindOf(extension)));
                       },
                       [=](const QString& folder) { return messageOf(CaptionFileReader::read(folder + path)); }});
        // As large as the cap and nothing but carriage returns: millions of lines.
        const QString crs = QStringLiteral("/carriage-returns.") + extension;
        all.push_back(
            {QStringLiteral("carriage returns .") + extension,
             [=](const QString& folder) { writeFile(folder + crs, QByteArray(CaptionFileReader::kMaxBytes, '\r')); },
             [=](const QString& folder) { return messageOf(CaptionFileReader::read(folder + crs)); }});
    }
    all.push_back({QStringLiteral("interchange"),
                   [](const QString& folder) {
                       writeFile(folder + QStringLiteral("/t.fcpxml"),
                                 "<?xml version=\"1.0\"?><fcpxml version=\"1.10\"><resources><format id=\"r1\" "
                                 "frameDuration=\"1/30s\"/></resources><library><event name=\"E\"><project name=\"P\">"
                                 "<sequence format=\"r1\"><spine><title offset=\"0s\" duration=\"1s\"><text>"
                                     + QByteArray(kDocument, 'a')
                                     + "</text></title></spine></sequence></project></event></library></fcpxml>");
                   },
                   [](const QString& folder) {
                       return messageOf(TimelineXMLImporter::importFile(folder + QStringLiteral("/t.fcpxml")));
                   }});
    all.push_back(
        {QStringLiteral("colour lookup"),
         [](const QString& folder) {
             writeFile(folder + QStringLiteral("/l.clf"),
                       "<?xml version=\"1.0\"?><ProcessList id=\"x\" compCLFversion=\"3.0\"><Description>"
                           + QByteArray(kDocument, 'a')
                           + "</Description><Matrix inBitDepth=\"32f\" outBitDepth=\"32f\"><Array dim=\"3 3 "
                             "3\">1 0 0 0 1 0 0 0 1</Array></Matrix></ProcessList>\n");
         },
         [](const QString& folder) { return messageOf(LutTransform::open(folder + QStringLiteral("/l.clf"))); }});
    return all;
}

enum Outcome { kRead = 0, kRefusedForMemory = 1, kRefusedOtherwise = 2, kThrew = 3 };

int outcomeOf(const Reader& reader, const QString& folder)
{
    try {
        const std::optional<QString> refused = reader.read(folder);
        if (!refused)
            return kRead;
        return ReaderMemory::saidBy(*refused) ? kRefusedForMemory : kRefusedOtherwise;
    } catch (...) {
        return kThrew;
    }
}

TEST(ReaderMemoryBounds, EveryReaderRefusesWhatMemoryCannotHold)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "an address-space limit cannot hold under the address sanitizer";
    if (test::currentAddressSpace() <= 0)
        GTEST_SKIP() << "no /proc/self/status here";
    for (const Reader& reader : readers()) {
        SCOPED_TRACE(reader.name.toStdString());
        const auto dir = test::makeTempDir();
        reader.plant(dir->path());
        // With memory enough, what it makes of the file (it need not be a document
        // the reader accepts: the file is made to be large, not right).
        const int unconstrained = outcomeOf(reader, dir->path());
        ASSERT_TRUE(unconstrained == kRead || unconstrained == kRefusedOtherwise) << unconstrained;
        // Memory left for the reader, from none beside the file to some of what it
        // builds: wherever it runs short, the refusal is the same sentence, and
        // otherwise the outcome is what it is with memory enough.
        bool refusedForMemory = false;
        for (const qint64 leftMb : {1, 6, 24, 64}) {
            SCOPED_TRACE(leftMb);
            const int status = test::exitOfBoundedChild(512, [&] {
                std::vector<std::unique_ptr<char[]>> held;
                test::leaveOnly(leftMb, held);
                return outcomeOf(reader, dir->path());
            });
            EXPECT_TRUE(status == unconstrained || status == kRefusedForMemory)
                << "1: refused for memory, 2: refused for another reason, 3: the failure escaped the reader; got "
                << status << " where memory enough gives " << unconstrained;
            refusedForMemory = refusedForMemory || status == kRefusedForMemory;
        }
        EXPECT_TRUE(refusedForMemory) << "never ran short: the file is too small to show anything";
    }
}

// What was reported: a 127 MB project document of tiny values, and a history
// archive of 126 KB that inflates to as much. Both are refused by their count,
// before the tree is built, in far less memory than the tree would take.
TEST(ReaderMemoryBounds, DocumentsOfTinyValuesAreRefusedBeforeTheirTreeIsBuilt)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "an address-space limit cannot hold under the address sanitizer";
    if (test::currentAddressSpace() <= 0)
        GTEST_SKIP() << "no /proc/self/status here";
    const auto dir = test::makeTempDir();
    const QString package = dir->path() + QStringLiteral("/P.orynproj");
    const QByteArray bomb = tinyValues(127LL * 1024 * 1024);
    ASSERT_LT(bomb.size(), RegularFile::kProjectDocumentCap);
    writeFile(package + QStringLiteral("/nle_project.json"), bomb);
    const auto packed = Gzip::compress(bomb);
    ASSERT_TRUE(packed);
    EXPECT_LT(packed->size(), 1024 * 1024);
    writeFile(TimelineHistoryArchive::pathFor(package, QLatin1String(kArchiveID)), *packed);

    const QString tooMany = QStringLiteral("more than %1 values").arg(kMaxJsonValues);
    struct Case {
        const char* name;
        std::function<std::optional<QString>()> read;
    };
    const Case cases[] = {
        {"project document", [&] { return messageOf(ProjectPackageStore::readProject(package)); }},
        {"history archive",
         [&] { return messageOf(TimelineHistoryArchive::load(package, QLatin1String(kArchiveID))); }},
        {"the codec itself", [&] { return messageOf(parseJson(bomb)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document and its inflated copy fit; its tree (two gigabytes) does not.
        const int status = test::exitOfBoundedChild(640, [&] {
            try {
                const std::optional<QString> refused = c.read();
                return refused ? (refused->contains(tooMany) ? 0 : 2) : 1;
            } catch (...) {
                return 3;
            }
        });
        EXPECT_EQ(status, 0) << "1: read, 2: refused for another reason, 3: the failure escaped the reader";
    }
}

TEST(ReaderMemoryBounds, TheValueBoundCountsEveryValueAndKey)
{
    // One past the bound (the object, its key, its array and the zeros), in a
    // document the codec's own reader takes and in one only the library's parser
    // takes (a number too small for a double): both refused by the count, nothing built.
    const auto document = [](qint64 zeros, const char* last) {
        QByteArray text = "{\"v\":[";
        text += QByteArray("0,").repeated(zeros - 1);
        text += last;
        text += "]}";
        return text;
    };
    for (const char* last : {"0", "1e-400"}) {
        SCOPED_TRACE(last);
        const auto over = parseJson(document(kMaxJsonValues - 2, last));
        ASSERT_FALSE(over);
        EXPECT_EQ(over.error().reason, QStringLiteral("the document holds more than %1 values").arg(kMaxJsonValues));
    }
    // Text shorter than the bound is never counted, and the same shape reads.
    const auto small = parseJson(document(1000, "1e-400"));
    ASSERT_TRUE(small) << small.error().message().toStdString();
    EXPECT_EQ(small->at("v").size(), 1000u);
}

} // namespace
} // namespace oryn
