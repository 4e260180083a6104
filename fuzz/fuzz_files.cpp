// The fuzz target of every file kind that is read back: MYRVEX_FUZZ_KIND names the kind by its
// row's Name, and with the value "list" the target prints those names and ends. A kind fuzzes its
// reader alone unless it registers a check of its own.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "files/FileKindTable.h"

namespace {

std::map<std::string, FuzzCheck>& Checks() {
    static std::map<std::string, FuzzCheck> checks;
    return checks;
}

const FileKindDef* g_kind = nullptr;
FuzzCheck g_check = nullptr;

} // namespace

bool RegisterFuzzCheck(const char* name, FuzzCheck check) {
    Checks()[name] = check;
    return true;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("MYRVEX_FUZZ_KIND");
    if (name != nullptr && std::string_view(name) == "list") {
        for (const FileKindDef& k : FileKinds::All()) {
            if (k.Read != nullptr) {
                std::printf("%s\n", k.Name);
            }
        }
        std::exit(0);
    }
    // A check under a name the table does not read back would never run.
    for (const auto& [checked, check] : Checks()) {
        const FileKindDef* k = FileKinds::ByName(checked);
        if (k == nullptr || k->Read == nullptr) {
            std::fprintf(stderr, "fuzz_files: a check for '%s', which is no kind that is read back\n", checked.c_str());
            std::exit(2);
        }
    }
    g_kind = name != nullptr ? FileKinds::ByName(name) : nullptr;
    if (g_kind == nullptr || g_kind->Read == nullptr) {
        std::fprintf(stderr, "fuzz_files: MYRVEX_FUZZ_KIND names no kind that is read back (try \"list\")\n");
        std::exit(2);
    }
    const auto it = Checks().find(g_kind->Name);
    g_check = it != Checks().end() ? it->second : nullptr;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (g_check != nullptr) {
        g_check(bytes);
    } else {
        g_kind->Read(bytes);
    }
    return 0;
}
