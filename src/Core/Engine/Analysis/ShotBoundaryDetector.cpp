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

void ShotBoundaryDetector::push(qint64 frame, const FrameSignature& signature)
{
    Entry entry{frame, signature, -1};
    if (!m_window.empty() && m_window.back().frame + 1 == frame)
        entry.change = FrameSignature::difference(m_window.back().signature, signature);
    else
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
    double around = 0;
    const size_t first = index >= size_t(kContext) ? index - size_t(kContext) : 0;
    const size_t last = std::min(index + size_t(kContext), m_window.size() - 1);
    for (size_t j = first; j <= last; ++j)
        if (j != index)
            around = std::max(around, m_window[j].change);
    if (!(entry.change > kAboveNeighbours * around))
        return;
    // A flash: within the context, the picture comes back to the one before it.
    const FrameSignature& before = m_window[index - 1].signature;
    for (size_t j = index + 1; j <= last; ++j)
        if (FrameSignature::difference(before, m_window[j].signature) < 0.5 * entry.change)
            return;
    m_cuts.append({entry.frame, std::min(entry.change, 1.0)});
}

} // namespace oryn
