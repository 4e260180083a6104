#include "cli/CliSweep.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "cli/CliFiles.h"
#include "cli/CliRunner.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "files/CSafeFileWriter.h"
#include "files/CTsplibFile.h"
#include "files/XmlFile.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

extern char** environ;

namespace {

std::atomic<bool> g_stop{false};
/** The signal that ends the sweep, or 0. */
volatile std::sig_atomic_t g_signalled = 0;

/** Ctrl+C, kill and a closed terminal all end a sweep the same way. */
constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::function<void(size_t)>& RowHook() {
    static std::function<void(size_t)> hook;
    return hook;
}

std::optional<uint64_t>& AvailableMemoryOverride() {
    static std::optional<uint64_t> bytes;
    return bytes;
}

void OnStopSignal(int signal) {
    g_signalled = signal;
}

bool Stopping() {
    return g_stop.load() || g_signalled != 0;
}

/** The sweep's handlers of the stop signals while it runs; the previous ones come back after.
 *  A rows file beyond the file size limit is a failed write like a full disk, not the end. */
class SweepSignals {
public:
    SweepSignals() {
        // A stop asked for before belonged to an earlier sweep.
        g_stop = false;
        g_signalled = 0;
        struct sigaction action {};
        action.sa_handler = OnStopSignal;
        sigemptyset(&action.sa_mask);
        for (size_t i = 0; i < std::size(kStopSignals); ++i) {
            sigaction(kStopSignals[i], &action, &m_previous[i]);
        }
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigaction(SIGXFSZ, &ignore, &m_previousFsz);
    }
    ~SweepSignals() {
        for (size_t i = 0; i < std::size(kStopSignals); ++i) {
            sigaction(kStopSignals[i], &m_previous[i], nullptr);
        }
        sigaction(SIGXFSZ, &m_previousFsz, nullptr);
    }
    SweepSignals(const SweepSignals&) = delete;
    SweepSignals& operator=(const SweepSignals&) = delete;

    /** The stop signals as a set, to hold them off around a fork. */
    static sigset_t Set() {
        sigset_t set;
        sigemptyset(&set);
        for (const int s : kStopSignals) {
            sigaddset(&set, s);
        }
        return set;
    }

private:
    struct sigaction m_previous[std::size(kStopSignals)]{};
    struct sigaction m_previousFsz {};
};

/** The run options that take lists in a sweep. */
bool IsListOption(const std::string& a) {
    return a == "--alg" || a == "--seed" || a == "--alpha" || a == "--beta" || a == "--evap" || a == "--epochs" ||
           a == "--cities" || a == "--extent" || a == "--set";
}

/** Options of run that write files of their own or print per-epoch text: one sweep has no use for them. */
bool IsRefusedOption(const std::string& a) {
    return a == "--save-cities" || a == "--save-config" || a == "--save-graph" || a == "--save-ants" ||
           a == "--stats-csv" || a == "--start-cities-csv" || a == "--save-tour" || a == "--progress" || a == "--row";
}

bool TakesValue(const std::string& a) {
    return a != "--symmetric" && a != "--progress" && a != "--row" && a != "--stop-at-optimum";
}

std::string Shortest(double v) {
    char buf[40];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string Fixed(double v, int decimals) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

/** A CSV field: quoted when it holds a comma, a quote or a line break. */
std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) {
        return s;
    }
    std::string q = "\"";
    for (const char c : s) {
        q += c;
        if (c == '"') {
            q += '"';
        }
    }
    return q + "\"";
}

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> fields;
    std::string cur;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                cur += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                cur += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(cur);
            cur.clear();
        } else if (c != '\r') {
            cur += c;
        }
    }
    fields.push_back(cur);
    return fields;
}

bool ToDouble(const std::string& s, double& v) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

/** A number a run can print: "nan" and "inf" are no such number. */
bool ToFinite(const std::string& s, double& v) {
    return ToDouble(s, v) && std::isfinite(v);
}

bool ToWhole(const std::string& s, uint64_t& v) {
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return !s.empty() && ec == std::errc() && ptr == s.data() + s.size();
}

/** Words of a command line for a POSIX shell. */
std::string ShellQuote(const std::string& s) {
    const bool plain = !s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                         "0123456789-_.=/:+@%") == std::string::npos;
    if (plain) {
        return s;
    }
    std::string q = "'";
    for (const char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

/** "OPTION: BEFORE VALUE AFTER" as a usage error. */
CliUsageError ListError(const std::string& option, const char* before, const std::string& value, const char* after) {
    std::string m = option;
    m.append(": ").append(before).append(value).append(after);
    return CliUsageError{m};
}

struct Stats {
    size_t N = 0;
    double Mean = 0, Sd = 0, Min = 0, Median = 0, Max = 0;
};

Stats Describe(std::vector<double> v) {
    Stats s;
    s.N = v.size();
    if (v.empty()) {
        return s;
    }
    std::sort(v.begin(), v.end());
    double sum = 0;
    for (const double x : v) {
        sum += x;
    }
    s.Mean = sum / static_cast<double>(v.size());
    double sq = 0;
    for (const double x : v) {
        sq += (x - s.Mean) * (x - s.Mean);
    }
    s.Sd = v.size() > 1 ? std::sqrt(sq / static_cast<double>(v.size() - 1)) : 0.0;
    s.Min = v.front();
    s.Max = v.back();
    const size_t m = v.size() / 2;
    s.Median = v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2.0;
    return s;
}

/** The rows of each combination of the non-seed options, with those options. */
using RowGroups = std::vector<std::pair<std::vector<std::string>, std::vector<const SweepRow*>>>;

/** Rows grouped by their non-seed options, sorted by those options. */
RowGroups Group(const std::vector<SweepRow>& rows) {
    RowGroups groups;
    std::map<std::vector<std::string>, size_t> index;
    for (const SweepRow& r : rows) {
        const auto key = r.Options();
        const auto [it, added] = index.emplace(key, groups.size());
        if (added) {
            groups.push_back({key, {}});
        }
        groups[it->second].second.push_back(&r);
    }
    // A fixed order, whatever order the runs finished in.
    std::sort(groups.begin(), groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return groups;
}

/** Where the row of each run was read, to refuse a second row of the same run. */
using RowIndex = std::map<std::string, std::string>;

/** The rows of a file after any already read. A line that is no row, or a second row of a run,
 *  stops the reading with the file, line and column on err. With tornAt, a last line without its
 *  line break (a row whose writing was cut off) is left out and tornAt gets where it begins. */
bool ReadRows(const std::string& path, std::vector<SweepRow>& rows, RowIndex& seen, std::ostream& err,
              std::optional<uint64_t>* tornAt = nullptr) {
    // Only a regular file is opened: a FIFO would wait for a writer, a device never end.
    if (const std::string why = UnreadableReason(path); !why.empty()) {
        err << "myrvex-cli: " << path << ": Can't load file\n" << why << "\n";
        return false;
    }
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in) {
        err << "myrvex-cli: " << path << ": Can't load file\n";
        return false;
    }
    std::string line;
    size_t number = 0;
    uint64_t offset = 0;
    while (std::getline(in, line)) {
        ++number;
        const uint64_t begin = offset;
        offset += line.size() + 1;
        if (tornAt != nullptr && in.eof()) {
            *tornAt = begin;
            break;
        }
        if (line.empty() || line == "\r" || line.rfind("alg,seed,", 0) == 0) {
            continue;
        }
        SweepRow row;
        std::string error;
        if (!CliSweep::ParseRow(line, row, error)) {
            err << "myrvex-cli: " << path << ": line " << number << ", " << error << "\n";
            return false;
        }
        const std::string where = path + " line " + std::to_string(number);
        if (!row.Seed.empty()) {
            const auto [it, added] = seen.emplace(row.RunKey(), where);
            if (!added) {
                err << "myrvex-cli: " << path << ": line " << number << ", column 2 (seed): a second row of the run in "
                    << it->second << "\n";
                return false;
            }
        }
        rows.push_back(std::move(row));
    }
    if (in.bad()) {
        err << "myrvex-cli: " << path << ": Can't load file\n";
        return false;
    }
    return true;
}

std::string Reason(int error) {
    return std::string(" (") + std::strerror(error) + ")";
}

/** Writes text as the whole file path: a regular file, or a new one, is replaced safely, so a
 *  failed write keeps what was there; a device or a pipe is written where it is. */
bool WriteWholeFile(const std::string& path, const std::string& text, std::string& error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) {
            error = path + ": can't be written" + Reason(errno);
            return false;
        }
        size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = ::write(fd, text.data() + at, text.size() - at);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error = path + ": can't be written" + Reason(n < 0 ? errno : EIO);
                ::close(fd);
                return false;
            }
            at += static_cast<size_t>(n);
        }
        if (::close(fd) != 0) {
            error = path + ": can't be written" + Reason(errno);
            return false;
        }
        return true;
    }
    CSafeFileWriter writer(path);
    if (!writer.Open()) {
        error = writer.Error();
        return false;
    }
    writer.Stream() << text;
    if (!writer.Commit()) {
        error = writer.Error();
        return false;
    }
    return true;
}

/**
 * The rows file of a sweep, locked for the whole sweep so that a second sweep on it is refused.
 * Every row goes out in one write with its line break, and one that could not be written whole
 * is cut off again, so the file holds whole rows only.
 */
class RowsFile {
public:
    ~RowsFile() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    RowsFile() = default;
    RowsFile(const RowsFile&) = delete;
    RowsFile& operator=(const RowsFile&) = delete;

    /** Opens and locks path, emptied unless resuming; resuming reads its rows first and cuts off
     *  a torn last row (its run is run again). False with the message on err. */
    bool Open(const std::string& path, bool resume, std::vector<SweepRow>& rows, std::ostream& err) {
        m_path = path;
        if (!OpenLocked(resume, err)) {
            return false;
        }
        if (resume) {
            if (!Resume(rows, err)) {
                return false;
            }
        } else if (m_regular && ::ftruncate(m_fd, 0) != 0) {
            return Fail(err, "can't be written" + Reason(errno));
        }
        return StartRows(err);
    }

    /** Appends line with its line break; false (with the message) when it was not written whole. */
    bool Append(const std::string& line, std::string& error) {
        const std::string text = line + '\n';
        size_t at = 0;
        while (at < text.size()) {
            const ssize_t n = ::write(m_fd, text.data() + at, text.size() - at);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                error = m_path + ": can't be written" + Reason(n < 0 ? errno : EIO);
                // The part of the row that went out is taken back.
                if (m_regular && at > 0) {
                    static_cast<void>(::ftruncate(m_fd, static_cast<off_t>(m_size)));
                }
                return false;
            }
            at += static_cast<size_t>(n);
        }
        m_size += text.size();
        return true;
    }

    /** Syncs and closes the file; false (with the message) when that failed. */
    bool Close(std::string& error) {
        const int fd = m_fd;
        m_fd = -1;
        if (m_regular && ::fsync(fd) != 0) {
            error = m_path + ": can't be written" + Reason(errno);
            ::close(fd);
            return false;
        }
        if (::close(fd) != 0) {
            error = m_path + ": can't be written" + Reason(errno);
            return false;
        }
        return true;
    }

private:
    /** Opens the file for appending (for reading too, as a resume reads it) and takes its lock. */
    bool OpenLocked(bool resume, std::ostream& err) {
        m_fd = ::open(m_path.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno == EACCES && !resume) {
            m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666); // a file only to write
        }
        if (m_fd < 0) {
            return Fail(err, "can't be written" + Reason(errno));
        }
        struct stat st {};
        if (::fstat(m_fd, &st) != 0) {
            return Fail(err, "can't be written" + Reason(errno));
        }
        m_regular = S_ISREG(st.st_mode);
        // Rows to a device or a pipe are nobody else's; a file system without locks leaves the
        // file unlocked, and only a lock held elsewhere refuses.
        if (m_regular && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            return Fail(err, "another sweep is writing its rows to this file");
        }
        return true;
    }

    /** Reads the rows already in the file and cuts off a torn last row. */
    bool Resume(std::vector<SweepRow>& rows, std::ostream& err) {
        if (!m_regular) {
            return Fail(err, "--resume needs a file of rows");
        }
        RowIndex seen;
        std::optional<uint64_t> tornAt;
        if (!ReadRows(m_path, rows, seen, err, &tornAt)) {
            return false;
        }
        if (tornAt) {
            if (::ftruncate(m_fd, static_cast<off_t>(*tornAt)) != 0) {
                return Fail(err, "can't be written" + Reason(errno));
            }
            err << "myrvex-cli: " << m_path << ": the last row was cut off; its run is run again\n";
        }
        return true;
    }

    /** Takes the size the rows are appended to, and writes the header into an empty file. */
    bool StartRows(std::ostream& err) {
        struct stat st {};
        if (m_regular && ::fstat(m_fd, &st) != 0) {
            return Fail(err, "can't be written" + Reason(errno));
        }
        m_size = m_regular ? static_cast<uint64_t>(st.st_size) : 0;
        std::string error;
        if (m_size == 0 && !Append(CliSweep::RowHeader(), error)) {
            err << "myrvex-cli: " << error << "\n";
            return false;
        }
        return true;
    }

    bool Fail(std::ostream& err, const std::string& why) const {
        err << "myrvex-cli: " << m_path << ": " << why << "\n";
        return false;
    }

    std::string m_path;
    int m_fd = -1;
    bool m_regular = false;
    uint64_t m_size = 0;
};

/** Where the rows of a sweep go: the --out file, or standard output when there is none. Once a
 *  row could not be written, no row goes out any more. */
class RowsOut {
public:
    RowsOut(std::string path, std::ostream& out) : m_path(std::move(path)), m_out(out) {}

    /** Writes the header, or on resume reads the rows already in the file into rows. False with
     *  the message on err. */
    bool Open(bool resume, std::vector<SweepRow>& rows, std::ostream& err) {
        if (!m_path.empty()) {
            return m_file.Open(m_path, resume, rows, err);
        }
        m_out << CliSweep::RowHeader() << '\n' << std::flush;
        if (!m_out) {
            err << "myrvex-cli: standard output: can't be written\n";
            return false;
        }
        return true;
    }

    /** Writes one row; false when it, or a row before it, could not be written. */
    bool Write(const std::string& line) {
        if (Failed()) {
            return false;
        }
        if (m_path.empty() ? !(m_out << line << '\n' << std::flush) : !m_file.Append(line, m_error)) {
            if (m_error.empty()) {
                m_error = "standard output: can't be written";
            }
            return false;
        }
        return true;
    }

    /** Syncs and closes the rows file, unless a row failed already. */
    void Close() {
        if (!m_path.empty() && m_error.empty()) {
            m_file.Close(m_error);
        }
    }

    /** Whether a row, or the close, could not be written; Error says why. */
    bool Failed() const {
        return !m_error.empty();
    }
    const std::string& Error() const {
        return m_error;
    }

private:
    std::string m_path;
    std::ostream& m_out;
    RowsFile m_file;
    std::string m_error;
};

/** The program that draws the charts: MYRVEX_PLOT, else myrvex-plot beside this program or in
 *  the build tree's plot folder. */
std::string PlotProgram() {
    if (const char* env = std::getenv("MYRVEX_PLOT"); env != nullptr && *env != '\0') {
        return env;
    }
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (const auto& candidate :
             {self.parent_path() / "myrvex-plot", self.parent_path() / ".." / "plot" / "myrvex-plot",
              self.parent_path() / ".." / "src" / "plot" / "myrvex-plot"}) {
            if (std::filesystem::exists(candidate, ec)) {
                return candidate.string();
            }
        }
    }
    return "myrvex-plot";
}

/** The name of a combination's line: its algorithm and the options that tell it from the others. */
std::string PlotLabel(const std::vector<std::string>& key, const SweepRow& first, const std::vector<SweepRow>& rows) {
    std::string label = first.Alg;
    const std::vector<std::string>& names = CliSweep::OptionNames();
    for (size_t k = 1; k < key.size(); ++k) {
        bool varies = false;
        for (const SweepRow& r : rows) {
            varies = varies || r.Options()[k] != key[k];
        }
        if (varies) {
            label += ", " + names[k + 1] + " " + key[k];
        }
    }
    return label;
}

/** The mean and standard deviation of the best-to-date length of members per epoch, as far as
 *  the longest run goes. */
void WritePlotSeries(std::ostream& out, const std::string& label, const std::vector<const SweepRow*>& members) {
    size_t epochs = 0;
    for (const SweepRow* r : members) {
        epochs = std::max(epochs, r->Curve.size());
    }
    for (size_t e = 0; e < epochs; ++e) {
        std::vector<double> v;
        for (const SweepRow* r : members) {
            if (e < r->Curve.size()) {
                v.push_back(r->Curve[e]);
            }
        }
        const Stats s = Describe(v);
        out << CsvField(label) << ',' << e + 1 << ',' << Shortest(s.Mean) << ',' << Shortest(s.Sd) << '\n';
    }
}

/** Has the chart program draw data into png; false when it could not be started or failed. */
bool DrawPlot(const std::string& program, const std::string& data, const std::string& png) {
    std::vector<std::string> args{program, data, png};
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    int status = 0;
    return spawned == 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/** Writes the mean and standard deviation of the best-to-date length per epoch of every
 *  combination and has the chart program draw them. */
bool Plot(const std::vector<SweepRow>& rows, const std::string& png, std::ostream& err) {
    // The data go to the safe writer's temporary file beside the picture, never committed: its
    // name can't be guessed and it is created anew, so no file or link already there is touched.
    CSafeFileWriter data(png);
    if (!data.Open()) {
        err << "myrvex-cli: --plot: " << data.Error() << "\n";
        return false;
    }
    data.Stream() << "series,epoch,mean,sd\n";
    for (const auto& [key, members] : Group(rows)) {
        WritePlotSeries(data.Stream(), PlotLabel(key, *members.front(), rows), members);
    }
    if (!data.Finish()) {
        err << "myrvex-cli: --plot: " << data.Error() << "\n";
        return false;
    }
    const std::string program = PlotProgram();
    const bool ok = DrawPlot(program, data.TempPath().string(), png);
    data.Discard();
    if (!ok) {
        err << "myrvex-cli: --plot: " << png << " was not drawn (" << program << ")\n";
    }
    return ok;
}

/** A forked run: its pipe, its output so far and which run it is. */
struct Child {
    pid_t Pid = -1;
    int Fd = -1;
    size_t Run = 0;
    std::string Output;
    bool Ended = false; ///< told to end
};

/** The arguments of `myrvex-cli` for one run of a sweep: `run` with the run's options and --row.
 *  Every core runs a colony already: one thread each unless the run asks for more. */
std::vector<std::string> RowRunCommand(const std::vector<std::string>& args) {
    std::vector<std::string> run{"run"};
    run.insert(run.end(), args.begin(), args.end());
    if (std::find(run.begin(), run.end(), "--threads") == run.end()) {
        run.insert(run.end(), {"--threads", "1"});
    }
    run.emplace_back("--row");
    return run;
}

/** Writes as much of text as fd takes. */
void WriteOut(int fd, const std::string& text) {
    size_t at = 0;
    while (at < text.size()) {
        const ssize_t n = write(fd, text.data() + at, text.size() - at);
        if (n <= 0) {
            break;
        }
        at += static_cast<size_t>(n);
    }
}

/** The forked side of a run: the run, as a fresh `myrvex-cli run --row` process has it, and
 *  ended with the sweep even when the sweep itself is killed. Its row, or "!" and its messages,
 *  go to the pipe (fds[1]); never returns. */
[[noreturn]] void RunForked(pid_t parent, const sigset_t& mask, const int (&fds)[2],
                            const std::vector<std::string>& args) {
    for (const int signal : kStopSignals) {
        std::signal(signal, SIG_DFL);
    }
    std::signal(SIGXFSZ, SIG_DFL);
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) {
        _exit(1);
    }
    pthread_sigmask(SIG_SETMASK, &mask, nullptr);
    close(fds[0]);
    std::ostringstream out;
    std::ostringstream err;
    CliRunner runner(out, err);
    const int code = runner.Main(RowRunCommand(args));
    WriteOut(fds[1], code == 0 ? out.str() : "!" + err.str());
    close(fds[1]);
    _exit(code);
}

Child StartRun(size_t index, const std::vector<std::string>& args) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("sweep: no pipe for a run");
    }
    std::cout.flush();
    std::cerr.flush();
    // A stop signal waits until the run has the default handlers again: otherwise the run could
    // take the sweep's own handler and go on.
    const sigset_t stops = SweepSignals::Set();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        close(fds[0]);
        close(fds[1]);
        throw std::runtime_error("sweep: a run could not be started");
    }
    if (pid == 0) {
        RunForked(parent, before, fds, args);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    close(fds[1]);
    Child c;
    c.Pid = pid;
    c.Fd = fds[0];
    c.Run = index;
    return c;
}

std::string Bar(size_t done, size_t total, double seconds) {
    constexpr size_t kWidth = 30;
    const size_t filled = total == 0 ? kWidth : done * kWidth / total;
    const double rate = seconds > 0 ? static_cast<double>(done) / seconds : 0.0;
    const double left = rate > 0 ? static_cast<double>(total - done) / rate : 0.0;
    std::ostringstream s;
    s << "\r[" << std::string(filled, '#') << std::string(kWidth - filled, '.') << "] " << done << "/" << total
      << " runs, " << Fixed(rate, 1) << " runs/s, " << std::lround(left) << " s left ";
    return s.str();
}

/** The summary table to summaryPath (else to text) and the plot to plotPath when one is given;
 *  false, with the message on err, when a file can't be written. */
bool Report(const std::vector<SweepRow>& rows, const std::string& summaryPath, const std::string& plotPath,
            std::ostream& text, const char* textName, std::ostream& err) {
    const std::string summary = CliSweep::SummaryTable(rows);
    if (!summaryPath.empty()) {
        std::string error;
        if (!WriteWholeFile(summaryPath, summary, error)) {
            err << "myrvex-cli: " << error << "\n";
            return false;
        }
    } else {
        text << summary << std::flush;
        if (!text) {
            err << "myrvex-cli: " << textName << ": can't be written\n";
            return false;
        }
    }
    return plotPath.empty() || Plot(rows, plotPath, err);
}

/** The files written at the end, refused before anything runs when they can't be written. */
void CheckReportPaths(const std::string& summaryPath, const std::string& plotPath) {
    if (!summaryPath.empty()) {
        CliFiles::CheckOutputPath("--summary", summaryPath);
    }
    if (!plotPath.empty()) {
        CliFiles::CheckOutputPath("--plot", plotPath);
    }
}

/** Whether two names name one file. */
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return !a.empty() && !b.empty() && (a == b || (std::filesystem::equivalent(a, b, ec) && !ec));
}

/** The header of a TSPLIB file, for the size of its colony before any run reads it. */
struct TsplibHead {
    int64_t Dimension = 0;
    bool Explicit = false;
};

TsplibHead ReadTsplibHead(const std::string& path) {
    TsplibHead head;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in) {
        return head; // the runs will say what is wrong with it
    }
    // Keys come before the data sections; a head that never names the size may be the largest.
    head.Dimension = kMaxTsplibCities;
    std::string line;
    for (int i = 0; i < 1000 && std::getline(in, line); ++i) {
        const size_t colon = line.find(':');
        std::string key = line.substr(0, colon);
        key.erase(std::remove_if(key.begin(), key.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
                  key.end());
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::toupper(c); });
        const std::string value = colon == std::string::npos ? std::string() : line.substr(colon + 1);
        if (key.find("_SECTION") != std::string::npos || key == "EOF") {
            break;
        }
        if (key == "DIMENSION") {
            const size_t at = value.find_first_not_of(" \t");
            int64_t n = 0;
            if (at != std::string::npos) {
                const auto [ptr, ec] = std::from_chars(value.data() + at, value.data() + value.size(), n);
                head.Dimension = ec == std::errc() && n > 0 ? std::min<int64_t>(n, kMaxTsplibCities) : head.Dimension;
            }
        } else if (key == "EDGE_WEIGHT_TYPE") {
            head.Explicit = value.find("EXPLICIT") != std::string::npos;
        }
    }
    return head;
}

} // namespace

SweepRow CliSweep::RowOptions(const CliRunOptions& o) {
    SweepRow r;
    r.Alg = o.Alg;
    r.Seed = o.Seed ? std::to_string(*o.Seed) : std::string();
    r.Alpha = Shortest(o.Alpha);
    r.Beta = Shortest(o.Beta);
    r.Evap = Shortest(o.Evap);
    r.Epochs = std::to_string(o.Epochs);
    // An instance or a loaded colony brings its own cities.
    const bool generated = o.Tsp.empty() && o.Files.LoadGraph.empty();
    r.Cities = generated ? std::to_string(o.Cities) : std::string();
    r.Extent = generated ? Shortest(static_cast<double>(o.Extent)) : std::string();
    for (const auto& [key, value] : o.Sets) {
        if (!r.Sets.empty()) {
            r.Sets += ';';
        }
        r.Sets.append(key).append("=").append(value);
    }
    if (!o.Tsp.empty()) {
        r.Instance = std::filesystem::path(o.Tsp).stem().string();
    } else if (!o.Files.LoadGraph.empty()) {
        r.Instance = "graph " + std::filesystem::path(o.Files.LoadGraph).stem().string();
    }
    return r;
}

std::string SweepRow::RunKey() const {
    std::string key = Seed;
    for (const std::string& o : Options()) {
        key += '\x1f' + o;
    }
    return key;
}

const std::vector<std::string>& CliSweep::OptionNames() {
    static const std::vector<std::string> names{"alg",    "seed",   "alpha",  "beta", "evap",
                                                "epochs", "cities", "extent", "sets", "instance"};
    return names;
}

std::string CliSweep::RowHeader() {
    return "alg,seed,alpha,beta,evap,epochs,cities,extent,sets,instance,best,best_epoch,optimum,excess,seconds,curve";
}

std::string CliSweep::FormatRow(const SweepRow& r) {
    std::string line;
    for (const std::string* f :
         {&r.Alg, &r.Seed, &r.Alpha, &r.Beta, &r.Evap, &r.Epochs, &r.Cities, &r.Extent, &r.Sets, &r.Instance}) {
        line += CsvField(*f) + ',';
    }
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", r.Best);
    line += buf;
    line += ',' + std::to_string(r.BestEpoch) + ',';
    if (r.Optimum) {
        line += Shortest(*r.Optimum);
    }
    line += ',';
    if (r.Excess) {
        std::snprintf(buf, sizeof buf, "%.17g", *r.Excess);
        line += buf;
    }
    std::snprintf(buf, sizeof buf, "%.6g", r.Seconds);
    line += ',' + std::string(buf) + ',';
    for (size_t i = 0; i < r.Curve.size(); ++i) {
        line += (i == 0 ? "" : ";") + Shortest(r.Curve[i]);
    }
    return line;
}

namespace {

/** The columns of one row line, checked a group at a time in the order of the columns; each step
 *  is false with the message, naming the column, in error. */
class RowParser {
public:
    RowParser(const std::vector<std::string>& fields, std::string& error) : m_f(fields), m_error(error) {}

    /** The options of the run, with the number of epochs it was to run. */
    bool Options(SweepRow& row, uint64_t& epochs) {
        std::string* options[] = {&row.Alg,    &row.Seed,   &row.Alpha,  &row.Beta, &row.Evap,
                                  &row.Epochs, &row.Cities, &row.Extent, &row.Sets, &row.Instance};
        for (size_t i = 0; i < 10; ++i) {
            *options[i] = m_f[i];
        }
        double v = 0;
        uint64_t whole = 0;
        if (m_f[0].empty()) {
            return Fail(0, "no algorithm");
        }
        // A row of a run without --seed has none; any other seed is a uint32.
        if (!m_f[1].empty() && (!ToWhole(m_f[1], whole) || whole > UINT32_MAX)) {
            return Quoted(1, "is not a seed");
        }
        for (const size_t c : {2, 3, 4}) {
            if (!ToFinite(m_f[c], v)) {
                return Quoted(c, "is not a number");
            }
        }
        if (!ToWhole(m_f[5], epochs) || epochs < 1 || epochs > INT32_MAX) {
            return Quoted(5, "is not a number of epochs (1 or more)");
        }
        if (!m_f[6].empty() && (!ToWhole(m_f[6], whole) || whole < 1 || whole > INT32_MAX)) {
            return Quoted(6, "is not a number of cities");
        }
        if (!m_f[7].empty() && (!ToFinite(m_f[7], v) || v <= 0)) {
            return Quoted(7, "is not an extent");
        }
        return true;
    }

    /** The best length and its epoch, the optimum and the excess, the time. */
    bool Results(SweepRow& row) {
        double v = 0;
        uint64_t whole = 0;
        if (!ToFinite(m_f[10], row.Best) || row.Best < 0) {
            return Quoted(10, "is not a tour length");
        }
        if (!ToWhole(m_f[11], whole) || whole < 1 || whole > INT32_MAX) {
            return Quoted(11, "is not an epoch");
        }
        row.BestEpoch = static_cast<int32_t>(whole);
        if (!m_f[12].empty()) {
            if (!ToFinite(m_f[12], v) || v < 0) {
                return Quoted(12, "is not a tour length");
            }
            row.Optimum = v;
        }
        if (!m_f[13].empty()) {
            if (!ToFinite(m_f[13], v)) {
                return Quoted(13, "is not a number");
            }
            row.Excess = v;
        }
        if (!ToFinite(m_f[14], row.Seconds) || row.Seconds < 0) {
            return Quoted(14, "is not a time in seconds");
        }
        return true;
    }

    /** The best length to date of every epoch, ending at the best length. */
    bool Curve(SweepRow& row) {
        double v = 0;
        std::string value;
        std::istringstream curve(m_f[15]);
        while (std::getline(curve, value, ';')) {
            if (!ToFinite(value, v) || v < 0) {
                return Fail(15,
                            "epoch " + std::to_string(row.Curve.size() + 1) + ": '" + value + "' is not a tour length");
            }
            // The best length to date never grows.
            if (!row.Curve.empty() && v > row.Curve.back()) {
                return Fail(15, "epoch " + std::to_string(row.Curve.size() + 1) + ": '" + value +
                                    "' is longer than the best length before it");
            }
            row.Curve.push_back(v);
        }
        if (row.Curve.empty() || row.Curve.back() != row.Best) {
            return Fail(15, "the curve does not end at the best length " + m_f[10] + ": it is cut short");
        }
        return true;
    }

    /** A curve of as many epochs as the run was to run. */
    bool Complete(const SweepRow& row, uint64_t epochs) {
        // A new colony runs its epochs unless it reached the optimum or a reset ended it; a loaded
        // colony runs on from its own epoch.
        const bool loaded = row.Instance.rfind("graph ", 0) == 0;
        const bool endedEarly =
            (row.Optimum && row.Best <= *row.Optimum) || row.Sets.find("RstAction=") != std::string::npos;
        if (!loaded && (row.Curve.size() > epochs || (row.Curve.size() < epochs && !endedEarly))) {
            return Fail(15, std::to_string(row.Curve.size()) + " epochs in a run of " + m_f[5] + ": it is cut short");
        }
        return true;
    }

private:
    bool Fail(size_t column, const std::string& what) {
        static const char* const kColumns[] = {"alg",     "seed",   "alpha",   "beta",     "evap", "epochs",
                                               "cities",  "extent", "sets",    "instance", "best", "best_epoch",
                                               "optimum", "excess", "seconds", "curve"};
        m_error = "column " + std::to_string(column + 1) + " (" + kColumns[column] + "): " + what;
        return false;
    }
    bool Quoted(size_t column, const char* what) {
        return Fail(column, "'" + m_f[column] + "' " + what);
    }

    const std::vector<std::string>& m_f;
    std::string& m_error;
};

} // namespace

bool CliSweep::ParseRow(const std::string& line, SweepRow& r, std::string& error) {
    const std::vector<std::string> f = SplitCsv(line);
    if (f.size() != 16) {
        error = "expected the 16 columns of a sweep row (" + RowHeader() + "), got " + std::to_string(f.size());
        return false;
    }
    RowParser parser(f, error);
    SweepRow row;
    uint64_t epochs = 0;
    if (!parser.Options(row, epochs) || !parser.Results(row) || !parser.Curve(row) || !parser.Complete(row, epochs)) {
        return false;
    }
    r = std::move(row);
    return true;
}

std::vector<std::string> CliSweep::ExpandList(const std::string& option, const std::string& text) {
    std::vector<std::string> values;
    std::string item;
    std::istringstream in(text + ",");
    constexpr size_t kMaxValues = 100000;
    while (std::getline(in, item, ',')) {
        if (item.empty()) {
            throw ListError(option, "an empty value in the list '", text, "'");
        }
        const size_t dots = item.find("..");
        if (option == "--seed" && dots != std::string::npos) {
            uint64_t lo = 0;
            uint64_t hi = 0;
            const std::string a = item.substr(0, dots);
            const std::string b = item.substr(dots + 2);
            const auto pa = std::from_chars(a.data(), a.data() + a.size(), lo);
            const auto pb = std::from_chars(b.data(), b.data() + b.size(), hi);
            if (a.empty() || b.empty() || pa.ec != std::errc() || pa.ptr != a.data() + a.size() ||
                pb.ec != std::errc() || pb.ptr != b.data() + b.size() || hi > UINT32_MAX) {
                throw ListError(option, "'", item, "' is not a range A..B of seeds");
            }
            if (lo > hi) {
                throw ListError(option, "the range '", item, "' runs backwards");
            }
            if (hi - lo >= kMaxValues) {
                throw ListError(option, "the range '", item, "' has too many seeds");
            }
            for (uint64_t s = lo; s <= hi; ++s) {
                values.push_back(std::to_string(s));
            }
        } else {
            values.push_back(item);
        }
        if (values.size() > kMaxValues) {
            throw CliUsageError{option + ": too many values"};
        }
    }
    return values;
}

namespace {

/** A sweep's run options split into those every run has and one dimension per list option. */
struct SweepDimensions {
    std::vector<std::string> Fixed;
    std::vector<std::pair<std::string, std::vector<std::string>>> Lists; ///< in command-line order
};

/** The values of --set KEY=A,B as KEY=A, KEY=B. */
std::vector<std::string> SetValues(const std::string& v) {
    const size_t eq = v.find('=');
    if (eq == std::string::npos || eq == 0) {
        throw CliUsageError{"--set: expected KEY=VALUE, got '" + v + "'"};
    }
    std::vector<std::string> values;
    for (const std::string& x : CliSweep::ExpandList("--set " + v.substr(0, eq), v.substr(eq + 1))) {
        values.push_back(v.substr(0, eq + 1) + x);
    }
    return values;
}

SweepDimensions Dimensions(const std::vector<std::string>& runArgs) {
    // Fixed options first, then one dimension per list option in command-line order.
    SweepDimensions d;
    bool seeded = false;
    for (size_t i = 0; i < runArgs.size(); ++i) {
        const std::string& a = runArgs[i];
        if (IsRefusedOption(a)) {
            throw CliUsageError{a + ": not in a sweep (each run gives one row)"};
        }
        if (!TakesValue(a)) {
            d.Fixed.push_back(a);
            continue;
        }
        if (i + 1 >= runArgs.size()) {
            throw CliUsageError{a + ": missing value"};
        }
        const std::string& v = runArgs[++i];
        if (a == "--set") {
            d.Lists.emplace_back(a, SetValues(v));
        } else if (IsListOption(a)) {
            seeded = seeded || a == "--seed";
            d.Lists.emplace_back(a, CliSweep::ExpandList(a, v));
        } else {
            d.Fixed.push_back(a);
            d.Fixed.push_back(v);
        }
    }
    if (!seeded) {
        d.Lists.emplace_back("--seed", std::vector<std::string>{"1"}); // reproducible unless told otherwise
    }
    return d;
}

/** The number of combinations; throws CliUsageError, naming the list that passes it, beyond 100000. */
size_t RunCount(const SweepDimensions& d) {
    constexpr size_t kMaxRuns = 100000;
    size_t total = 1;
    for (const auto& [option, values] : d.Lists) {
        total *= values.size();
        if (total > kMaxRuns) {
            throw CliUsageError{option + ": the sweep would have more than 100000 runs"};
        }
    }
    return total;
}

/** The argument lists of the total combinations, the last list varying fastest. */
std::vector<std::vector<std::string>> EveryCombination(const SweepDimensions& d, size_t total) {
    const auto& dims = d.Lists;
    std::vector<std::vector<std::string>> runs;
    std::vector<size_t> at(dims.size(), 0);
    for (size_t r = 0; r < total; ++r) {
        std::vector<std::string> args = d.Fixed;
        for (size_t k = 0; k < dims.size(); ++k) {
            args.push_back(dims[k].first);
            args.push_back(dims[k].second[at[k]]);
        }
        runs.push_back(std::move(args));
        for (size_t k = dims.size(); k-- > 0;) {
            if (++at[k] < dims[k].second.size()) {
                break;
            }
            at[k] = 0;
        }
    }
    return runs;
}

} // namespace

std::vector<std::vector<std::string>> CliSweep::Combinations(const std::vector<std::string>& runArgs) {
    const SweepDimensions dims = Dimensions(runArgs);
    std::vector<std::vector<std::string>> runs = EveryCombination(dims, RunCount(dims));
    // Every run must be one that `run` takes: a bad value is a usage error before anything starts.
    for (const auto& args : runs) {
        CliRunner::ParseRun(args);
    }
    return runs;
}

namespace {

/** The options of a summary's columns: the algorithm, and those that differ between combinations. */
std::vector<size_t> ShownOptions(const RowGroups& groups) {
    std::vector<size_t> shown{0};
    if (groups.empty()) {
        return shown;
    }
    for (size_t k = 1; k < groups.front().first.size(); ++k) {
        for (const auto& g : groups) {
            if (g.first[k] != groups.front().first[k]) {
                shown.push_back(k);
                break;
            }
        }
    }
    return shown;
}

std::vector<std::string> SummaryHead(const std::vector<size_t>& shown) {
    const std::vector<std::string>& names = CliSweep::OptionNames();
    std::vector<std::string> head;
    head.reserve(shown.size() + 12);
    for (const size_t k : shown) {
        head.push_back(names[k == 0 ? 0 : k + 1]);
    }
    for (const char* h : {"runs", "mean", "sd", "min", "median", "max", "excess_mean", "excess_sd", "excess_min",
                          "excess_median", "excess_max", "best_epoch_mean"}) {
        head.emplace_back(h);
    }
    return head;
}

/** The line of one combination: its shown options, then the statistics of its runs. */
std::vector<std::string> SummaryLine(const std::vector<std::string>& key, const std::vector<const SweepRow*>& members,
                                     const std::vector<size_t>& shown) {
    std::vector<std::string> line;
    line.reserve(shown.size() + 12);
    for (const size_t k : shown) {
        line.push_back(key[k]);
    }
    std::vector<double> best;
    std::vector<double> excess;
    double epochs = 0;
    for (const SweepRow* r : members) {
        best.push_back(r->Best);
        if (r->Excess) {
            excess.push_back(*r->Excess);
        }
        epochs += r->BestEpoch;
    }
    const Stats b = Describe(best);
    line.push_back(std::to_string(b.N));
    for (const double v : {b.Mean, b.Sd, b.Min, b.Median, b.Max}) {
        line.push_back(Fixed(v, 2));
    }
    if (excess.size() == members.size()) {
        const Stats x = Describe(excess);
        for (const double v : {x.Mean, x.Sd, x.Min, x.Median, x.Max}) {
            line.push_back(Fixed(v, 3));
        }
    } else {
        line.insert(line.end(), 5, "-");
    }
    line.push_back(Fixed(epochs / static_cast<double>(members.size()), 1));
    return line;
}

/** The table as text in aligned columns: the first left columns (names) to the left, the numbers
 *  to the right, two spaces apart. */
std::string AlignedTable(const std::vector<std::vector<std::string>>& table, size_t left) {
    std::vector<size_t> width(table.front().size(), 0);
    for (const auto& line : table) {
        for (size_t c = 0; c < line.size(); ++c) {
            width[c] = std::max(width[c], line[c].size());
        }
    }
    std::string text;
    for (const auto& line : table) {
        for (size_t c = 0; c < line.size(); ++c) {
            const std::string pad(width[c] - line[c].size(), ' ');
            text += (c == 0 ? "" : "  ") + (c < left ? line[c] + pad : pad + line[c]);
        }
        while (!text.empty() && text.back() == ' ') {
            text.pop_back();
        }
        text += '\n';
    }
    return text;
}

} // namespace

std::string CliSweep::SummaryTable(const std::vector<SweepRow>& rows) {
    const RowGroups groups = Group(rows);
    // Only the options that differ between combinations get a column (the algorithm always).
    const std::vector<size_t> shown = ShownOptions(groups);
    std::vector<std::vector<std::string>> table{SummaryHead(shown)};
    for (const auto& [key, members] : groups) {
        table.push_back(SummaryLine(key, members, shown));
    }
    return AlignedTable(table, shown.size());
}

std::string CliSweep::Usage() {
    return "Usage: myrvex-cli sweep [RUN OPTIONS] [--jobs N] [--out FILE] [--summary FILE] [--resume]\n"
           "                        [--list] [--plot FILE.png]\n"
           "       myrvex-cli summarize FILE... [--summary FILE] [--plot FILE.png]\n"
           "A sweep runs every combination of the run options given as comma-separated lists (--alg,\n"
           "--seed with ranges such as 1..30, --alpha, --beta, --evap, --epochs, --cities, --extent and\n"
           "--set KEY=A,B) as independent runs on N jobs at once (default: every core; fewer, with a\n"
           "message, when N runs would not fit into the available memory), each exactly as\n"
           "`myrvex-cli run` with the same options. One CSV row per run goes to --out or standard\n"
           "output (" +
           RowHeader() +
           "),\n"
           "a summary per combination of the options but the seed to --summary or standard error.\n"
           "The --out file is locked while a sweep writes it, and holds whole rows only. Ctrl+C,\n"
           "SIGTERM and SIGHUP end the runs under way and keep the rows of the finished ones.\n"
           "  --resume      finish an interrupted sweep: runs with a row in --out are not run again\n"
           "                (a last row that was cut off is dropped and its run run again)\n"
           "  --list        print one `myrvex-cli run ... --threads 1 --row` command per run instead,\n"
           "                for a job runner; `summarize` builds the summary from their rows\n"
           "  --plot FILE   draw the mean best-to-date length per epoch of each combination with a band\n"
           "                of one standard deviation\n";
}

std::string CliSweep::SummarizeUsage() {
    return "Usage: myrvex-cli summarize FILE... [--summary FILE] [--plot FILE.png]\n"
           "Reads the rows of sweeps (`sweep --out`, or the rows of `run --row` commands, e.g. from\n"
           "`sweep --list` on a job runner) from every FILE, checks that no run is there twice, and\n"
           "writes the summary per combination of the options but the seed, as a sweep does.\n"
           "  --summary FILE  the summary to FILE instead of standard output\n"
           "  --plot FILE     draw the mean best-to-date length per epoch of each combination with a\n"
           "                  band of one standard deviation\n";
}

SweepRunMemory CliSweep::RunMemoryOf(const CliRunOptions& o) {
    SweepRunMemory m;
    m.ColonySystem = o.Alg == Params::Algorithm(AlgKind::ACS).Name;
    bool search = false;
    m.LsNeighbours = ProcessSettings{}.LsNeighbours;
    if (!o.Tsp.empty()) {
        const TsplibHead head = ReadTsplibHead(o.Tsp);
        m.Cities = head.Dimension;
        m.ExplicitWeights = head.Explicit;
    } else if (!o.Files.LoadGraph.empty()) {
        // A colony graph file names its algorithm and research options itself: the largest.
        m.Cities = kMaxFileCities;
        m.ColonySystem = true;
        search = true;
    } else if (!o.Files.CitiesFile.empty()) {
        m.Cities = kMaxFileCities;
    } else {
        m.Cities = o.Cities;
    }
    for (const auto& [key, value] : o.Sets) {
        int32_t n = 0;
        const bool number = std::from_chars(value.data(), value.data() + value.size(), n).ec == std::errc();
        if (key == Params::LocalSearch.Key) {
            search = value != LocalSearchName(LS_NONE);
        } else if (key == Params::Candidates.Key && number) {
            m.Candidates = n;
        } else if (key == Params::LsNeighbours.Key && number) {
            m.LsNeighbours = n;
        }
    }
    // The sweep gives each run one thread unless the run asks for more (at most one per ant).
    m.SearchThreads = search ? std::clamp(o.Threads.value_or(1), 1, kAntsNumber) : 0;
    return m;
}

uint64_t CliSweep::RunMemoryBytes(const SweepRunMemory& m) {
    // Measured peaks per ordered pair of cities, rounded up: the graph's distances and targets,
    // the pheromone of the colony and of the ants' copies, the tour weights and the traveled
    // marks take about 73 bytes after a few hundred epochs, and the ant colony system, whose
    // ants update the pheromone as they go, about 125.
    const auto n = static_cast<uint64_t>(std::max<int64_t>(m.Cities, 0));
    uint64_t perPair = m.ColonySystem ? 136 : 80;
    perPair += 8 * static_cast<uint64_t>(std::max(m.SearchThreads, 0)); // a distance table per thread
    perPair += m.ExplicitWeights ? 8 : 0;
    uint64_t perCity = 8 * static_cast<uint64_t>(std::max(m.Candidates, 0));
    if (m.SearchThreads > 0) {
        perCity += 16 * static_cast<uint64_t>(std::max(m.LsNeighbours, 0)); // neighbours with their distances
    }
    constexpr uint64_t kProcess = uint64_t{8} << 20; // the program, its libraries and small tables
    return kProcess + n * n * perPair + n * perCity;
}

size_t CliSweep::JobsThatFit(size_t jobs, uint64_t runBytes, std::optional<uint64_t> available) {
    if (!available || runBytes == 0) {
        return jobs;
    }
    // A tenth is left to the sweep itself and to whatever else starts meanwhile.
    const uint64_t usable = *available / 10 * 9;
    return static_cast<size_t>(std::clamp<uint64_t>(usable / runBytes, 1, std::max<size_t>(jobs, 1)));
}

std::optional<uint64_t> CliSweep::AvailableMemory() {
    if (AvailableMemoryOverride()) {
        return AvailableMemoryOverride();
    }
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("MemAvailable:", 0) == 0) {
            std::istringstream fields(line.substr(13));
            uint64_t kb = 0;
            std::string unit;
            if (fields >> kb >> unit && unit == "kB" && kb <= UINT64_MAX / 1024) {
                return kb * 1024;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void CliSweep::SetAvailableMemory(std::optional<uint64_t> bytes) {
    AvailableMemoryOverride() = bytes;
}

void CliSweep::RequestStop() {
    g_stop = true;
}

void CliSweep::SetRowHook(std::function<void(size_t)> hook) {
    RowHook() = std::move(hook);
}

namespace {

/** What the command line of a sweep asks for; the options it does not know are the runs'. */
struct SweepOptions {
    size_t Jobs = std::max(1u, std::thread::hardware_concurrency());
    std::string OutPath;
    std::string SummaryPath;
    std::string PlotPath;
    bool Resume = false;
    bool List = false;
    bool Help = false; ///< the options after --help are not read
    std::vector<std::string> RunArgs;
};

/** Throws CliUsageError for a bad value of the sweep's own options. */
SweepOptions ParseSweepOptions(const std::vector<std::string>& args) {
    SweepOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw CliUsageError{a + ": missing value"};
            }
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.Help = true;
            return o;
        }
        if (a == "--jobs") {
            const std::string& v = value();
            size_t n = 0;
            const auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
            if (v.empty() || ec != std::errc() || ptr != v.data() + v.size() || n < 1 || n > 1024) {
                throw CliUsageError{"--jobs: out of range, allowed 1..1024"};
            }
            o.Jobs = n;
        } else if (a == "--out") {
            o.OutPath = value();
        } else if (a == "--summary") {
            o.SummaryPath = value();
        } else if (a == "--plot") {
            o.PlotPath = value();
        } else if (a == "--resume") {
            o.Resume = true;
        } else if (a == "--list") {
            o.List = true;
        } else {
            o.RunArgs.push_back(a);
            if (TakesValue(a) && i + 1 < args.size()) {
                o.RunArgs.push_back(args[++i]);
            }
        }
    }
    if (o.Resume && o.OutPath.empty()) {
        throw CliUsageError{"--resume: needs the --out FILE of the sweep to finish"};
    }
    return o;
}

/** --list: the command of every run for a job runner, in the order the sweep runs them. */
void ListRuns(const std::vector<std::vector<std::string>>& runs, std::ostream& out) {
    for (const auto& run : runs) {
        // A job runner starts one command per core, as the sweep runs one run per core: each
        // the command the sweep's own run would be.
        out << "myrvex-cli";
        for (const std::string& a : RowRunCommand(run)) {
            out << ' ' << ShellQuote(a);
        }
        out << '\n';
    }
}

/** The summary and the plot are checked before the first run; the summary must not overwrite the rows. */
void CheckReportFiles(const SweepOptions& o) {
    CheckReportPaths(o.SummaryPath, o.PlotPath);
    if (SameFile(o.OutPath, o.SummaryPath)) {
        throw CliUsageError{"--summary: " + o.SummaryPath + " is the --out file of the rows"};
    }
}

/** The most memory any run of the sweep may need, in bytes. */
uint64_t LargestRunBytes(const std::vector<std::vector<std::string>>& runs) {
    uint64_t runBytes = 0;
    // The runs of one combination differ in the seed only: an instance's head is read once.
    std::map<std::vector<std::string>, bool> seen;
    for (const auto& run : runs) {
        std::vector<std::string> key;
        for (size_t i = 0; i < run.size(); ++i) {
            key.push_back(i > 0 && run[i - 1] == "--seed" ? std::string() : run[i]);
        }
        if (seen.emplace(std::move(key), true).second) {
            runBytes = std::max(runBytes, CliSweep::RunMemoryBytes(CliSweep::RunMemoryOf(CliRunner::ParseRun(run))));
        }
    }
    return runBytes;
}

/** jobs, or fewer, said on err, when that many runs at once would not fit into the available memory. */
size_t JobsInMemory(size_t jobs, const std::vector<std::vector<std::string>>& runs, std::ostream& err) {
    const uint64_t runBytes = LargestRunBytes(runs);
    const std::optional<uint64_t> available = CliSweep::AvailableMemory();
    const size_t fitting = CliSweep::JobsThatFit(jobs, runBytes, available);
    if (fitting < jobs && fitting < runs.size()) {
        err << "myrvex-cli: sweep: " << fitting << (fitting == 1 ? " run" : " runs") << " at a time, not " << jobs
            << ": a run may need " << (runBytes >> 20) << " MB and " << (*available >> 20)
            << " MB of memory are available\n";
        return fitting;
    }
    return jobs;
}

/** The indices of the runs still to run: every run, or on --resume those without a row yet. */
std::vector<size_t> RunsToDo(const std::vector<std::vector<std::string>>& runs, const std::vector<SweepRow>& rows) {
    std::set<std::string> done;
    for (const SweepRow& r : rows) {
        done.insert(r.RunKey());
    }
    // Runs with a row already are skipped; the others are counted and run. A resumed run is known
    // by the options of the row it would print.
    std::vector<size_t> todo;
    for (size_t r = 0; r < runs.size(); ++r) {
        if (done.empty() || done.count(CliSweep::RowOptions(CliRunner::ParseRun(runs[r])).RunKey()) == 0) {
            todo.push_back(r);
        }
    }
    return todo;
}

/** How the runs of a sweep came out. */
struct SweepTally {
    size_t ToDo = 0;
    size_t Finished = 0; ///< with their rows written
    size_t Failed = 0;   ///< said on err
    /** The runs that were not started, or ended by a stop, or whose rows the rows file did not take. */
    size_t Missing() const {
        return ToDo - Finished - Failed;
    }
};

/**
 * Runs the runs of a sweep as forked children, at most jobs at once, and collects their rows
 * into rows and sink. A stop (Ctrl+C, RequestStop) starts no more runs; a stop signal or a rows
 * file that takes no more rows also ends the runs under way.
 */
class RunPool {
public:
    RunPool(const std::vector<std::vector<std::string>>& runs, std::vector<size_t> todo, size_t jobs, RowsOut& sink,
            std::vector<SweepRow>& rows, std::ostream& err)
        : m_runs(runs), m_todo(std::move(todo)), m_jobs(jobs), m_sink(sink), m_rows(rows), m_err(err),
          m_progress(&err == &std::cerr && isatty(STDERR_FILENO) != 0) {
        m_tally.ToDo = m_todo.size();
    }

    /** Returns once no run is under way and none is to start. Throws when a run can't be started
     *  or waited for, after ending every run under way. */
    SweepTally Run() {
        try {
            while (MayStart() || !m_children.empty()) {
                // A signal or a rows file that takes no more rows ends the runs under way.
                if (g_signalled != 0 || m_sink.Failed()) {
                    EndRuns();
                }
                StartRuns();
                Collect(Wait());
            }
        } catch (...) {
            KillRuns();
            throw;
        }
        if (m_progress) {
            m_err << "\n";
        }
        return m_tally;
    }

private:
    bool MayStart() const {
        return m_next < m_todo.size() && !Stopping() && !m_sink.Failed();
    }

    void StartRuns() {
        while (m_children.size() < m_jobs && MayStart()) {
            m_children.push_back(StartRun(m_todo[m_next], m_runs[m_todo[m_next]]));
            ++m_next;
        }
    }

    /** Waits a little for output of the runs; the result has the events of each run. */
    std::vector<pollfd> Wait() {
        std::vector<pollfd> fds;
        fds.reserve(m_children.size());
        for (const Child& c : m_children) {
            fds.push_back({c.Fd, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), 200) < 0 && errno != EINTR) {
            throw std::runtime_error("sweep: waiting for the runs failed");
        }
        return fds;
    }

    void Collect(const std::vector<pollfd>& fds) {
        // From the back, so that a run taken out leaves the places of those before it.
        for (size_t k = fds.size(); k-- > 0;) {
            if ((fds[k].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                Read(k);
            }
        }
    }

    /** Reads what run k printed; once its pipe is closed, reaps it and takes its row. */
    void Read(size_t k) {
        Child& c = m_children[k];
        char buf[65536];
        const ssize_t n = read(c.Fd, buf, sizeof buf);
        if (n > 0) {
            c.Output.append(buf, static_cast<size_t>(n));
            return;
        }
        if (n < 0 && errno == EINTR) {
            return;
        }
        close(c.Fd);
        int status = 0;
        while (waitpid(c.Pid, &status, 0) < 0 && errno == EINTR) {
        }
        Record(c, status);
        m_children.erase(m_children.begin() + static_cast<std::ptrdiff_t>(k));
        ShowProgress();
    }

    /** The row of an ended run, or its failure on err; a run ended by a signal is only missing. */
    void Record(const Child& c, int status) {
        const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !c.Output.empty() && c.Output.front() != '!';
        SweepRow row;
        std::string error;
        std::string line = c.Output;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        if (ok && CliSweep::ParseRow(line, row, error)) {
            Keep(line, std::move(row));
        } else if (!WIFSIGNALED(status)) {
            ReportFailure(c);
        }
    }

    void Keep(const std::string& line, SweepRow row) {
        // Once the rows file takes no more, this run is missing like the others.
        if (!m_sink.Write(line)) {
            return;
        }
        m_rows.push_back(std::move(row));
        ++m_tally.Finished;
        if (RowHook()) {
            RowHook()(m_tally.Finished);
        }
    }

    void ReportFailure(const Child& c) {
        ++m_tally.Failed;
        m_err << "myrvex-cli: run failed:";
        for (const std::string& a : m_runs[c.Run]) {
            m_err << ' ' << ShellQuote(a);
        }
        m_err << "\n" << (c.Output.size() > 1 ? c.Output.substr(1) : std::string("\n"));
    }

    void ShowProgress() {
        if (m_progress) {
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - m_started).count();
            m_err << Bar(m_tally.Finished + m_tally.Failed, m_todo.size(), s) << std::flush;
        }
    }

    /** Tells every run to end; each is reaped when its pipe closes. */
    void EndRuns() {
        for (Child& c : m_children) {
            if (!c.Ended) {
                kill(c.Pid, SIGTERM);
                c.Ended = true;
            }
        }
    }

    /** Ends and reaps every run at once. */
    void KillRuns() {
        for (Child& c : m_children) {
            kill(c.Pid, SIGTERM);
            waitpid(c.Pid, nullptr, 0);
            close(c.Fd);
        }
    }

    const std::vector<std::vector<std::string>>& m_runs;
    const std::vector<size_t> m_todo;
    const size_t m_jobs;
    RowsOut& m_sink;
    std::vector<SweepRow>& m_rows;
    std::ostream& m_err;
    const bool m_progress; ///< a progress bar on a terminal
    const std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::vector<Child> m_children;
    size_t m_next = 0; ///< the next of m_todo to start
    SweepTally m_tally;
};

/** The end of a sweep: a failed write of rows, else the report, then the runs that are missing.
 *  Returns the exit code. */
int EndSweep(const SweepTally& tally, size_t runCount, RowsOut& sink, const std::vector<SweepRow>& rows,
             const SweepOptions& o, std::ostream& err) {
    sink.Close();
    const size_t missing = tally.Missing();
    if (sink.Failed()) {
        err << "myrvex-cli: " << sink.Error() << "\n";
        if (missing > 0) {
            err << "myrvex-cli: " << missing << " of " << runCount
                << " runs are missing; the same sweep with --resume finishes it\n";
        }
        return 1;
    }
    if (!Report(rows, o.SummaryPath, o.PlotPath, err, "standard error", err)) {
        return 1;
    }
    if (missing > 0) {
        err << "myrvex-cli: interrupted: " << missing << " of " << runCount
            << " runs are missing; the same sweep with --resume finishes it\n";
        return g_signalled != 0 ? 128 + g_signalled : 130;
    }
    return tally.Failed > 0 ? 1 : 0;
}

} // namespace

int CliSweep::Sweep(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SweepOptions options = ParseSweepOptions(args);
    if (options.Help) {
        out << Usage();
        return 0;
    }
    const std::vector<std::vector<std::string>> runs = Combinations(options.RunArgs);
    if (options.List) {
        ListRuns(runs, out);
        return 0;
    }
    CheckReportFiles(options);
    // Each run takes its own memory: no more at once than the machine holds.
    const size_t jobs = JobsInMemory(options.Jobs, runs, err);

    const SweepSignals handlers;

    // The rows already there when resuming.
    std::vector<SweepRow> rows;
    RowsOut sink(options.OutPath, out);
    if (!sink.Open(options.Resume, rows, err)) {
        return 1;
    }
    RunPool pool(runs, RunsToDo(runs, rows), jobs, sink, rows, err);
    const SweepTally tally = pool.Run();
    return EndSweep(tally, runs.size(), sink, rows, options, err);
}

namespace {

/** The command line of summarize: the files of rows, and where the report goes. */
struct SummarizeOptions {
    std::vector<std::string> Files;
    std::string SummaryPath;
    std::string PlotPath;
    bool Help = false; ///< the options after --help are not read
};

/** Throws CliUsageError for an unknown option, a missing value or no file. */
SummarizeOptions ParseSummarizeOptions(const std::vector<std::string>& args) {
    SummarizeOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            o.Help = true;
            return o;
        }
        if (a == "--summary" || a == "--plot") {
            if (i + 1 >= args.size()) {
                throw CliUsageError{a + ": missing value"};
            }
            (a == "--summary" ? o.SummaryPath : o.PlotPath) = args[++i];
        } else if (a.rfind("--", 0) == 0) {
            throw CliUsageError{"unknown option '" + a + "'"};
        } else {
            o.Files.push_back(a);
        }
    }
    if (o.Files.empty()) {
        throw CliUsageError{"summarize: expected one or more FILE"};
    }
    return o;
}

/** The rows of every file in turn; false, with the message on err, at the first file that can't
 *  be read, holds a line that is no row, repeats a run or has no rows at all. */
bool ReadRowFiles(const std::vector<std::string>& files, std::vector<SweepRow>& rows, std::ostream& err) {
    RowIndex seen;
    for (const std::string& f : files) {
        const size_t before = rows.size();
        if (!ReadRows(f, rows, seen, err)) {
            return false;
        }
        // A file without rows is no record of a run: most likely the wrong file.
        if (rows.size() == before) {
            err << "myrvex-cli: " << f << ": no rows (" << CliSweep::RowHeader() << ")\n";
            return false;
        }
    }
    return true;
}

} // namespace

int CliSweep::Summarize(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const SummarizeOptions o = ParseSummarizeOptions(args);
    if (o.Help) {
        out << SummarizeUsage();
        return 0;
    }
    CheckReportPaths(o.SummaryPath, o.PlotPath);
    std::vector<SweepRow> rows;
    if (!ReadRowFiles(o.Files, rows, err)) {
        return 1;
    }
    if (!Report(rows, o.SummaryPath, o.PlotPath, out, "standard output", err)) {
        return 1;
    }
    return 0;
}
