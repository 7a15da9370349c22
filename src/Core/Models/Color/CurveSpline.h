#pragma once

#include <QList>

#include <algorithm>
#include <cmath>

namespace oryn {

/// The uniform Catmull-Rom blend both kinds of curve are drawn with: tension 0.5
/// over the y values alone, x only choosing the segment and its parameter.
struct CurveSpline {
    /// `points` sorted by x and at least two of them. Beyond the end points the
    /// curve is flat at their y as stored; inside, the result is clamped to 0…1
    /// (not a number gives 0).
    template <class Point>
    static double sampleSorted(double t, const QList<Point>& points)
    {
        const qsizetype n = points.size();
        if (t <= points.first().x)
            return points.first().y;
        if (t >= points.last().x)
            return points.last().y;
        qsizetype k = n - 1;
        for (qsizetype i = 1; i <= n - 2; ++i)
            if (points[i].x >= t) {
                k = i;
                break;
            }
        const Point& p1 = points[k - 1];
        const Point& p2 = points[k];
        const Point& p0 = points[std::max<qsizetype>(k - 2, 0)];
        const Point& p3 = points[std::min<qsizetype>(k + 1, n - 1)];
        const double span = p2.x - p1.x;
        if (!(span > 0))
            return p1.y;
        const double u = (t - p1.x) / span;
        const double u2 = u * u;
        const double u3 = u2 * u;
        const double y = p0.y * (u2 - 0.5 * u3 - 0.5 * u) + p1.y * (1.5 * u3 - 2.5 * u2 + 1)
            + p2.y * (0.5 * u + 2 * u2 - 1.5 * u3) + p3.y * (0.5 * u3 - 0.5 * u2);
        if (!(y > 0))
            return 0;
        return std::min(y, 1.0);
    }

    /// A copy of `points` in ascending x; equal x keep their stored order.
    template <class Point>
    static QList<Point> sortedByX(QList<Point> points)
    {
        std::stable_sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
        return points;
    }
};

} // namespace oryn
