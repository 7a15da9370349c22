#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// How much of a feature's work the in-house model has taken over. `percent` is a
/// fraction (0.25 is a quarter) and only means something for `mix`.
///
/// JSON: an object with exactly one member named after the case, whose value is an
/// object holding the payload ({"mix":{"percent":0.3}}, {"teacher":{}}).
struct GraduationStage {
    enum class Case { teacher, shadow, mix, graduated };
    Case stage = Case::teacher;
    double percent = 0;

    static GraduationStage teacher() { return {Case::teacher, 0}; }
    static GraduationStage shadow() { return {Case::shadow, 0}; }
    static GraduationStage mix(double fraction) { return {Case::mix, fraction}; }
    static GraduationStage graduated() { return {Case::graduated, 0}; }

    /// "Teacher", "Shadow", "Mix (28%)" (the percentage truncated), "Graduated".
    QString displayName() const;
    /// The in-house share: 0, 0, the fraction clamped to 0...1 (NaN gives 0), 1.
    double orynShare() const;

    bool operator==(const GraduationStage& other) const
    {
        return stage == other.stage && (stage != Case::mix || percent == other.percent);
    }
};

Json toJson(const GraduationStage& stage);
JsonStatus fromJson(const Json& j, GraduationStage& out);

} // namespace oryn
