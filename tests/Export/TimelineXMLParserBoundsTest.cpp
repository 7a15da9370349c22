// Hostile interchange documents: work linear in the document and memory bounded
// by it, whatever the shape of the text and the number of elements.

#include "Export/TimelineXMLImporter.h"
#include "Export/TimelineXMLParser.h"

#include "support/AddressSanitizer.h"
#include "support/BoundedChild.h"

#include <QFile>

#include <gtest/gtest.h>

#include <ctime>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace oryn {
namespace {

using TimelineXMLImporter::importXML;

QByteArray spineDocument(const QByteArray& spine)
{
    return "<?xml version=\"1.0\"?><fcpxml version=\"1.10\"><resources><format id=\"r1\" frameDuration=\"1/30s\"/>"
           "</resources><library><event name=\"E\"><project name=\"P\"><sequence format=\"r1\"><spine>"
        + spine + "</spine></sequence></project></event></library></fcpxml>";
}

double cpuSeconds()
{
    return double(std::clock()) / CLOCKS_PER_SEC;
}

TEST(TimelineXMLParserBounds, TextSplitIntoManyPiecesIsGatheredInLinearTime)
{
    // A million and a half pieces of title text, each cut off from the next by a comment.
    const int pieces = 1'500'000;
    QByteArray text;
    text.reserve(pieces * 8);
    for (int i = 0; i < pieces; ++i)
        text += "a<!---->";
    const QByteArray xml = spineDocument("<title offset=\"0s\" duration=\"1s\"><text>" + text + "</text></title>");

    const double start = cpuSeconds();
    const auto result = importXML(xml);
    const double spent = cpuSeconds() - start;
    ASSERT_TRUE(result) << result.error().description().toStdString();
    ASSERT_EQ(result->timeline.primaryStoryline.size(), 1);
    EXPECT_EQ(result->timeline.primaryStoryline[0].details().titleText, QString(pieces, u'a'));
    // Linear work takes about a second here; copying the gathered text for every
    // piece copies terabytes and takes minutes. The bound is generous for slow machines.
    EXPECT_LT(spent, 20.0) << "gathering text is not linear";
}

using test::kUnderAddressSanitizer;

using test::currentAddressSpace;

TEST(TimelineXMLParserBounds, ManyTinyElementsAreRefusedWithinBoundedMemory)
{
    if (kUnderAddressSanitizer)
        GTEST_SKIP() << "an address-space limit cannot hold under the address sanitizer";
    const qint64 used = currentAddressSpace();
    if (used <= 0)
        GTEST_SKIP() << "no /proc/self/status here";

    struct Case {
        const char* what;
        QByteArray element;
    };
    const Case cases[] = {
        {"gaps", "<gap/>"},
        {"markers", "<marker/>"},
        {"plain elements", "<a/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // 16 MB of tiny elements, read in a child whose address space may grow by
        // only 1.5 GB: the document must be refused long before that.
        const QByteArray xml = spineDocument(c.element.repeated((16 * 1024 * 1024) / c.element.size()));
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlim_t limit = rlim_t(used) + rlim_t(1536) * 1024 * 1024;
            const rlimit bound{limit, limit};
            ::setrlimit(RLIMIT_AS, &bound);
            try {
                const auto result = importXML(xml);
                ::_exit(!result && result.error().description().contains(QStringLiteral("more than")) ? 0 : 3);
            } catch (...) {
                ::_exit(4); // out of memory
            }
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the reader was killed by signal " << WTERMSIG(status);
        EXPECT_EQ(WEXITSTATUS(status), 0) << "3: not refused, 4: ran out of memory";
    }
}

TEST(TimelineXMLParserBounds, DocumentsWithinTheLimitsStillRead)
{
    const auto gaps = importXML(spineDocument(QByteArray("<gap duration=\"1s\"/>").repeated(20'000)));
    ASSERT_TRUE(gaps) << gaps.error().description().toStdString();
    EXPECT_EQ(gaps->timeline.primaryStoryline.size(), 20'000);
}

} // namespace
} // namespace oryn
