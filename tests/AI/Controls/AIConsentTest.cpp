// The consent gate in front of the first AI command, over a settings file of the
// test's own: the command waits, either answer stores its raw value and runs it
// as it was given, and closing the sheet runs nothing.

#include "AI/Controls/AIConsentGate.h"
#include "AI/Provider/AILearningConsentState.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TempDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

/// A router stand-in: it asks the gate first, like the typed-command router does,
/// and records what got past it.
struct Router {
    UserDefaults* defaults = nullptr;
    QStringList ran;
    // Declared after ran, so it is destroyed first, while the list its callback writes to still
    // exists.
    std::unique_ptr<AIConsentGate> gate;

    // The callback captures this, so a router has to stay at the address it was built at. A
    // released command comes back through handle and meets hold a second time; the answer must
    // therefore be stored before the callback runs, or the command would be held again.
    explicit Router(UserDefaults* d)
        : defaults(d)
        , gate(std::make_unique<AIConsentGate>([this](const QString& c) { handle(c); }, d))
    {
    }
    void handle(const QString& command)
    {
        // True means the gate has kept the command, so it must not run here; it returns through
        // the callback once an answer is given.
        if (gate->hold(command))
            return;
        ran.append(command);
    }
};

TEST(AIConsent, TheFirstCommandIsHeldUntilAnAnswerThenRunsVerbatim)
{
    const struct {
        bool agree;
        const char* stored;
    } cases[] = {{true, "agreed"}, {false, "declined"}};
    for (const auto& c : cases) {
        test::TempDefaults defaults;
        Router router(defaults.defaults.get());
        QSignalSpy shown(router.gate.get(), &AIConsentGate::sheetShownChanged);
        router.handle(u"  Fix PACING  "_s);
        EXPECT_TRUE(router.ran.isEmpty());
        EXPECT_TRUE(router.gate->showAIConsentSheet());
        EXPECT_EQ(router.gate->pendingAICommand(), u"  Fix PACING  "_s);
        c.agree ? router.gate->agree() : router.gate->decline();
        EXPECT_EQ(defaults->stringValue(QLatin1String(AILearningConsentStore::kKey)), QString::fromLatin1(c.stored));
        EXPECT_EQ(router.ran, QStringList{u"  Fix PACING  "_s});
        EXPECT_TRUE(router.gate->pendingAICommand().isEmpty());
        EXPECT_FALSE(router.gate->showAIConsentSheet());
        // One signal as the sheet opens and one as it closes; the answer itself brings no third.
        EXPECT_EQ(shown.size(), 2);
        // With an answer stored, the next command goes straight into ran, after a refusal just as
        // after a consent.
        router.handle(u"normalize audio"_s);
        EXPECT_EQ(router.ran.size(), 2) << "asked once only";
    }
}

TEST(AIConsent, ClosingWithoutAnAnswerStoresAndRunsNothingAndAsksAgain)
{
    test::TempDefaults defaults;
    Router router(defaults.defaults.get());
    router.handle(u"fix audio"_s);
    router.gate->dismiss();
    EXPECT_FALSE(router.gate->showAIConsentSheet());
    // The key stays absent, and that absence is what makes the next command ask again.
    EXPECT_FALSE(defaults->contains(QLatin1String(AILearningConsentStore::kKey)));
    EXPECT_TRUE(router.ran.isEmpty());
    router.handle(u"stabilize"_s);
    EXPECT_TRUE(router.gate->showAIConsentSheet());
    // The dismissed "fix audio" is dropped for good: the answer given below releases "stabilize"
    // alone.
    EXPECT_EQ(router.gate->pendingAICommand(), u"stabilize"_s);
    router.gate->agree();
    EXPECT_EQ(router.ran, QStringList{u"stabilize"_s});
}

TEST(AIConsent, AnyStoredAnswerLetsCommandsThrough)
{
    // The gate looks at whether an answer is stored, not at which one, so "declined" and "revoked"
    // let commands run just as "agreed" does.
    for (const char* raw : {"agreed", "declined", "revoked"}) {
        test::TempDefaults defaults;
        defaults->setString(QLatin1String(AILearningConsentStore::kKey), QString::fromLatin1(raw));
        Router router(defaults.defaults.get());
        router.handle(u"fix pacing"_s);
        EXPECT_EQ(router.ran, QStringList{u"fix pacing"_s}) << raw;
        EXPECT_FALSE(router.gate->showAIConsentSheet());
    }
    test::TempDefaults unreadable;
    // Raw values match by exact case, so "Agreed" with a capital counts as no answer at all.
    unreadable->setString(QLatin1String(AILearningConsentStore::kKey), u"Agreed"_s);
    Router router(unreadable.defaults.get());
    router.handle(u"fix pacing"_s);
    EXPECT_TRUE(router.gate->showAIConsentSheet()) << "a value that is no raw value reads as not asked";
}

} // namespace
} // namespace oryn
