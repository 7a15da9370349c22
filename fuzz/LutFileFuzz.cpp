// Feeds arbitrary bytes to the LUT readers: the cube and 3dl texts read here, and,
// through a file whose extension the first byte picks, every format the LUT
// transform opens (cube, 3dl, csp, spi1d/spi3d, clf/ctf, cc/ccc/cdl, mga, lut, vf,
// hdl …). A LUT that opens is then drawn on 8-bit and 16-bit pictures and in
// floats. Besides the sanitizers' findings it checks that what the text readers
// return is whole and finite.

#include "Platform/Media/LutTextReader.h"
#include "Platform/Media/LutTransform.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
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

constexpr std::array kExtensions{"cube", "3dl", "csp", "spi1d", "spi3d", "spimtx", "clf", "ctf", "cc",
                                 "ccc",  "cdl", "mga", "m3d",   "lut",   "vf",     "hdl", "cub", "look"};

QImage eightBitPicture()
{
    QImage picture(64, 4, QImage::Format_ARGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgba(x * 4, (x * 37 + y * 64) % 256, 255 - x * 4, 255 - y * 60));
    return picture;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace oryn;
    if (size == 0)
        return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    checkContents(LutTextReader::readCube(text));
    checkContents(LutTextReader::readThreeDL(text));

    const char* extension = kExtensions[data[0] % kExtensions.size()];
    const QString path =
        QDir::tempPath() + QStringLiteral("/oryn-fuzz-lut-%1.").arg(::getpid()) + QLatin1String(extension);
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
