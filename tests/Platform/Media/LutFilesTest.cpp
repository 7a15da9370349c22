#include "Platform/Media/LutTransform.h"

#include "support/LutFixtures.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace oryn {
namespace {

using Kind = LutFileError::Kind;

QString writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
    return path;
}

QByteArray identityRows(int rows)
{
    QByteArray out;
    for (int i = 0; i < rows; ++i)
        out += "0.5 0.5 0.5\n";
    return out;
}

TEST(LutFiles, HostileFilesAreRefusedWithTheirReason)
{
    const auto dir = test::makeTempDir();
    const QString d = dir->path() + u'/';
    struct Case {
        const char* name;
        QByteArray text;
        Kind kind;
    };
    const Case cases[] = {
        {"huge.cube", "LUT_3D_SIZE 4096\n0 0 0\n", Kind::latticeTooLarge},
        {"just_over.cube", "LUT_3D_SIZE 130\n" + identityRows(8), Kind::latticeTooLarge},
        // Read leniently, a size with letters after it is still a size (the fuzzer's
        // file had OpenColorIO ask for gigabytes).
        {"trailing.cube", "LUT_3D_SIZE 2200_D\n" + identityRows(8), Kind::latticeTooLarge},
        {"trailing_curve.cube", "LUT_1D_SIZE 99999x\n0 0 0\n1 1 1\n", Kind::curveTooLong},
        {"nan.cube", "LUT_3D_SIZE 2\n" + identityRows(7) + "nan 0 0\n", Kind::notFinite},
        {"inf.cube", "LUT_3D_SIZE 2\n" + identityRows(7) + "0 -inf 0\n", Kind::notFinite},
        {"overflow.cube", "LUT_3D_SIZE 2\n" + identityRows(7) + "0 0 1e999\n", Kind::notFinite},
        {"absurd.cube", "LUT_3D_SIZE 2\n" + identityRows(7) + "0 0 1e30\n", Kind::notFinite},
        // Curves alone are drawn through 8-bit tables: 1e30 × 255 is beyond an int.
        {"absurd_curve.cube", "LUT_1D_SIZE 2\n0 0 0\n1e30 1 1\n", Kind::notFinite},
        {"short.cube", "LUT_3D_SIZE 2\n" + identityRows(5), Kind::notALut},
        {"junk.cube",
         QByteArray("\x7f"
                    "ELF\x02\x01\x01\0\0\0\0",
                    11)
             + QByteArray(200, '\x01'),
         Kind::notText},
        {"words.cube", "this is not a lut at all\n", Kind::notALut},
        {"empty.cube", "", Kind::notALut},
        {"big.clf", "<ProcessList><LUT3D><Array dim=\"4000 4000 4000 3\">0 0 0</Array></LUT3D></ProcessList>",
         Kind::latticeTooLarge},
    };
    for (const Case& c : cases) {
        const auto opened = LutTransform::open(writeText(d + QString::fromLatin1(c.name), c.text));
        ASSERT_FALSE(opened.has_value()) << c.name;
        EXPECT_EQ(opened.error().kind, c.kind) << c.name << ": " << opened.error().description().toStdString();
        EXPECT_FALSE(opened.error().description().isEmpty());
    }
}

// OpenColorIO's readers leak what they hold when a whole number beyond 32 bits
// throws in them; such a file is refused before OpenColorIO sees it, whatever
// its format, also where the number starts a longer token. The first case and
// "lettered.hdl" are the fuzzer's inputs.
TEST(LutFiles, WholeNumbersBeyondThirtyTwoBitsAreRefusedBeforeOpenColorIOReadsThem)
{
    const auto dir = test::makeTempDir();
    const QString d = dir->path() + u'/';
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"fuzzed.3dl",
         "7777777777777777777777777775\nDOMAIN_MIN\n0 0 0\n0.2 0.25\xe9\xcf\xd1\xcc\xf5\xcf\xd1\xca 0.5 "
         "0.5\n0.7 0.8 0.75\n1 1 1\n"},
        {"lone.3dl", "2147483648\n"},
        {"second-line.cube", "0.5\n99999999999\n"},
        {"negative.spi1d", "-2147483649 1\n"},
        {"in-array.clf",
         "<ProcessList><Matrix><Array dim=\"3 3\">1 0 0 0 4294967296 0 0 0 1</Array></Matrix></ProcessList>"},
        // A lenient reader reads the whole number a token starts with.
        {"lettered.hdl", "3333333333D\n"},
        {"fraction.cube", "2147483648.5\n"},
        {"exponent.cube", "0.5\n3333333333e-9\n"},
    };
    for (const auto& c : cases) {
        const auto opened = LutTransform::open(writeText(d + QString::fromLatin1(c.name), c.text));
        ASSERT_FALSE(opened.has_value()) << c.name;
        EXPECT_EQ(opened.error().kind, Kind::notALut) << c.name;
        EXPECT_TRUE(opened.error().description().contains(u"too large a whole number"))
            << c.name << ": " << opened.error().description().toStdString();
    }
    // The largest 32-bit number is a number like any other.
    const auto largest = LutTransform::open(writeText(d + QStringLiteral("largest.3dl"), "2147483647\n"));
    ASSERT_FALSE(largest.has_value());
    EXPECT_FALSE(largest.error().description().contains(u"too large a whole number"));
}

// Process-list curves longer than the largest lattice side load whatever the form
// of their values: a 10-bit ramp of whole-number codes draws as the same ramp in
// decimals, and a lattice named as large is still refused.
TEST(LutFiles, LongProcessListCurvesWithWholeNumberCodesLoadLikeTheirDecimalForm)
{
    const auto dir = test::makeTempDir();
    const auto curve = [](int entries, int channels, const char* outDepth, bool whole, double scale) -> QByteArray {
        QByteArray values;
        for (int i = 0; i < entries; ++i)
            for (int c = 0; c < channels; ++c) {
                const double v = std::pow(double(i) / (entries - 1), 1 / 2.2) * scale;
                values += (whole ? QByteArray::number(qRound(v)) : QByteArray::number(v, 'f', 8)) + ' ';
            }
        return R"(<?xml version="1.0" encoding="UTF-8"?>
<ProcessList id="ramp" compCLFversion="3.0">
  <LUT1D id="curve" inBitDepth="32f" outBitDepth=")"
            + QByteArray(outDepth) + R"(">
    <Array dim=")"
            + QByteArray::number(entries) + ' ' + QByteArray::number(channels) + R"(">
)" + values + R"(
    </Array>
  </LUT1D>
</ProcessList>
)";
    };
    const struct {
        const char* name;
        int entries;
        int channels;
    } cases[] = {{"ramp_256_3.clf", 256, 3},
                 {"ramp_256_1.clf", 256, 1},
                 {"ramp_1024_3.clf", 1024, 3},
                 {"ramp_130_1.clf", 130, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        const auto codes = LutTransform::open(
            writeText(dir->path() + u"/codes_" + name, curve(c.entries, c.channels, "10i", true, 1023)));
        const auto decimals = LutTransform::open(
            writeText(dir->path() + u"/decimals_" + name, curve(c.entries, c.channels, "32f", false, 1)));
        ASSERT_TRUE(codes.has_value()) << codes.error().description().toStdString();
        ASSERT_TRUE(decimals.has_value()) << decimals.error().description().toStdString();
        for (const float level : {0.0F, 0.1F, 0.5F, 0.9F, 1.0F}) {
            float a[3] = {level, level, level};
            float b[3] = {level, level, level};
            codes->applyFloat(a, 1);
            decimals->applyFloat(b, 1);
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(a[k], b[k], 1.0 / 1023) << level;
        }
    }
    const auto lattice = LutTransform::open(writeText(
        dir->path() + u"/lattice.clf",
        R"(<ProcessList id="l" compCLFversion="3.0"><LUT3D inBitDepth="32f" outBitDepth="10i"><Array dim="130 130 130 3">0 0 0 1 1 1</Array></LUT3D></ProcessList>)"));
    ASSERT_FALSE(lattice.has_value());
    EXPECT_EQ(lattice.error().kind, Kind::latticeTooLarge);
}

// A process list's curve is as long as its file makes it: OpenColorIO's own test
// file holds 131,072 entries. Up to the reader's bound it draws as written; beyond
// it the refusal names the curve, not a lattice. A cube curve is bounded by its
// format's 65,536.
TEST(LutFiles, OneDimensionalCurvesAsLongAsTheFormatAllowsAreRead)
{
    const auto dir = test::makeTempDir();
    const auto clf = [](long entries, long written) -> QByteArray {
        QByteArray text = R"(<?xml version="1.0" encoding="UTF-8"?>
<ProcessList id="long" compCLFversion="3.0">
  <LUT1D id="curve" inBitDepth="32f" outBitDepth="32f">
    <Array dim=")"
            + QByteArray::number(qint64(entries)) + R"( 1">
)";
        text.reserve(text.size() + written * 10);
        for (long i = 0; i < written; ++i)
            text += QByteArray::number(std::sqrt(double(i) / double(written - 1)), 'f', 6) + '\n';
        text += "</Array></LUT1D></ProcessList>\n";
        return text;
    };
    for (const long entries : {65537L, 131072L}) {
        SCOPED_TRACE(entries);
        const auto opened = LutTransform::open(
            writeText(dir->path() + QStringLiteral("/long_%1.clf").arg(entries), clf(entries, entries)));
        ASSERT_TRUE(opened.has_value()) << opened.error().description().toStdString();
        for (const float level : {0.0F, 0.04F, 0.25F, 0.81F, 1.0F}) {
            float rgb[3] = {level, level, level};
            opened->applyFloat(rgb, 1);
            for (const float v : rgb)
                EXPECT_NEAR(v, std::sqrt(level), 1e-4) << level;
        }
    }
    // Beyond the bound: refused before anything is allocated, naming the curve.
    const auto beyond = LutTransform::open(
        writeText(dir->path() + QStringLiteral("/beyond.clf"), clf(LutTransform::kMaxCurveEntries + 1, 2)));
    ASSERT_FALSE(beyond.has_value());
    EXPECT_EQ(beyond.error().kind, Kind::curveTooLong);
    EXPECT_TRUE(beyond.error().description().contains(u"1-D curve")) << beyond.error().description().toStdString();
    EXPECT_FALSE(beyond.error().description().contains(u"lattice"));
    QByteArray cube = "LUT_1D_SIZE 65537\n";
    const auto overCube =
        LutTransform::open(writeText(dir->path() + QStringLiteral("/over.cube"), cube + "0 0 0\n1 1 1\n"));
    ASSERT_FALSE(overCube.has_value());
    EXPECT_EQ(overCube.error().kind, Kind::curveTooLong);
    EXPECT_TRUE(overCube.error().description().contains(u"65536")) << overCube.error().description().toStdString();
}

TEST(LutFiles, FilesThatAreNotRegularOrTooLargeAreRefusedBeforeReading)
{
    const auto dir = test::makeTempDir();
    EXPECT_EQ(LutTransform::open(dir->path() + u"/missing.cube").error().kind, Kind::unreadable);
    EXPECT_EQ(LutTransform::open(dir->path()).error().kind, Kind::unreadable);
    EXPECT_EQ(LutTransform::open(QStringLiteral("/dev/zero")).error().kind, Kind::unreadable);
    QFile big(dir->path() + u"/big.cube");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    ASSERT_TRUE(big.resize(LutTransform::kMaxFileBytes + 1));
    big.close();
    EXPECT_EQ(LutTransform::open(big.fileName()).error().kind, Kind::tooLarge);
}

TEST(LutFiles, EveryBakedFormatReadsAsTheSameLook)
{
    const auto dir = test::makeTempDir();
    const QString cube = dir->path() + u"/look.cube";
    ASSERT_TRUE(test::LutFixtures::writeCube(cube, 17, test::LutFixtures::warmLook));
    const auto reference = LutTransform::open(cube);
    ASSERT_TRUE(reference.has_value()) << reference.error().description().toStdString();
    for (const auto& [format, name] : {std::pair{"flame", "look.3dl"},
                                       {"cinespace", "look.csp"},
                                       {"resolve_cube", "baked.cube"},
                                       {"houdini", "look.lut"}}) {
        const QString path = dir->path() + u'/' + QString::fromLatin1(name);
        ASSERT_TRUE(test::LutFixtures::bake(cube, QString::fromLatin1(format), path, 17)) << format;
        const auto opened = LutTransform::open(path);
        ASSERT_TRUE(opened.has_value()) << name << ": " << opened.error().description().toStdString();
        float ours[3] = {0.3F, 0.6F, 0.9F};
        float theirs[3] = {0.3F, 0.6F, 0.9F};
        opened->applyFloat(ours, 1);
        reference->applyFloat(theirs, 1);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(ours[c], theirs[c], 2.0 / 1023) << name; // 3dl holds 10-bit values
    }
}

TEST(LutFiles, AChangedFileIsReadAfreshAndAnUnchangedOneIsShared)
{
    const auto dir = test::makeTempDir();
    const QString cube = dir->path() + u"/look.cube";
    ASSERT_TRUE(test::LutFixtures::writeCube(cube, 5, test::LutFixtures::warmLook));
    const auto first = LutTransform::open(cube);
    const auto again = LutTransform::open(cube);
    ASSERT_TRUE(first && again);
    EXPECT_EQ(first->contentHash(), again->contentHash());
    ASSERT_TRUE(test::LutFixtures::writeCube(cube, 5, [](double r, double g, double b) {
        return std::array<double, 3>{1 - r, 1 - g, 1 - b};
    }));
    const auto changed = LutTransform::open(cube);
    ASSERT_TRUE(changed.has_value());
    EXPECT_NE(changed->contentHash(), first->contentHash());
    float v[3] = {0.25F, 0.5F, 0.75F};
    changed->applyFloat(v, 1);
    EXPECT_NEAR(v[0], 0.75F, 1e-4);
    EXPECT_NEAR(v[2], 0.25F, 1e-4);
}

// A file's times come from a coarse clock and copies keep them, so a LUT rewritten
// under the same size and modification time must still be read again.
TEST(LutFiles, AFileChangedUnderItsOldSizeAndTimeIsReadAfresh)
{
    const auto inverted = [](double r, double g, double b) { return std::array<double, 3>{1 - r, 1 - g, 1 - b}; };
    const auto plain = [](double r, double g, double b) { return std::array<double, 3>{r, g, b}; };
    for (const bool byRename : {false, true}) {
        SCOPED_TRACE(byRename ? "replaced by a rename" : "rewritten in place");
        const auto dir = test::makeTempDir();
        const QString cube = dir->path() + u"/look.cube";
        const QDateTime long_ago = QDateTime::currentDateTimeUtc().addSecs(-3600);
        const auto stampBack = [&](const QString& path) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(long_ago, QFileDevice::FileModificationTime));
        };
        ASSERT_TRUE(test::LutFixtures::writeCube(cube, 5, plain));
        stampBack(cube);
        const auto first = LutTransform::open(cube);
        ASSERT_TRUE(first.has_value());
        const qint64 size = QFileInfo(cube).size();
        const QString written = byRename ? dir->path() + u"/next.cube" : cube;
        ASSERT_TRUE(test::LutFixtures::writeCube(written, 5, inverted));
        stampBack(written);
        if (byRename) {
            ASSERT_EQ(std::rename(QFile::encodeName(written).constData(), QFile::encodeName(cube).constData()), 0);
        }
        ASSERT_EQ(QFileInfo(cube).size(), size);
        ASSERT_EQ(QFileInfo(cube).lastModified(), long_ago.toLocalTime());
        const auto changed = LutTransform::open(cube);
        ASSERT_TRUE(changed.has_value());
        EXPECT_NE(changed->contentHash(), first->contentHash());
        float v[3] = {0.25F, 0.5F, 0.75F};
        changed->applyFloat(v, 1);
        EXPECT_NEAR(v[0], 0.75F, 1e-4);
        EXPECT_NEAR(v[2], 0.25F, 1e-4);
    }
}

// Frames drawn at once (and a look read ahead of them) open one file together:
// each gets the look, or the same refusal.
TEST(LutFiles, OpeningsOfOneFileAtOnceAllGetItsLookOrItsRefusal)
{
    const auto dir = test::makeTempDir();
    const QString good = dir->path() + u"/together.cube";
    ASSERT_TRUE(test::LutFixtures::writeCube(good, 17, test::LutFixtures::steepLook));
    const QString bad = writeText(dir->path() + u"/together-bad.cube", "LUT_3D_SIZE 2\n" + identityRows(7));
    for (const QString& path : {good, bad}) {
        constexpr int kOpeners = 6;
        std::latch start(kOpeners);
        std::vector<std::optional<std::expected<LutTransform, LutFileError>>> results(kOpeners);
        std::vector<std::thread> openers;
        for (int i = 0; i < kOpeners; ++i)
            openers.emplace_back([&, i] {
                start.arrive_and_wait();
                results[size_t(i)] = LutTransform::open(path);
            });
        for (std::thread& t : openers)
            t.join();
        const auto alone = LutTransform::open(path);
        for (const auto& r : results) {
            ASSERT_TRUE(r.has_value());
            ASSERT_EQ(r->has_value(), alone.has_value()) << path.toStdString();
            if (alone) {
                EXPECT_EQ((*r)->contentHash(), alone->contentHash());
                float ours[3] = {0.3F, 0.6F, 0.9F}, theirs[3] = {0.3F, 0.6F, 0.9F};
                (*r)->applyFloat(ours, 1);
                alone->applyFloat(theirs, 1);
                EXPECT_EQ(std::memcmp(ours, theirs, sizeof ours), 0);
            } else {
                EXPECT_EQ(r->error().kind, alone.error().kind);
                EXPECT_EQ(r->error().detail, alone.error().detail);
            }
        }
    }
}

} // namespace
} // namespace oryn
