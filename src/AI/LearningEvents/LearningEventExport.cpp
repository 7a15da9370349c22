#include "AI/LearningEvents/LearningEventExport.h"

#include "AI/Provider/AILearningEvent.h"
#include "Core/Activity/ActivityCenter.h"
#include "Core/Style/ZODColor.h"
#include "Platform/Foundation/AtomicFile.h"
#include "Platform/Foundation/CountText.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

using namespace Qt::Literals::StringLiterals;

namespace oryn {

LearningEventExport::ConsentButton LearningEventExport::consentButton(const QString& storedConsent)
{
    if (enumFromRaw<AILearningConsentState>(QStringView(storedConsent)) == AILearningConsentState::agreed)
        return {u"Revoke"_s, ZODColor::warning(), AILearningConsentState::revoked};
    return {u"Grant"_s, ZODColor::primary(), AILearningConsentState::agreed};
}

QString LearningEventExport::consentText(const QString& storedConsent)
{
    const QString raw = rawValue(
        enumFromRaw<AILearningConsentState>(QStringView(storedConsent)).value_or(AILearningConsentState::notAsked));
    return raw.left(1).toUpper() + raw.mid(1).toLower();
}

std::expected<QByteArray, QString> LearningEventExport::encode(const QList<AILearningEvent>& events)
{
    Json array = Json::array();
    for (const AILearningEvent& event : events)
        array.push_back(toJson(event));
    auto bytes = encodeJson(array, JsonStyle::prettySorted());
    if (!bytes)
        return std::unexpected(bytes.error().message());
    return *std::move(bytes);
}

QString LearningEventExport::suggestedFileName(const QDateTime& localTime)
{
    return u"oryn-activity-"_s + localTime.toString(u"yyyy-MM-dd-HHmmss"_s) + u".json"_s;
}

std::expected<void, QString> LearningEventExport::exportTo(const QString& path, const QList<AILearningEvent>& events,
                                                           ActivityCenter& activity)
{
    auto fail = [&](const QString& reason) -> std::expected<void, QString> {
        activity.log(ActivityEntry::Kind::error, u"Activity export failed"_s, reason);
        return std::unexpected(reason);
    };
    const auto bytes = encode(events);
    if (!bytes)
        return fail(bytes.error());
    if (auto written = AtomicFile::write(path, *bytes); !written)
        return fail(written.error().message());
    activity.log(ActivityEntry::Kind::export_, u"Activity log exported"_s,
                 u"%1 → %2"_s.arg(CountText::of(events.size(), u"event"), QFileInfo(path).fileName()));
    return {};
}

} // namespace oryn
