#pragma once

#include <QString>

#include <optional>

namespace oryn {

/// One entry of the generators browser: a solid colour, a test tone and the like.
struct GeneratorClipTemplate {
    struct GeneratorColor {
        double r = 0;
        double g = 0;
        double b = 0;
        bool operator==(const GeneratorColor&) const = default;
    };

    QString id;
    QString name;
    QString category;
    QString icon;
    std::optional<GeneratorColor> color;

    bool operator==(const GeneratorClipTemplate&) const = default;
};

} // namespace oryn
