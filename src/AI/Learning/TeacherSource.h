#pragma once

#include "Platform/Foundation/Json.h"

#include <QString>

namespace oryn {

/// What answers a feature until its in-house model takes over. `payload` is the
/// model id of `openSourceONNX` and the version of `orynHeuristic`; empty otherwise.
/// JSON as GraduationStage: one member named after the case.
struct TeacherSource {
    enum class Case {
        appleNaturalLanguage,
        appleVision,
        appleSpeech,
        openSourceONNX,
        orynHeuristic,
        coldStartTemplate
    };
    Case source = Case::coldStartTemplate;
    QString payload;

    static TeacherSource onnx(const QString& modelID) { return {Case::openSourceONNX, modelID}; }
    static TeacherSource heuristic(const QString& version) { return {Case::orynHeuristic, version}; }

    QString displayName() const;

    bool operator==(const TeacherSource& other) const
    {
        const bool carries = source == Case::openSourceONNX || source == Case::orynHeuristic;
        return source == other.source && (!carries || payload == other.payload);
    }
};

Json toJson(const TeacherSource& teacher);
JsonStatus fromJson(const Json& j, TeacherSource& out);

} // namespace oryn
