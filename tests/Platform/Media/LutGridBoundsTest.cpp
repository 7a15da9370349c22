#include "Platform/Media/LutTransform.h"

#include "LutFileExtensions.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace oryn {
namespace {

using Kind = LutFileError::Kind;

/// A LUT whose grid no reader should take, and what its refusal must name.
struct GridCase {
    const char* name;
    const char* suffix;
    QByteArray text;
    const char* named; ///< what the refusal's text names (the declaration)
    /// A file it refers to, written beside it.
    std::optional<std::pair<const char*, QByteArray>> beside = std::nullopt;
};

QByteArray processList(const char* version, const QByteArray& operators)
{
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProcessList id=\"grid\" ") + version + ">\n"
        + operators + "\n</ProcessList>\n";
}

QByteArray rows(int count, const char* row)
{
    QByteArray out;
    for (int i = 0; i < count; ++i)
        out += QByteArray(row) + '\n';
    return out;
}

QByteArray ctf(const QByteArray& operators)
{
    return processList("version=\"2.0\"", operators);
}

QByteArray clf(const QByteArray& operators)
{
    return processList("compCLFversion=\"3.0\"", operators);
}

QByteArray array(const char* element, const char* dim, const QByteArray& values)
{
    return QByteArray("<") + element + " inBitDepth=\"32f\" outBitDepth=\"32f\"><Array dim=\"" + dim + "\">\n" + values
        + "</Array></" + element + ">";
}

QByteArray csp(const char* type, const QByteArray& shaperCount, const QByteArray& sizes, const QByteArray& values)
{
    QByteArray out = QByteArray("CSPLUTV100\n") + type + "\n\n";
    for (int c = 0; c < 3; ++c)
        out += shaperCount + (shaperCount == "2" ? "\n0 1\n0 1\n" : "\n0\n0\n");
    return out + "\n" + sizes + "\n" + values;
}

QByteArray houdini(const char* type, const char* length, const QByteArray& body)
{
    return QByteArray("Version 3\nFormat any\nType ") + type + "\nFrom 0.0 1.0\nTo 0.0 1.0\nBlack 0\nWhite 1\nLength "
        + length + "\nLUT:\n" + body;
}

QByteArray truelight(const char* width, const QByteArray& inputLut)
{
    return QByteArray("# Truelight Cube v2.0\n") + inputLut + "# iDims 3\n# oDims 3\n# width " + width
        + "\n\n# Cube\n0.5 0.5 0.5\n# end\n";
}

QByteArray look(const char* size)
{
    return QByteArray("<?xml version=\"1.0\" ?>\n<look>\n<LUT>\n<size>\"") + size
        + "\"</size>\n<data>\"0000003F0000003F0000003F\"</data>\n</LUT>\n</look>\n";
}

QByteArray pandora(const char* in)
{
    return QByteArray("channel 3d\nin ") + in + "\nout 4096\nformat lut\nvalues red green blue\n0 0 0 0\n";
}

const QByteArray kOnePoint = "LUT_3D_SIZE 1\n0.5 0.5 0.5\n";

// Per format the LUT transform reads: lattices and curves of fewer than 2 points,
// forward and inverse; and ten times the largest lattice, and sizes that would
// take gigabytes, which a reader sets aside before it counts the rows.
std::vector<GridCase> gridCases()
{
    const QByteArray point = "0.5 0.5 0.5\n";
    return {
        {"cube-lattice-1", "cube", kOnePoint, "LUT_3D_SIZE 1"},
        {"cube-lattice-0", "cube", "LUT_3D_SIZE 0\n", "LUT_3D_SIZE 0"},
        {"cube-curve-1", "cube", "LUT_1D_SIZE 1\n" + point, "LUT_1D_SIZE 1"},
        {"cube-lattice-1290", "cube", "LUT_3D_SIZE 1290\n" + point, "LUT_3D_SIZE 1290"},
        {"cube-lattice-million", "cube", "LUT_3D_SIZE 1000000\n" + point, "LUT_3D_SIZE 1000000"},
        {"itx-lattice-1", "itx", kOnePoint, "LUT_3D_SIZE 1"},
        {"itx-lattice-1290", "itx", "LUT_3D_SIZE 1290\n" + point, "LUT_3D_SIZE 1290"},
        // A 3dl lattice is as large as its first row of numbers is long: the reader
        // refuses a row of one.
        {"3dl-lattice-1", "3dl", "0\n0 0 0\n", "line 1"},
        {"ctf-inverse-lattice-1", "ctf", ctf(array("InverseLUT3D", "1 1 1 3", point)), "InverseLUT3D dim=\"1 1 1 3\""},
        {"ctf-inverse-lattice-1x2x2", "ctf", ctf(array("InverseLUT3D", "2 1 2 3", rows(4, "0.5 0.5 0.5"))),
         "InverseLUT3D dim=\"2 1 2 3\""},
        {"ctf-inverse-curve-1", "ctf", ctf(array("InverseLUT1D", "1 3", point)), "InverseLUT1D dim=\"1 3\""},
        {"ctf-lattice-1", "ctf", ctf(array("LUT3D", "1 1 1 3", point)), "LUT3D dim=\"1 1 1 3\""},
        {"ctf-inverse-lattice-1290", "ctf", ctf(array("InverseLUT3D", "1290 1290 1290 3", point)),
         "InverseLUT3D dim=\"1290 1290 1290 3\""},
        {"ctf-inverted-reference-1", "ctf",
         ctf("<Reference inBitDepth=\"32f\" outBitDepth=\"32f\" path=\"one-point.cube\" inverted=\"true\"/>"),
         "LUT_3D_SIZE 1", std::pair{"one-point.cube", kOnePoint}},
        {"clf-lattice-1", "clf", clf(array("LUT3D", "1 1 1 3", point)), "LUT3D dim=\"1 1 1 3\""},
        {"clf-lattice-0", "clf", clf(array("LUT3D", "0 0 0 3", "")), "LUT3D dim=\"0 0 0 3\""},
        {"clf-curve-1", "clf", clf(array("LUT1D", "1 3", point)), "LUT1D dim=\"1 3\""},
        {"clf-lattice-1290", "clf", clf(array("LUT3D", "1290 1290 1290 3", point)), "LUT3D dim=\"1290 1290 1290 3\""},
        {"csp-lattice-1", "csp", csp("3D", "2", "1 1 1", point), "csp 1 1 1"},
        {"csp-curve-1", "csp", csp("1D", "2", "1", "0.5\n0.5\n0.5\n"), "csp curve of 1"},
        {"csp-shaper-1", "csp", csp("3D", "1", "2 2 2", rows(8, "0.5 0.5 0.5")), "csp shaper of 1"},
        {"csp-lattice-1290", "csp", csp("3D", "2", "1290 1290 1290", point), "csp 1290 1290 1290"},
        {"spi3d-lattice-1", "spi3d", "SPILUT 1.0\n3 3\n1 1 1\n0 0 0 0.5 0.5 0.5\n", "spi3d 1 1 1"},
        {"spi3d-lattice-2x2x1", "spi3d", "SPILUT 1.0\n3 3\n2 2 1\n0 0 0 0.5 0.5 0.5\n", "spi3d 2 2 1"},
        {"spi3d-lattice-1290", "spi3d", "SPILUT 1.0\n3 3\n1290 1290 1290\n0 0 0 0.5 0.5 0.5\n", "spi3d 1290 1290 1290"},
        {"spi1d-curve-1", "spi1d", "Version 1\nFrom 0.0 1.0\nLength 1\nComponents 1\n{\n0.5\n}\n", "Length 1"},
        {"spi1d-curve-2000000", "spi1d", "Version 1\nFrom 0.0 1.0\nLength 2000000\nComponents 1\n{\n0.5\n0.6\n}\n",
         "Length 2000000"},
        {"houdini-lattice-1", "lut", houdini("3D", "1", " {\n 0.5 0.5 0.5\n }\n"), "Length 1"},
        {"houdini-lattice-1290", "lut", houdini("3D", "1290", " {\n 0.5 0.5 0.5\n }\n"), "Length 1290"},
        {"houdini-curve-1", "lut", houdini("C", "1", "R {\n 0.5\n }\nG {\n 0.5\n}\nB {\n 0.5\n}\n"), "Length 1"},
        {"discreet-curve-1", "lut", "LUT: 3 1\n0\n0\n0\n", "LUT: 3 1"},
        {"look-lattice-1", "look", look("1"), "look <size>1"},
        {"look-lattice-1290", "look", look("1290"), "look <size>1290"},
        {"mga-lattice-1", "mga", pandora("1"), "in 1"},
        {"mga-lattice-1290", "mga", pandora("2146689000"), "in 2146689000"},
        {"m3d-lattice-1", "m3d", pandora("7"), "in 7"},
        // The fuzzer's: a Pandora file with no "out" line still has its reader set
        // aside the lattice it names (8 GB).
        {"mga-lattice-1290-no-out", "mga", "channel 3d\nin 2146689000\noutut\nvalues red green blue\n0 0 030\n",
         "in 2146689000"},
        {"look-lattice-1290-spaced", "look",
         "<?xml version=\"1.0\" ?>\n<look><LUT><size >\"1290\"</size></LUT></look>\n", "look <size>1290"},
        {"cub-lattice-1290-unspaced", "cub", "#width 1290 1290 1290\n# Cube\n0.5 0.5 0.5\n", "#width 1290 1290 1290"},
        // The fuzzer's: the reader takes any first word that starts with "#".
        {"cub-lattice-1290-marked", "cub",
         "# Truelight Cube v1.0\n# iDims!3\n# oDims 3\n#\xe0 width 1290 1290 1290\n\n# Cube\n0.5 0.5 0.5\n# end\n",
         "width 1290 1290 1290"},
        {"cub-lattice-1", "cub", truelight("1 1 1", ""), "# width 1 1 1"},
        {"cub-lattice-1290", "cub", truelight("1290 1290 1290", ""), "# width 1290 1290 1290"},
        {"cub-curve-1", "cub", truelight("2 2 2", "# lutLength 1\n# InputLUT\n0 0 0\n"), "# lutLength 1"},
        {"vf-lattice-1", "vf",
         "#Inventor V2.1 ascii\ngrid_size 1 1 1\nglobal_transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\ndata\n" + point,
         "grid_size 1 1 1"},
        {"vf-lattice-1290", "vf",
         "#Inventor V2.1 ascii\ngrid_size 1290 1290 1290\nglobal_transform 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1\ndata\n"
             + point,
         "grid_size 1290 1290 1290"},
    };
}

/// Formats with no grid to size: colour decision lists, a matrix, and ICC
/// profiles (binary, refused before any reader as not text).
const QStringList kGridless{"cc", "ccc", "cdl", "spimtx", "icc", "icm", "pf"};

QString write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
    return path;
}

// No LUT file with a grid below 2 points, or past the bound, stops the reader:
// every format the LUT transform opens (its own list) declares its grids in the
// cases, and each case is refused before any reader takes its size, with a
// message naming the declaration. The refusal comes from the checks that run
// before OpenColorIO sees the file (which never returns from a one-point inverse
// lattice), so its time is that of one pass over a few bytes.
TEST(LutGridBounds, GridsBelowTwoOrPastTheBoundAreRefusedNamingTheirDeclaration)
{
    const std::vector<GridCase> cases = gridCases();
    QSet<QString> covered;
    for (const GridCase& c : cases)
        covered.insert(QString::fromLatin1(c.suffix));
    for (const QString& suffix : LutTransform::suffixes())
        EXPECT_TRUE(covered.contains(suffix) || kGridless.contains(suffix))
            << suffix.toStdString() << ": a format the reader opens with no grid cases";

    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = test::makeTempDir();
        if (c.beside)
            write(dir->filePath(QString::fromLatin1(c.beside->first)), c.beside->second);
        const auto opened =
            LutTransform::open(write(dir->filePath(QStringLiteral("grid.") + QString::fromLatin1(c.suffix)), c.text));
        ASSERT_FALSE(opened.has_value());
        const QString description = opened.error().description();
        EXPECT_TRUE(description.contains(QString::fromLatin1(c.named))) << description.toStdString();
        if (QString::fromLatin1(c.suffix) != u"3dl") {
            const Kind kind = opened.error().kind;
            EXPECT_TRUE(kind == Kind::latticeTooSmall || kind == Kind::latticeTooLarge || kind == Kind::curveTooLong
                        || kind == Kind::badReference)
                << "refused by a reader, not before it: " << description.toStdString();
        }
    }
}

// Grids of two points a side are the smallest LUTs: they open, the inverse
// lattice of the same file as a one-point one among them.
TEST(LutGridBounds, GridsOfTwoPointsOpen)
{
    const QByteArray corners = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"lattice.cube", "LUT_3D_SIZE 2\n" + corners},
        {"curve.cube", "LUT_1D_SIZE 2\n0 0 0\n1 1 1\n"},
        {"inverse.ctf", ctf(array("InverseLUT3D", "2 2 2 3", corners))},
        {"inverse-curve.ctf", ctf(array("InverseLUT1D", "2 3", "0 0 0\n1 1 1\n"))},
        {"lattice.clf", clf(array("LUT3D", "2 2 2 3", corners))},
        {"lattice.spi3d",
         "SPILUT 1.0\n3 3\n2 2 2\n0 0 0 0 0 0\n1 0 0 1 0 0\n0 1 0 0 1 0\n1 1 0 1 1 0\n"
         "0 0 1 0 0 1\n1 0 1 1 0 1\n0 1 1 0 1 1\n1 1 1 1 1 1\n"},
        {"curve.spi1d", "Version 1\nFrom 0.0 1.0\nLength 2\nComponents 1\n{\n0\n1\n}\n"},
        {"lattice.csp", csp("3D", "2", "2 2 2", corners)},
    };
    const auto dir = test::makeTempDir();
    for (const auto& c : cases) {
        const auto opened = LutTransform::open(write(dir->filePath(QString::fromLatin1(c.name)), c.text));
        EXPECT_TRUE(opened.has_value()) << c.name << ": " << opened.error().description().toStdString();
    }
}

// The cases are seeds of the LUT file fuzzer, its input's first byte picking the
// suffix; a file a case refers to is one of the fuzzer's fixtures. With
// ORYN_WRITE_LUT_SEEDS set, the seeds are written rather than compared.
TEST(LutGridBounds, EveryCaseIsAFuzzingSeed)
{
    const QDir corpus(QStringLiteral(ORYN_FUZZ_DIR "/corpus/lut-file"));
    ASSERT_TRUE(corpus.exists());
    const bool writing = qEnvironmentVariableIsSet("ORYN_WRITE_LUT_SEEDS");
    const auto& extensions = fuzz::kLutFileExtensions;
    for (const GridCase& c : gridCases()) {
        const auto at = std::find_if(extensions.begin(), extensions.end(),
                                     [&](const char* e) { return QLatin1String(e) == QLatin1String(c.suffix); });
        // The fuzzer's own cube cases stand for an Iridas text of the same words.
        if (at == extensions.end())
            continue;
        const QByteArray seed = char('H' + std::distance(extensions.begin(), at)) + c.text;
        static_assert('H' % extensions.size() == 0, "the first byte 'H' picks the first suffix");
        const QString path = corpus.filePath(QStringLiteral("grid-") + QLatin1String(c.name));
        if (writing) {
            write(path, seed);
            continue;
        }
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << " is no seed";
        EXPECT_EQ(file.readAll(), seed) << path.toStdString();
    }
}

} // namespace
} // namespace oryn
