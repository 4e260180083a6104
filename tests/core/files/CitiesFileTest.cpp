/*
 * Checks the XML file of cities, from the written text and the round trip to the limits on the
 * number of cities and the state left behind by refused reads and writes. SampleCities supplies
 * awkward names and numbers for the writer, while hand-built strings test how the reader handles
 * counts, ids and layout. The closing fixture goes further and runs a seeded colony on the cities
 * read, to show that the ids in a file don't influence the tours. Its runs are comparable only
 * because the engines are seeded anew each time.
 */
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "FileTestUtil.h"
#include "ColonyFixture.h"
#include "engine/CityPlacement.h"
#include "engine/EpochStep.h"
#include "engine/RandomEngines.h"
#include "files/CCitiesFile.h"
#include "files/XmlFile.h"
#include "TestContext.h"

namespace {

// The keys jump from 2 to 5 and differ from most ids, names contain characters that XML must
// escape, and one name is empty. The coordinates include a third and 1e-30, which lose their value
// if too few digits are written.
CitiesTable SampleCities() {
    CitiesTable t;
    t[0] = CVertex{0, "City_0", true, 0.1f, 0.7f};
    t[1] = CVertex{7, "Zürich & <Bern>", false, 99.99999f, 1.0f / 3.0f};
    t[2] = CVertex{-1, "", false, 0.0f, 1e-30f};
    t[5] = CVertex{3, "quote \" and ' apostrophe", false, 42.5f, 17.25f};
    return t;
}

TEST(CitiesFile, RoundTripKeepsRecordsInKeyOrderUnderKeysFromZero) {
    const CitiesTable written = SampleCities();
    std::ostringstream out;
    ASSERT_TRUE(CCitiesFile::Write(out, written, 42.5f).Ok());

    // The entry under key 9 must disappear, because reading replaces the table. Otherwise the
    // sizes compared below would differ.
    CitiesTable read{{9, CVertex{}}};
    float extent = 0.0f;
    const FileResult r = CCitiesFile::Read(out.str(), read, extent);
    ASSERT_TRUE(r.Ok()) << r.Message;
    EXPECT_EQ(42.5f, extent);
    ASSERT_EQ(written.size(), read.size());
    int32_t key = 0;
    for (const auto& [wkey, w] : written) {
        // The written keys 0, 1, 2, 5 come back as 0, 1, 2, 3: the file keeps the order of the
        // cities but not their keys.
        const CVertex& v = read.at(key++);
        EXPECT_EQ(w.id, v.id);
        EXPECT_EQ(w.name, v.name);
        EXPECT_EQ(w.x, v.x);
        EXPECT_EQ(w.y, v.y);
        // City_0 was written with visited set, so this shows that the mark isn't carried through
        // the file.
        EXPECT_FALSE(v.visited);
    }
}

TEST(CitiesFile, FileLayout) {
    std::ostringstream out;
    ASSERT_TRUE(CCitiesFile::Write(out, SampleCities(), 1.0f).Ok());
    const std::string text = out.str();
    EXPECT_NE(std::string::npos, text.find("<Cities xmlns=\"\" Number=\"4\" CitiesExtent=\"1\">"));
    // Within an attribute value only the ampersand and the opening bracket are escaped here; the
    // closing bracket stays as it is.
    EXPECT_NE(std::string::npos, text.find("<City ID=\"7\" Name=\"Zürich &amp; &lt;Bern>\" X=\"99.99999\" "));
    EXPECT_EQ(std::string::npos, text.find("visited"));
}

TEST(CitiesFile, CountsAndPositions) {
    // Builds a file whose stated number may differ from the cities it holds. In ids each character
    // is the one-digit id of one city, so the string needs at least as many characters as there
    // are cities.
    auto file = [](int number, int cities, const std::string& ids = {}) {
        std::string s = "<Ant_Cities>\n<Cities Number='" + std::to_string(number) + "' CitiesExtent='10'>";
        for (int i = 0; i < cities; ++i) {
            const std::string id = ids.empty() ? std::to_string(i) : std::string(1, ids[static_cast<size_t>(i)]);
            s += "\n\t<City ID='" + id + "' Name='c" + std::to_string(i) + "' X='1' Y='2'/>";
        }
        return s + "\n</Cities>\n</Ant_Cities>";
    };
    CitiesTable t;
    float e = 0;
    // With 5 stated and 7 present, the first five are taken, so the last one read is c4.
    ASSERT_TRUE(CCitiesFile::Read(file(5, 7), t, e).Ok());
    EXPECT_EQ(5u, t.size());
    EXPECT_EQ("c4", t[4].name);

    // Fewer cities than stated is an error, and the table keeps the five from the read before.
    FileResult r = CCitiesFile::Read(file(5, 4), t, e);
    EXPECT_EQ(CCitiesFile::MsgCantReadCities, r.Message);
    EXPECT_EQ(5u, t.size());

    // The ids 7, 3, 9 aren't sorted: the position in the file gives the key and the id is kept as
    // data.
    ASSERT_TRUE(CCitiesFile::Read(file(3, 3, "739"), t, e).Ok());
    ASSERT_EQ(3u, t.size());
    EXPECT_EQ(7, t[0].id);
    EXPECT_EQ(3, t[1].id);
    EXPECT_EQ(9, t[2].id);
}

// The second text has a declaration, mixed line ends, spaces around an equals sign, reordered
// attributes and a city with a separate closing tag. Both must give equal tables and extents.
TEST(CitiesFile, WhitespaceAndAttributeOrderMakeNoDifference) {
    const std::string compact = "<Ant_Cities><Cities Number='3' CitiesExtent='2'><City ID='0' Name='a' X='1' Y='2'/>"
                                "<City ID='1' Name='b' X='3' Y='4'/><City ID='2' Name='c' X='5' Y='6'/></Cities>"
                                "</Ant_Cities>";
    const std::string spread = "<?xml version='1.0'?>\r\n<Ant_Cities>\r\n\t\t<Cities CitiesExtent = '2'  Number='3'>\n"
                               "  <City Y='2' X='1' Name='a' ID='0'/>\n\n<City Name='b' ID='1' Y='4' X='3'></City>"
                               "\n\t<City X='5' ID='2' Y='6' Name='c'/>\n  </Cities>\n</Ant_Cities>\n";
    CitiesTable a;
    CitiesTable b;
    float ea = 0;
    float eb = 0;
    ASSERT_TRUE(CCitiesFile::Read(compact, a, ea).Ok());
    ASSERT_TRUE(CCitiesFile::Read(spread, b, eb).Ok());
    EXPECT_EQ(a, b);
    EXPECT_EQ(ea, eb);
}

TEST(CitiesFile, TwoCitiesAreNotWritten) {
    std::ostringstream out;
    CitiesTable t = SampleCities();
    // Removing keys 5 and 2 leaves two cities, one below the smallest count the writer accepts.
    t.erase(5);
    t.erase(2);
    const FileResult r = CCitiesFile::Write(out, t, 1.0f);
    EXPECT_EQ(FC_INVALID_ARGUMENT, r.Code);
    EXPECT_TRUE(out.str().empty());
}

// A writer never writes what its reader refuses: the largest table the reader takes is written and
// read back, one more city is refused and leaves the file there as it was.
TEST(CitiesFile, MoreCitiesThanTheReaderTakesAreNotWritten) {
    filetest::TempDir dir;
    const auto path = dir / "cities.xml";
    // The order matters: the first pass leaves a file of 1000 cities at the path, and the refused
    // second pass must find it untouched.
    for (const int32_t n : {kMaxFileCities, kMaxFileCities + 1}) {
        SCOPED_TRACE(n);
        CitiesTable t;
        for (int32_t i = 0; i < n; ++i) {
            CVertex v;
            v.id = i;
            v.name = "City_" + std::to_string(i);
            v.x = static_cast<float>(i % 100);
            v.y = static_cast<float>(i / 100);
            t[i] = v;
        }
        const FileResult w = CCitiesFile::WriteFile(path, t, 100.0f);
        CitiesTable back;
        float extent = 0.0f;
        if (n <= kMaxFileCities) {
            ASSERT_TRUE(w.Ok()) << w.Message;
            ASSERT_TRUE(CCitiesFile::ReadFile(path, back, extent).Ok());
            EXPECT_EQ(back.size(), t.size());
        } else {
            EXPECT_EQ(w.Code, FC_INVALID_ARGUMENT);
            EXPECT_EQ(w.Message, std::string(CCitiesFile::MsgCantSave) + "\n1001 cities: the file takes 3 to 1000");
            ASSERT_TRUE(CCitiesFile::ReadFile(path, back, extent).Ok()) << "the file of 1000 stays";
            EXPECT_EQ(back.size(), static_cast<size_t>(kMaxFileCities));
        }
    }
}

TEST(CitiesFile, WriterFailureIsAStandardErrorLine) {
    std::ostringstream out;
    // The stream is broken before the write begins, which stands in for a disk error.
    out.setstate(std::ios::badbit);
    const FileResult r = CCitiesFile::Write(out, SampleCities(), 1.0f);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(FileMessageKind::StdErrLine, r.Kind);
    // A position of 0 means that the message starts with this text; what follows it is left open.
    EXPECT_EQ(0u, r.Message.find("Exception raised: "));
}

TEST(CitiesFile, MissingFileGivesTheLoadMessage) {
    CitiesTable t = SampleCities();
    float e = 3;
    const FileResult r = CCitiesFile::ReadFile("/nonexistent/dir/cities.xml", t, e);
    EXPECT_EQ(FC_LOAD_FAILED, r.Code);
    EXPECT_EQ("Can't load file \nNo such file or directory", r.Message);
    EXPECT_EQ(FileMessageKind::ErrorBox, r.Kind);
    // Both outputs are compared with their values from before the call, so a failed load may not
    // touch either.
    EXPECT_EQ(SampleCities(), t);
    EXPECT_EQ(3, e);
}

} // namespace

namespace {

// Places city i by its index alone, never by its id, so files with different ids describe the same
// map. City 3 lies at (1, 3), from 111 % 10 and 183 % 10. Taking the array by reference makes the
// compiler insist on exactly ten ids.
std::string TenCities(const int32_t (&ids)[10]) {
    std::string s = "<Ant_Cities><Cities Number='10' CitiesExtent='10'>";
    for (int i = 0; i < 10; ++i) {
        s += "<City ID='" + std::to_string(ids[i]) + "' Name='c" + std::to_string(i) + "' X='" +
             std::to_string((i * 37) % 10) + "' Y='" + std::to_string((i * 61) % 10) + "'/>";
    }
    return s + "</Cities></Ant_Cities>";
}

class CitiesIds : public filetest::ColonyFileTest {
protected:
    /** Best tour lengths and tours of a few epochs on the cities of file. */
    static std::string RunOn(const std::string& file) {
        CitiesTable cities;
        float extent = 0.0f;
        EXPECT_TRUE(CCitiesFile::Read(file, cities, extent).Ok());
        // Seeding on every call puts each run at the same point of the random streams, leaving the
        // file's ids as the only difference between runs.
        SeedEngines(7);
        CityGraphSettings s;
        s.Extent = extent;
        CColony colony = TestColony();
        colony.InitRun(100, BuildCityGraph(cities, s));
        CASTravel alg;
        CEpochStep step;
        std::ostringstream out;
        for (int i = 0; i < 5; ++i) {
            step.Run(colony, alg);
            const CAnt& best = colony.AntAt(Ant_BestToDate);
            out << best.TravelLength << ':';
            for (size_t k = 0; k < best.Travel_Path.size(); ++k) {
                out << best.Travel_Path.Id(k) << ',';
            }
            out << '\n';
        }
        return out.str();
    }
};

// The result text includes the tours as well as their lengths, so the ids from the file must not
// show up in Travel_Path.Id or affect any choice of the ants.
TEST_F(CitiesIds, UniqueIdsInAnyOrderRunAsTheCitiesNumberedByPosition) {
    const int32_t positions[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    const int32_t reversed[10] = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    const int32_t sparse[10] = {90, 83, 76, 69, 62, 55, 48, 41, 34, 27};
    const std::string expected = RunOn(TenCities(positions));
    EXPECT_EQ(expected, RunOn(TenCities(reversed)));
    EXPECT_EQ(expected, RunOn(TenCities(sparse)));
}

// The id 3 stands at positions 3 and 9. The read itself refuses the file, with a message naming
// the repeated id, and the table stays empty.
TEST_F(CitiesIds, DuplicatedIdsAreRefusedAtReading) {
    const int32_t twice[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 3};
    CitiesTable cities;
    float extent = 0.0f;
    const FileResult r = CCitiesFile::Read(TenCities(twice), cities, extent);
    EXPECT_EQ(FC_FAILED, r.Code);
    EXPECT_EQ(FileMessageKind::ErrorBox, r.Kind);
    EXPECT_EQ("'City' attribute 'ID' = \"3\" is not allowed: an id no other city has", r.Message);
    EXPECT_TRUE(cities.empty());
}

} // namespace
