/*
 * Builds four LUT file texts in memory from one lattice. Each writer starts with its header, the
 * name passed through safeName, and then adds one row per lattice point. All of them read values
 * through at, which finds a point by its colour indices and limits the number to 0…1, so a writer
 * is free to walk the points in the order its format wants. A row brings its line feed in front of
 * it, which is why no text ends with one.
 */
#include "Core/Engine/LutTextWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace oryn::LutTextWriter {
namespace {

// One lattice value by its red, green and blue indices (red fastest in the list).
double at(const std::vector<double>& lattice, int n, int r, int g, int b, int channel)
{
    // With n = 17 and r, g, b = 1, 2, 3 the point is 3·289 + 2·17 + 1 = 902, so its red number is
    // at 2706 and its blue at 2708.
    const size_t i = (size_t(b) * n * n + size_t(g) * n + size_t(r)) * 3 + size_t(channel);
    const double v = i < lattice.size() ? lattice[i] : 0.0;
    // NaN has to be caught before the clamp, whose comparisons would let it through.
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

void appendRow(QByteArray& out, const char* format, double a, double b, double c)
{
    char line[96];
    const int length = std::snprintf(line, sizeof line, format, a, b, c);
    // snprintf returns the length it wanted, or a negative number on failure; the clamp keeps
    // append within the buffer. Three values of 0…1 take 26 characters.
    out.append(line, std::clamp(length, 0, int(sizeof line) - 1));
}

void appendInts(QByteArray& out, std::initializer_list<long> values)
{
    bool first = true;
    for (const long v : values) {
        if (!first)
            out.append(' ');
        out.append(QByteArray::number(qlonglong(v)));
        first = false;
    }
}

void appendDecimalRows(QByteArray& out, int n, const std::vector<double>& lattice)
{
    for (int b = 0; b < n; ++b)
        for (int g = 0; g < n; ++g)
            for (int r = 0; r < n; ++r) {
                out.append('\n');
                appendRow(out, "%.6f %.6f %.6f", at(lattice, n, r, g, b, 0), at(lattice, n, r, g, b, 1),
                          at(lattice, n, r, g, b, 2));
            }
}

} // namespace

QString safeName(const QString& name)
{
    QString out = name;
    // The two separators break lines but are not in Unicode's control category, so they are tested
    // apart.
    for (QChar& c : out)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    return out;
}

QByteArray cubeText(const QString& name, int n, const std::vector<double>& lattice)
{
    QByteArray out = "# Created by ORYN Custom LUT Creator\nTITLE \"" + safeName(name).toUtf8() + "\"\nLUT_3D_SIZE "
        + QByteArray::number(n) + "\n# Input range: 0.0 to 1.0\n";
    // The header's last line feed and the one in front of the first row make the empty line
    // between them.
    appendDecimalRows(out, n, lattice);
    return out;
}

QByteArray threeDLText(const QString& name, int n, const std::vector<double>& lattice)
{
    QByteArray out = "# Created by ORYN Custom LUT Creator \u2014 " + safeName(name).toUtf8() + '\n';
    // The input mesh in 10-bit codes (0 64 128 … 960 1023 for 17 points), which
    // readers take, as Flame writes it, to go with 12-bit values: a mesh line in
    // 12-bit codes left the depth of the values to be guessed from the largest,
    // and a dark look (no value above 1023) read back four times too bright.
    for (int i = 0; i < n; ++i) {
        if (i > 0)
            out.append(' ');
        out.append(QByteArray::number(std::min(1023L, std::lround(double(i) * 1024.0 / (n - 1)))));
    }
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                out.append('\n');
                // The cast drops the fraction: 0.5 · 4095 = 2047.5 is written as 2047, where
                // mgaText rounds it to 2048.
                appendInts(out,
                           {long(at(lattice, n, r, g, b, 0) * 4095), long(at(lattice, n, r, g, b, 1) * 4095),
                            long(at(lattice, n, r, g, b, 2) * 4095)});
            }
    return out;
}

QByteArray mgaText(const QString& name, int n, const std::vector<double>& lattice)
{
    QByteArray out = "# Created by ORYN Custom LUT Creator \u2014 " + safeName(name).toUtf8() + "\nchannel 3d\nin "
        + QByteArray::number(qlonglong(n) * n * n) + "\nout 4095\nformat lut\nvalues red green blue";
    // Counts rows as written, not lattice positions: row 1 holds r, g, b = 0, 0, 1, which is
    // lattice point n².
    long index = 0;
    for (int r = 0; r < n; ++r)
        for (int g = 0; g < n; ++g)
            for (int b = 0; b < n; ++b) {
                out.append('\n');
                appendInts(out,
                           {index++, std::lround(at(lattice, n, r, g, b, 0) * 4095),
                            std::lround(at(lattice, n, r, g, b, 1) * 4095),
                            std::lround(at(lattice, n, r, g, b, 2) * 4095)});
            }
    return out;
}

QByteArray cspText(const QString& name, int n, const std::vector<double>& lattice)
{
    QByteArray out = "CSPLUTV100\n3D\n\nBEGIN METADATA\n" + safeName(name).toUtf8()
        + "\nEND METADATA\n\n2\n0.000000 1.000000\n0.000000 1.000000\n2\n0.000000 1.000000\n0.000000 1.000000\n"
          "2\n0.000000 1.000000\n0.000000 1.000000\n\n"
        + QByteArray::number(n) + ' ' + QByteArray::number(n) + ' ' + QByteArray::number(n);
    appendDecimalRows(out, n, lattice);
    return out;
}

} // namespace oryn::LutTextWriter
