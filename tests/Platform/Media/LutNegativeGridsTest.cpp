// A LUT's declared sizes written as negative numbers (a damaged or hostile file:
// "-1", "-2", the least 32-bit number) are sizes below two: each is
// refused before any reader takes it, naming its declaration, in every format
// that declares a size, as zero and one are. A reader given one would multiply
// it into the memory it sets aside.

#include "Platform/Media/LutTransform.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>

namespace oryn {
namespace {

using Kind = LutFileError::Kind;

struct Declaration {
    const char* suffix;
    /// The file with its size written as %1 (Qt's arg).
    const char* text;
    /// What the refusal names, %1 standing for the size.
    const char* named;
};

const Declaration kDeclarations[] = {
    {"cube", "LUT_3D_SIZE %1\n0.5 0.5 0.5\n", "LUT_3D_SIZE %1"},
    {"cube", "LUT_1D_SIZE %1\n0.5 0.5 0.5\n", "LUT_1D_SIZE %1"},
    {"itx", "LUT_3D_SIZE %1\n0.5 0.5 0.5\n", "LUT_3D_SIZE %1"},
    {"spi1d", "Version 1\nFrom 0.0 1.0\nLength %1\nComponents 1\n{\n0.5\n}\n", "Length %1"},
    {"spi3d", "SPILUT 1.0\n3 3\n%1 %1 %1\n0 0 0 0.5 0.5 0.5\n", "spi3d %1 %1 %1"},
    {"lut", "LUT: 3 %1\n0\n0\n0\n", "LUT: 3 %1"},
    {"vf", "#Inventor V2.1 ascii\ngrid_size %1 %1 %1\ndata\n0.5 0.5 0.5\n", "grid_size %1 %1 %1"},
    {"cub", "# Truelight Cube v2.0\n# iDims 3\n# oDims 3\n# width %1 %1 %1\n\n# Cube\n0.5 0.5 0.5\n# end\n",
     "# width %1 %1 %1"},
    {"mga", "channel 3d\nin %1\nout 4096\nformat lut\nvalues red green blue\n0 0 0 0\n", "in %1"},
    {"look",
     "<?xml version=\"1.0\" ?>\n<look>\n<LUT>\n<size>\"%1\"</size>\n<data>\"0000003F\"</data>\n</LUT>\n</look>\n",
     "look <size>%1"},
    {"csp", "CSPLUTV100\n3D\n\n2\n0 1\n0 1\n2\n0 1\n0 1\n2\n0 1\n0 1\n\n%1 %1 %1\n0.5 0.5 0.5\n", "csp %1 %1 %1"},
    {"clf",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProcessList id=\"grid\" compCLFversion=\"3.0\">\n<LUT3D "
     "inBitDepth=\"32f\" outBitDepth=\"32f\"><Array dim=\"%1 %1 %1 3\">\n0.5 0.5 "
     "0.5\n</Array></LUT3D>\n</ProcessList>\n",
     "LUT3D dim=\"%1 %1 %1 3\""},
    {"ctf",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProcessList id=\"grid\" version=\"2.0\">\n<LUT1D "
     "inBitDepth=\"32f\" outBitDepth=\"32f\"><Array dim=\"%1 3\">\n0.5 0.5 0.5\n</Array></LUT1D>\n</ProcessList>\n",
     "LUT1D dim=\"%1 3\""},
};

TEST(LutNegativeGrids, ANegativeDeclaredSizeIsRefusedBeforeAnyReaderInEveryFormat)
{
    for (const char* size : {"-1", "-2", "-1290", "-2147483648"}) {
        for (const Declaration& d : kDeclarations) {
            SCOPED_TRACE(std::string(d.suffix) + " "
                         + QString::fromLatin1(d.named).arg(QLatin1String(size)).toStdString());
            const auto dir = test::makeTempDir();
            const QString path = dir->filePath(QStringLiteral("grid.") + QLatin1String(d.suffix));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QString::fromLatin1(d.text).arg(QLatin1String(size)).toUtf8());
            file.close();
            const auto opened = LutTransform::open(path);
            ASSERT_FALSE(opened.has_value()) << "a negative size opened";
            const QString description = opened.error().description();
            EXPECT_TRUE(description.contains(QString::fromLatin1(d.named).arg(QLatin1String(size))))
                << description.toStdString();
            EXPECT_EQ(opened.error().kind, Kind::latticeTooSmall)
                << "refused by a reader, not before it: " << description.toStdString();
        }
    }
}

} // namespace
} // namespace oryn
