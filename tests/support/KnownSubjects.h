#pragma once

#include "Platform/Vision/SubjectDetector.h"

#include <QImage>
#include <QList>

namespace oryn::test {

/// A subject detector with known answers (the detector's interface lets a test
/// hand one in): the given people in every picture that is not null.
class KnownSubjects : public SubjectDetector {
public:
    explicit KnownSubjects(QList<DetectedSubject> found)
        : m_people(std::move(found))
    {
    }
    SubjectDetection detect(const QImage& picture, Kind) const override
    {
        SubjectDetection d;
        if (!picture.isNull())
            d.people = m_people;
        return d;
    }

private:
    QList<DetectedSubject> m_people;
};

} // namespace oryn::test
