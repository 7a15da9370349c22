#include "Actions/EffectWriter/EffectWriterRowTable.h"
#include "Actions/EffectWriter/EffectWriterRows.h"
#include "Actions/Registry/PanelRegistry.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace oryn {
namespace {

using namespace Qt::StringLiterals;

// The rows the panels' folders declare: none refused, and each one owned by a panel
// the program declares and the host can build, so no row writes for a panel that
// is not there.
TEST(EffectWriterRowTable, EveryFolderRowBelongsToAPanelTheHostBuilds)
{
    const EffectWriterRowTable& table = EffectWriterRowTable::shared();
    EXPECT_TRUE(table.problems().isEmpty()) << table.problems().join(u'\n').toStdString();
    ASSERT_FALSE(table.rows().isEmpty());
    QFile listing(test::buildDir() + u"/panel-factory-flags.txt"_s);
    ASSERT_TRUE(listing.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList built = QString::fromUtf8(listing.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const EffectWriterRow& row : table.rows()) {
        EXPECT_NE(PanelRegistry::shared().find(row.showFlag), nullptr) << row.name.toStdString();
        EXPECT_TRUE(built.contains(row.showFlag)) << row.name.toStdString() << ": " << row.showFlag.toStdString();
        EXPECT_EQ(EffectWriterRows::find(row.name), &row) << "the writer reads the same table";
    }
}

} // namespace
} // namespace oryn
