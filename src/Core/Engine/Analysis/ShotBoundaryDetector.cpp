#include "Core/Engine/Analysis/ShotBoundaryDetector.h"

#include "Platform/Media/PictureCells.h"

#include <QImage>

#include <algorithm>
#include <cmath>

namespace oryn {

FrameSignature FrameSignature::of(const QImage& picture)
{
    FrameSignature signature;
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return signature;
    const QImage rgb =
        picture.format() == QImage::Format_RGB888 ? picture : picture.convertToFormat(QImage::Format_RGB888);
    const int w = rgb.width(), h = rgb.height();
    std::array<double, 3 * kColumns * kRows> sums{};
    std::array<int, kColumns * kRows> counts{};
    for (int y = 0; y < h; ++y) {
        const uchar* line = rgb.constScanLine(y);
        const int row = std::min(y * kRows / h, kRows - 1);
        for (int x = 0; x < w; ++x) {
            const int cell = row * kColumns + std::min(x * kColumns / w, kColumns - 1);
            sums[size_t(3 * cell)] += line[3 * x];
            sums[size_t(3 * cell + 1)] += line[3 * x + 1];
            sums[size_t(3 * cell + 2)] += line[3 * x + 2];
            ++counts[size_t(cell)];
        }
    }
    double luma = 0;
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        const double n = std::max(counts[size_t(cell)], 1) * 255.0;
        for (int c = 0; c < 3; ++c)
            signature.cells[size_t(3 * cell + c)] = float(sums[size_t(3 * cell + c)] / n);
        luma += 0.2126 * signature.cells[size_t(3 * cell)] + 0.7152 * signature.cells[size_t(3 * cell + 1)]
            + 0.0722 * signature.cells[size_t(3 * cell + 2)];
    }
    signature.luma = float(luma / (kColumns * kRows));
    return signature;
}

FrameSignature FrameSignature::of(const PictureCells& cells)
{
    FrameSignature signature;
    if (cells.isNull() || cells.columns != kColumns || cells.rows != kRows)
        return signature;
    double luma = 0;
    for (size_t cell = 0; cell < size_t(kColumns * kRows); ++cell) {
        for (size_t c = 0; c < 3; ++c)
            signature.cells[3 * cell + c] = cells.rgb[3 * cell + c];
        luma += 0.2126 * signature.cells[3 * cell] + 0.7152 * signature.cells[3 * cell + 1]
            + 0.0722 * signature.cells[3 * cell + 2];
    }
    signature.luma = float(luma / (kColumns * kRows));
    return signature;
}

double FrameSignature::difference(const FrameSignature& a, const FrameSignature& b)
{
    double sum = 0;
    for (size_t i = 0; i < a.cells.size(); ++i)
        sum += std::abs(double(a.cells[i]) - double(b.cells[i]));
    return sum / double(a.cells.size());
}

double FrameSignature::colourDifference(const FrameSignature& a, const FrameSignature& b)
{
    constexpr size_t kCells = size_t(kColumns * kRows);
    double sum = 0;
    std::array<float, kCells> x{}, y{};
    for (size_t c = 0; c < 3; ++c) {
        for (size_t i = 0; i < kCells; ++i) {
            x[i] = a.cells[3 * i + c];
            y[i] = b.cells[3 * i + c];
        }
        std::sort(x.begin(), x.end());
        std::sort(y.begin(), y.end());
        for (size_t i = 0; i < kCells; ++i)
            sum += std::abs(double(x[i]) - double(y[i]));
    }
    return sum / double(a.cells.size());
}

bool FrameSignature::sameExceptBrightness(const FrameSignature& a, const FrameSignature& b)
{
    // b ≈ gain · a + offset by least squares over every cell and colour.
    const double n = double(a.cells.size());
    double sa = 0, sb = 0, saa = 0, sab = 0;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        const double x = a.cells[i], y = b.cells[i];
        sa += x;
        sb += y;
        saa += x * x;
        sab += x * y;
    }
    const double variance = saa - sa * sa / n;
    const double gain = variance > 1e-9 ? (sab - sa * sb / n) / variance : 0.0;
    const double offset = (sb - gain * sa) / n;
    double misfit = 0;
    for (size_t i = 0; i < a.cells.size(); ++i)
        misfit += std::abs(double(b.cells[i]) - (gain * double(a.cells[i]) + offset));
    // What the fit leaves is small beside the change itself, and the picture is not
    // turned into its negative (light where it was dark is another picture).
    return gain > -0.05 && misfit / n < 0.25 * difference(a, b);
}

void ShotBoundaryDetector::push(qint64 frame, const FrameSignature& signature)
{
    Entry entry{frame, signature, -1, -1};
    if (!m_window.empty() && m_window.back().frame + 1 == frame) {
        entry.change = FrameSignature::difference(m_window.back().signature, signature);
        entry.colourChange = FrameSignature::colourDifference(m_window.back().signature, signature);
    } else
        finish();
    m_window.push_back(entry);
    // A frame is decided once the frames after it that it is compared with are in.
    while (m_next + kContext < m_window.size())
        decide(m_next++);
    // Keep the context before the next frame to decide, and the frame before that
    // (the picture a flash returns to).
    while (m_next > size_t(kContext) + 1) {
        m_window.pop_front();
        --m_next;
    }
}

void ShotBoundaryDetector::finish()
{
    while (m_next < m_window.size())
        decide(m_next++);
    m_window.clear();
    m_next = 0;
}

QList<ShotBoundaryDetector::Cut> ShotBoundaryDetector::takeCuts()
{
    return std::exchange(m_cuts, {});
}

void ShotBoundaryDetector::decide(size_t index)
{
    const Entry& entry = m_window[index];
    // A run's first frame has nothing before it to differ from; a change is
    // measured only between frames of one run, which the window holds alone.
    if (entry.change < kLeastJump || index == 0)
        return;
    const size_t first = index >= size_t(kContext) ? index - size_t(kContext) : 0;
    const size_t last = std::min(index + size_t(kContext), m_window.size() - 1);
    const auto cut = [&] { m_cuts.append({entry.frame, std::min(entry.change, 1.0)}); };
    if (endsCutaway(index)) {
        cut();
        return;
    }
    // Within the context, the picture comes back to the one before it: a flash, or
    // a cutaway to another picture that holds still until it ends.
    const FrameSignature& previous = m_window[index - 1].signature;
    for (size_t j = index + 1; j <= last; ++j) {
        if (!(FrameSignature::difference(previous, m_window[j].signature) < 0.5 * entry.change))
            continue;
        if (FrameSignature::sameExceptBrightness(previous, entry.signature))
            return;
        double outside = 0, inside = 0;
        for (size_t k = first; k < index; ++k)
            outside = std::max(outside, m_window[k].change);
        for (size_t k = j + 1; k <= last; ++k)
            outside = std::max(outside, m_window[k].change);
        for (size_t k = index + 1; k < j; ++k)
            inside = std::max(inside, m_window[k].change);
        if (entry.change > kAboveNeighbours * std::max(outside, inside))
            cut();
        return;
    }
    double before = 0, after = 0, colourAround = 0;
    for (size_t j = first; j <= last; ++j) {
        if (j == index)
            continue;
        (j < index ? before : after) = std::max(j < index ? before : after, m_window[j].change);
        colourAround = std::max(colourAround, m_window[j].colourChange);
    }
    if (entry.change > kAboveNeighbours * std::max(before, after)) {
        cut();
        return;
    }
    // Between a shot that moves a lot on every frame and a calmer one: far above
    // the changes on the calm side, well above those on the moving side, and the
    // colours, wherever they lie, change well above anywhere around.
    const double calm = std::min(before, after), moving = std::max(before, after);
    if (entry.change > kAboveNeighbours * calm && entry.change > kAboveMotion * moving
        && entry.colourChange >= kLeastJump && entry.colourChange > kAboveMotion * colourAround)
        cut();
}

bool ShotBoundaryDetector::endsCutaway(size_t index) const
{
    const Entry& entry = m_window[index];
    const size_t last = std::min(index + size_t(kContext), m_window.size() - 1);
    double after = 0;
    for (size_t k = index + 1; k <= last; ++k)
        after = std::max(after, m_window[k].change);
    if (!(entry.change > kAboveNeighbours * after))
        return false;
    // The cutaway's first frame: where the picture before it comes back here.
    for (size_t start = index - 1; start >= 1 && start + size_t(kContext) >= index; --start) {
        const Entry& into = m_window[start];
        if (into.change < kLeastJump
            || !(FrameSignature::difference(m_window[start - 1].signature, entry.signature) < 0.5 * into.change))
            continue;
        double inside = 0;
        for (size_t k = start + 1; k < index; ++k)
            inside = std::max(inside, m_window[k].change);
        return entry.change > kAboveNeighbours * inside
            && !FrameSignature::sameExceptBrightness(entry.signature, m_window[index - 1].signature);
    }
    return false;
}

} // namespace oryn
