/*
 * Carries out the file side of the command line: options are parsed into CliFileOptions, inputs
 * are loaded, outputs are checked ahead of the work and written after it. Parsing, checking and
 * saving walk the table of file kinds, so a kind's row decides its option, refusal, companions and
 * save. Loads and checks throw on the first failure, while Info and SaveAll report on err and
 * return a result. CliOutputBuf buffers a descriptor and keeps the errno of a failed write, which
 * CloseStandardStreams turns into a message and an exit code.
 */
#include "cli/CliFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "cli/CliRunner.h"
#include "chart/CChartContainerData.h"
#include "engine/CAlgRegistry.h"
#include "engine/CMMASTravel.h"
#include "engine/LocalSearch.h"
#include "params/ProcessSettings.h"
#include "files/CCitiesFile.h"
#include "files/CColonyGraphFile.h"
#include "files/CGraphCompanions.h"
#include "files/CSafeFileWriter.h"
#include "files/XmlFile.h"
#include "stats/CStartCitiesData.h"

namespace {

// The reader's message is escaped because it may quote the file; the fallback is the program's own
// text and is used as it is.
std::string Describe(const FileResult& r, const std::string& fallback) {
    return r.Message.empty() ? fallback : CliFiles::Printable(r.Message);
}

int InfoFail(std::ostream& err, const std::string& path, const FileResult& r) {
    err << "myrvex-cli: " << path << ": " << Describe(r, "can't be read") << "\n";
    return 1;
}

} // namespace

std::string CliFiles::Printable(const std::string& text) {
    return EscapeLinesForMessage(text);
}

bool CliFiles::IsOption(const std::string& option) {
    if (option == "--cities-file" || option == "--load-graph") {
        return true;
    }
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.SaveOption != nullptr && option == k.SaveOption) {
            return true;
        }
    }
    return false;
}

bool CliFiles::ParseOption(const std::string& option, const std::string& value, CliFileOptions& f) {
    std::string* target = nullptr;
    if (option == "--cities-file") {
        target = &f.CitiesFile;
    } else if (option == "--load-graph") {
        target = &f.LoadGraph;
    } else {
        for (const FileKindDef& k : FileKinds::All()) {
            if (k.SaveOption != nullptr && option == k.SaveOption) {
                // An option given twice keeps the last name, since both refer to the same entry.
                // SaveAll and CheckSavable later find the path under this kind.
                target = &f.SavePaths[k.Kind];
                break;
            }
        }
    }
    // An unknown option is told by the return value before its value is looked at, so the
    // extension rule applies to file options alone.
    if (target == nullptr) {
        return false;
    }
    // The file dialogs take only names ending in ".xml".
    if (!CGraphCompanions::HasXmlExtension(value)) {
        throw CliUsageError{option + ": '" + value + "' does not end in .xml"};
    }
    *target = value;
    return true;
}

namespace {

FileResult CantLoad(const std::string& why) {
    return FileResult::Failure(FC_LOAD_FAILED, FileMsg::WithDetail(FileMsg::CantLoad, why), FileMessageKind::ErrorBox);
}

/** The local name of a file's root element, read from its start alone; the whole document is
 *  parsed only when it is in another encoding than UTF-8 or has a document type. */
FileResult RootOf(const std::string& path, std::string& root) {
    // Only a regular file is opened: opening a FIFO would wait for a writer.
    if (const std::string why = UnreadableReason(path); !why.empty()) {
        return CantLoad(why);
    }
    // Cleared first because a stream that fails to open need not set errno, and a stale value
    // would give a false reason.
    errno = 0;
    std::ifstream in(path, std::ios::in | std::ios::binary);
    if (!in.is_open()) {
        return CantLoad(SystemReason(errno, "it can't be opened"));
    }
    // The callback returns -1 for a read error and 0 at the end of the file. A short last read
    // sets failbit and eofbit but not badbit, so its bytes still count.
    CXmlChunkReader reader(
        [&in](char* buf, size_t size) -> std::ptrdiff_t {
            in.read(buf, static_cast<std::streamsize>(size));
            return in.bad() ? -1 : static_cast<std::ptrdiff_t>(in.gcount());
        },
        kMaxColonyRootChild);
    const CXmlChunkReader::Status st = reader.Start();
    if (st == CXmlChunkReader::Status::Ok) {
        // A namespace prefix is cut off: "a:root" gives "root", and a name without a colon stays
        // whole.
        const size_t colon = reader.RootName().rfind(':');
        root = colon == std::string::npos ? reader.RootName() : reader.RootName().substr(colon + 1);
        return FileResult::Success();
    }
    // Unsupported says only that the chunk reader can't handle this document, so it goes on to the
    // full parse; any other status is final.
    if (st != CXmlChunkReader::Status::Unsupported) {
        return CantLoad(reader.Error());
    }
    std::string bytes;
    FileResult r = ReadFileBytes(path, bytes, FileMsg::CantLoad);
    if (!r.Ok()) {
        return r;
    }
    pugi::xml_document doc;
    r = LoadXml(doc, bytes, FileMsg::CantLoad);
    if (r.Ok()) {
        root = std::string(LocalName(doc.document_element()));
    }
    return r;
}

} // namespace

int CliFiles::Info(const std::string& path, std::ostream& out, std::ostream& err) {
    // A TSPLIB file is known by its extension, an XML file by its root; then the kind's own reader
    // reads the file, once.
    const FileKindDef* kind = FileKinds::ByExtension(path);
    // The root is read only when the extension settles nothing, so a file known by its extension
    // never goes through the XML reader here.
    if (kind == nullptr) {
        std::string root;
        const FileResult r = RootOf(path, root);
        if (!r.Ok()) {
            return InfoFail(err, path, r);
        }
        kind = FileKinds::ByRoot(root);
        if (kind == nullptr) {
            err << "myrvex-cli: " << path << ": not a file of this program (root '" << EscapeForMessage(root) << "')\n";
            return 1;
        }
    }
    // A kind without a summary is named and counts as success: the exit code is 0.
    if (kind->Summarize == nullptr) {
        out << "kind: " << kind->Title << "\nnot read back: written for inspection only\n";
        return 0;
    }
    // Nothing of a file that fails to read is printed.
    std::ostringstream text;
    FileSummary summary{text, {}};
    const FileResult r = kind->Summarize(path, summary);
    // Notes are printed whether or not the read succeeded, ahead of any failure message.
    for (const std::string& note : summary.Notes) {
        err << "myrvex-cli: " << note << "\n";
    }
    if (!r.Ok()) {
        return InfoFail(err, path, r);
    }
    out << "kind: " << kind->Title << "\n" << text.str();
    return 0;
}

void CliFiles::LoadCities(const std::string& path, CitiesTable& cities, float& extent) {
    const FileResult r = CCitiesFile::ReadFile(path, cities, extent);
    if (!r.Ok()) {
        throw CliFileError{path + ": " + Describe(r, "not a cities file")};
    }
}

bool CliFiles::LoadGraph(const std::string& path, CColonyGraph& cityGraph, CitiesTable& cities,
                         std::unique_ptr<CASTravelBase>& alg, CColony& colony, CChartContainerData& charts,
                         CStartCitiesData& citiesChart, std::ostream& err) {
    const FileResult r = CColonyGraphFile::Load(path, ColonyGraphTargets{cityGraph, cities, alg, colony});
    if (!r.Ok()) {
        throw CliFileError{path + ": " + Describe(r, "not a colony graph file") + "\nFailed to load file " + path};
    }
    // The colony must be loaded first, since it and its StatMask are passed to the companions'
    // load. A companion that fails is reported and does not throw, unlike the graph itself.
    const CGraphCompanions::LoadOutcome out =
        CGraphCompanions::Load(path, colony, colony.Context->Settings.StatMask, charts, citiesChart);
    // What was ignored is said: the run goes on without those charts.
    for (size_t i = 0; i < out.Messages.size(); ++i) {
        // Messages and MessageFiles run in parallel: entry i of one belongs to entry i of the
        // other.
        err << "myrvex-cli: " << out.MessageFiles[i].string() << ": " << Printable(out.Messages[i].Message) << "\n";
    }
    if (!out.IgnoredFile.empty()) {
        err << "myrvex-cli: " << out.IgnoredFile.string() << ": ignored; the charts begin again at epoch "
            << colony.Curr_Epoch << "\n";
    }
    return out.ChartsLoaded;
}

std::string CliFiles::OutputProblem(const std::filesystem::path& path) {
    // A path that ends in a separator, such as "out/", has no file name; it skips the folder tests
    // and is left to the trial writer.
    if (path.has_filename()) {
        // A bare name such as "a.xml" has no parent path and belongs to the current folder.
        const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
        std::error_code ec;
        const std::filesystem::file_status st = std::filesystem::status(folder, ec);
        if (st.type() == std::filesystem::file_type::not_found) {
            return "can't write '" + path.string() + "': no folder '" + folder.string() + "'";
        }
        // When status failed for another reason than a missing folder, nothing is claimed here and
        // the trial below decides.
        if (!ec && !std::filesystem::is_directory(st)) {
            return "can't write '" + path.string() + "': '" + folder.string() + "' is not a folder";
        }
    }
    // The writer's own rules decide, so the check says what the write at the end would say.
    CSafeFileWriter trial(path);
    if (!trial.Open()) {
        return trial.Error();
    }
    trial.Discard();
    return {};
}

void CliFiles::CheckOutputs(const std::vector<CliOutput>& outputs) {
    for (const CliOutput& o : outputs) {
        if (o.Path.empty()) {
            continue;
        }
        const std::string problem = OutputProblem(o.Path);
        if (!problem.empty()) {
            throw CliFileError{o.Option + ": " + problem + (o.Failed != nullptr ? std::string("\n") + o.Failed : "")};
        }
    }
}

std::vector<CliOutput> CliFiles::SaveOutputs(const CliFileOptions& f, bool citiesChartDue) {
    std::vector<CliOutput> outputs;
    for (const FileKindDef& k : FileKinds::All()) {
        if (k.SaveOption == nullptr) {
            continue;
        }
        // A kind whose option was not given is still listed, with an empty path that CheckOutputs
        // skips; its companions are not asked for.
        const std::string path = f.SavePath(k.Kind);
        outputs.push_back({k.SaveOption, path, k.SaveFailed});
        // A run always leaves charts to save beside the graph.
        if (!path.empty() && k.Companions != nullptr) {
            for (const std::filesystem::path& companion : k.Companions(path, citiesChartDue)) {
                outputs.push_back({k.SaveOption, companion.string(), k.SaveFailed});
            }
        }
    }
    return outputs;
}

void CliFiles::CheckSavable(const CliFileOptions& f, const CColony& colony) {
    // SaveOption is used below without a null test: ParseOption enters only kinds that have one.
    for (const auto& [kind, path] : f.SavePaths) {
        const FileKindDef& k = FileKinds::Of(kind);
        if (k.Refusal == nullptr) {
            continue;
        }
        const FileResult r = k.Refusal(colony);
        if (!r.Ok()) {
            throw CliFileError{std::string(k.SaveOption) + ": '" + path + "': " + Describe(r, "not enough cities") +
                               "\n" + k.SaveFailed};
        }
    }
}

std::string CliFiles::WriteError(const std::string& name, int err) {
    return name + ": can't be written" + (err != 0 ? std::string(": ") + std::strerror(err) : std::string());
}

int CliFiles::OutputErrno(const std::ostream& out) {
    // The cast gives null for a stream over another kind of buffer, and then no reason is known.
    const auto* buf = dynamic_cast<const CliOutputBuf*>(out.rdbuf());
    return buf != nullptr ? buf->Errno() : 0;
}

int CliFiles::CloseStandardStreams(int code, CliOutputBuf& out) {
    // The flush comes before the close, while the descriptor can still take the data. Both the
    // stream and the buffer are tested afterwards, since either can hold the failure.
    std::cout.flush();
    // Some file systems report a failed write only when the file is closed.
    const bool outFailed = !out.Close() || !std::cout;
    // A command that has already failed keeps its own code, and a failure of standard output is
    // not reported on top of it.
    if (code != 0) {
        return code;
    }
    if (outFailed) {
        std::cerr << "myrvex-cli: " << WriteError("standard output", out.Errno()) << "\n";
    }
    std::cerr.flush();
    // A failed standard error can't be said anywhere: the exit status says it.
    return outFailed || !std::cerr ? 1 : 0;
}

// The whole vector, 65536 bytes, is the put area. The vector must not be resized later, because
// the stream's pointers lead into it.
CliOutputBuf::CliOutputBuf(int fd) : m_fd(fd), m_buf(size_t{1} << 16) {
    setp(m_buf.data(), m_buf.data() + m_buf.size());
}

CliOutputBuf::int_type CliOutputBuf::overflow(int_type ch) {
    if (!Drain()) {
        return traits_type::eof();
    }
    // Drain has emptied the buffer, so ch has room. For eof there is nothing to store, and not_eof
    // turns it into a value that means success.
    if (!traits_type::eq_int_type(ch, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(ch);
        pbump(1);
    }
    return traits_type::not_eof(ch);
}

int CliOutputBuf::sync() {
    return Drain() ? 0 : -1;
}

bool CliOutputBuf::Drain() {
    // Both ends are taken before setp moves pptr back to the start; the bytes themselves stay in
    // m_buf until they are written.
    const char* p = pbase();
    const char* end = pptr();
    // What could not be written is dropped: the stream has failed and says so.
    setp(m_buf.data(), m_buf.data() + m_buf.size());
    // One write may take less than it was given: if 60 of 100 bytes go out, p moves on by 60 and
    // the next call asks for 40. After a failure m_failed stays set, so later calls write nothing.
    while (p < end && !m_failed) {
        const ssize_t n = ::write(m_fd, p, static_cast<size_t>(end - p));
        // A signal interrupted the call before anything was written, so the same bytes are tried
        // again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            m_failed = true;
            // A write that returns 0 sets no errno; EIO takes its place so that Errno is not 0
            // after a failure.
            m_errno = n < 0 ? errno : EIO;
            break;
        }
        p += n;
    }
    return !m_failed;
}

bool CliOutputBuf::Close() {
    const bool written = Drain();
    if (m_fd >= 0) {
        // A failed close is recorded only when the data went out, so the reason of an earlier
        // failed write is not overwritten.
        if (::close(m_fd) != 0 && errno != EBADF && written) {
            m_failed = true;
            m_errno = errno;
        }
        // A second Close then skips the system call, which could otherwise hit a descriptor that
        // has been given the same number since.
        m_fd = -1;
    }
    return !m_failed;
}

bool CliFiles::SaveAll(const CliFileOptions& f, const CitiesTable& cities, const CColony& colony,
                       const CASTravelBase* alg, const CChartContainerData& charts, const CStartCitiesData& citiesChart,
                       std::ostream& err) {
    bool ok = true;
    // The cities go with the extent of the colony's graph.
    const FileSources sources{cities, colony.Graph.Props().CitiesExtent, colony, alg, charts, citiesChart};
    for (const FileKindDef& k : FileKinds::All()) {
        const std::string path = f.SavePath(k.Kind);
        if (k.SaveOption == nullptr || path.empty()) {
            continue;
        }
        // A failed save only clears ok; the remaining kinds are still written, so one bad path
        // does not cost the other results.
        const FileSaveOutcome out = k.Save(path, sources);
        if (!out.Result.Ok()) {
            ok = false;
            // FailedFile names the file that failed, which may be a companion; when it is empty
            // the option's own path is named.
            err << "myrvex-cli: " << (out.FailedFile.empty() ? path : out.FailedFile.string()) << ": "
                << (out.Result.Message.empty() ? "" : out.Result.Message + "\n") << k.SaveFailed << "\n";
        }
    }
    return ok;
}

void CliFiles::CheckOutputPath(const std::string& option, const std::string& path) {
    // This throws on every call, so the code after a refusal is not reached.
    auto refuse = [&](const std::string& why) { throw CliFileError{option + ": " + path + ": " + why}; };
    if (path.empty()) {
        refuse("no file name given");
    }
    const std::filesystem::path p(path);
    const std::filesystem::path folder = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    struct stat st {};
    // stat follows symbolic links, so the tests below judge the target of a link.
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            refuse("is a folder");
        }
        if (::access(path.c_str(), W_OK) != 0) {
            refuse(std::string("can't be written (") + std::strerror(errno) + ")");
        }
        // A regular file goes on to the folder tests even though it is writable itself.
        if (!S_ISREG(st.st_mode)) {
            return; // a device or a pipe is written where it is
        }
    } else if (errno != ENOENT) {
        // ENOENT alone passes, since the file may simply be new; the folder tests then decide.
        // Other errors, such as a file standing where a folder is needed, are final.
        refuse(std::string("can't be written (") + std::strerror(errno) + ")");
    }
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        refuse("the folder " + folder.string() + " does not exist");
    }
    // Creating a file in a folder takes both write and search permission on it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        refuse("the folder " + folder.string() + " can't be written (" + std::strerror(errno) + ")");
    }
}
