#include "Platform/Media/LutTextReader.h"

#include <gtest/gtest.h>

#include <string>

namespace oryn {
namespace {

const std::string kTwoPointRows = "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n";

TEST(LutTextReader, CubeKeywordsInAnyOrderWithCommentsAndBlankLinesAnywhere)
{
    // As grading tools write them: a title, a shaper before the lattice, ranges
    // after the sizes or before them, comments between the rows.
    const std::string shaper = "0 0 0\n0.25 0.25 0.25\n1 1 1\n";
    const std::string texts[] = {
        "TITLE \"Look # 1\"\nLUT_1D_SIZE 3\nLUT_3D_SIZE 2\n" + shaper + kTwoPointRows,
        "# header\n\nLUT_3D_SIZE 2\n\n# then the shaper's size\nLUT_1D_SIZE 3\r\nTITLE \"x\"\r\n" + shaper
            + "# lattice\n\n" + kTwoPointRows + "\n# end\n",
        "LUT_1D_INPUT_RANGE 0 1\nLUT_3D_INPUT_RANGE 0.0 1.0\nLUT_1D_SIZE 3\nLUT_3D_SIZE 2\nLUT_IN_VIDEO_RANGE\n"
            + shaper + kTwoPointRows,
        "lut_1d_size 3\nlut_3d_size 2\n" + shaper + "0 0 0 # black\n" + kTwoPointRows.substr(6),
    };
    for (const std::string& text : texts) {
        const auto read = LutTextReader::readCube(text);
        ASSERT_TRUE(read.has_value()) << text << "\n" << read.error().toStdString();
        EXPECT_EQ(read->curveSize, 3);
        EXPECT_EQ(read->latticeSize, 2);
        EXPECT_FLOAT_EQ(read->curve[3], 0.25F);
        EXPECT_FLOAT_EQ(read->lattice[3], 1.0F); // the second point, red fastest
        EXPECT_FLOAT_EQ(read->lattice[7], 1.0F); // the third point's green
    }
}

TEST(LutTextReader, CubeDomainsGoToTheFilesFirstPart)
{
    const auto lattice =
        LutTextReader::readCube("DOMAIN_MIN -0.1 0 0\nDOMAIN_MAX 1.2 0.8 1\nLUT_3D_SIZE 2\n" + kTwoPointRows);
    ASSERT_TRUE(lattice.has_value());
    EXPECT_FLOAT_EQ(lattice->latticeMin[0], -0.1F);
    EXPECT_FLOAT_EQ(lattice->latticeMax[1], 0.8F);
    const auto shaped =
        LutTextReader::readCube("DOMAIN_MAX 2 2 2\nLUT_1D_SIZE 2\nLUT_3D_SIZE 2\nLUT_3D_INPUT_RANGE 0 0.5\n"
                                "0 0 0\n1 1 1\n"
                                + kTwoPointRows);
    ASSERT_TRUE(shaped.has_value());
    EXPECT_FLOAT_EQ(shaped->curveMax[2], 2.0F);
    EXPECT_FLOAT_EQ(shaped->latticeMax[0], 0.5F);
}

TEST(LutTextReader, FaultsSayWhatAndWhere)
{
    struct Refusal {
        bool threeDL;
        std::string text;
        const char* says;
    };
    const Refusal refusals[] = {
        {false, "LUT_3D_SIZE 2\n" + kTwoPointRows.substr(6), "7 rows where the sizes declare 8"},
        {false, "LUT_3D_SIZE 2\nLUT_3D_SIZE 2\n" + kTwoPointRows, "line 2: LUT_3D_SIZE is given twice"},
        {false, "LUT_3D_SIZE 130\n", "LUT_3D_SIZE must be a whole number from 2 to 129"},
        {false, "LUT_2D_SIZE 2\n", "2D LUTs are not read"},
        {false, "DOMAIN_MIN 0 0 0\nDOMAIN_MAX 1 0 1\nLUT_3D_SIZE 2\n" + kTwoPointRows, "empty or reversed"},
        {false, "LUT_3D_SIZE 2\n0 0\n", "line 2: a row needs three numbers"},
        // Finite as a double, infinite as the float a LUT keeps.
        {false, "LUT_1D_SIZE 2\n0 0 0\n1e39 1 1\n", "line 3: \"1e39\" is not a number"},
        {false, "DOMAIN_MIN 0 0 -1e39\nDOMAIN_MAX 1 1 1\nLUT_3D_SIZE 2\n" + kTwoPointRows, "DOMAIN_MIN needs three"},
        // Each end is a float, but the width between them is not.
        {false, "DOMAIN_MIN 0 0 -3e38\nDOMAIN_MAX 1 1 3e38\nLUT_3D_SIZE 2\n" + kTwoPointRows, "is too wide"},
        {false, "TITLE \"only\"\n", "neither LUT_1D_SIZE nor LUT_3D_SIZE"},
        {true, "0 512 1023\n", "not the number of points of a lattice"},
        {true, "0 512 1023 1023 1023\n" + kTwoPointRows, "lists 5 levels for a lattice of 2"},
        {true, "Mesh 1 12\n0 1023\n0 0 0\n", "line 2: a row needs three numbers"},
        {true, "Mesh 1 10\n0 0 4095\n" + std::string("0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n0 0 0\n"),
         "a value of 4095 in a 10-bit file"},
        {true, "<xml/>\n", "line 1: a line of markup"},
        {true, "0 0 -3\n", "\"-3\" is not a whole number"},
    };
    for (const Refusal& r : refusals) {
        const auto read = r.threeDL ? LutTextReader::readThreeDL(r.text) : LutTextReader::readCube(r.text);
        ASSERT_FALSE(read.has_value()) << r.text;
        EXPECT_TRUE(read.error().contains(QString::fromUtf8(r.says))) << read.error().toStdString();
    }
}

TEST(LutTextReader, ThreeDLReadsEachCommonDepth)
{
    // The same grey (a quarter) at each depth, said by Lustre's header or by the
    // values and the mesh line alone.
    struct Depth {
        std::string header;
        std::string mesh;
        int quarter; ///< a quarter of full scale at the file's depth
    };
    const Depth depths[] = {
        {"3DMESH\nMesh 2 10\n", "0 256 512 768 1023\n", 256},
        {"3DMESH\nMesh 2 12\n", "0 256 512 768 1023\n", 1024},
        {"3DMESH\nMesh 2 16\n", "0 256 512 768 1023\n", 16384},
        {"", "0 256 512 768 1023\n", 1024}, // Flame: 12-bit values beside a 10-bit mesh, even when dark
        {"", "0 1024 2048 3072 4095\n", 1024},
        {"", "0 1024 2048 3072 4095\n", 16384}, // a value above 4095: 16-bit
        {"", "", 256}, // no mesh line, nothing above 1023: 10-bit
    };
    for (const Depth& d : depths) {
        std::string rows;
        const std::string q = std::to_string(d.quarter);
        for (int i = 0; i < 125; ++i)
            rows += q + ' ' + q + ' ' + (i == 124 ? std::to_string(d.quarter * 4 - 1) : q) + '\n';
        const auto read = LutTextReader::readThreeDL(d.header + d.mesh + rows + "\nLUT8\ngamma 1.0\n");
        ASSERT_TRUE(read.has_value()) << d.header << d.mesh << read.error().toStdString();
        EXPECT_EQ(read->latticeSize, 5);
        EXPECT_EQ(read->curveSize, 0); // an even mesh line
        EXPECT_NEAR(read->lattice[0], 0.25, 0.001) << d.header << d.mesh;
        EXPECT_NEAR(read->lattice.back(), 1.0, 0.001) << d.header << d.mesh;
    }
}

TEST(LutTextReader, AnUnevenMeshLinePlacesTheLatticesPoints)
{
    std::string rows;
    for (int i = 0; i < 64; ++i)
        rows += "0 0 4095\n";
    const auto uneven = LutTextReader::readThreeDL("0 100 200 1023\n" + rows);
    ASSERT_TRUE(uneven.has_value()) << uneven.error().toStdString();
    EXPECT_TRUE(uneven->curveIsMesh);
    EXPECT_NEAR(uneven->curve[3], 100.0 / 1023, 1e-6);
    EXPECT_FALSE(LutTextReader::readThreeDL("0 200 100 1023\n" + rows).has_value());
}

} // namespace
} // namespace oryn
