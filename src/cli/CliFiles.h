#pragma once

#include <filesystem>
#include <iosfwd>
#include <map>
#include <memory>
#include <streambuf>
#include <string>
#include <vector>

#include "engine/CASTravelBase.h"
#include "engine/CColony.h"
#include "engine/CColonyGraph.h"
#include "engine/CVertex.h"
#include "files/FileKindTable.h"

class CChartContainerData;
class CStartCitiesData;

/** The file options of `myrvex-cli run`: what is read before the run and written after it. */
struct CliFileOptions {
    std::string CitiesFile; ///< --cities-file: the cities come from a cities file
    std::string LoadGraph;  ///< --load-graph: the colony comes from a colony graph file
    /** The files the kinds' save options name (--save-cities, --save-graph with its companions...). */
    std::map<FileKind, std::string> SavePaths;

    bool SavesAny() const {
        return !SavePaths.empty();
    }
    /** The file the kind's save option names; empty when none does. */
    std::string SavePath(FileKind kind) const {
        const auto it = SavePaths.find(kind);
        return it != SavePaths.end() ? it->second : std::string();
    }
};

/** A file the command line names could not be read or written: exit 1 with its messages. */
struct CliFileError {
    std::string Message;
};

/** A file that a command will write, as its option names it. */
struct CliOutput {
    std::string Option; ///< the option that names it, for the message: "--stats-csv"
    std::string Path;   ///< nothing is checked when empty
    /** The command's own failure line after the reason ("Operation 'Save Cities' Failed"), as
     *  when the write itself fails; none when null. */
    const char* Failed = nullptr;
};

/** Standard output of the program: a buffer over the descriptor that keeps the system's reason
 *  for a failed write, so that the message can give it. */
class CliOutputBuf : public std::streambuf {
public:
    explicit CliOutputBuf(int fd);
    /** The reason of the first write that failed; 0 when none did. */
    int Errno() const {
        return m_errno;
    }
    /** Writes what is buffered and closes the descriptor (one that was never open is no failure);
     *  false when a write or the close failed, now or before. */
    bool Close();

protected:
    int_type overflow(int_type ch) override;
    int sync() override;

private:
    bool Drain();

    int m_fd;
    int m_errno = 0;
    bool m_failed = false;
    std::vector<char> m_buf;
};

/**
 * The files of the command-line runner: `myrvex-cli info FILE` and the reading and writing that
 * `run` does with them, each as the desktop program's command does it.
 */
class CliFiles {
public:
    /** Text from a file (or a message quoting one) as the terminal may show it: control and escape
     *  characters become \xHH, line by line, so that its line breaks stay. */
    static std::string Printable(const std::string& text);

    /** Whether option is one of the file options. */
    static bool IsOption(const std::string& option);
    /** Takes one --cities-file, --load-graph or save option of a file kind with its value; false
     *  when the option is none of them. Throws CliUsageError for a name without the ".xml"
     *  extension. */
    static bool ParseOption(const std::string& option, const std::string& value, CliFileOptions& files);

    /** "info": recognises the file kind by its extension (TSPLIB) or its root, reads it with the
     *  kind's reader and prints its summary to out; the reader's message and notes go to err.
     *  Returns the exit code (0 or 1). */
    static int Info(const std::string& path, std::ostream& out, std::ostream& err);

    /** Reads a cities file; throws CliFileError with the reader's message. */
    static void LoadCities(const std::string& path, CitiesTable& cities, float& extent);

    /** "Load Graph From File": the colony graph file, committed into the targets, then its
     *  companions into charts and citiesChart. Returns true when the file brought its own charts.
     *  Companions that could not be read are named on err with their readers' messages.
     *  Throws CliFileError with the reader's message. */
    static bool LoadGraph(const std::string& path, CColonyGraph& cityGraph, CitiesTable& cities,
                          std::unique_ptr<CASTravelBase>& alg, CColony& colony, CChartContainerData& charts,
                          CStartCitiesData& citiesChart, std::ostream& err);

    /** Why no file could be written at path the way the program writes its files (through a
     *  temporary file beside it): no such folder, a folder or a write-protected file in its place,
     *  a folder that takes no new file. Empty when it can be written. Checking changes nothing: the
     *  trial temporary file is removed at once and a file already there is not touched. A device
     *  or a pipe is refused, as the safe writer refuses it (CheckOutputPath lets it pass). */
    static std::string OutputProblem(const std::filesystem::path& path);

    /** Checks every output before any work is done for it, so that a long computation is not lost
     *  to a file that can't be written at its end. Throws CliFileError "OPTION: reason" (and the
     *  output's failure line) for the first that fails. */
    static void CheckOutputs(const std::vector<CliOutput>& outputs);

    /** The outputs that SaveAll writes, each file with the companions it will have (the
     *  start-cities chart only when citiesChartDue), in the order of the kinds. */
    static std::vector<CliOutput> SaveOutputs(const CliFileOptions& files, bool citiesChartDue);

    /** Refuses before the run a file that its writer would refuse at the end (a colony graph file
     *  of a colony too large to be read back); throws CliFileError with the writer's message. */
    static void CheckSavable(const CliFileOptions& files, const CColony& colony);

    /** "NAME: can't be written", with the system's reason when err is not 0. */
    static std::string WriteError(const std::string& name, int err);
    /** The system's reason for the failure of out when it writes through a CliOutputBuf, else 0. */
    static int OutputErrno(const std::ostream& out);

    /** The end of the program: flushes standard output (written through out) and standard error
     *  and closes standard output, so that a write the system refuses only then (a full disk, a
     *  network file system) fails the command too. Returns code, or 1 when code was 0 and a stream
     *  failed; the failure of standard output is said on standard error. */
    static int CloseStandardStreams(int code, CliOutputBuf& out);

    /** Writes every file the options name, as the menu commands write them. Messages of failed
     *  writes go to err; returns false when any write failed. */
    static bool SaveAll(const CliFileOptions& files, const CitiesTable& cities, const CColony& colony,
                        const CASTravelBase* alg, const CChartContainerData& charts,
                        const CStartCitiesData& citiesChart, std::ostream& err);

    /** Refuses, before anything runs, an output file that could not be written: a path that is a
     *  folder or lies in a missing folder, or a file or folder without write permission (a new
     *  file and the temporary file of a safe write need the folder). Throws CliFileError naming
     *  option and path. For the files of a sweep, which may be a device or a pipe written where
     *  it is; its messages are a sweep's own, so it does not go through OutputProblem. */
    static void CheckOutputPath(const std::string& option, const std::string& path);
};
