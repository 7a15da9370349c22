// Upload timing and the revenue estimate of the channel learner.

#include "AI/Learning/ChannelLearnerSupport.h"
#include "AI/Learning/YouTubeChannelLearner.h"
#include "Platform/Foundation/Uuid.h"

namespace oryn {

using namespace ChannelLearnerSupport;

namespace {

// One posting window as plain literals, turned into QString only when a strategy is built. In
// every row the hour is seven hours ahead of the PT time in local: 14 goes with 7 AM PT. The day
// belongs to the hour, which is why Monday at 6 reads as 11 PM on Sunday in PT.
struct WindowRow {
    // Decides whether the row ends up in bestWindows or avoidWindows.
    bool best;
    const char* day;
    qint64 hour;
    const char* local;
    double score;
    const char* reasoning;
    const char* competition;
};

// Everything optimizeUploadTiming needs for one niche, apart from the seasonal note.
struct TimingTable {
    QList<WindowRow> rows;
    const char* pattern;
    const char* frequency;
};

// The tables are function statics, so all five are built on the first call, before the switch, and
// the returned reference stays valid afterwards. Recommended rows are listed from highest to
// lowest score; nothing sorts them later, so a new row has to be put in its place by hand.
const TimingTable& timingFor(ChannelNiche niche)
{
    static const TimingTable vlog{
        {{true, "Saturday", 14, "7 AM PT / 10 AM ET", 0.9, "Weekend leisure browsing peak", "Medium"},
         {true, "Wednesday", 17, "10 AM PT / 1 PM ET", 0.82, "Midweek escape window", "Low"},
         {true, "Sunday", 16, "9 AM PT / 12 PM ET", 0.78, "Sunday morning routine watching", "Low"},
         {false, "Monday", 7, "12 AM PT", 0.2, "Late night / early Monday — lowest engagement", "Low"}},
        "Vlogs perform best on weekends when audience has leisure time. Consistency matters more than optimal timing.",
        "1-2 per week. Shorts on off-days to maintain presence."};
    static const TimingTable tech{
        {{true, "Tuesday", 15, "8 AM PT / 11 AM ET", 0.92,
          "Tech audience peaks mid-week morning; post before lunch browsing", "Medium"},
         {true, "Thursday", 15, "8 AM PT / 11 AM ET", 0.88, "Second peak; avoids Monday/Friday low engagement",
          "Medium"},
         {true, "Saturday", 16, "9 AM PT / 12 PM ET", 0.75, "Weekend deep-dive window; less competition", "Low"},
         {false, "Monday", 12, "5 AM PT", 0.25, "Monday morning — audience catching up on work", "High"},
         {false, "Friday", 22, "3 PM PT", 0.3, "Friday evening — audience switches to entertainment", "High"}},
        "Tech audiences engage most Tue-Thu 10AM-2PM local time. Product reviews on launch day override this.",
        "2-3 videos per week for growth; 1/week minimum for algorithm favor"};
    static const TimingTable education{
        {{true, "Tuesday", 14, "7 AM PT / 10 AM ET", 0.88,
          "Students/professionals engage with learning content early in the week", "Medium"},
         {true, "Sunday", 15, "8 AM PT / 11 AM ET", 0.85, "Sunday study sessions are prime for educational content",
          "Low"},
         {false, "Friday", 23, "4 PM PT", 0.22, "Friday evening — audience not in learning mode", "Medium"}},
        "Educational content peaks early week and Sunday evenings. Exam/semester timing creates seasonal surges.",
        "1-2 per week. Quality > quantity in education niche."};
    static const TimingTable gaming{
        {{true, "Friday", 20, "1 PM PT / 4 PM ET", 0.91, "Friday afternoon — gaming audience starts weekend early",
          "High"},
         {true, "Saturday", 16, "9 AM PT / 12 PM ET", 0.87, "Weekend gaming session browsing", "High"},
         {false, "Tuesday", 10, "3 AM PT", 0.15, "Early week, early morning — gaming audience is offline", "Low"}},
        "Gaming peaks Thu-Sun. Align with game release dates for maximum algorithm boost.",
        "3-5 per week for growth; daily Shorts for discovery."};
    static const TimingTable general{
        {{true, "Wednesday", 16, "9 AM PT / 12 PM ET", 0.82, "Midweek general peak — good for most niches", "Medium"},
         {true, "Saturday", 15, "8 AM PT / 11 AM ET", 0.8, "Weekend browsing window", "Medium"},
         {false, "Monday", 6, "11 PM PT (Sun)", 0.2, "Late Sunday / early Monday — lowest general engagement", "Low"}},
        "General content: post Wed or Sat mornings. Build a consistent schedule your audience can anticipate.",
        "1-2 per week consistently. Never go more than 10 days without posting."};
    switch (niche) {
    case ChannelNiche::vlog: return vlog;
    case ChannelNiche::tech: return tech;
    case ChannelNiche::education: return education;
    case ChannelNiche::gaming: return gaming;
    // Niches without a table of their own, such as fitness or finance, share the general timing
    // even though cpmFor gives them separate ranges.
    default: return general;
    }
}

// Expects a month from 1 to 12. February to May and October have no entry and get the evergreen
// text, as would a number out of range.
QString seasonalNote(int month)
{
    switch (month) {
    case 1: return QStringLiteral("New Year resolution content peaks. 'How to' and self-improvement surge in January.");
    case 6:
    case 7:
    case 8: return QStringLiteral("Summer: casual content performs well. Shorter videos as attention spans dip.");
    case 9: return QStringLiteral("Back-to-school: educational and productivity content surges.");
    case 11:
    case 12:
        return QStringLiteral(
            "Holiday season: gift guides, year-in-review, and holiday specials see 40-60% viewership boost");
    default: return QStringLiteral("No major seasonal factor this month — stick to evergreen content strategy.");
    }
}

// Each pair is low, then high; estimateRevenue uses the midpoint as its rate. Gaming has no case
// here and takes the default of 2 to 8, although it has its own timing table.
RevenueEstimate::CPMRange cpmFor(ChannelNiche niche)
{
    switch (niche) {
    case ChannelNiche::vlog: return {2.5, 7};
    case ChannelNiche::tech: return {6, 18};
    case ChannelNiche::education: return {4, 12};
    case ChannelNiche::fitness: return {5, 15};
    case ChannelNiche::cooking: return {3, 10};
    case ChannelNiche::realEstate: return {10, 28};
    case ChannelNiche::news: return {4, 10};
    case ChannelNiche::automotive: return {5, 14};
    case ChannelNiche::photography: return {3, 9};
    case ChannelNiche::finance: return {12, 30};
    default: return {2, 8};
    }
}

} // namespace

// The outcome depends on the niche and the current month. Window ids are generated on every call,
// so two calls with the same niche return equal content under different ids and must not be
// matched by id.
UploadStrategy YouTubeChannelLearner::optimizeUploadTiming(const std::optional<ChannelStyleProfile>&,
                                                           ChannelNiche niche) const
{
    const TimingTable& table = timingFor(niche);
    UploadStrategy s;
    for (const WindowRow& row : table.rows) {
        // The table texts contain characters outside ASCII, such as long dashes, so they are
        // decoded as UTF-8.
        UploadWindow w{newUuidString(),
                       QString::fromUtf8(row.day),
                       row.hour,
                       QString::fromUtf8(row.local),
                       row.score,
                       QString::fromUtf8(row.reasoning),
                       QString::fromUtf8(row.competition)};
        (row.best ? s.bestWindows : s.avoidWindows).append(std::move(w));
    }
    s.nichePattern = QString::fromUtf8(table.pattern);
    s.frequencyRecommendation = QString::fromUtf8(table.frequency);
    // The date comes from the callable held in m_today, not from a clock read here, so whatever
    // supplies it determines the note.
    s.seasonalNote = seasonalNote(m_today().month());
    return s;
}

// Works from average views per video: multiplied by the upload count for the month, or used
// directly for a single video. All amounts are linear in the views, except the sponsorship
// estimate, which starts at a threshold.
RevenueEstimate YouTubeChannelLearner::estimateRevenue(const std::optional<ChannelStyleProfile>&, ChannelNiche niche,
                                                       double avgViewsIn, qint64 videosPerMonthIn) const
{
    // Negative views or upload counts are treated as zero, so no amount can turn negative.
    const double avgViews = std::max(finite(avgViewsIn), 0.0);
    const qint64 videosPerMonth = std::max<qint64>(videosPerMonthIn, 0);
    RevenueEstimate r;
    r.nicheCPMRange = cpmFor(niche);
    // For tech the range of 6 to 18 gives a rate of 12.
    r.estimatedCPM = (r.nicheCPMRange.low + r.nicheCPMRange.high) * 0.5;
    // The product of two large inputs can overflow to infinity, which is why results pass through
    // finite(). At 20,000 views and 4 videos this is 80,000 views; with a rate of 12 the month
    // comes to 960 and each video to 240.
    r.projectedMonthlyViews = finite(avgViews * double(videosPerMonth));
    r.projectedMonthlyRevenue = finite(r.projectedMonthlyViews / 1000 * r.estimatedCPM);
    r.revenuePerVideo = finite(avgViews / 1000 * r.estimatedCPM);
    // The threshold is strict: 50,000 views give 0, while 60,000 give 1200.
    r.sponsorshipEstimate = avgViews > 50000 ? finite(avgViews * 0.02) : 0;
    // The tips are independent and add up in this order. A new channel with few views and few
    // uploads gets both of the first two, and zero input qualifies for them as well.
    if (avgViews < 1000)
        r.optimizationTips << QStringLiteral(
            "Focus on growing views before monetization — algorithm rewards watch time");
    // Three uploads a month still count as too few; the tip disappears from four on.
    if (videosPerMonth <= 3)
        r.optimizationTips << QStringLiteral("Increase upload frequency — more videos = more revenue surface area");
    if (niche == ChannelNiche::vlog || niche == ChannelNiche::gaming)
        r.optimizationTips << QStringLiteral(
            "Diversify revenue: merch, memberships, and affiliate links outperform ads in your niche");
    // Twice the view count at which the sponsorship estimate begins, so between 50,000 and 100,000
    // views there is an amount but no tip about brand deals.
    if (avgViews > 100000)
        r.optimizationTips << QStringLiteral(
            "At your view count, brand deals typically pay 5-10x your AdSense — actively pursue sponsorships");
    // Added without a condition, so the list of tips is never empty.
    r.optimizationTips << QStringLiteral(
        "Videos over 8 minutes can run mid-roll ads — aim for 10+ minutes when content supports it");
    return r;
}

} // namespace oryn
