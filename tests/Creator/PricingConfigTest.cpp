/*
 * Feeds JSON files to ORYNPricingConfig::readFrom and checks that each one either loads or yields
 * an empty configuration with a single critical log line. A message handler that gathers Qt's log
 * output during a test makes the second half visible. The last test covers tier lookup by id and
 * the configuration that comes with the program.
 */
#include "Creator/ORYNPricingConfig.h"
#include "support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Collects Qt log messages for as long as an object lives, and puts the former handler back when
// it goes. Messages are kept here and not passed on, so expected errors stay out of the test
// output. The error count carries over from one object to the next, which is why tests call
// reset() before the read they measure.
class PricingLog {
public:
    PricingLog()
    {
        s_lines.clear();
        m_previous = qInstallMessageHandler(&PricingLog::handle);
    }
    ~PricingLog() { qInstallMessageHandler(m_previous); }
    qsizetype errors() const { return s_errors; }
    QStringList lines() const { return s_lines; }

private:
    // Static because Qt takes a plain function pointer as its handler. The lines and the count it
    // fills must then be static as well.
    static void handle(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        s_lines.append(message);
        // Only critical messages count as errors, though text of every type is kept in the lines.
        if (type == QtCriticalMsg)
            ++s_errors;
    }
    static inline QStringList s_lines;
    static inline qsizetype s_errors = 0;
    QtMessageHandler m_previous = nullptr;

public:
    void reset()
    {
        s_lines.clear();
        s_errors = 0;
    }
};

// A complete tier that the cases splice into their arrays. Its multiplier is written as an integer
// and it has a key the reader doesn't know, and both must be accepted.
const char* kTier = R"({"id": "t1", "name": "Emerging", "displayLabel": "Tier 1", "multiplier": 2,
                        "entryThreshold": 0, "graceBandFloor": 0, "unlisted": true})";

TEST(PricingConfig, ReadsTheFileOnceOrGivesTheEmptyConfiguration)
{
    const auto dir = test::makeTempDir();
    const struct {
        const char* name;
        // A byte array and not a C string, since the junk case begins with a zero byte and needs
        // its length of 4 given.
        QByteArray content;
        bool loads;
        // One bad tier rejects the whole file: the case without graceBandFloor starts with a valid
        // tier and still expects 0.
        int tiers;
    } cases[] = {
        {"schema only", R"({"schemaVersion": "1"})", true, 0},
        {"null tiers", R"({"schemaVersion": "1", "creatorTiers": null, "lastUpdated": null})", true, 0},
        {"one tier, unknown keys ignored",
         QByteArray(R"({"schemaVersion": "1", "x": 1, "creatorTiers": [)") + kTier + "]}", true, 1},
        {"no schema", R"({"creatorTiers": []})", false, 0},
        {"lastUpdated a number", R"({"schemaVersion": "1", "lastUpdated": 5})", false, 0},
        {"a tier without graceBandFloor",
         QByteArray(R"({"schemaVersion": "1", "creatorTiers": [)") + kTier
             + R"(, {"id": "t2", "name": "n", "displayLabel": "d", "multiplier": 1, "entryThreshold": 5}]})",
         false, 0},
        {"a fractional threshold",
         R"({"schemaVersion": "1", "creatorTiers": [{"id": "t2", "name": "n", "displayLabel": "d", "multiplier": 1,
             "entryThreshold": 1.5, "graceBandFloor": 0}]})",
         false, 0},
        {"empty file", "", false, 0},
        {"an array", "[]", false, 0},
        {"binary junk", QByteArray("\x00\xff\xfe{", 4), false, 0},
    };
    for (const auto& c : cases) {
        const QString path = dir->filePath(QString::fromLatin1(c.name) + QStringLiteral(".json"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        // Closing flushes the buffered bytes, so the read below finds the full content.
        file.close();
        PricingLog log;
        log.reset();
        const ORYNPricingConfig config = ORYNPricingConfig::readFrom(path);
        // An empty schema version is the mark of the empty configuration, because a file without
        // one doesn't load.
        EXPECT_EQ(config.schemaVersion().isEmpty(), !c.loads) << c.name;
        EXPECT_EQ(config.creatorTiers().size(), c.tiers) << c.name;
        EXPECT_EQ(log.errors(), c.loads ? 0 : 1) << c.name;
        if (!c.loads) {
            EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("pricing.json decode failed"))) << c.name;
        }
    }
}

TEST(PricingConfig, AMissingOrOversizedFileIsOneErrorLine)
{
    const auto dir = test::makeTempDir();
    {
        // The inner block ends this log, and so restores the handler, before the second log is
        // installed further down.
        PricingLog log;
        log.reset();
        const ORYNPricingConfig config = ORYNPricingConfig::readFrom(dir->filePath(QStringLiteral("absent.json")));
        EXPECT_TRUE(config.creatorTiers().isEmpty());
        // Looking up a tier in the empty configuration is allowed and finds nothing.
        EXPECT_FALSE(config.tierConfig(QStringLiteral("tier1")));
        EXPECT_EQ(log.errors(), 1);
        EXPECT_TRUE(log.lines().join(u'\n').contains(QStringLiteral("pricing.json not found")));
    }
    const QString big = dir->filePath(QStringLiteral("big.json"));
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(R"({"schemaVersion": "1", "pad": ")"));
    // The padding alone fills the size limit, so the JSON around it takes the file over. The text
    // is otherwise well formed, which leaves the size as the reason for the refusal.
    file.write(QByteArray(ORYNPricingConfig::kMaxFileBytes, 'a'));
    file.write(QByteArray(R"("})"));
    file.close();
    PricingLog log;
    log.reset();
    EXPECT_TRUE(ORYNPricingConfig::readFrom(big).schemaVersion().isEmpty());
    EXPECT_EQ(log.errors(), 1);
}

TEST(PricingConfig, FindsTheFirstTierByExactIdAndShipsAFileThatReads)
{
    const auto dir = test::makeTempDir();
    const QString path = dir->filePath(QStringLiteral("pricing.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // "e" + combining acute is canonically the precomposed "é".
    file.write(QByteArray(R"({"schemaVersion": "2", "creatorTiers": [)") + kTier + R"(,
        {"id": "t1", "name": "Second", "displayLabel": "d", "multiplier": 1.5, "entryThreshold": 9, "graceBandFloor": 3},
        {"id": "caf)"
               + QByteArray("e\xcc\x81") + R"(", "name": "Accent", "displayLabel": "d", "multiplier": 1,
         "entryThreshold": 1, "graceBandFloor": 0}]})");
    file.close();
    const ORYNPricingConfig config = ORYNPricingConfig::readFrom(path);
    ASSERT_EQ(config.creatorTiers().size(), 3);
    // Two tiers share the id t1, and the one that comes first in the file is returned.
    const auto first = config.tierConfig(QStringLiteral("t1"));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, QStringLiteral("Emerging"));
    EXPECT_EQ(first->multiplier, 2.0) << "an integral multiplier reads as a double";
    EXPECT_FALSE(config.tierConfig(QStringLiteral("T1"))) << "letter case counts";
    // The file holds the decomposed form and the lookup uses the precomposed one. The match shows
    // that ids compare by canonical equivalence, not byte by byte.
    EXPECT_TRUE(config.tierConfig(QString::fromUtf8("caf\xc3\xa9")));

    const ORYNPricingConfig& shipped = ORYNPricingConfig::shared();
    EXPECT_FALSE(shipped.schemaVersion().isEmpty());
    EXPECT_FALSE(shipped.creatorTiers().isEmpty());
    // The same address twice: shared() hands out one object and doesn't build a new one for each
    // call.
    EXPECT_EQ(&shipped, &ORYNPricingConfig::shared());
}

} // namespace
} // namespace oryn
