/*
 * Plain value types for the outcome of rating a video title: the scored alternatives, the current
 * title's score and advice for the niche.
 */
#pragma once

#include "Platform/Foundation/EnumTraits.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace oryn {

enum class TitleFormat { howTo, listicle, challenge, story, versus, question, revelation };

template <>
struct EnumTraits<TitleFormat> {
    using F = TitleFormat;
    // A new format needs both an entry here and a larger count; entries beyond the count do not
    // compile.
    static constexpr std::array<EnumCase<F>, 7> cases{{
        {F::howTo, "How-To"},
        {F::listicle, "Listicle"},
        {F::challenge, "Challenge"},
        {F::story, "Story"},
        {F::versus, "Versus"},
        {F::question, "Question"},
        {F::revelation, "Revelation"},
    }};
};

// The default score of 0 lies below the scored range.
struct TitleVariant {
    QString id;
    QString text;
    /// 0.1…1, a relative click-through score.
    double predictedCTR = 0;
    QString emotionalTrigger;
    TitleFormat format = TitleFormat::story;
    QList<QString> strengths;
    QList<QString> weaknesses;
    bool operator==(const TitleVariant&) const = default;
};

struct TitleAnalysis {
    /// Best first.
    QList<TitleVariant> variants;
    double currentTitleScore = 0;
    // A copy rather than a reference into the list, so later changes to variants do not reach it.
    std::optional<TitleVariant> bestVariant;
    QString nicheInsight;
    /// Characters.
    qint64 optimalLength = 55;
    bool operator==(const TitleAnalysis&) const = default;
};

} // namespace oryn
