#pragma once

#include "Platform/Foundation/Json.h"
#include "Platform/Foundation/RecordField.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace oryn {

/// One sample for teaching an in-house model: the input's short signature, what the
/// teacher produced, what the in-house model produced and what the user did.
struct TrainingPair {
    QString id;
    QString featureKey;
    QString capturedAtISO8601;
    QString inputSignature;
    QString teacherOutput;
    std::optional<QString> orynOutput;
    std::optional<QString> userOutcome;
    QStringList contextTags;

    /// A new pair with a new upper-case UUID captured at `now`.
    static TrainingPair make(const QString& featureKey, const QString& inputSignature, const QString& teacherOutput,
                             std::optional<QString> orynOutput, std::optional<QString> userOutcome,
                             QStringList contextTags, const QDateTime& now = QDateTime::currentDateTimeUtc());

    bool operator==(const TrainingPair&) const = default;

    static constexpr auto fields()
    {
        using R = TrainingPair;
        return std::tuple{field("id", &R::id),
                          field("featureKey", &R::featureKey),
                          field("capturedAtISO8601", &R::capturedAtISO8601),
                          field("inputSignature", &R::inputSignature),
                          field("teacherOutput", &R::teacherOutput),
                          field("orynOutput", &R::orynOutput),
                          field("userOutcome", &R::userOutcome),
                          field("contextTags", &R::contextTags)};
    }
};

Json toJson(const TrainingPair& pair);
JsonStatus fromJson(const Json& j, TrainingPair& out);

} // namespace oryn
