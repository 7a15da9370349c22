// Random documents, drawn with fixed seeds, read back from their JSON equal to
// what was written: every optional left out or filled, odd strings, extreme
// integers and doubles of every size.

#include "ModelTestSupport.h"
#include "RandomDocuments.h"

namespace oryn {
namespace {

using namespace test;

TEST(RandomDocuments, RoundTripThroughJsonUnchanged)
{
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        const Project p = randomProject(seed);
        const auto back = roundTrip(p);
        ASSERT_TRUE(back) << errorText(back.error());
        EXPECT_EQ(*back, p);
        EXPECT_EQ(qHash(*back), qHash(p));
    }
}

} // namespace
} // namespace oryn
