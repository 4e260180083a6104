/*
 * Checks the TSPLIB reader and writer, the distance functions and the table of published optima
 * against small texts built in memory and two sample files. Most tests are tables of cases: a text
 * goes through CTsplibFile, then either the resulting instance or tour is compared with
 * hand-worked numbers, or the message with the expected fault and its line. SCOPED_TRACE names the
 * failing case, so one loop can serve a whole table. The last test runs the reader in a forked
 * child with a capped address space, since running out of memory there must not take the test
 * program down.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/CTsplibFile.h"
#include "files/TsplibOptima.h"

namespace {

// The data directory comes in as a string macro from the build. The tests append "/tsplib/" and a
// file name, so it is written without a slash at its end.
const std::string kData = MYRVEX_TEST_DATA;

// For texts that must read well. EXPECT_TRUE is used because the ASSERT macros return without a
// value and so don't compile in a function that returns one. After a failure the caller goes on
// with the instance as it stands, and its own checks may then fail too.
TsplibInstance Read(const std::string& text) {
    TsplibInstance instance;
    const FileResult r = CTsplibFile::ReadInstance(text, instance);
    EXPECT_TRUE(r.Ok()) << r.Message;
    return instance;
}

// Wraps node lines in a minimal header. The nodes string must end with a line end, or EOF would be
// glued to the last coordinate, and n must equal the number of node lines, as the reader reports
// both too few and too many.
std::string Coords(const std::string& type, const std::string& nodes, int n) {
    return "NAME : t\nTYPE : TSP\nDIMENSION : " + std::to_string(n) + "\nEDGE_WEIGHT_TYPE : " + type +
           "\nNODE_COORD_SECTION\n" + nodes + "EOF\n";
}

// The sanitizers reserve terabytes of address space up front: no limit on it leaves them room.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kAddressSpaceLimitWorks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
// The compilers with __has_feature are asked in a nested #if, since one without it could not parse
// the call even behind a defined() check on the same line.
constexpr bool kAddressSpaceLimitWorks = false;
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif
#else
constexpr bool kAddressSpaceLimitWorks = true;
#endif

/** The address space of this process, from /proc/self/statm (read without allocating). */
size_t AddressSpaceBytes() {
    // A fixed stack buffer keeps the measurement from changing what it measures: a stream would
    // allocate. One byte fewer than the size is read, so the text stays terminated by a zero.
    char buf[128] = {};
    const int fd = ::open("/proc/self/statm", O_RDONLY);
    if (fd < 0) {
        return 0;
    }
    const ssize_t got = ::read(fd, buf, sizeof buf - 1);
    ::close(fd);
    size_t pages = 0;
    // The first number in statm is the total program size in pages, and the loop stops at the
    // blank after it. With 4096-byte pages, "5000 812 ..." gives 5000 * 4096 = 20480000 bytes. A
    // failed read returns -1, so the loop does not run and the result is 0.
    for (ssize_t i = 0; i < got && buf[i] >= '0' && buf[i] <= '9'; ++i) {
        pages = pages * 10 + static_cast<size_t>(buf[i] - '0');
    }
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

/** Reads text as an instance (or a tour) in a child process whose address space may grow by
 *  budget bytes at most. The exit status: 0 the reader gave message (read the file for an empty
 *  one), 1 it did otherwise, 2 it ran out of memory. */
int ReadWithin(const std::string& text, bool tour, const std::string& message, size_t budget) {
    // The child starts with a copy of the parent's address space, text included. Its limit
    // therefore counts what the reader adds, and the parent keeps its own limit for the tests that
    // follow.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // RLIMIT_AS caps the total address space, not its growth, so the current size has to be
        // added to the budget. It is measured in the child, just before the limit is set.
        const size_t limit = AddressSpaceBytes() + budget;
        const rlimit rl{limit, limit};
        ::setrlimit(RLIMIT_AS, &rl);
        // Starts as 2 so that an exception leaving the reader, which the empty catch swallows, is
        // reported as out of memory.
        int status = 2;
        try {
            TsplibInstance instance;
            TsplibTour t;
            const FileResult r = tour ? CTsplibFile::ReadTour(text, t) : CTsplibFile::ReadInstance(text, instance);
            // rfind with position 0 tests for a prefix without searching the rest, so message may
            // be just the start of the reader's text. An empty message asks for success instead.
            const bool expected = message.empty() ? r.Ok() : !r.Ok() && r.Message.rfind(message, 0) == 0;
            // A reader that catches the exception itself and puts its text into the message must
            // also count as out of memory, so this test comes before the comparison. The child
            // then leaves through _exit, which skips the exit handlers and the flushing of stdio
            // buffers copied from the parent.
            status = r.Message.find("bad_alloc") != std::string::npos ? 2 : expected ? 0 : 1;
        } catch (...) {
        }
        ::_exit(status);
    }
    int status = 0;
    // -1 means that the fork or the wait failed. It differs from the three statuses of the child,
    // so the caller's comparison with 0 fails for it too.
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) {
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2; // killed: out of memory in the reader's start
}

} // namespace

TEST(TsplibDistance, WorkedValuesOfTheLibrary) {
    // The differences are 12 and 344: (144 + 118336) / 10 = 11848, whose root is 108.85. That
    // rounds to 109, which is not below the root, so nothing is added.
    EXPECT_EQ(TsplibDistance::Att(7810, 6053, 7798, 5709), 109);
    EXPECT_EQ(TsplibDistance::Geo(38.24, 20.42, 39.57, 26.15), 509);
    // The arguments are latitude, longitude of one point, then of the other, in degrees and
    // minutes. The sign covers the minutes as well: -33.55 is -(33 + 55/60) = -33.917 degrees, not
    // -33 + 55/60.
    EXPECT_EQ(TsplibDistance::Geo(-33.55, 151.10, 51.30, -0.07), 17015);
}

// Runs the distance types through the reader, so the choice of function by EDGE_WEIGHT_TYPE is
// tested along with the rounding. The MAN_2D case shows that the sum is rounded, not its parts:
// 1.2 + 2.4 = 3.6 gives 4, while 1 + 2 would give 3. For the date line, 179.59 is one minute short
// of 180, so the points lie 2/60 degree or 3.71 km apart, and adding 1 and truncating gives 4.
TEST(TsplibDistance, EveryTypeOnHandMadeCases) {
    struct Case {
        const char* type;
        std::string nodes; // two or three coordinates per node, nodes 1 and 2
        double expected;
    };
    const Case cases[] = {
        // 3-4-5: the root is exact.
        {"EUC_2D", "1 0 0\n2 3 4\n", 5},
        // sqrt(2) = 1.414 rounds down, sqrt(6.25) = 2.5 rounds up (nint is floor(x + 0.5)).
        {"EUC_2D", "1 0 0\n2 1 1\n", 1},
        {"EUC_2D", "1 0 0\n2 1.5 2\n", 3},
        {"CEIL_2D", "1 0 0\n2 1 1\n", 2},
        {"CEIL_2D", "1 0 0\n2 3 4\n", 5},
        {"MAN_2D", "1 0 0\n2 1.2 -2.4\n", 4},
        {"MAX_2D", "1 0 0\n2 1.2 -2.6\n", 3},
        // sqrt(25 / 10) = 1.58: nint 2 is not below it, so 2; sqrt(40 / 10) = 2 exactly.
        {"ATT", "1 0 0\n2 3 4\n", 2},
        {"ATT", "1 0 0\n2 2 6\n", 2},
        // sqrt(10 / 10) = 1, then sqrt(20 / 10) = 1.41: nint 1 is below it, so 2.
        {"ATT", "1 0 0\n2 4 2\n", 2},
        {"ATT", "1 0 0\n2 1 3\n", 1},
        {"EUC_3D", "1 0 0 0\n2 2 3 6\n", 7},
        {"MAN_3D", "1 0 0 0\n2 1 2 3.4\n", 6},
        {"MAX_3D", "1 0 0 0\n2 1 2 -3.4\n", 3},
        // One degree of latitude on the meridian: 6378.388 * pi / 180 = 111.3, truncated after + 1.
        {"GEO", "1 0 0\n2 1.00 0\n", 112},
        // Minutes are the decimals: 0.30 is half a degree.
        {"GEO", "1 0 0\n2 0.30 0\n", 56},
        // The ends of the ranges: pole to pole, and two minutes across the date line.
        {"GEO", "1 -90.00 -180.00\n2 90.00 180.00\n", 20039},
        {"GEO", "1 0 -179.59\n2 0 179.59\n", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.nodes);
        const TsplibInstance in = Read(Coords(c.type, c.nodes, 2));
        // Distance counts nodes from 0 while the file's ids start at 1: (0, 1) is the pair of
        // nodes 1 and 2. The reverse is checked as well, since these types are symmetric.
        EXPECT_EQ(in.Distance(0, 1), c.expected);
        EXPECT_EQ(in.Distance(1, 0), c.expected);
    }
}

// The six weights are distinct, so a number put in the wrong cell shows up. LOWER_ROW's 1 2 4 3 5
// 6 read as UPPER_ROW, for instance, would make the distance from node 1 to node 4 a 4 instead of
// 3. Formats pair up because the matrix is symmetric: the upper triangle by columns lists the same
// numbers as the lower one by rows. Four nodes take 16 numbers in full, 10 with the diagonal and 6
// without.
TEST(TsplibFile, EveryExplicitFormatGivesTheSameMatrix) {
    // The symmetric matrix [[0 1 2 3] [1 0 4 5] [2 4 0 6] [3 5 6 0]] with 9 on the read-and-ignored diagonal.
    struct Case {
        const char* format;
        const char* numbers;
    };
    const Case cases[] = {
        {"FULL_MATRIX", "9 1 2 3\n1 9 4 5\n2 4 9 6\n3 5 6 9\n"},
        {"UPPER_ROW", "1 2 3\n4 5\n6\n"},
        {"LOWER_ROW", "1\n2 4\n3 5 6\n"},
        {"UPPER_DIAG_ROW", "9 1 2 3\n9 4 5\n9 6\n9\n"},
        {"LOWER_DIAG_ROW", "9\n1 9\n2 4 9\n3 5 6 9\n"},
        {"UPPER_COL", "1\n2 4\n3 5 6\n"},
        {"LOWER_COL", "1 2 3\n4 5\n6\n"},
        {"UPPER_DIAG_COL", "9\n1 9\n2 4 9\n3 5 6 9\n"},
        {"LOWER_DIAG_COL", "9 1 2 3\n9 4 5\n9 6\n9\n"},
        // Any number per line.
        {"UPPER_ROW", "1 2 3 4 5 6\n"},
        {"LOWER_DIAG_ROW", "9 1 9 2\n4 9 3 5\n6\n9\n"},
    };
    const double expected[4][4] = {{0, 1, 2, 3}, {1, 0, 4, 5}, {2, 4, 0, 6}, {3, 5, 6, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + ": " + c.numbers);
        const TsplibInstance in =
            Read(std::string("NAME: m\nTYPE: TSP\nDIMENSION: 4\nEDGE_WEIGHT_TYPE: EXPLICIT\nEDGE_WEIGHT_FORMAT: ") +
                 c.format + "\nEDGE_WEIGHT_SECTION\n" + c.numbers + "EOF\n");
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 4; ++j) {
                EXPECT_EQ(in.Distance(i, j), expected[i][j]) << i << "," << j;
            }
        }
    }
}

// The row is the start and the column the end: row 1 holds 1 for the way to node 2, row 2 holds 3
// for the way back. The large diagonal entries are dropped, so the distance of a node to itself
// reads as 0.
TEST(TsplibFile, AnAsymmetricFullMatrixKeepsBothDirections) {
    const TsplibInstance in = Read("NAME : a\nTYPE : ATSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                                   "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n"
                                   "100000000 1 2\n3 100000000 4\n5 6 100000000\nEOF\n");
    EXPECT_TRUE(in.Asymmetric);
    EXPECT_EQ(in.Distance(0, 1), 1);
    EXPECT_EQ(in.Distance(1, 0), 3);
    EXPECT_EQ(in.Distance(2, 1), 6);
    EXPECT_EQ(in.Distance(1, 1), 0);
}

TEST(TsplibFile, HeaderAndSectionVariantsOfRealFiles) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The nodes lie on one line through the origin at distances 0, 5 and 10, which makes the
    // expected lengths 5, 10 and 5. The case with node 3 listed first has the same lengths only if
    // coordinates are stored by id rather than by the order of the lines.
    const std::string nodes = "1 0 0\n2 3 4\n3 6 8\n";
    const Case cases[] = {
        {"spaces around the colon", "NAME : v\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n"
                                    "NODE_COORD_SECTION\n" +
                                        nodes + "EOF\n"},
        {"no space before the colon", "NAME: v\nTYPE: TSP\nDIMENSION: 3\nEDGE_WEIGHT_TYPE: EUC_2D\n"
                                      "NODE_COORD_SECTION\n" +
                                          nodes},
        {"no spaces at all",
         "NAME:v\nTYPE:TSP\nDIMENSION:3\nEDGE_WEIGHT_TYPE:EUC_2D\nNODE_COORD_SECTION\n" + nodes + "EOF"},
        {"CR line ends and trailing blanks", "NAME : v  \r\nTYPE : TSP \r\nCOMMENT : one\r\nCOMMENT : two\r\n"
                                             "DIMENSION : 3\t\r\nEDGE_WEIGHT_TYPE : EUC_2D\r\nNODE_COORD_SECTION\r\n"
                                             "1 0 0\r\n2 3 4\r\n3 6 8\r\nEOF\r\n"},
        {"exponent form, blank lines, padded columns, nodes out of order",
         "NAME : v\n\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n"
         "  3   6.00000e+00 8.0e0\n\n1 0.0 0.0\n 2 3 +4\nEOF\n"},
        {"other keys and a section colon", "NAME : v\nTYPE : TSP\nCAPACITY : 5\nNODE_COORD_TYPE : TWOD_COORDS\n"
                                           "DIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\nDISPLAY_DATA_TYPE : "
                                           "COORD_DISPLAY\nNODE_COORD_SECTION :\n" +
                                               nodes + "EOF\n"},
        {"a fixed-edges section", "NAME : v\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n"
                                  "NODE_COORD_SECTION\n" +
                                      nodes + "FIXED_EDGES_SECTION\n1 2\n-1\nEOF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TsplibInstance in = Read(c.text);
        EXPECT_EQ(in.Name, "v");
        EXPECT_EQ(in.Dimension, 3);
        EXPECT_EQ(in.Distance(0, 1), 5);
        EXPECT_EQ(in.Distance(0, 2), 10);
        EXPECT_EQ(in.Distance(2, 1), 5);
    }
    // The index refers to the CR case, the one with COMMENT lines, so a case inserted before it
    // has to move the index. The values must keep the file's order and carry no '\r'.
    EXPECT_EQ(Read(cases[3].text).Comments, (std::vector<std::string>{"one", "two"}));
}

TEST(TsplibFile, DisplayDataDrawsAnExplicitInstance) {
    const TsplibInstance in = Read("NAME : d\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                                   "EDGE_WEIGHT_FORMAT : UPPER_ROW\nDISPLAY_DATA_TYPE : TWOD_DISPLAY\n"
                                   "EDGE_WEIGHT_SECTION\n7 8\n9\nDISPLAY_DATA_SECTION\n1 1.5 2\n2 3 4\n3 5 6\nEOF\n");
    // ASSERT rather than EXPECT, since the coordinates read below mean nothing without a display
    // section.
    ASSERT_TRUE(in.HasDisplayCoords());
    double x = 0;
    double y = 0;
    in.DisplayCoords(0, x, y);
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, 2);
    // The weight comes from the matrix. The display points (3, 4) and (5, 6) are 2.83 apart, so a
    // distance taken from them would not be 9.
    EXPECT_EQ(in.Distance(1, 2), 9);
    EXPECT_FALSE(Read("NAME : d\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                      "EDGE_WEIGHT_FORMAT : UPPER_ROW\nEDGE_WEIGHT_SECTION\n7 8\n9\nEOF\n")
                     .HasDisplayCoords());
}

TEST(TsplibFile, BrokenFilesNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;
    };
    const std::string head = "NAME : b\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n";
    const std::string expl = "NAME : b\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                             "EDGE_WEIGHT_FORMAT : UPPER_ROW\nEDGE_WEIGHT_SECTION\n";
    const std::string geo = "NAME : b\nTYPE : TSP\nDIMENSION : 2\nEDGE_WEIGHT_TYPE : GEO\nNODE_COORD_SECTION\n";
    std::string comments = "NAME : b\nTYPE : TSP\n";
    for (int i = 0; i < 1001; ++i) {
        comments += "COMMENT : c\n";
    }
    const Case cases[] = {
        {"too few nodes", head + "NODE_COORD_SECTION\n1 0 0\n2 1 1\nEOF\n",
         "line 8: NODE_COORD_SECTION ended after 2 of 3 nodes, at 'EOF'"},
        {"too few nodes at the end", head + "NODE_COORD_SECTION\n1 0 0\n",
         "line 7: the file ended in NODE_COORD_SECTION after 1 of 3 nodes"},
        {"too many nodes", head + "NODE_COORD_SECTION\n1 0 0\n2 1 1\n3 2 2\n4 3 3\nEOF\n",
         "line 9: more entries than DIMENSION allows in the section before, at '4 3 3'"},
        {"too few weights", expl + "1 2\nEOF\n", "line 8: EDGE_WEIGHT_SECTION ended after 2 of 3 numbers, at 'EOF'"},
        {"too many weights", expl + "1 2 3 4\nEOF\n", "line 7: more numbers than the 3 of EDGE_WEIGHT_SECTION, at '4'"},
        {"a weight that is no number", expl + "1 x 3\nEOF\n",
         "line 7: expected a number in EDGE_WEIGHT_SECTION, got 'x'"},
        {"a negative weight", expl + "1 -2 3\nEOF\n", "line 7: a weight must lie in 0..1e12, got '-2'"},
        {"no coordinate section", head + "EOF\n",
         "line 6 (end of file): no NODE_COORD_SECTION for EDGE_WEIGHT_TYPE : EUC_2D"},
        {"no weight section",
         "NAME : b\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
         "EDGE_WEIGHT_FORMAT : FULL_MATRIX\n",
         "line 6 (end of file): no EDGE_WEIGHT_SECTION for EDGE_WEIGHT_TYPE : EXPLICIT"},
        {"a weight section without a format",
         "NAME : b\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
         "EDGE_WEIGHT_SECTION\n1 2 3\n",
         "line 5: EDGE_WEIGHT_SECTION needs EDGE_WEIGHT_FORMAT before it"},
        {"an unknown weight type", "NAME : b\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : XRAY1\n",
         "line 4: unknown EDGE_WEIGHT_TYPE 'XRAY1' (expected EUC_2D, CEIL_2D, ATT, GEO, MAN_2D, MAX_2D, EUC_3D, "
         "MAN_3D, MAX_3D or EXPLICIT)"},
        {"an unknown weight format",
         "NAME : b\nTYPE : TSP\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
         "EDGE_WEIGHT_FORMAT : DIAGONAL\n",
         "line 5: unknown EDGE_WEIGHT_FORMAT 'DIAGONAL'"},
        {"an id out of range", head + "NODE_COORD_SECTION\n1 0 0\n4 1 1\n3 2 2\n",
         "line 7: node id 4 is out of range 1..3"},
        {"an id of zero", head + "NODE_COORD_SECTION\n0 0 0\n", "line 6: node id 0 is out of range 1..3"},
        {"a repeated id", head + "NODE_COORD_SECTION\n1 0 0\n2 1 1\n1 2 2\n",
         "line 8: node 1 is given twice in NODE_COORD_SECTION"},
        {"a coordinate that is no number", head + "NODE_COORD_SECTION\n1 0 0\n2 1 y\n",
         "line 7: expected a number for a coordinate of node 2, got 'y'"},
        {"a coordinate that is not finite", head + "NODE_COORD_SECTION\n1 0 nan\n",
         "line 6: expected a number for a coordinate of node 1, got 'nan'"},
        {"a huge coordinate", head + "NODE_COORD_SECTION\n1 0 1e300\n",
         "line 6: a coordinate of node 1 lies beyond +-1e9"},
        {"a short node line", head + "NODE_COORD_SECTION\n1 0\n",
         "line 6: expected 'id x y' in NODE_COORD_SECTION, got '1 0'"},
        {"a node id that is no number", head + "NODE_COORD_SECTION\n1.5 0 0\n",
         "line 6: expected 'id x y' in NODE_COORD_SECTION, got '1.5 0 0'"},
        {"a dimension that is no number", "NAME : b\nTYPE : TSP\nDIMENSION : many\n",
         "line 3: expected the number of cities after DIMENSION, got 'many'"},
        {"a huge dimension", "NAME : b\nTYPE : TSP\nDIMENSION : 2000000000\n",
         "line 3: DIMENSION 2000000000 is more than the 4000 cities an instance may have"},
        {"a repeated dimension", "NAME : b\nTYPE : TSP\nDIMENSION : 3\nDIMENSION : 4\n",
         "line 4: DIMENSION given twice"},
        {"no dimension", "NAME : b\nTYPE : TSP\nEDGE_WEIGHT_TYPE : EUC_2D\nNODE_COORD_SECTION\n1 0 0\n",
         "line 4: NODE_COORD_SECTION before DIMENSION"},
        {"a vehicle routing problem", "NAME : b\nTYPE : CVRP\nDIMENSION : 3\n",
         "line 2: TYPE 'CVRP' is not a TSP (expected TSP or ATSP)"},
        {"a tour", "NAME : b\nTYPE : TOUR\nDIMENSION : 3\n", "line 2: TYPE 'TOUR' is not a TSP (expected TSP or ATSP)"},
        {"no type", "NAME : b\nDIMENSION : 3\nEDGE_WEIGHT_TYPE : EUC_2D\n",
         "line 4 (end of file): no TYPE line: this is not a TSPLIB instance (expected TYPE : TSP or ATSP)"},
        {"not a TSPLIB file at all", "<?xml version=\"1.0\"?>\n<City_Graph/>\n",
         "line 1: expected 'KEY : VALUE', a section name or EOF, got '<?xml version=\"1.0\"?>'"},
        {"an empty file", "", "line 1 (end of file): no TYPE line"},
        {"an unknown section", head + "DEMAND_SECTION\n", "line 5: unknown section 'DEMAND_SECTION'"},
        {"an asymmetric matrix called TSP",
         "NAME : b\nTYPE : TSP\nDIMENSION : 2\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
         "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n0 1\n2 0\n",
         "line 2: TYPE TSP, but the matrix differs between nodes 1 and 2 and their reverse (expected TYPE : ATSP)"},
        {"a GEO latitude of 1000 degrees", geo + "1 0 0\n2 1000 0\n",
         "line 7: the latitude '1000' of node 2 lies beyond +-90 degrees (GEO coordinates are DDD.MM)"},
        {"a GEO latitude near the coordinates' limit", geo + "1 999999999 0\n2 0 0\n",
         "line 6: the latitude '999999999' of node 1 lies beyond +-90 degrees"},
        {"a GEO latitude beyond the pole by its minutes", geo + "1 0 0\n2 -90.30 0\n",
         "line 7: the latitude '-90.30' of node 2 lies beyond +-90 degrees"},
        {"a GEO longitude beyond 180 degrees", geo + "1 0 180.01\n2 0 0\n",
         "line 6: the longitude '180.01' of node 1 lies beyond +-180 degrees (GEO coordinates are DDD.MM)"},
        {"GEO minutes of 60", geo + "1 12.60 0\n2 0 0\n",
         "line 6: the latitude '12.60' of node 1 has 60 minutes or more (GEO coordinates are DDD.MM, the minutes "
         "below 60)"},
        {"GEO minutes of 75", geo + "1 0 0\n2 0 -20.75\n", "line 7: the longitude '-20.75' of node 2 has 60 minutes"},
        {"GEO after the coordinates",
         "NAME : b\nTYPE : TSP\nDIMENSION : 2\nNODE_COORD_SECTION\n1 0 0\n2 38.61 0\n"
         "EDGE_WEIGHT_TYPE : GEO\nEOF\n",
         "line 6: the latitude '38.61' of node 2 has 60 minutes or more"},
        {"a thousand comments and one", comments, "line 1003: more than 1000 COMMENT lines"},
        {"a 3D type with two coordinates",
         "NAME : b\nTYPE : TSP\nDIMENSION : 1\nNODE_COORD_SECTION\n1 0 0\n"
         "EDGE_WEIGHT_TYPE : EUC_3D\n",
         "line 7 (end of file): EDGE_WEIGHT_TYPE EUC_3D needs three coordinates per node"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TsplibInstance in;
        // A marker for the rule that a failed read leaves the caller's instance alone: the name
        // must survive, and Dimension must keep its initial 0, even where the fault comes after a
        // good header.
        in.Name = "untouched";
        const FileResult r = CTsplibFile::ReadInstance(c.text, in);
        EXPECT_FALSE(r.Ok());
        // Only the start is compared, so a case may leave out the tail of a long message.
        EXPECT_EQ(r.Message.substr(0, c.message.size()), c.message);
        EXPECT_EQ(in.Name, "untouched");
        EXPECT_EQ(in.Dimension, 0);
    }
}

TEST(TsplibFile, IdentityToursOfTheSampleInstances) {
    // The lengths of 1, 2, ..., n, 1 were computed apart from this code, from the files' coordinates.
    const struct {
        const char* file;
        int32_t n;
        double length;
    } cases[] = {{"eil51.tsp", 51, 1308}, {"kroA100.tsp", 100, 191387}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TsplibInstance in;
        const FileResult r = CTsplibFile::ReadInstanceFile(kData + "/tsplib/" + c.file, in);
        ASSERT_TRUE(r.Ok()) << r.Message;
        // Must hold before going on: the tour below is built for c.n nodes and is then measured on
        // this instance.
        ASSERT_EQ(in.Dimension, c.n);
        std::vector<int32_t> identity;
        for (int32_t i = 1; i <= c.n; ++i) {
            identity.push_back(i);
        }
        // TourLength takes ids from 1, unlike Distance, and adds the way from the last node back
        // to the first.
        EXPECT_EQ(CTsplibFile::TourLength(in, identity), c.length);
        EXPECT_TRUE(PublishedOptimum(in.Name, in.Dimension).has_value());
    }
    EXPECT_EQ(PublishedOptimum("kroA100", 100), 21282);
    // The name alone is not enough: the number of cities must match too, so another instance that
    // happens to bear a known name gets no optimum.
    EXPECT_FALSE(PublishedOptimum("kroA100", 99).has_value());
    EXPECT_FALSE(PublishedOptimum("rand100", 100).has_value());
}

TEST(TsplibTour, WrittenAndReadBack) {
    TsplibTour tour;
    tour.Name = "t.tour";
    // The line break inside the second comment must come out as a blank. Written as it is, it
    // would put "line" on a line of its own, which the reader would take for a header line.
    tour.Comments = {"Length = 12", "second\nline"};
    tour.Nodes = {3, 1, 4, 2};
    std::ostringstream out;
    ASSERT_TRUE(CTsplibFile::WriteTour(out, tour).Ok());
    EXPECT_EQ(out.str(), "NAME : t.tour\nCOMMENT : Length = 12\nCOMMENT : second line\nTYPE : TOUR\nDIMENSION : 4\n"
                         "TOUR_SECTION\n3\n1\n4\n2\n-1\nEOF\n");
    TsplibTour back;
    ASSERT_TRUE(CTsplibFile::ReadTour(out.str(), back, 4).Ok());
    EXPECT_EQ(back.Nodes, tour.Nodes);
    EXPECT_EQ(back.Name, "t.tour");
    EXPECT_EQ(back.Comments.front(), "Length = 12");

    // Four entries, but node 2 appears twice and node 4 is missing. The writer has to check the
    // tour before its first output, as the stream must still be empty after the refusal.
    tour.Nodes = {1, 2, 2, 3};
    std::ostringstream refused;
    EXPECT_EQ(CTsplibFile::WriteTour(refused, tour).Code, FC_INVALID_ARGUMENT);
    EXPECT_TRUE(refused.str().empty());
}

TEST(TsplibTour, ToursOfAnyLayoutAndTheirFaults) {
    const std::string head = "NAME : t\nTYPE : TOUR\nDIMENSION : 3\n";
    const struct {
        const char* name;
        std::string text;
        std::string message; // empty: reads as 2 3 1
    } cases[] = {
        {"one id a line", head + "TOUR_SECTION\n2\n3\n1\n-1\nEOF\n", ""},
        {"all on one line, no EOF", head + "TOUR_SECTION\n2 3 1 -1\n", ""},
        {"ids after the keyword", head + "TOUR_SECTION 2 3\n1\n-1\n", ""},
        {"a repeated id", head + "TOUR_SECTION\n2\n3\n2\n-1\n", "line 7: node 2 is visited twice (first on line 5)"},
        {"an id out of range", head + "TOUR_SECTION\n2\n4\n", "line 6: node id 4 is out of range 1..3"},
        {"too few ids", head + "TOUR_SECTION\n2\n3\n-1\n", "line 7: the tour visits 2 of 3 nodes"},
        {"no -1", head + "TOUR_SECTION\n2\n3\n1\n", "line 8: the file ended in TOUR_SECTION without -1"},
        {"an id that is no number", head + "TOUR_SECTION\n2\nx3\n", "line 6: TOUR_SECTION ended without -1, at 'x3'"},
        {"no tour section", head + "EOF\n", "line 5 (end of file): no TOUR_SECTION"},
        {"a TSP given as tour", "NAME : t\nTYPE : TSP\n", "line 2: TYPE 'TSP' is not a tour (expected TOUR)"},
        {"a dimension other than the instance's", "NAME : t\nTYPE : TOUR\nDIMENSION : 4\n",
         "line 3: DIMENSION 4, but the instance has 3 cities"},
        {"a second tour", head + "TOUR_SECTION\n2\n3\n1\n-1\n1\n", "line 9: expected EOF after the tour, got '1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TsplibTour tour;
        const FileResult r = CTsplibFile::ReadTour(c.text, tour, 3);
        if (c.message.empty()) {
            ASSERT_TRUE(r.Ok()) << r.Message;
            // The ids keep the order of the file. The tour is not turned to start at node 1.
            EXPECT_EQ(tour.Nodes, (std::vector<int32_t>{2, 3, 1}));
        } else {
            EXPECT_FALSE(r.Ok());
            // Compared in full here, unlike the messages for broken instances, so a change of
            // wording has to be made in the table as well.
            EXPECT_EQ(r.Message, c.message);
            EXPECT_TRUE(tour.Nodes.empty());
        }
    }
}

TEST(TsplibFile, TheReaderNeedsASmallMultipleOfTheFilesSize) {
    if (!kAddressSpaceLimitWorks) {
        GTEST_SKIP() << "a sanitizer build reserves the address space";
    }
    const std::string explicitHead = "NAME : m\nTYPE : ATSP\nDIMENSION : 2000\nEDGE_WEIGHT_TYPE : EXPLICIT\n"
                                     "EDGE_WEIGHT_FORMAT : FULL_MATRIX\nEDGE_WEIGHT_SECTION\n";
    std::string oneLine = explicitHead;
    // DIMENSION 2000 asks for 2000 * 2000 = 4 million weights, here two bytes apiece on a single
    // line of 8 MB. A reader that splits a line into a list of words before using them would need
    // far more than the matrix itself.
    for (int i = 0; i < 2000 * 2000; ++i) {
        oneLine += "7 ";
    }
    oneLine += "\nEOF\n";
    std::string comments = "NAME : m\n";
    for (int i = 0; i < 2000000; ++i) {
        comments += "COMMENT\n";
    }
    const struct {
        const char* name;
        std::string text;
        bool tour;
        std::string message;
    } cases[] = {
        {"blank lines", std::string(16 << 20, '\n'), false, "line 16777217 (end of file): no TYPE line"},
        {"blank lines of a tour", std::string(16 << 20, '\n'), true, "line 16777217 (end of file): no TYPE line"},
        {"the weights on one line", oneLine, false, ""},
        {"comment lines", comments, false, "line 1002: more than 1000 COMMENT lines"},
        // Too short for the matrix that DIMENSION asks for: 128 MB would hold it.
        {"a large DIMENSION and a few weights",
         "NAME : m\nTYPE : ATSP\nDIMENSION : 4000\nEDGE_WEIGHT_TYPE : EXPLICIT\nEDGE_WEIGHT_FORMAT : FULL_MATRIX\n"
         "EDGE_WEIGHT_SECTION\n1 2 3\n",
         false, "line 8: the file ended in EDGE_WEIGHT_SECTION after 3 of 16000000 numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is there before the child starts: the budget is for what the reader adds.
        const size_t budget = 4 * c.text.size() + (size_t{16} << 20);
        EXPECT_EQ(ReadWithin(c.text, c.tour, c.message, budget), 0) << "1: another message, 2: out of memory";
    }
}
