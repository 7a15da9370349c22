/*
 * Checks that a client delivery pack survives conversion to JSON and back, and that
 * ClientDeliveryPackStore keeps packs in UserDefaults. Both tests start from the same sample pack:
 * the first edits its JSON to learn what decoding accepts, the second saves variants of it and
 * reopens the store. Packs are told apart by id, which decides whether a save adds or replaces.
 */
#include "Creator/ClientDeliveryPackStore.h"
#include "Platform/Foundation/JsonCodec.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace oryn {
namespace {

// Returns an equal pack on every call, because ids and date are fixed, so tests can compare
// against a fresh one. The deadline, the quote and the second deliverable's duration are left
// unset to exercise the optional fields.
ClientDeliveryPack samplePack()
{
    ClientDeliveryPack p;
    p.id = QStringLiteral("pack-1");
    p.projectName = QStringLiteral("Launch film");
    p.clientName = QStringLiteral("Acme");
    p.creatorName = QStringLiteral("Asha");
    Deliverable video{QStringLiteral("d1"),
                      DeliverableType::finalVideo,
                      QStringLiteral("Main"),
                      QStringLiteral("MP4"),
                      QStringLiteral("4K"),
                      95.5,
                      true,
                      {}};
    Deliverable captions{QStringLiteral("d2"),
                         DeliverableType::captions,
                         QStringLiteral("Subs"),
                         QStringLiteral("SRT"),
                         {},
                         std::nullopt,
                         true,
                         QStringLiteral("English")};
    p.deliverables = {video, captions};
    p.revisionPolicy = {2, 150000, 3, QStringLiteral("Cuts only"), 5};
    p.additionalCharges = {{QStringLiteral("c1"), QStringLiteral("Rush"), 0, QStringLiteral("48 h"), false}};
    p.generatedAt = QDateTime(QDate(2026, 1, 2), QTime(10, 0), Qt::UTC);
    return p;
}

TEST(DeliveryPack, CodecTable)
{
    const Json good = toJson(samplePack());
    EXPECT_FALSE(good.contains("deliveryDeadline"));
    EXPECT_FALSE(good.contains("quoteID"));
    EXPECT_FALSE(good["deliverables"][1].contains("durationSeconds"));
    EXPECT_EQ(good["deliverables"][1]["type"], "Captions / Subtitles");
    ClientDeliveryPack back;
    ASSERT_TRUE(fromJson(good, back));
    EXPECT_EQ(back, samplePack());

    // Optional fields such as quoteID may be null, but a value of the wrong type is refused. The
    // checklist is required even when it has no entries: neither a missing key nor null will do.
    // Unknown keys are ignored.
    const struct {
        const char* name;
        std::function<void(Json&)> edit;
        bool accepted;
    } cases[] = {
        {"duration 0 stays present", [](Json& j) { j["deliverables"][1]["durationSeconds"] = 0; }, true},
        {"type by case name", [](Json& j) { j["deliverables"][1]["type"] = "captions"; }, false},
        {"no checklist", [](Json& j) { j.erase("reviewChecklist"); }, false},
        {"null checklist", [](Json& j) { j["reviewChecklist"] = nullptr; }, false},
        {"fractional paise", [](Json& j) { j["additionalCharges"][0]["amountPaise"] = 1.5; }, false},
        {"policy without rounds", [](Json& j) { j["revisionPolicy"].erase("includedRounds"); }, false},
        {"null quote", [](Json& j) { j["quoteID"] = nullptr; }, true},
        {"quote as number", [](Json& j) { j["quoteID"] = 4; }, false},
        {"deadline", [](Json& j) { j["deliveryDeadline"] = 800000000.0; }, true},
        {"deadline as text", [](Json& j) { j["deliveryDeadline"] = "soon"; }, false},
        {"unknown key", [](Json& j) { j["colour"] = "red"; }, true},
    };
    for (const auto& c : cases) {
        // Each case edits its own copy, so changes do not add up from one case to the next.
        Json j = good;
        c.edit(j);
        ClientDeliveryPack out;
        const auto status = fromJson(j, out);
        EXPECT_EQ(status.has_value(), c.accepted) << c.name;
        // A duration of 0 has to come back as a set value and not as "no duration". The value is
        // read only if decoding succeeded.
        if (std::string(c.name) == "duration 0 stays present" && status) {
            EXPECT_EQ(out.deliverables[1].durationSeconds, 0.0);
        }
    }
    Deliverable a = samplePack().deliverables[0];
    Deliverable b = a;
    // Equality includes the id: two deliverables with otherwise identical content are still
    // different.
    b.id = QStringLiteral("other");
    EXPECT_NE(a, b);
}

TEST(DeliveryPack, StoreSavesReplacesAndRemovesAcrossARestart)
{
    auto dir = test::makeTempDir();
    UserDefaults defaults(dir->filePath(QStringLiteral("defaults.ini")));
    {
        ClientDeliveryPackStore store(defaults);
        store.save(samplePack());
        ClientDeliveryPack second = samplePack();
        second.id = QStringLiteral("pack-2");
        store.save(second);
        // Keeps the id "pack-1", so saving it overwrites the first pack in place. The count stays
        // at 2 and the renamed pack is still at index 0 after reopening.
        ClientDeliveryPack renamed = samplePack();
        renamed.projectName = QStringLiteral("Renamed");
        store.save(renamed);
        EXPECT_EQ(store.packs().size(), 2);
    }
    ClientDeliveryPackStore reopened(defaults);
    ASSERT_EQ(reopened.packs().size(), 2);
    EXPECT_EQ(reopened.packs()[0].projectName, QStringLiteral("Renamed"));
    reopened.remove(QStringLiteral("pack-1"));
    // A new store already sees the removal while the other one is still open, so removing must
    // write to the defaults at once.
    EXPECT_EQ(ClientDeliveryPackStore(defaults).packs().size(), 1);
}

} // namespace
} // namespace oryn
