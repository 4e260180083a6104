/*
 * Reads TSPLIB instances and tours from text, computes the distance between two cities for the
 * supported edge weight types, and writes tours. Both readers run WalkLines over one LineSource:
 * shared header keys go into a Header, and the reader's callback gets the lines and may pull a
 * whole section off the same source before the walk goes on. So order in the file matters: TYPE
 * and DIMENSION must stand before the sections that need them. Errors inside the walk are thrown
 * as ParseError and become a FileResult in the reader. The caller's object is assigned only after
 * the checks have passed.
 */
#include "files/CTsplibFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>

#include "files/CSafeFileWriter.h"
#include "files/XmlFile.h"

namespace {

// Real files bring a few; each costs more than its line, and a file of nothing else must not.
constexpr size_t kMaxComments = 1000;

/** A failure at a line; becomes the reader's message "line N: what". */
struct ParseError {
    // Counted from 1, in the numbering of LineSource.
    size_t Line;
    std::string What;
};

// Returns a view into the same bytes, so it lives no longer than the text behind s. A string of
// nothing but blanks gives an empty view.
std::string_view Trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Keys and keyword values go through this before they are compared, so the names they are compared
// with must be written in capitals.
std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u) {
        // toupper is undefined for negative values other than EOF, which bytes above 127 would be
        // where char is signed; the cast to unsigned char prevents that.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return u;
}

// Cuts the text to 40 bytes so that one huge line cannot blow up a message: 41 bytes come out as
// the first 40 followed by three dots, 40 bytes come out whole.
std::string Quoted(std::string_view s) {
    constexpr size_t kShown = 40;
    std::string q = "'" + std::string(s.substr(0, kShown)) + (s.size() > kShown ? "...'" : "'");
    return q;
}

// The whole word must be a number: "12a" stops at the a and fails. value may have been overwritten
// even when the result is false, so callers must not use it then.
bool ParseDouble(std::string_view t, double& value) {
    // from_chars takes a minus but no plus, so a leading plus is dropped by hand.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    if (t.empty()) {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars also accepts "inf" and "nan"; isfinite turns those away. A number too large for a
    // double already fails through ec.
    return ec == std::errc() && ptr == t.data() + t.size() && std::isfinite(value);
}

// Same rules as ParseDouble for whole numbers: "3.0" fails because the point is left over, and a
// value beyond 64 bits fails through ec instead of wrapping.
bool ParseInt(std::string_view t, int64_t& value) {
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
    }
    if (t.empty()) {
        return false;
    }
    const auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    return ec == std::errc() && ptr == t.data() + t.size();
}

// The cast is needed for the same reason as in Upper: isspace is undefined for negative char
// values.
bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

/** Takes the first word of s off it; empty when s has none. */
std::string_view TakeWord(std::string_view& s) {
    // Two scans: over the blanks before the word, then over the word. From "  12 7" it returns
    // "12" and leaves " 7"; from a string of blanks it returns an empty view and leaves nothing.
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) {
        ++i;
    }
    const size_t start = i;
    while (i < s.size() && !IsBlank(s[i])) {
        ++i;
    }
    const std::string_view word = s.substr(start, i - start);
    s.remove_prefix(i);
    return word;
}

/** The first words of s, at most max of them, into words; returns how many it found. */
size_t TakeWords(std::string_view s, std::string_view* words, size_t max) {
    // s is a copy of the caller's view, so the caller's line stays whole and can still be quoted
    // in a message. words must have room for max entries.
    size_t count = 0;
    while (count < max) {
        const std::string_view w = TakeWord(s);
        if (w.empty()) {
            break;
        }
        words[count++] = w;
    }
    return count;
}

/** The file line by line, numbered from 1; a final CR of each line is part of its blanks. Nothing
 *  is kept per line: a file of blank lines costs no more than its bytes. */
class LineSource {
public:
    // Keeps only a view: the text must outlive this object and all the lines and words taken from
    // it.
    explicit LineSource(std::string_view text) : m_text(text) {}
    bool AtEnd() const {
        // The comparison is >= because m_pos ends one past the size when the last line has no line
        // break. A final line break does not start another line: "a\n" is one line.
        return m_pos >= m_text.size();
    }
    /** The number of the line Next would return (one past the last at the end). */
    size_t NextNumber() const {
        return m_number;
    }
    // Must not be called once AtEnd is true, because m_pos may then lie beyond the text and substr
    // would throw. The line comes back without its '\n'.
    std::string_view Next() {
        size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos) {
            end = m_text.size();
        }
        const std::string_view line = m_text.substr(m_pos, end - m_pos);
        m_pos = end + 1;
        ++m_number;
        return line;
    }
    /** The bytes from a part of the file (a view into it) to its end; from the next line on for
     *  a view of something else. */
    size_t BytesFrom(std::string_view part) const {
        // std::less orders any two pointers, while a plain < between pointers into different
        // objects has no specified result. That matters for a view that does not point into this
        // text, for which the count starts at the next unread line.
        const char* end = m_text.data() + m_text.size();
        const std::less<const char*> before;
        if (before(part.data(), m_text.data()) || before(end, part.data())) {
            return AtEnd() ? 0 : m_text.size() - m_pos;
        }
        return static_cast<size_t>(end - part.data());
    }

private:
    std::string_view m_text;
    // Start of the next unread line; size + 1 after a last line without a line break.
    size_t m_pos = 0;
    size_t m_number = 1;
};

/** Whitespace-separated words across lines, for the sections that put any number on a line. */
class WordSource {
public:
    // Shares the line source with WalkLines, so each line pulled here is gone for the walk, which
    // goes on with the line after it. Words left over on the current line are seen by nobody
    // unless the caller asks LineHasMore.
    explicit WordSource(LineSource& lines) : m_lines(lines) {}

    /** The next word, or false at the end of the file; a caller tells a keyword that ends its
     *  section by FirstOfLine. */
    bool Next(std::string_view& word, size_t& line) {
        for (;;) {
            // m_rest is used up first, then refilled line by line; a blank line yields no word and
            // simply goes round again.
            word = TakeWord(m_rest);
            if (!word.empty()) {
                // m_taken still tells whether an earlier word came from this line, so it has to be
                // read before the next statement sets it.
                m_first = !m_taken;
                m_taken = true;
                line = m_line;
                return true;
            }
            if (m_lines.AtEnd()) {
                return false;
            }
            m_line = m_lines.NextNumber();
            m_rest = m_lines.Next();
            m_taken = false;
        }
    }
    /** Starts with the words of a part of a line already taken from the line source. */
    void Preload(std::string_view text, size_t line) {
        // Replaces whatever was unread. The first word of this text will count as the first of its
        // line, even though a section keyword stands before it in the file.
        m_rest = text;
        m_taken = false;
        m_line = line;
    }
    /** Whether the word just returned was the first of its line. */
    bool FirstOfLine() const {
        return m_first;
    }
    /** Whether words of the current line are still unread. */
    bool LineHasMore() const {
        // Works on a copy of the view, so looking ahead consumes nothing.
        std::string_view rest = m_rest;
        return !TakeWord(rest).empty();
    }
    // Keeps the number of the last line loaded or preloaded when Next runs out, so after such a
    // line Line() + 1 names the one behind it.
    size_t Line() const {
        return m_line;
    }
    /** The bytes not read yet, up to the end of the file (after Preload). */
    size_t BytesLeft() const {
        // Counts the unread part of the current line as well as the lines below it, because m_rest
        // points into the file text.
        return m_lines.BytesFrom(m_rest);
    }

private:
    // Held by reference: the line source must outlive this object.
    LineSource& m_lines;
    std::string_view m_rest;
    bool m_taken = false;
    // Has a meaning only after Next has returned true.
    bool m_first = false;
    size_t m_line = 0;
};

// Also true for words that merely start like a number, such as "12abc" or "-x". The section
// readers use it to tell a mistyped number from a keyword like EOF that cuts the section short,
// and word their messages accordingly.
bool IsNumberWord(std::string_view w) {
    double v = 0.0;
    return ParseDouble(w, v) ||
           (!w.empty() && (w.front() == '-' || std::isdigit(static_cast<unsigned char>(w.front()))));
}

/** A header line split into key and value; in a line without a colon the first word is the key
 *  (a keyword) and the rest of the line its value. The value is a view into the line. */
struct HeaderLine {
    // In capitals, so "Type" and "TYPE" are the same key.
    std::string Key;
    std::string_view Value;
    // A key that is neither shared nor a section name is accepted only with a colon; without one
    // both readers refuse the line.
    bool HasColon = false;
};

// Only the first colon splits, so "COMMENT : a: b" has the value "a: b". Without a colon "TYPE
// TSP" still gives the key TYPE and the value TSP, which is why the shared keys work in both
// spellings.
HeaderLine SplitHeader(std::string_view line) {
    HeaderLine h;
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        std::string_view rest = line;
        h.Key = Upper(TakeWord(rest));
        h.Value = Trim(rest);
        return h;
    }
    h.Key = Upper(Trim(line.substr(0, colon)));
    h.Value = Trim(line.substr(colon + 1));
    h.HasColon = true;
    return h;
}

// The size is compared first because s.size() - suffix.size() would wrap round for a shorter s.
bool EndsWith(const std::string& s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

struct WeightTypeName {
    const char* Name;
    TsplibWeightType Type;
};
// Used in both directions: ReadInstance looks up the type by name, TsplibWeightTypeName the name
// by type. A new type needs a row here, a case in TsplibInstance::Distance and, when it takes
// three coordinates, a place in Is3d.
constexpr WeightTypeName kWeightTypes[] = {
    {"EUC_2D", TsplibWeightType::Euc2d},   {"EUC_3D", TsplibWeightType::Euc3d},
    {"CEIL_2D", TsplibWeightType::Ceil2d}, {"MAN_2D", TsplibWeightType::Man2d},
    {"MAN_3D", TsplibWeightType::Man3d},   {"MAX_2D", TsplibWeightType::Max2d},
    {"MAX_3D", TsplibWeightType::Max3d},   {"ATT", TsplibWeightType::Att},
    {"GEO", TsplibWeightType::Geo},        {"EXPLICIT", TsplibWeightType::Explicit},
};

struct WeightFormatName {
    const char* Name;
    TsplibWeightFormat Format;
};
// Holds only the formats that describe a matrix. FUNCTION is accepted by ReadInstance itself, and
// None has no row.
constexpr WeightFormatName kWeightFormats[] = {
    {"FULL_MATRIX", TsplibWeightFormat::FullMatrix},      {"UPPER_ROW", TsplibWeightFormat::UpperRow},
    {"LOWER_ROW", TsplibWeightFormat::LowerRow},          {"UPPER_DIAG_ROW", TsplibWeightFormat::UpperDiagRow},
    {"LOWER_DIAG_ROW", TsplibWeightFormat::LowerDiagRow}, {"UPPER_COL", TsplibWeightFormat::UpperCol},
    {"LOWER_COL", TsplibWeightFormat::LowerCol},          {"UPPER_DIAG_COL", TsplibWeightFormat::UpperDiagCol},
    {"LOWER_DIAG_COL", TsplibWeightFormat::LowerDiagCol},
};

// Decides how many coordinates a node line must have, so it has to agree with the cases of
// TsplibInstance::Distance that read Z.
bool Is3d(TsplibWeightType t) {
    return t == TsplibWeightType::Euc3d || t == TsplibWeightType::Man3d || t == TsplibWeightType::Max3d;
}

/** The (row, column) pairs of a weight format in the order the section lists them. */
template <typename Fn> void ForEachMatrixCell(TsplibWeightFormat format, int32_t n, Fn&& cell) {
    // For n = 3 UPPER_ROW visits (0,1), (0,2), (1,2) and LOWER_ROW visits (1,0), (2,0), (2,1). A
    // column format runs through the loops of the opposite row format, so its cells arrive with
    // row and column exchanged. That does no harm only because ReadWeightSection stores each
    // number of a triangular format at both (i,j) and (j,i).
    switch (format) {
    case TsplibWeightFormat::FullMatrix:
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < n; ++j) {
                cell(i, j);
            }
        }
        break;
    case TsplibWeightFormat::UpperRow:
    case TsplibWeightFormat::LowerCol:
        // Row i of the upper triangle is column i of the lower one.
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = i + 1; j < n; ++j) {
                cell(i, j);
            }
        }
        break;
    case TsplibWeightFormat::LowerRow:
    // UPPER_COL lists column 1 as (0,1), then column 2 as (0,2), (1,2); here these come out as
    // (1,0), (2,0), (2,1).
    case TsplibWeightFormat::UpperCol:
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j < i; ++j) {
                cell(i, j);
            }
        }
        break;
    case TsplibWeightFormat::UpperDiagRow:
    case TsplibWeightFormat::LowerDiagCol:
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = i; j < n; ++j) {
                cell(i, j);
            }
        }
        break;
    case TsplibWeightFormat::LowerDiagRow:
    case TsplibWeightFormat::UpperDiagCol:
        for (int32_t i = 0; i < n; ++i) {
            for (int32_t j = 0; j <= i; ++j) {
                cell(i, j);
            }
        }
        break;
    case TsplibWeightFormat::None:
        break;
    }
}

// Must match the number of calls ForEachMatrixCell makes, since the memory check and the messages
// of ReadWeightSection rest on it. n is 64 bits wide so that the square of a 32-bit dimension
// cannot overflow.
int64_t MatrixCellCount(TsplibWeightFormat format, int64_t n) {
    switch (format) {
    case TsplibWeightFormat::FullMatrix:
        return n * n;
    case TsplibWeightFormat::UpperRow:
    case TsplibWeightFormat::LowerRow:
    case TsplibWeightFormat::UpperCol:
    case TsplibWeightFormat::LowerCol:
        // Without the diagonal: n = 4 gives 6.
        return n * (n - 1) / 2;
    case TsplibWeightFormat::None:
        return 0;
    // The four formats that include the diagonal: n = 4 gives 10, the 6 cells beside it and the 4
    // on it.
    default:
        return n * (n + 1) / 2;
    }
}

/** The header keys and sections both readers share. */
struct Header {
    std::string Name;
    std::vector<std::string> Comments;
    // First word of the TYPE value in capitals; empty means that no TYPE has been read.
    std::string Type;
    // Remembered for the message about an asymmetric matrix, which can be found only after the
    // whole file has been read.
    size_t TypeLine = 0;
    // 0 means not given yet; an accepted DIMENSION is at least 1.
    int32_t Dimension = 0;
    // Tells an EDGE_WEIGHT_TYPE that was read from the default value of the next field.
    bool HasWeightType = false;
    TsplibWeightType WeightType = TsplibWeightType::Euc2d;
    // None until EDGE_WEIGHT_FORMAT names a matrix layout; a weight section is refused while it is
    // None.
    TsplibWeightFormat WeightFormat = TsplibWeightFormat::None;
    bool ThreeDCoords = false;
};

/** Takes a header line common to instances and tours; false when the key is not one of them. */
bool TakeCommonKey(const HeaderLine& h, size_t line, Header& hd, bool tour) {
    // The colon is not asked for, so these keys also work as "KEY value". A repeated NAME or TYPE
    // replaces the earlier one, comments add up, and a second DIMENSION is an error.
    if (h.Key == "NAME") {
        hd.Name = std::string(h.Value);
    } else if (h.Key == "COMMENT") {
        // Checked before adding: the 1000th comment is stored and the 1001st throws.
        if (hd.Comments.size() == kMaxComments) {
            throw ParseError{line, "more than " + std::to_string(kMaxComments) + " COMMENT lines"};
        }
        hd.Comments.emplace_back(h.Value);
    } else if (h.Key == "TYPE") {
        // TakeWord shortens its argument, so it gets a copy and the messages can still quote the
        // full value. Text after the first word is ignored.
        std::string_view value = h.Value;
        hd.Type = Upper(TakeWord(value));
        hd.TypeLine = line;
        if (tour && hd.Type != "TOUR") {
            throw ParseError{line, "TYPE " + Quoted(h.Value) + " is not a tour (expected TOUR)"};
        }
        if (!tour && hd.Type != "TSP" && hd.Type != "ATSP") {
            throw ParseError{line, "TYPE " + Quoted(h.Value) + " is not a TSP (expected TSP or ATSP)"};
        }
    } else if (h.Key == "DIMENSION") {
        if (hd.Dimension != 0) {
            throw ParseError{line, "DIMENSION given twice"};
        }
        int64_t n = 0;
        // The value must be a whole number and nothing else: "12 cities" fails just as "0" does.
        if (!ParseInt(h.Value, n) || n < 1) {
            throw ParseError{line, "expected the number of cities after DIMENSION, got " + Quoted(h.Value)};
        }
        // Tested on the 64-bit value, before it is narrowed below and before any section sizes its
        // arrays by it.
        if (n > kMaxTsplibCities) {
            throw ParseError{line, "DIMENSION " + std::to_string(n) + " is more than the " +
                                       std::to_string(kMaxTsplibCities) + " cities an instance may have"};
        }
        hd.Dimension = static_cast<int32_t>(n);
    } else {
        return false;
    }
    return true;
}

/** Walks the lines of a file up to EOF: blank lines are skipped, the keys instances and tours
 *  share go into hd, and every line but a blank one and EOF goes to line(number, text, header
 *  line, whether it was a shared key). */
template <typename Fn> void WalkLines(LineSource& lines, Header& hd, bool tour, Fn&& line) {
    // The callback may move the source past a whole section, so the end is tested afresh for each
    // turn. A file without an EOF line just ends the loop.
    while (!lines.AtEnd()) {
        const size_t number = lines.NextNumber();
        const std::string_view text = lines.Next();
        if (Trim(text).empty()) {
            continue;
        }
        const HeaderLine h = SplitHeader(text);
        // Whatever follows EOF is not read. The key is in capitals here, so "eof" ends the file
        // too.
        if (h.Key == "EOF") {
            return;
        }
        // Shared keys are stored first and then passed on as well: the tour reader compares the
        // new DIMENSION at that moment, and both readers reset their state after a section.
        const bool common = TakeCommonKey(h, number, hd, tour);
        line(number, text, h, common);
    }
}

// Only builds the error; the caller has to throw it.
ParseError BadNodeLine(size_t line, const std::string& form, const std::string& section, std::string_view text) {
    std::string what = "expected ";
    what += form;
    what += " in ";
    what += section;
    what += ", got ";
    what += Quoted(Trim(text));
    return ParseError{line, what};
}

/** Why c is no GEO coordinate DDD.MM within +-limit degrees, or empty when it is one. */
std::string GeoProblem(double c, double limit) {
    // The sign is dropped, so -49.30 is judged as 49 degrees and 30 minutes, that is 49.5. By the
    // same steps 12.75 has 75 minutes and is refused.
    const double a = std::fabs(c);
    const double degrees = std::trunc(a);
    const double minutes = (a - degrees) * 100.0;
    // The minutes .60 may read as a hair below 60.
    if (minutes > 60.0 - 1e-9) {
        return "has 60 minutes or more (GEO coordinates are DDD.MM, the minutes below 60)";
    }
    // Minutes count towards the limit: 90.00 is a latitude, 90.01 is 90 + 1/60 degrees and is not.
    if (degrees + minutes / 60.0 > limit) {
        return "lies beyond +-" + std::to_string(static_cast<int>(limit)) + " degrees (GEO coordinates are DDD.MM)";
    }
    return {};
}

/** Reads the lines "id c1 c2 [c3]" of a coordinate section into x, y (and z). With geo, the first
 *  node whose x is no GEO latitude or y no GEO longitude is kept there (the type may come later). */
void ReadCoordSection(LineSource& lines, const std::string& section, int32_t n, int coords, std::vector<double>& x,
                      std::vector<double>& y, std::vector<double>* z, std::optional<ParseError>* geo) {
    // The arrays are indexed by node id minus 1, not by line order: "3 10 20" fills index 2. Since
    // an id may appear only once and the loop runs until n have been read, every entry has been
    // set on a normal return.
    x.assign(static_cast<size_t>(n), 0.0);
    y.assign(static_cast<size_t>(n), 0.0);
    if (z != nullptr) {
        z->assign(static_cast<size_t>(n), 0.0);
    }
    std::vector<uint8_t> seen(static_cast<size_t>(n), 0);
    const std::string form = coords == 3 ? "'id x y z'" : "'id x y'";
    int32_t read = 0;
    // Stops right after the n-th node without looking further. A surplus node line is left to the
    // walk, where UnexpectedLine reports it.
    while (read < n) {
        if (lines.AtEnd()) {
            throw ParseError{lines.NextNumber(), "the file ended in " + section + " after " + std::to_string(read) +
                                                     " of " + std::to_string(n) + " nodes"};
        }
        const size_t number = lines.NextNumber();
        const std::string_view text = lines.Next();
        // One word more than a node line has tells a line that has too many.
        std::string_view words[5];
        // Asks for coords + 2 words, at most the 5 the array holds, so coords must be 2 or 3.
        const size_t wordCount = TakeWords(text, words, static_cast<size_t>(coords) + 2);
        if (wordCount == 0) {
            continue;
        }
        int64_t id = 0;
        if (!ParseInt(words[0], id)) {
            // A first word such as EOF means the section is too short; one like "1.5" means a
            // malformed node line. This has to come before the word count test, or a keyword line
            // would be reported as a bad node.
            if (!IsNumberWord(words[0])) {
                throw ParseError{number, section + " ended after " + std::to_string(read) + " of " + std::to_string(n) +
                                             " nodes, at " + Quoted(Trim(text))};
            }
            throw BadNodeLine(number, form, section, text);
        }
        if (wordCount != static_cast<size_t>(coords) + 1) {
            throw BadNodeLine(number, form, section, text);
        }
        // Compared as 64 bits before id becomes an index, so a huge or negative id cannot wrap
        // into the range.
        if (id < 1 || id > n) {
            throw ParseError{number, "node id " + std::to_string(id) + " is out of range 1.." + std::to_string(n)};
        }
        const auto k = static_cast<size_t>(id - 1);
        if (seen[k] != 0) {
            throw ParseError{number, "node " + std::to_string(id) + " is given twice in " + section};
        }
        double c[3] = {0.0, 0.0, 0.0};
        for (int i = 0; i < coords; ++i) {
            const std::string_view w = words[static_cast<size_t>(i) + 1];
            if (!ParseDouble(w, c[i])) {
                throw ParseError{number, "expected a number for a coordinate of node " + std::to_string(id) + ", got " +
                                             Quoted(w)};
            }
            if (std::fabs(c[i]) > kMaxInstanceCoordinate) {
                throw ParseError{number, "a coordinate of node " + std::to_string(id) + " lies beyond +-1e9"};
            }
        }
        // Only noted, not thrown, because the same numbers are fine for the other weight types.
        // The first problem is kept and later nodes are not tested. Display coordinates pass a
        // null geo and skip this.
        if (geo != nullptr && !geo->has_value()) {
            for (int i = 0; i < 2; ++i) {
                const std::string problem = GeoProblem(c[i], i == 0 ? 90.0 : 180.0);
                if (!problem.empty()) {
                    *geo =
                        ParseError{number, std::string(i == 0 ? "the latitude " : "the longitude ") +
                                               Quoted(words[i + 1]) + " of node " + std::to_string(id) + " " + problem};
                    break;
                }
            }
        }
        seen[k] = 1;
        x[k] = c[0];
        y[k] = c[1];
        if (z != nullptr) {
            (*z)[k] = c[2];
        }
        ++read;
    }
}

void ReadWeightSection(WordSource& words, int32_t n, TsplibWeightFormat format, std::vector<double>& weights) {
    const int64_t count = MatrixCellCount(format, n);
    // Every number takes a character and a blank after it but the last: a file too short for the
    // section is read to its error without the matrix that a DIMENSION alone would cost.
    const bool fits = count == 0 || words.BytesLeft() >= static_cast<size_t>(2 * count - 1);
    if (fits) {
        // The full n by n matrix whatever the format, so that Distance needs only one index
        // formula. Diagonal cells keep this 0.
        weights.assign(static_cast<size_t>(n) * static_cast<size_t>(n), 0.0);
    }
    int64_t read = 0;
    // When fits is false this cannot finish: the bytes left cannot hold count words, so a throw
    // below ends it, and weights is never written unsized.
    ForEachMatrixCell(format, n, [&](int32_t i, int32_t j) {
        std::string_view w;
        size_t line = 0;
        if (!words.Next(w, line)) {
            throw ParseError{words.Line() + 1, "the file ended in EDGE_WEIGHT_SECTION after " + std::to_string(read) +
                                                   " of " + std::to_string(count) + " numbers"};
        }
        double v = 0.0;
        if (!ParseDouble(w, v)) {
            // A word that looks like no number and starts a line is taken for the next keyword, so
            // the section was too short. In the middle of a line it is a bad number.
            if (!IsNumberWord(w) && words.FirstOfLine()) {
                throw ParseError{line, "EDGE_WEIGHT_SECTION ended after " + std::to_string(read) + " of " +
                                           std::to_string(count) + " numbers, at " + Quoted(w)};
            }
            throw ParseError{line, "expected a number in EDGE_WEIGHT_SECTION, got " + Quoted(w)};
        }
        // Tested before the diagonal is dropped, so diagonal numbers must lie in the range too.
        if (v < 0.0 || v > kMaxInstanceDistance) {
            throw ParseError{line, "a weight must lie in 0..1e12, got " + Quoted(w)};
        }
        // Counts diagonal cells as well, because MatrixCellCount does.
        ++read;
        if (i == j || !fits) {
            return; // the diagonal is read and ignored, and so is a section that cannot be whole
        }
        weights[static_cast<size_t>(i) * static_cast<size_t>(n) + static_cast<size_t>(j)] = v;
        // One number of a triangular format stands for both directions: with n = 3 the cell (0,2)
        // is written to index 2 and index 6. A full matrix lists both itself and may differ.
        if (format != TsplibWeightFormat::FullMatrix) {
            weights[static_cast<size_t>(j) * static_cast<size_t>(n) + static_cast<size_t>(i)] = v;
        }
    });
    // The line with the last number has already left the line source, so surplus words on it have
    // to be caught here. Surplus numbers on later lines reach the walk and UnexpectedLine.
    if (words.LineHasMore()) {
        std::string_view w;
        size_t line = 0;
        words.Next(w, line);
        throw ParseError{line,
                         "more numbers than the " + std::to_string(count) + " of EDGE_WEIGHT_SECTION, at " + Quoted(w)};
    }
}

/** Skips a section of ids ended by -1 (FIXED_EDGES_SECTION). */
void SkipToMinusOne(WordSource& words, const std::string& section) {
    // The ids are checked to be whole numbers and dropped; neither their range nor their count is
    // looked at.
    std::string_view w;
    size_t line = 0;
    while (words.Next(w, line)) {
        int64_t v = 0;
        if (!ParseInt(w, v)) {
            throw ParseError{line, "expected a node id or -1 in " + section + ", got " + Quoted(w)};
        }
        if (v == -1) {
            return;
        }
    }
    throw ParseError{words.Line() + 1, "the file ended in " + section + " without -1"};
}

// Prefix for what can be known only once the walk is over, such as an absent key or section.
std::string EndOfFile(size_t line) {
    return "line " + std::to_string(line) + " (end of file): ";
}

// Turns an error of the walk into the result the callers see; both readers end their ParseError
// handlers here.
FileResult Failed(const ParseError& e) {
    return FileResult::Failure(FC_FAILED, "line " + std::to_string(e.Line) + ": " + e.What, FileMessageKind::ErrorBox);
}

FileResult FailedAtEnd(size_t line, const std::string& what) {
    return FileResult::Failure(FC_FAILED, EndOfFile(line) + what, FileMessageKind::ErrorBox);
}

/** The message for a line that is neither a header key nor a section nor EOF. */
ParseError UnexpectedLine(size_t line, std::string_view text, bool afterCountedSection) {
    // After a section of five nodes a line "6 1.0 2.0" starts with a number and is reported as an
    // entry too many, not as an unknown header line.
    std::string_view rest = text;
    const std::string_view first = TakeWord(rest);
    if (afterCountedSection && !first.empty() && IsNumberWord(first)) {
        return ParseError{line, "more entries than DIMENSION allows in the section before, at " + Quoted(Trim(text))};
    }
    return ParseError{line, "expected 'KEY : VALUE', a section name or EOF, got " + Quoted(Trim(text))};
}

/** The library's nint, (int)(x + 0.5), for the x >= 0 that distances are. */
double Nint(double x) {
    // Halves go up: 2.5 gives 3 and 2.4 gives 2.
    return std::floor(x + 0.5);
}

double GeoRadians(double c) {
    // The shortened value TSPLIB defines for GEO. More digits could shift a distance across a
    // whole number and change published tour lengths.
    constexpr double kPi = 3.141592;
    const double deg = std::trunc(c);
    const double min = c - deg;
    return kPi * (deg + 5.0 * min / 3.0) / 180.0;
}

} // namespace

// Gives an empty string for a type without a row in the table. The pointer refers to a string
// literal and stays valid.
const char* TsplibWeightTypeName(TsplibWeightType type) {
    for (const auto& t : kWeightTypes) {
        if (t.Type == type) {
            return t.Name;
        }
    }
    return "";
}

// None has no row, so it yields an empty string.
const char* TsplibWeightFormatName(TsplibWeightFormat format) {
    for (const auto& f : kWeightFormats) {
        if (f.Format == format) {
            return f.Name;
        }
    }
    return "";
}

// From (0,0) to (1,2) the root is about 2.236, which rounds to 2.
double TsplibDistance::Euc2d(double x1, double y1, double x2, double y2) {
    const double xd = x1 - x2;
    const double yd = y1 - y2;
    return Nint(std::sqrt(xd * xd + yd * yd));
}

// Rounds up where Euc2d rounds to the nearest: 2.236 gives 3, while an exact 5 stays 5.
double TsplibDistance::Ceil2d(double x1, double y1, double x2, double y2) {
    const double xd = x1 - x2;
    const double yd = y1 - y2;
    return std::ceil(std::sqrt(xd * xd + yd * yd));
}

// The sum is rounded, not its parts: differences of 0.4 and 0.4 give 0.8 and thus 1, where
// rounding each first would give 0.
double TsplibDistance::Man2d(double x1, double y1, double x2, double y2) {
    return Nint(std::fabs(x1 - x2) + std::fabs(y1 - y2));
}

// Each difference is rounded first and the larger result wins.
double TsplibDistance::Max2d(double x1, double y1, double x2, double y2) {
    return std::max(Nint(std::fabs(x1 - x2)), Nint(std::fabs(y1 - y2)));
}

double TsplibDistance::Att(double x1, double y1, double x2, double y2) {
    const double xd = x1 - x2;
    const double yd = y1 - y2;
    const double r = std::sqrt((xd * xd + yd * yd) / 10.0);
    const double t = Nint(r);
    // Lifts a value that was rounded down: from (0,0) to (10,0) r is about 3.162 and t is 3, so
    // the result is 4. For r = 3.7 t is already 4 and stays.
    return t < r ? t + 1.0 : t;
}

// x is the latitude and y the longitude, both in DDD.MM.
double TsplibDistance::Geo(double x1, double y1, double x2, double y2) {
    constexpr double kRrr = 6378.388;
    const double lat1 = GeoRadians(x1);
    const double lon1 = GeoRadians(y1);
    const double lat2 = GeoRadians(x2);
    const double lon2 = GeoRadians(y2);
    const double q1 = std::cos(lon1 - lon2);
    const double q2 = std::cos(lat1 - lat2);
    const double q3 = std::cos(lat1 + lat2);
    // Rounding can put the argument a hair outside [-1, 1], where acos has no value.
    const double a = std::clamp(0.5 * ((1.0 + q1) * q2 - (1.0 - q1) * q3), -1.0, 1.0);
    // Adds 1 and cuts off the fraction, as the library does. Two cities at the same place
    // therefore have the distance 1: the argument of acos is 1, the arc 0, and 0 + 1 is left.
    return static_cast<double>(static_cast<int64_t>(kRrr * std::acos(a) + 1.0));
}

// i and j count from 0, while the node ids in files and tours count from 1. Neither is checked
// against Dimension, and the arrays the weight type needs must be filled, which ReadInstance makes
// sure of.
double TsplibInstance::Distance(int32_t i, int32_t j) const {
    const auto a = static_cast<size_t>(i);
    const auto b = static_cast<size_t>(j);
    switch (WeightType) {
    case TsplibWeightType::Explicit:
        // Row i holds the distances from i, so for an ATSP swapping i and j can give another
        // value.
        return Weights[a * static_cast<size_t>(Dimension) + b];
    case TsplibWeightType::Euc2d:
        return TsplibDistance::Euc2d(X[a], Y[a], X[b], Y[b]);
    case TsplibWeightType::Ceil2d:
        return TsplibDistance::Ceil2d(X[a], Y[a], X[b], Y[b]);
    case TsplibWeightType::Man2d:
        return TsplibDistance::Man2d(X[a], Y[a], X[b], Y[b]);
    case TsplibWeightType::Max2d:
        return TsplibDistance::Max2d(X[a], Y[a], X[b], Y[b]);
    case TsplibWeightType::Att:
        return TsplibDistance::Att(X[a], Y[a], X[b], Y[b]);
    case TsplibWeightType::Geo:
        return TsplibDistance::Geo(X[a], Y[a], X[b], Y[b]);
    case TsplibWeightType::Euc3d: {
        const double xd = X[a] - X[b];
        const double yd = Y[a] - Y[b];
        const double zd = Z[a] - Z[b];
        // One rounding after all three squares have been added, as in the two-dimensional case.
        return Nint(std::sqrt(xd * xd + yd * yd + zd * zd));
    }
    case TsplibWeightType::Man3d:
        return Nint(std::fabs(X[a] - X[b]) + std::fabs(Y[a] - Y[b]) + std::fabs(Z[a] - Z[b]));
    case TsplibWeightType::Max3d:
        return std::max({Nint(std::fabs(X[a] - X[b])), Nint(std::fabs(Y[a] - Y[b])), Nint(std::fabs(Z[a] - Z[b]))});
    }
    return 0.0;
}

void TsplibInstance::DisplayCoords(int32_t i, double& x, double& y) const {
    const auto k = static_cast<size_t>(i);
    // Coordinates from a display section come first, whatever the weight type. Without them X and
    // Y must be filled, which EXPLICIT alone does not guarantee.
    if (!DisplayX.empty()) {
        x = DisplayX[k];
        y = DisplayY[k];
        return;
    }
    if (WeightType == TsplibWeightType::Geo) {
        // DDD.MM to degrees; east to the right and north up.
        const auto degrees = [](double c) {
            // 30.30 becomes 30 + 0.30 * 100 / 60 = 30.5 degrees.
            const double deg = std::trunc(c);
            return deg + (c - deg) * 100.0 / 60.0;
        };
        // The axes are exchanged because X holds the latitude, which belongs on the vertical axis.
        x = degrees(Y[k]);
        y = degrees(X[k]);
        return;
    }
    x = X[k];
    y = Y[k];
}

// Everything is gathered in the locals hd and r, so a failed read leaves the caller's instance as
// it was.
FileResult CTsplibFile::ReadInstance(std::string_view text, TsplibInstance& instance) {
    LineSource lines(text);
    Header hd;
    TsplibInstance r;
    bool hasCoords = false;
    bool hasWeights = false;
    bool hasDisplay = false;
    // True from the end of a section until the next header key. It only chooses the wording of
    // UnexpectedLine.
    bool afterCounted = false;
    std::string displayType;
    std::optional<ParseError> geoError;
    try {
        WalkLines(lines, hd, false, [&](size_t number, std::string_view text_, const HeaderLine& h, bool common) {
            if (common) {
                afterCounted = false;
                return;
            }
            if (EndsWith(h.Key, "_SECTION")) {
                if (hd.Type.empty()) {
                    throw ParseError{number, h.Key + " before TYPE"};
                }
                // FIXED_EDGES_SECTION ends at its -1 and needs no city count; the other three size
                // their arrays by it.
                const bool needsDimension =
                    h.Key == "NODE_COORD_SECTION" || h.Key == "EDGE_WEIGHT_SECTION" || h.Key == "DISPLAY_DATA_SECTION";
                if (needsDimension && hd.Dimension == 0) {
                    throw ParseError{number, h.Key + " before DIMENSION"};
                }
                // Only the weight section may start on the keyword's own line; anything behind
                // another section name would be lost.
                if (!h.Value.empty() && h.Key != "EDGE_WEIGHT_SECTION") {
                    throw ParseError{number, "expected nothing after " + h.Key + ", got " + Quoted(h.Value)};
                }
                if (h.Key == "NODE_COORD_SECTION") {
                    if (hasCoords) {
                        throw ParseError{number, "NODE_COORD_SECTION given twice"};
                    }
                    // The number of coordinates has to be settled here, from the keys read so far.
                    // A three-dimensional type given after a section read with two coordinates is
                    // caught after the walk, where Z is still empty.
                    const bool three = hd.ThreeDCoords || (hd.HasWeightType && Is3d(hd.WeightType));
                    ReadCoordSection(lines, h.Key, hd.Dimension, three ? 3 : 2, r.X, r.Y, three ? &r.Z : nullptr,
                                     &geoError);
                    if (geoError && hd.HasWeightType && hd.WeightType == TsplibWeightType::Geo) {
                        throw *geoError;
                    }
                    hasCoords = true;
                    afterCounted = true;
                } else if (h.Key == "DISPLAY_DATA_SECTION") {
                    if (hasDisplay) {
                        throw ParseError{number, "DISPLAY_DATA_SECTION given twice"};
                    }
                    ReadCoordSection(lines, h.Key, hd.Dimension, 2, r.DisplayX, r.DisplayY, nullptr, nullptr);
                    hasDisplay = true;
                    afterCounted = true;
                } else if (h.Key == "EDGE_WEIGHT_SECTION") {
                    if (hasWeights) {
                        throw ParseError{number, "EDGE_WEIGHT_SECTION given twice"};
                    }
                    // The type and format must be known already: the format decides how many
                    // numbers to read and which cells they belong to.
                    if (!hd.HasWeightType || hd.WeightType != TsplibWeightType::Explicit) {
                        throw ParseError{number, "EDGE_WEIGHT_SECTION needs EDGE_WEIGHT_TYPE : EXPLICIT before it"};
                    }
                    if (hd.WeightFormat == TsplibWeightFormat::None) {
                        throw ParseError{number, "EDGE_WEIGHT_SECTION needs EDGE_WEIGHT_FORMAT before it"};
                    }
                    // Numbers may follow the keyword on its own line.
                    WordSource words(lines);
                    words.Preload(h.Value, number);
                    ReadWeightSection(words, hd.Dimension, hd.WeightFormat, r.Weights);
                    hasWeights = true;
                    afterCounted = true;
                } else if (h.Key == "FIXED_EDGES_SECTION") {
                    WordSource words(lines);
                    SkipToMinusOne(words, h.Key);
                    afterCounted = true;
                } else {
                    throw ParseError{number, "unknown section " + Quoted(h.Key) +
                                                 " (expected NODE_COORD_SECTION, EDGE_WEIGHT_SECTION or "
                                                 "DISPLAY_DATA_SECTION)"};
                }
                return;
            }
            // All section names have been handled above, so a line without a colon is stray data
            // or an unknown word.
            if (!h.HasColon) {
                throw UnexpectedLine(number, text_, afterCounted);
            }
            afterCounted = false;
            if (h.Key == "EDGE_WEIGHT_TYPE") {
                const std::string v = Upper(h.Value);
                bool found = false;
                for (const auto& t : kWeightTypes) {
                    if (v == t.Name) {
                        // Stored twice: r carries it to the caller, hd serves the checks made
                        // while the walk is still running.
                        r.WeightType = t.Type;
                        found = true;
                    }
                }
                if (!found) {
                    throw ParseError{number, "unknown EDGE_WEIGHT_TYPE " + Quoted(h.Value) +
                                                 " (expected EUC_2D, CEIL_2D, ATT, GEO, MAN_2D, MAX_2D, EUC_3D, "
                                                 "MAN_3D, MAX_3D or EXPLICIT)"};
                }
                hd.WeightType = r.WeightType;
                hd.HasWeightType = true;
            } else if (h.Key == "EDGE_WEIGHT_FORMAT") {
                const std::string v = Upper(h.Value);
                // FUNCTION is a valid value but names no matrix layout, so it leaves WeightFormat
                // untouched.
                bool found = v == "FUNCTION";
                for (const auto& f : kWeightFormats) {
                    if (v == f.Name) {
                        hd.WeightFormat = f.Format;
                        found = true;
                    }
                }
                if (!found) {
                    throw ParseError{number, "unknown EDGE_WEIGHT_FORMAT " + Quoted(h.Value) +
                                                 " (expected FULL_MATRIX, UPPER_ROW, LOWER_ROW, UPPER_DIAG_ROW, "
                                                 "LOWER_DIAG_ROW, UPPER_COL, LOWER_COL, UPPER_DIAG_COL or "
                                                 "LOWER_DIAG_COL)"};
                }
            } else if (h.Key == "DISPLAY_DATA_TYPE") {
                displayType = Upper(h.Value);
                if (displayType != "COORD_DISPLAY" && displayType != "TWOD_DISPLAY" && displayType != "NO_DISPLAY") {
                    throw ParseError{number, "unknown DISPLAY_DATA_TYPE " + Quoted(h.Value) +
                                                 " (expected COORD_DISPLAY, TWOD_DISPLAY or NO_DISPLAY)"};
                }
            } else if (h.Key == "NODE_COORD_TYPE") {
                const std::string v = Upper(h.Value);
                // Any other value means two coordinates, unless the weight type itself asks for
                // three.
                hd.ThreeDCoords = v == "THREED_COORDS";
            }
            // Other keys (EDGE_DATA_FORMAT, CAPACITY, ...) say nothing a TSP needs.
        });
    } catch (const ParseError& e) {
        return Failed(e);
    } catch (const std::exception& e) {
        // Other exceptions, for instance bad_alloc from sizing a large matrix, end as a failed
        // result too.
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }

    const size_t end = lines.NextNumber();
    // The walk cannot know that something is missing, so presence is checked here: first the keys,
    // then the data the weight type needs.
    if (hd.Type.empty()) {
        return FailedAtEnd(end, "no TYPE line: this is not a TSPLIB instance (expected TYPE : TSP or ATSP)");
    }
    if (hd.Dimension == 0) {
        return FailedAtEnd(end, "no DIMENSION line");
    }
    if (!hd.HasWeightType) {
        return FailedAtEnd(end, "no EDGE_WEIGHT_TYPE line");
    }
    if (r.WeightType == TsplibWeightType::Explicit) {
        if (!hasWeights) {
            return FailedAtEnd(end, "no EDGE_WEIGHT_SECTION for EDGE_WEIGHT_TYPE : EXPLICIT");
        }
    } else {
        if (!hasCoords) {
            return FailedAtEnd(end, std::string("no NODE_COORD_SECTION for EDGE_WEIGHT_TYPE : ") +
                                        TsplibWeightTypeName(r.WeightType));
        }
        if (Is3d(r.WeightType) && r.Z.empty()) {
            return FailedAtEnd(end, std::string("EDGE_WEIGHT_TYPE ") + TsplibWeightTypeName(r.WeightType) +
                                        " needs three coordinates per node");
        }
        if (r.WeightType == TsplibWeightType::Geo && geoError) {
            return Failed(*geoError); // the type came after the coordinates
        }
    }
    r.Asymmetric = hd.Type == "ATSP";
    // Only FULL_MATRIX can fail this, because the triangular formats store one number in both
    // cells. That also makes the exact comparison of doubles right.
    if (!r.Asymmetric && r.WeightType == TsplibWeightType::Explicit) {
        // A TSP's colony mirrors every pheromone change, which needs equal distances both ways.
        const auto n = static_cast<size_t>(hd.Dimension);
        for (size_t i = 0; i < n; ++i) {
            // Starts above the diagonal, so each pair is compared once.
            for (size_t j = i + 1; j < n; ++j) {
                if (r.Weights[i * n + j] != r.Weights[j * n + i]) {
                    return FileResult::Failure(FC_FAILED,
                                               "line " + std::to_string(hd.TypeLine) +
                                                   ": TYPE TSP, but the matrix differs between nodes " +
                                                   std::to_string(i + 1) + " and " + std::to_string(j + 1) +
                                                   " and their reverse (expected TYPE : ATSP)",
                                               FileMessageKind::ErrorBox);
                }
            }
        }
    }
    // Decided after the walk because DISPLAY_DATA_TYPE may stand behind the section. Clearing the
    // arrays sends DisplayCoords back to the node coordinates; without a DISPLAY_DATA_TYPE a
    // display section stays in use.
    if (displayType == "COORD_DISPLAY" || displayType == "NO_DISPLAY") {
        r.DisplayX.clear();
        r.DisplayY.clear();
    }
    r.Name = std::move(hd.Name);
    r.Comments = std::move(hd.Comments);
    r.Dimension = hd.Dimension;
    r.WeightFormat = hd.WeightFormat;
    instance = std::move(r);
    return FileResult::Success();
}

FileResult CTsplibFile::ReadInstance(std::istream& in, TsplibInstance& instance) {
    std::string bytes;
    const FileResult r = ReadStreamBytes(in, bytes, FileMsg::CantLoad);
    // The parser works on views into bytes, but what it keeps is copied into the instance, so
    // bytes may go when this returns.
    return r.Ok() ? ReadInstance(bytes, instance) : r;
}

FileResult CTsplibFile::ReadInstanceFile(const std::filesystem::path& path, TsplibInstance& instance) {
    std::string bytes;
    const FileResult r = ReadFileBytes(path, bytes, FileMsg::CantLoad);
    return r.Ok() ? ReadInstance(bytes, instance) : r;
}

// An expectedDimension of 0 or less turns off the comparison with an instance. The tour is
// assigned only at the end, so a failed read leaves it unchanged.
FileResult CTsplibFile::ReadTour(std::string_view text, TsplibTour& tour, int32_t expectedDimension) {
    LineSource lines(text);
    Header hd;
    std::vector<int32_t> nodes;
    bool hasTour = false;
    bool afterTour = false;
    try {
        WalkLines(lines, hd, true, [&](size_t number, std::string_view text_, const HeaderLine& h, bool common) {
            if (common) {
                // WalkLines has already stored this line's value in hd, so the comparison is with
                // the DIMENSION just read.
                if (h.Key == "DIMENSION" && expectedDimension > 0 && hd.Dimension != expectedDimension) {
                    throw ParseError{number, "DIMENSION " + std::to_string(hd.Dimension) + ", but the instance has " +
                                                 std::to_string(expectedDimension) + " cities"};
                }
                afterTour = false;
                return;
            }
            if (h.Key == "TOUR_SECTION") {
                if (hd.Type.empty()) {
                    throw ParseError{number, "TOUR_SECTION before TYPE"};
                }
                if (hd.Dimension == 0) {
                    throw ParseError{number, "TOUR_SECTION before DIMENSION"};
                }
                if (hasTour) {
                    throw ParseError{number, "TOUR_SECTION given twice"};
                }
                const auto n = static_cast<size_t>(hd.Dimension);
                // Holds the line of each node's first visit for the message about a second one. 0
                // can mean not visited because lines count from 1.
                std::vector<size_t> seenAt(n, 0);
                WordSource words(lines);
                // Node ids may follow the keyword on its own line.
                words.Preload(h.Value, number);
                std::string_view w;
                size_t line = 0;
                bool ended = false;
                while (words.Next(w, line)) {
                    int64_t id = 0;
                    if (!ParseInt(w, id)) {
                        if (!IsNumberWord(w) && words.FirstOfLine()) {
                            throw ParseError{line, "TOUR_SECTION ended without -1, at " + Quoted(w)};
                        }
                        throw ParseError{line, "expected a node id or -1 in TOUR_SECTION, got " + Quoted(w)};
                    }
                    // Has to come before the range check, which would refuse -1.
                    if (id == -1) {
                        ended = true;
                        break;
                    }
                    if (id < 1 || id > hd.Dimension) {
                        throw ParseError{line, "node id " + std::to_string(id) + " is out of range 1.." +
                                                   std::to_string(hd.Dimension)};
                    }
                    size_t& at = seenAt[static_cast<size_t>(id - 1)];
                    if (at != 0) {
                        throw ParseError{line, "node " + std::to_string(id) + " is visited twice (first on line " +
                                                   std::to_string(at) + ")"};
                    }
                    at = line;
                    nodes.push_back(static_cast<int32_t>(id));
                }
                if (!ended) {
                    throw ParseError{words.Line() + 1, "the file ended in TOUR_SECTION without -1"};
                }
                // The ids are distinct and within 1..n by now, so a count of n means the tour is a
                // permutation of the cities.
                if (nodes.size() != n) {
                    throw ParseError{line, "the tour visits " + std::to_string(nodes.size()) + " of " +
                                               std::to_string(n) + " nodes"};
                }
                // The rest of the line with the -1 has already left the line source, so the walk
                // would never see it.
                if (words.LineHasMore()) {
                    words.Next(w, line);
                    throw ParseError{line, "expected nothing after the -1 of TOUR_SECTION, got " + Quoted(w)};
                }
                hasTour = true;
                afterTour = true;
                return;
            }
            if (EndsWith(h.Key, "_SECTION")) {
                throw ParseError{number, "unknown section " + Quoted(h.Key) + " in a tour (expected TOUR_SECTION)"};
            }
            if (!h.HasColon) {
                // A finished tour allows a more exact message than the general one for stray
                // lines.
                if (afterTour) {
                    throw ParseError{number, "expected EOF after the tour, got " + Quoted(Trim(text_))};
                }
                throw UnexpectedLine(number, text_, false);
            }
            afterTour = false;
        });
    } catch (const ParseError& e) {
        return Failed(e);
    } catch (const std::exception& e) {
        return FileResult::Failure(FC_FAILED, e.what(), FileMessageKind::ErrorBox);
    }
    const size_t end = lines.NextNumber();
    if (hd.Type.empty()) {
        return FailedAtEnd(end, "no TYPE line: this is not a TSPLIB tour (expected TYPE : TOUR)");
    }
    if (hd.Dimension == 0) {
        return FailedAtEnd(end, "no DIMENSION line");
    }
    if (!hasTour) {
        return FailedAtEnd(end, "no TOUR_SECTION");
    }
    tour.Name = std::move(hd.Name);
    tour.Comments = std::move(hd.Comments);
    tour.Nodes = std::move(nodes);
    return FileResult::Success();
}

FileResult CTsplibFile::ReadTourFile(const std::filesystem::path& path, TsplibTour& tour, int32_t expectedDimension) {
    std::string bytes;
    const FileResult r = ReadFileBytes(path, bytes, FileMsg::CantLoad);
    return r.Ok() ? ReadTour(bytes, tour, expectedDimension) : r;
}

FileResult CTsplibFile::WriteTour(std::ostream& out, const TsplibTour& tour) {
    // The tour is checked in full before the first byte goes out, so a refused tour leaves the
    // stream untouched. n entries within 1..n without a repeat are a permutation.
    const size_t n = tour.Nodes.size();
    std::vector<uint8_t> seen(n, 0);
    for (const int32_t id : tour.Nodes) {
        if (id < 1 || static_cast<size_t>(id) > n || seen[static_cast<size_t>(id - 1)] != 0) {
            return FileResult::Failure(FC_INVALID_ARGUMENT, "The tour is not a permutation of its cities",
                                       FileMessageKind::ErrorBox);
        }
        seen[static_cast<size_t>(id - 1)] = 1;
    }
    // The loop above accepts an empty tour, since it has nothing to check.
    if (n == 0) {
        return FileResult::Failure(FC_INVALID_ARGUMENT, "The tour is empty", FileMessageKind::ErrorBox);
    }
    // Line breaks in a name or comment would end the header line early.
    const auto oneLine = [](std::string s) {
        std::replace_if(
            s.begin(), s.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
        return s;
    };
    out << "NAME : " << oneLine(tour.Name) << "\n";
    for (const std::string& c : tour.Comments) {
        out << "COMMENT : " << oneLine(c) << "\n";
    }
    out << "TYPE : TOUR\nDIMENSION : " << n << "\nTOUR_SECTION\n";
    for (const int32_t id : tour.Nodes) {
        out << id << "\n";
    }
    // The -1 ends the section and is what ReadTour insists on.
    out << "-1\nEOF\n";
    // A stream keeps its error state, so one test at the end covers all the writes above.
    if (!out) {
        return FileResult::Failure(FC_SAVE_FAILED, {}, FileMessageKind::None);
    }
    return FileResult::Success();
}

FileResult CTsplibFile::WriteTourFile(const std::filesystem::path& path, const TsplibTour& tour) {
    // The text is built in memory first, so an invalid tour is refused before the writer is
    // opened.
    std::ostringstream text;
    FileResult r = WriteTour(text, tour);
    if (!r.Ok()) {
        return r;
    }
    CSafeFileWriter writer(path);
    if (!writer.Open()) {
        return FileResult::Failure(FC_SAVE_FAILED, writer.Error(), FileMessageKind::ErrorBox);
    }
    writer.Stream() << text.str();
    if (!writer.Commit()) {
        return FileResult::Failure(FC_SAVE_FAILED, writer.Error(), FileMessageKind::ErrorBox);
    }
    return FileResult::Success();
}

// Nodes hold ids from 1, hence the - 1 before each call of Distance. For 1, 3, 2 it adds the ways
// 1 to 3, 3 to 2 and, closing the tour, 2 to 1.
double CTsplibFile::TourLength(const TsplibInstance& instance, const std::vector<int32_t>& nodes) {
    double length = 0.0;
    // Written as k + 1 < size because size - 1 would wrap round for an empty list.
    for (size_t k = 0; k + 1 < nodes.size(); ++k) {
        length += instance.Distance(nodes[k] - 1, nodes[k + 1] - 1);
    }
    // A tour of one city has no way back and gets the length 0; without this test GEO would add
    // its distance of 1 from a city to itself. With two cities both directions count.
    if (nodes.size() > 1) {
        length += instance.Distance(nodes.back() - 1, nodes.front() - 1);
    }
    return length;
}
