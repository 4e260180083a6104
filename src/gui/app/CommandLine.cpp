/*
 * Assembles the command text in a fixed order: algorithm, changed settings, source of the cities,
 * sliders, epochs and seed. A TSPLIB instance takes precedence over a cities file, and that over a
 * placement method. The settings and slider options come from the parameter tables.
 */
#include "app/CommandLine.h"

#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"

namespace CommandLine {

bool SeedMakesTheCities(int32_t genType) {
    return genType == GEN_AUTOMATIC || genType == GEN_RANDOM;
}

std::string ShellQuote(const std::string& text) {
    // Empty text does not count as plain: it becomes '' so that the argument is not lost.
    const bool plain = !text.empty() && text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                               "0123456789-_.,/=+:@%") == std::string::npos;
    if (plain) {
        return text;
    }
    std::string quoted = "'";
    for (const char c : text) {
        // Nothing can be escaped inside POSIX single quotes, so the quote is closed, an escaped
        // one added and a new one opened: it's becomes 'it'\''s'.
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

std::string Build(const CommandLineInput& in) {
    std::string cmd = "myrvex-cli run --alg " + ShellQuote(in.AlgName);
    const ProcessSettings defaults;
    for (const ParamDef* p : Params::SettingsTable()) {
        if (Params::Get(*p, in.Settings) == Params::Get(*p, defaults)) {
            continue;
        }
        cmd += " --set " + ShellQuote(std::string(p->Key) + "=" + AttrToText(Params::ToAttr(*p, in.Settings)));
    }
    const ColonyApplySettings& a = in.Apply;
    const bool instance = !in.TspFile.empty();
    if (instance) {
        cmd += " --tsp " + ShellQuote(in.TspFile);
    } else if (!in.CitiesFile.empty()) {
        cmd += " --cities-file " + ShellQuote(in.CitiesFile);
    } else {
        cmd += std::string(" --placement ") + (a.GenType == GEN_AUTOMATIC ? "automatic" : "random");
    }
    for (const ParamDef* p : Params::MainSliderTable()) {
        // An instance brings its own cities and extent.
        const bool ofTheCities = p == &Params::CitiesNum || p == &Params::CitiesExtent;
        // A parameter with a null Option is left out. The cities' two are recognised by address,
        // so the table must point to those same objects.
        if (p->Option != nullptr && !(instance && ofTheCities)) {
            cmd += std::string(" --") + p->Option + " " + Params::NumberText(Params::Get(*p, a));
        }
    }
    if (a.Symmetric && !instance) {
        cmd += " --symmetric";
    }
    cmd += std::string(" --") + Params::Epochs.Option + " " + std::to_string(a.MaxTests);
    cmd += " --seed " + std::to_string(in.Seed);
    return cmd;
}

} // namespace CommandLine
