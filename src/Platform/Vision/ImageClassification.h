#pragma once

#include <QString>

namespace oryn {

/// One label an image classifier gives a picture: words joined by "_" ("low_light")
/// and how sure it is, from 0 to 1.
struct ImageClassification {
    QString identifier;
    float confidence = 0;

    bool operator==(const ImageClassification&) const = default;
};

} // namespace oryn
