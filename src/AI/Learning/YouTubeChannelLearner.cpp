#include "AI/Learning/YouTubeChannelLearner.h"

#include <QCoreApplication>

namespace oryn {

YouTubeChannelLearner::YouTubeChannelLearner(Clock today, QObject* parent)
    : QObject(parent)
    , m_today(today ? std::move(today) : Clock([] { return QDate::currentDate(); }))
{
}

YouTubeChannelLearner::~YouTubeChannelLearner() = default;

YouTubeChannelLearner& YouTubeChannelLearner::shared()
{
    static YouTubeChannelLearner* learner = new YouTubeChannelLearner({}, QCoreApplication::instance());
    return *learner;
}

} // namespace oryn
