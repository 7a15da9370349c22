#pragma once

#include "Platform/Vision/VisionRequests.h"

#include <QList>

#include <atomic>

namespace oryn::test {

/// Detectors with known answers, for the rules the vision tools apply to what
/// detectors report; counts the calls and remembers the last rectangle search.
class CannedVisionRequests final : public VisionRequests {
public:
    QList<VisionObservation> rectangleAnswer;
    QList<VisionObservation> textAnswer;
    QList<VisionObservation> peopleAnswer;
    QList<VisionObservation> salientAnswer;
    mutable RectangleSearch lastSearch;
    mutable std::atomic<int> calls{0};

    QList<VisionObservation> rectangles(const QImage&, const RectangleSearch& search) const override
    {
        lastSearch = search;
        ++calls;
        return rectangleAnswer;
    }
    QList<VisionObservation> text(const QImage&) const override
    {
        ++calls;
        return textAnswer;
    }
    QList<VisionObservation> people(const QImage&) const override
    {
        ++calls;
        return peopleAnswer;
    }
    QList<VisionObservation> salientObjects(const QImage&) const override
    {
        ++calls;
        return salientAnswer;
    }
};

} // namespace oryn::test
