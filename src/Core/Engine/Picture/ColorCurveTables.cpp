#include "Core/Engine/Picture/ColorCurveTables.h"

#include "Core/Engine/Picture/ColourFaults.h"
#include "Core/Models/CodableNumber.h"
#include "Core/Models/CurveSpline.h"
#include "Platform/Media/PictureBands.h"

#include <algorithm>
#include <cmath>

namespace oryn {

namespace {

using namespace Qt::Literals::StringLiterals;

struct Point {
    double x = 0;
    double y = 0;
};

constexpr float kLumaR = 0.2126f;
constexpr float kLumaG = 0.7152f;
constexpr float kLumaB = 0.0722f;

const CodableValue* member(const QMap<QString, CodableValue>& map, const QString& key)
{
    const auto it = map.constFind(key);
    return it == map.cend() ? nullptr : &*it;
}

quint32 toByte(float v)
{
    const float c = v > 0.0f ? std::min(v, 1.0f) : 0.0f;
    return quint32(int(c * 255.0f + 0.5f)) & 0xffu;
}

} // namespace

std::vector<float> ColorCurveTables::tableOf(const CodableValue& stored, const QString& what, Neutral neutral)
{
    const CodableValue::Array* list = stored.asArray();
    if (!list)
        return {};
    QList<Point> points;
    bool repaired = false;
    for (const CodableValue& element : *list) {
        const CodableValue::Object* xy = element.asObject();
        const CodableValue* xv = xy ? member(*xy, u"x"_s) : nullptr;
        const CodableValue* yv = xy ? member(*xy, u"y"_s) : nullptr;
        const auto x = xv ? CodableNumber::finite(*xv) : std::nullopt;
        const auto y = yv ? CodableNumber::finite(*yv) : std::nullopt;
        if (!x || !y) {
            repaired = true;
            continue;
        }
        const Point p{std::clamp(*x, 0.0, 1.0), std::clamp(*y, 0.0, 1.0)};
        repaired = repaired || p.x != *x || p.y != *y;
        points.append(p);
    }
    if (!std::is_sorted(points.cbegin(), points.cend(), [](const Point& a, const Point& b) { return a.x < b.x; })) {
        points = CurveSpline::sortedByX(points);
        repaired = true;
    }
    if (points.size() > kMostPoints) {
        QList<Point> kept;
        for (int i = 0; i < kMostPoints; ++i)
            kept.append(points[qsizetype(double(i) * (points.size() - 1) / (kMostPoints - 1) + 0.5)]);
        points = kept;
        repaired = true;
    }
    if (repaired)
        ColourFaults::logOnce(u"Curve "_s + what
                              + u" was repaired to draw it: unsorted, off the 0…1 square, "
                                u"not a number or more than "_s
                              + QString::number(kMostPoints) + u" points."_s);
    const auto isNeutral = [neutral](const Point& p) {
        return neutral == Neutral::diagonal ? std::abs(p.y - p.x) < 1e-9 : std::abs(p.y - 0.5) < 0.005;
    };
    if (points.size() < 2 || std::all_of(points.cbegin(), points.cend(), isNeutral))
        return {};
    std::vector<float> table(kSize);
    for (int i = 0; i < kSize; ++i)
        table[i] = float(CurveSpline::sampleSorted(double(i) / (kSize - 1), points));
    return table;
}

bool ColorCurveTables::isIdentity() const
{
    return std::all_of(tables.cbegin(), tables.cend(), [](const std::vector<float>& t) { return t.empty(); });
}

ColorCurveTables ColorCurveTables::fromObject(const CodableValue& curves)
{
    ColorCurveTables out;
    const CodableValue::Object* object = curves.asObject();
    if (!object)
        return out;
    const std::array<QString, 4> names{u"R"_s, u"G"_s, u"B"_s, u"Luma"_s};
    for (int i = 0; i < 4; ++i)
        if (const CodableValue* points = member(*object, names[i]))
            out.tables[i] = tableOf(*points, names[i]);
    return out;
}

ColorCurveTables ColorCurveTables::fromChannels(const QMap<QString, CodableValue>& values)
{
    ColorCurveTables out;
    const std::array<QString, 4> names{u"R"_s, u"G"_s, u"B"_s, u"Luma"_s};
    for (int i = 0; i < 4; ++i)
        if (const CodableValue* points = member(values, u"curve_"_s + names[i]))
            out.tables[i] = tableOf(*points, names[i]);
    return out;
}

float ColorCurveTables::lookup(const std::vector<float>& table, float t)
{
    if (table.empty())
        return t;
    const float clamped = t > 0.0f ? std::min(t, 1.0f) : 0.0f;
    const float at = clamped * float(table.size() - 1);
    const auto i = std::min(qsizetype(at), qsizetype(table.size()) - 2);
    const float f = at - float(i);
    return table[size_t(i)] + (table[size_t(i) + 1] - table[size_t(i)]) * f;
}

void ColorCurveTables::apply(QImage& picture) const
{
    if (picture.isNull() || isIdentity())
        return;
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // The channel curves of 8-bit codes are 256 values each.
    std::array<std::array<float, 256>, 3> channel{};
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 256; ++i)
            channel[c][i] = lookup(tables[c], float(i) / 255.0f);
    const std::vector<float>& luma = tables[3];
    const int width = picture.width();
    uchar* bits = picture.bits();
    const qsizetype bpl = picture.bytesPerLine();
    PictureBands::forEach(picture.height(), [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            auto* line = reinterpret_cast<QRgb*>(bits + bpl * y);
            for (int x = 0; x < width; ++x) {
                const QRgb v = line[x];
                float r = channel[0][(v >> 16) & 0xffu];
                float g = channel[1][(v >> 8) & 0xffu];
                float b = channel[2][v & 0xffu];
                if (!luma.empty()) {
                    const float yIn = kLumaR * r + kLumaG * g + kLumaB * b;
                    const float shift = lookup(luma, yIn) - yIn;
                    r += shift;
                    g += shift;
                    b += shift;
                }
                line[x] = (v & 0xff000000u) | (toByte(r) << 16) | (toByte(g) << 8) | toByte(b);
            }
        }
    });
}

} // namespace oryn
