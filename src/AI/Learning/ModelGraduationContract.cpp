#include "AI/Learning/ModelGraduationContract.h"

#include "Platform/Foundation/RecordJson.h"

#include <array>
#include <cmath>
#include <limits>

namespace oryn {

namespace {

template <class E, size_t N>
struct CaseNames {
    std::array<std::pair<E, const char*>, N> names;

    const char* name(E value) const
    {
        for (const auto& [c, text] : names)
            if (c == value)
                return text;
        return "";
    }
};

constexpr CaseNames<GraduationStage::Case, 4> kStageNames{{{
    {GraduationStage::Case::teacher, "teacher"},
    {GraduationStage::Case::shadow, "shadow"},
    {GraduationStage::Case::mix, "mix"},
    {GraduationStage::Case::graduated, "graduated"},
}}};

constexpr CaseNames<TeacherSource::Case, 6> kTeacherNames{{{
    {TeacherSource::Case::appleNaturalLanguage, "appleNaturalLanguage"},
    {TeacherSource::Case::appleVision, "appleVision"},
    {TeacherSource::Case::appleSpeech, "appleSpeech"},
    {TeacherSource::Case::openSourceONNX, "openSourceONNX"},
    {TeacherSource::Case::orynHeuristic, "orynHeuristic"},
    {TeacherSource::Case::coldStartTemplate, "coldStartTemplate"},
}}};

/// The one member of `j` named after a case (members with other names do not
/// count), with the case; an error when there is not exactly one.
template <class E, size_t N>
JsonResult<std::pair<E, const Json*>> singleCase(const Json& j, const CaseNames<E, N>& cases)
{
    if (!j.is_object())
        return std::unexpected(jsonTypeMismatch("object", j));
    std::optional<std::pair<E, const Json*>> found;
    int count = 0;
    for (const auto& [value, name] : cases.names) {
        const auto it = j.find(name);
        if (it == j.end())
            continue;
        ++count;
        found = std::pair<E, const Json*>{value, &*it};
    }
    if (count != 1)
        return std::unexpected(jsonError(QStringLiteral("Invalid number of keys found, expected one.")));
    if (!found->second->is_object())
        return std::unexpected(
            jsonTypeMismatch("object", *found->second).within(QString::fromLatin1(cases.name(found->first))));
    return *found;
}

} // namespace

QString GraduationStage::displayName() const
{
    switch (stage) {
    case Case::teacher: return QStringLiteral("Teacher");
    case Case::shadow: return QStringLiteral("Shadow");
    case Case::graduated: return QStringLiteral("Graduated");
    case Case::mix: break;
    }
    // Truncated toward zero: 0.29 * 100 is 28.999... and reads "28". A product that
    // no 64-bit integer holds has no whole percentage; it is shown as it is.
    const double product = percent * 100.0;
    if (!std::isfinite(product) || product >= 9.2233720368547758e18 || product < -9.2233720368547758e18)
        return QStringLiteral("Mix (") + QString::number(product, 'g', 17) + QStringLiteral("%)");
    return QStringLiteral("Mix (") + QString::number(static_cast<qint64>(product)) + QStringLiteral("%)");
}

double GraduationStage::orynShare() const
{
    switch (stage) {
    case Case::teacher:
    case Case::shadow: return 0.0;
    case Case::graduated: return 1.0;
    case Case::mix: break;
    }
    const double low = percent >= 0.0 ? percent : 0.0; // NaN fails the test and gives 0
    return low < 1.0 ? low : 1.0;
}

// Hand-written codec: a stage and a teacher are stored as a one-case object, the
// case's name as the only key and its payload inside ({"mix":{"percent":0.4}}),
// the layout the contracts already written have; a field description lists the
// keys of one record and cannot say that the key itself is the value.
Json toJson(const GraduationStage& stage)
{
    Json payload = Json::object();
    if (stage.stage == GraduationStage::Case::mix)
        payload["percent"] = stage.percent;
    Json j = Json::object();
    j[kStageNames.name(stage.stage)] = std::move(payload);
    return j;
}

// Hand-written codec: reads the one-case object toJson above writes ({"mix":{"percent":0.4}}):
// the case's name is the key, which a field description cannot say.
JsonStatus fromJson(const Json& j, GraduationStage& out)
{
    auto found = singleCase(j, kStageNames);
    if (!found)
        return std::unexpected(found.error());
    GraduationStage stage{found->first, 0};
    if (stage.stage == GraduationStage::Case::mix) {
        const Json& payload = *found->second;
        const auto it = payload.find("percent");
        if (it == payload.end())
            return std::unexpected(jsonError(QStringLiteral("missing key"))
                                       .within(QStringLiteral("percent"))
                                       .within(QStringLiteral("mix")));
        if (auto status = fromJson(*it, stage.percent); !status)
            return std::unexpected(status.error().within(QStringLiteral("percent")).within(QStringLiteral("mix")));
    }
    out = stage;
    return {};
}

QString TeacherSource::displayName() const
{
    switch (source) {
    case Case::appleNaturalLanguage: return QStringLiteral("Apple NaturalLanguage");
    case Case::appleVision: return QStringLiteral("Apple Vision");
    case Case::appleSpeech: return QStringLiteral("Apple Speech");
    case Case::openSourceONNX: return QStringLiteral("ONNX: ") + payload;
    case Case::orynHeuristic: return QStringLiteral("ORYN Heuristic v") + payload;
    case Case::coldStartTemplate: return QStringLiteral("Cold-Start Template");
    }
    return {};
}

namespace {

const char* payloadLabel(TeacherSource::Case source)
{
    switch (source) {
    case TeacherSource::Case::openSourceONNX: return "modelID";
    case TeacherSource::Case::orynHeuristic: return "version";
    default: return nullptr;
    }
}

} // namespace

// Hand-written codec: a teacher is a one-case object like a stage ({"openSourceONNX":{"modelID":...}}),
// its payload's key depending on the case, the layout the contracts already written have.
Json toJson(const TeacherSource& teacher)
{
    Json payload = Json::object();
    if (const char* label = payloadLabel(teacher.source))
        payload[label] = teacher.payload.toStdString();
    Json j = Json::object();
    j[kTeacherNames.name(teacher.source)] = std::move(payload);
    return j;
}

JsonStatus fromJson(const Json& j, TeacherSource& out)
{
    auto found = singleCase(j, kTeacherNames);
    if (!found)
        return std::unexpected(found.error());
    TeacherSource teacher{found->first, {}};
    if (const char* label = payloadLabel(teacher.source)) {
        const QString caseName = QString::fromLatin1(kTeacherNames.name(teacher.source));
        const Json& payload = *found->second;
        const auto it = payload.find(label);
        if (it == payload.end())
            return std::unexpected(
                jsonError(QStringLiteral("missing key")).within(QString::fromLatin1(label)).within(caseName));
        if (auto status = fromJson(*it, teacher.payload); !status)
            return std::unexpected(status.error().within(QString::fromLatin1(label)).within(caseName));
    }
    out = std::move(teacher);
    return {};
}

Json toJson(const InHouseModel& model)
{
    return RecordJson::write(model);
}

JsonStatus fromJson(const Json& j, InHouseModel& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const QualityGateSpec& gate)
{
    return RecordJson::write(gate);
}

JsonStatus fromJson(const Json& j, QualityGateSpec& out)
{
    return RecordJson::read(j, out);
}

Json toJson(const ModelGraduationContract& contract)
{
    return RecordJson::write(contract);
}

JsonStatus fromJson(const Json& j, ModelGraduationContract& out)
{
    return RecordJson::read(j, out);
}

} // namespace oryn
