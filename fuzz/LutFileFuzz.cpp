// Feeds arbitrary bytes to the LUT readers: the cube and 3dl texts read here, and,
// through a file whose extension the first byte picks, every format the LUT
// transform opens (cube, 3dl, csp, spi1d/spi3d, clf/ctf, cc/ccc/cdl, mga, lut, vf,
// hdl …). A LUT that opens is then drawn on 8-bit and 16-bit pictures and in
// floats. Besides the sanitizers' findings it checks that what the text readers
// return is whole and finite.
//
// The LUT is written into a folder that also holds files a process list may name
// in `<Reference path=…>`: a cube, a process list, one that refers to itself, one
// that refers on, a cube of NaN, a cube of one point, a FIFO and a link out of the
// folder. The seeds
// name them, so the references are followed (or refused) rather than missing.

#include "Platform/Media/LutTextReader.h"
#include "Platform/Media/LutTransform.h"

#include "LutFileExtensions.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void checkContents(const std::expected<oryn::LutTextContents, QString>& read)
{
    if (!read) {
        check(!read.error().isEmpty());
        return;
    }
    const oryn::LutTextContents& lut = *read;
    check(lut.curveSize > 0 || lut.latticeSize > 0);
    check(lut.curve.size() == size_t(lut.curveSize) * 3);
    check(lut.latticeSize == 0 || (lut.latticeSize >= 2 && lut.latticeSize <= oryn::LutTransform::kMaxLatticeSize));
    check(lut.lattice.size() == size_t(lut.latticeSize) * lut.latticeSize * lut.latticeSize * 3);
    for (const auto* values : {&lut.curve, &lut.lattice})
        for (const float v : *values)
            check(std::isfinite(v));
    for (size_t c = 0; c < 3; ++c)
        check(lut.curveMax[c] > lut.curveMin[c] && lut.latticeMax[c] > lut.latticeMin[c]);
}

constexpr const auto& kExtensions = oryn::fuzz::kLutFileExtensions;

QImage eightBitPicture()
{
    QImage picture(64, 4, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 4, (x * 37 + y * 64) % 256, 255 - x * 4, 255 - y * 60));
    return picture;
}

// The folder the LUT under test is written to, beside the files it may refer to.
std::unique_ptr<QTemporaryDir> lutFolder;

void writeFixture(const QString& name, const QByteArray& bytes)
{
    QFile file(lutFolder->filePath(name));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

QByteArray processList(const QByteArray& operators)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ProcessList id=\"fixture\" compCLFversion=\"3\">\n" + operators
        + "</ProcessList>\n";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The editor always has its application object. The continuations' thread,
    // started on the way, runs an event loop, which needs one, and is stopped when
    // it goes; without it, that thread's warning raced the exit and left Qt's
    // logging set-up behind, which the leak check reported now and then.
    static QCoreApplication app(*argc, *argv);
    lutFolder = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/oryn-fuzz-lut-XXXXXX"));
    QDir().mkpath(lutFolder->filePath(QStringLiteral("lut")));
    const auto at = [](const char* name) -> QString { return QStringLiteral("lut/") + QLatin1String(name); };
    const QByteArray matrix = "<Matrix inBitDepth=\"32f\" outBitDepth=\"32f\"><Array dim=\"3 3\">\n"
                              "0.9 0.1 0\n0 1 0\n0 0.2 0.8\n</Array></Matrix>\n";
    QByteArray cube = "LUT_3D_SIZE 2\n";
    for (int i = 0; i < 8; ++i)
        cube += QByteArray::number((i & 1) * 0.9 + 0.05) + ' ' + QByteArray::number((i >> 1 & 1) * 0.8) + ' '
            + QByteArray::number((i >> 2 & 1) * 0.7 + 0.1) + '\n';
    writeFixture(at("ref.cube"), cube);
    writeFixture(at("ref.clf"), processList(matrix));
    writeFixture(at("chain.clf"),
                 processList("<Reference inBitDepth=\"32f\" outBitDepth=\"32f\" path=\"ref.clf\"/>\n"
                             "<Reference inBitDepth=\"32f\" outBitDepth=\"32f\" path=\"ref.cube\"/>\n"));
    writeFixture(at("loop.clf"),
                 processList("<Reference inBitDepth=\"32f\" outBitDepth=\"32f\" path=\"loop.clf\"/>\n"));
    writeFixture(at("nan.cube"), "LUT_1D_SIZE 2\nnan 0 0\n1 1 1\n");
    // A lattice of one point, which an inverted reference would have inverted.
    writeFixture(at("one-point.cube"), "LUT_3D_SIZE 1\n0.5 0.5 0.5\n");
    ::mkfifo(QFile::encodeName(lutFolder->filePath(at("fifo.cube"))).constData(), 0600);
    // A cube beside the folder, and a link to it from inside.
    writeFixture(QStringLiteral("outside.cube"), cube);
    QFile::link(lutFolder->filePath(QStringLiteral("outside.cube")), lutFolder->filePath(at("escape.cube")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oryn;
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    checkContents(LutTextReader::readCube(text));
    checkContents(LutTextReader::readThreeDL(text));

    const char* extension = kExtensions[data[0] % kExtensions.size()];
    const QString path = lutFolder->filePath(QStringLiteral("lut/under-test.")) + QLatin1String(extension);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(text.data(), qint64(text.size()));
    }
    const auto lut = LutTransform::open(path);
    QFile::remove(path);
    if (!lut) {
        check(!lut.error().description().isEmpty());
        return 0;
    }
    QImage eight = eightBitPicture();
    lut->apply(eight);
    QImage mixed = eightBitPicture();
    lut->apply(mixed, 0.5);
    QImage deep = eightBitPicture().convertToFormat(QImage::Format_RGBA64_Premultiplied);
    lut->apply(deep);
    float rgb[] = {0, 0, 0, 0.25F, 0.5F, 0.75F, 1, 1, 1, -0.5F, 2, 0.1F};
    lut->applyFloat(rgb, 4);
    return 0;
}
