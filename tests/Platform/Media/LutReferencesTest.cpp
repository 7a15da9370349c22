#include "Platform/Media/LutReferences.h"
#include "Platform/Media/LutTransform.h"

#include "support/AddressSanitizer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace oryn {
namespace {

using Kind = LutFileError::Kind;

constexpr const char* kChildVariable = "ORYN_TEST_LUT_REFERENCE_OPEN";

void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

QByteArray processList(const QByteArray& operators)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ProcessList id=\"test\" compCLFversion=\"3.0\">\n"
           "  <Description>made by the test</Description>\n"
        + operators + "</ProcessList>\n";
}

QByteArray referenceTo(const QByteArray& path)
{
    return "  <Reference inBitDepth=\"32f\" outBitDepth=\"32f\" path=\"" + path + "\"/>\n";
}

QByteArray scaleMatrix(double gain)
{
    const QByteArray g = QByteArray::number(gain, 'g', 9);
    return "  <Matrix inBitDepth=\"32f\" outBitDepth=\"32f\"><Array dim=\"3 3\">" + g + " 0 0 0 " + g + " 0 0 0 " + g
        + "</Array></Matrix>\n";
}

/// `count` small operators that no optimiser folds into one: gains between
/// clamps, alternating.
QByteArray manyOperators(int count)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += i % 2 == 0 ? scaleMatrix(i % 4 == 0 ? 1.001 : 0.999)
                          : QByteArray("  <Range inBitDepth=\"32f\" outBitDepth=\"32f\"><minInValue>0</minInValue>"
                                       "<maxInValue>1</maxInValue><minOutValue>0</minOutValue>"
                                       "<maxOutValue>1</maxOutValue></Range>\n");
    return out;
}

QByteArray halfCube()
{
    QByteArray out = "LUT_3D_SIZE 2\n";
    for (int b = 0; b < 2; ++b)
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < 2; ++r)
                out += QByteArray::number(r * 0.5) + ' ' + QByteArray::number(g * 0.5) + ' '
                    + QByteArray::number(b * 0.5) + '\n';
    return out;
}

// Run as a child of the test below: opens the LUT named in the environment and
// prints how that went, then ends the process.
void openInChildIfAsked()
{
    if (!qEnvironmentVariableIsSet(kChildVariable))
        return;
    const auto opened = LutTransform::open(qEnvironmentVariable(kChildVariable));
    if (opened)
        std::printf("OPENED\n");
    else
        std::printf("REFUSED %d %s\n", int(opened.error().kind), qPrintable(opened.error().description()));
    std::fflush(stdout);
    std::_Exit(0);
}

struct Outcome {
    bool finished = false;
    QString line;
};

/// Opens `path` in a child process, so a LUT that hangs the open (or reads an
/// endless device into memory) fails the test instead of stopping the run.
Outcome openInChild(const QString& path)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildVariable), path);
    child.setProcessEnvironment(env);
    // An endless read stops at a few gigabytes rather than at the machine's memory
    // (the address checker reserves far more address space than that for itself).
    if (!test::kUnderAddressSanitizer)
        child.setChildProcessModifier([] {
            const rlim_t most = rlim_t(6) << 30;
            const rlimit limit{most, most};
            setrlimit(RLIMIT_AS, &limit);
        });
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=LutReferences.HostileReferencesAreRefusedWithTheirReason")});
    // Only a hang reaches this bound: each open takes well under a second.
    constexpr int kHangMs = 600'000;
    Outcome out;
    out.finished = child.waitForFinished(kHangMs);
    if (!out.finished) {
        child.kill();
        child.waitForFinished(kHangMs);
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
        if (line.startsWith("OPENED") || line.startsWith("REFUSED"))
            out.line = QString::fromUtf8(line);
    return out;
}

TEST(LutReferences, HostileReferencesAreRefusedWithTheirReason)
{
    openInChildIfAsked();
    const auto dir = test::makeTempDir();
    const QString d = dir->path() + u'/';
    const auto outside = test::makeTempDir();

    ASSERT_EQ(::mkfifo(QFile::encodeName(d + QStringLiteral("pipe.cube")).constData(), 0600), 0);
    {
        QFile sparse(d + QStringLiteral("sparse.cube"));
        ASSERT_TRUE(sparse.open(QIODevice::WriteOnly));
        ASSERT_TRUE(sparse.resize(qint64(2) << 30)); // no blocks are written
    }
    writeText(d + QStringLiteral("nan.cube"),
              "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\nnan 1 1\n");
    writeText(outside->path() + QStringLiteral("/elsewhere.cube"), halfCube());
    ASSERT_TRUE(QFile::link(outside->path() + QStringLiteral("/elsewhere.cube"), d + QStringLiteral("away.cube")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), d + QStringLiteral("zero.cube")));
    writeText(d + QStringLiteral("nested.clf"), processList(referenceTo("pipe.cube")));
    // Blank lines a reader takes, over half the cap: referred to twice, too much.
    writeText(d + QStringLiteral("blank.cube"), QByteArray((LutTransform::kMaxFileBytes / 2) + 1, '\n'));
    writeText(d + QStringLiteral("self.clf"), processList(referenceTo("self.clf")));

    struct Case {
        const char* name;
        QByteArray text;
        Kind kind;
        const char* reason; ///< part of the description
    };
    const Case cases[] = {
        {"fifo.clf", processList(referenceTo("pipe.cube")), Kind::badReference, "pipe.cube"},
        {"fifo.ctf", processList(referenceTo("pipe.cube")), Kind::badReference, "pipe.cube"},
        // OpenColorIO reads a .cube it cannot read as a cube as a process list.
        {"xml.cube", processList(referenceTo("pipe.cube")), Kind::badReference, "pipe.cube"},
        {"device.clf", processList(referenceTo("/dev/zero")), Kind::badReference, "outside the LUT's folder"},
        {"device-link.clf", processList(referenceTo("zero.cube")), Kind::badReference, "zero.cube"},
        {"sparse.clf", processList(referenceTo("sparse.cube")), Kind::badReference, "larger than 64 MB"},
        {"nan.clf", processList(referenceTo("nan.cube")), Kind::badReference, "not a finite number"},
        {"link-out.clf", processList(referenceTo("away.cube")), Kind::badReference, "outside the LUT's folder"},
        {"climb.clf", processList(referenceTo("../x/elsewhere.cube")), Kind::badReference, "outside"},
        {"twice.clf", processList(referenceTo("nested.clf")), Kind::badReference, "pipe.cube"},
        {"blank-twice.clf", processList(referenceTo("blank.cube") + referenceTo("blank.cube")), Kind::tooLarge,
         "together with the files it refers to"},
        {"loop.clf", processList(referenceTo("self.clf")), Kind::badReference, "nest deeper"},
        {"alias.clf", processList("  <Reference inBitDepth=\"32f\" outBitDepth=\"32f\" alias=\"look\"/>\n"),
         Kind::badReference, "alias"},
        {"variable.clf", processList(referenceTo("$HOME/look.cube")), Kind::badReference, "variables"},
        {"unnamed.clf", processList("  <Reference inBitDepth=\"32f\" outBitDepth=\"32f\"/>\n"), Kind::badReference,
         "names no file"},
        {"doctype.clf",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE ProcessList [<!ENTITY r \"<Reference path='pipe.cube'/>\">]>\n"
         "<ProcessList id=\"t\">&r;</ProcessList>\n",
         Kind::notALut, "document type"},
        {"long.clf", processList(manyOperators(5000)), Kind::tooManyOperators, "operators"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = d + QString::fromLatin1(c.name);
        writeText(path, c.text);
        const Outcome out = openInChild(path);
        ASSERT_TRUE(out.finished) << "the open did not end";
        ASSERT_TRUE(out.line.startsWith(QStringLiteral("REFUSED"))) << qPrintable(out.line);
        EXPECT_EQ(out.line.section(u' ', 1, 1).toInt(), int(c.kind)) << qPrintable(out.line);
        EXPECT_TRUE(out.line.contains(QString::fromLatin1(c.reason))) << qPrintable(out.line);
    }
    // The referenced file refused on its own for the same reason.
    const auto direct = LutTransform::open(d + QStringLiteral("nan.cube"));
    ASSERT_FALSE(direct);
    EXPECT_EQ(direct.error().kind, Kind::notFinite);
}

std::array<float, 3> drawn(const LutTransform& lut, std::array<float, 3> rgb)
{
    lut.applyFloat(rgb.data(), 1);
    return rgb;
}

TEST(LutReferences, AReferenceInsideTheFolderDrawsTheReferencedLut)
{
    const auto dir = test::makeTempDir();
    const QString d = dir->path() + u'/';
    writeText(d + QStringLiteral("half.cube"), halfCube());
    writeText(d + QStringLiteral("look.clf"), processList(referenceTo("half.cube") + scaleMatrix(2.0)));
    const auto lut = LutTransform::open(d + QStringLiteral("look.clf"));
    ASSERT_TRUE(lut) << qPrintable(lut.error().description());
    const auto out = drawn(*lut, {0.8F, 0.4F, 0.2F});
    EXPECT_NEAR(out[0], 0.8F, 1e-4);
    EXPECT_NEAR(out[1], 0.4F, 1e-4);
    EXPECT_NEAR(out[2], 0.2F, 1e-4);

    // The referenced file is part of what was opened: once it is spoilt, opening
    // the unchanged list again refuses it.
    writeText(d + QStringLiteral("half.cube"),
              "LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 inf 1\n");
    const auto again = LutTransform::open(d + QStringLiteral("look.clf"));
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().kind, Kind::badReference);
}

TEST(LutReferences, AListAtTheOperatorCapOpensAndDraws)
{
    const auto dir = test::makeTempDir();
    const QString path = dir->path() + QStringLiteral("/long.clf");
    writeText(path, processList(manyOperators(LutReferences::kMaxOperators)));
    const auto lut = LutTransform::open(path);
    ASSERT_TRUE(lut) << qPrintable(lut.error().description());
    const auto out = drawn(*lut, {0.5F, 0.25F, 0.75F});
    EXPECT_NEAR(out[0], 0.5F, 0.01);
    EXPECT_NEAR(out[2], 0.75F, 0.01);
    // Drawn at 16 bits on its sampled lattice, as its own float transform draws it.
    QImage picture(64, 16, QImage::Format_RGBA64);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor::fromRgbF(float(x) / 63.0F, float(y) / 15.0F, 0.3F));
    const QImage before = picture;
    lut->apply(picture);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x) {
            const QColor in = before.pixelColor(x, y);
            const auto want = drawn(*lut, {float(in.redF()), float(in.greenF()), float(in.blueF())});
            const QColor got = picture.pixelColor(x, y);
            ASSERT_NEAR(got.redF(), want[0], 2e-3) << x << ',' << y;
            ASSERT_NEAR(got.greenF(), want[1], 2e-3) << x << ',' << y;
            ASSERT_NEAR(got.blueF(), want[2], 2e-3) << x << ',' << y;
        }
    writeText(path, processList(manyOperators(LutReferences::kMaxOperators + 1)));
    const auto over = LutTransform::open(path);
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().kind, Kind::tooManyOperators);
}

// The colour library's decision-list reader crashes on an element whose name only
// begins with one it knows, wherever it stands and whatever the file is called
// (it tries its XML readers on any file its own reader refuses): such a file is
// refused before it is read, and a real correction of the same elements still opens.
TEST(LutReferences, ElementsNamedLikeADecisionListAreRefusedAndRealOnesOpen)
{
    const auto dir = test::makeTempDir();
    const QString d = dir->path() + u'/';
    const QByteArray correction = "<ColorCorrection id=\"a\"><SOPNode><Slope>1.1 1 0.9</Slope><Offset>0 0 0</Offset>"
                                  "<Power>1 1 1</Power></SOPNode></ColorCorrection>";
    // What the LUT pickers offer and the decision-list formats the file transform reads.
    const char* const extensions[] = {"cube", "3dl", "csp", "spi3d", "clf", "mga", "ctf", "cc", "ccc", "cdl"};
    const QByteArray names[] = {"ColorDecisionListX", "ColorCorrectionCollection.1", "ColorDecisionList-"};
    for (const char* extension : extensions) {
        for (const QByteArray& name : names) {
            const QByteArray element = "<" + name + "/>";
            const QByteArray placements[] = {
                "<?xml version=\"1.0\"?>\n" + element,
                "  \n<ColorCorrectionCollection>" + correction + element + "</ColorCorrectionCollection>",
                processList(element),
            };
            for (const QByteArray& text : placements) {
                SCOPED_TRACE(std::string(extension) + ": " + text.toStdString());
                const QString path = d + QStringLiteral("named.") + QLatin1String(extension);
                writeText(path, text);
                const Outcome out = openInChild(path);
                ASSERT_TRUE(out.finished) << "the open did not end";
                ASSERT_TRUE(out.line.startsWith(QStringLiteral("REFUSED"))) << "the open crashed or opened";
                EXPECT_EQ(out.line.section(u' ', 1, 1).toInt(), int(Kind::notALut)) << qPrintable(out.line);
                EXPECT_TRUE(out.line.contains(QString::fromLatin1(name))) << qPrintable(out.line);
            }
        }
    }
    writeText(d + QStringLiteral("real.cc"), "<?xml version=\"1.0\"?>\n" + correction + "\n");
    const auto real = LutTransform::open(d + QStringLiteral("real.cc"));
    ASSERT_TRUE(real) << qPrintable(real.error().description());
    const std::array<float, 3> out = drawn(*real, {0.5f, 0.5f, 0.5f});
    EXPECT_NEAR(out[0], 0.55f, 1e-4);
    EXPECT_NEAR(out[1], 0.5f, 1e-4);
    EXPECT_NEAR(out[2], 0.45f, 1e-4);
}

} // namespace
} // namespace oryn
