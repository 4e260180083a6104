/*
 * Formats the captions and text blocks of a snapshot from trigger flags, list items, graph
 * properties and ants. Each function builds its string from its arguments and fixed tables alone.
 * Line breaks and padding are part of the returned text, so changing a literal shifts the layout.
 */
#include "snapshot/CSnapshotTexts.h"

#include <iomanip>
#include <sstream>

#include "run/RunTypes.h"

namespace {

// The position in this table is the item number EntryText receives, so item 10 is "BestForIter";
// reordering entries relabels the items.
constexpr const char* kEntries[] = {"Ant 0",       "Ant 1",      "Ant 2",      "Ant 3",        "Ant 4",
                                    "Ant 5",       "Ant 6",      "Ant 7",      "Ant 8",        "Ant 9",
                                    "BestForIter", "BestToDate", "Best (Rst)", "WorstForIter", "WorstToDate"};

} // namespace

std::string CSnapshotTexts::Caption(int32_t trigFlags) {
    // The whole flag word is compared, not single bits, so a combination such as 0x03 gets an
    // empty caption.
    switch (trigFlags) {
    case TRIG_NONE:
        return "Snapshot of current state";
    case TRIG_BEST_TO_DATE:
        return "Snapshot on change of the best to date ant";
    case TRIG_WORST_TO_DATE:
        return "Snapshot of change of the worst to date ant";
    case TRIG_AT_EPOCH:
        return "Snapshot of seleced epoch";
    case TRIG_BEFORE_RESET:
        return "Snapshot before reset";
    case TRIG_AFTER_MUTATION:
        return "Snapshot after mutation";
    case TRIG_NOW:
        return "Snapshot of current state";
    default:
        return {};
    }
}

std::string CSnapshotTexts::EntryText(int32_t item) {
    if (item >= 0 && item < static_cast<int32_t>(std::size(kEntries))) {
        return kEntries[item];
    }
    return item == kUpdatedColonyItem ? "Updated Colony" : "";
}

std::string CSnapshotTexts::AlgorithmText(const CGraphProps& p) {
    std::ostringstream s;
    s << std::setprecision(4) << " " << p.GraphName << ":\n   Alpha         " << p.Alpha << "\n   Beta          "
      << p.Beta << "\n   Evap.         " << p.Evap << "\n   Start Pher. " << p.StartPher << "\n   Cities Ext.  "
      << p.CitiesExtent << "\n";
    return s.str();
}

std::string CSnapshotTexts::AntText(const std::string& entry, const CAnt& ant) {
    std::ostringstream s;
    s << " Ant " << entry << ":\n"
      << "  Ant ID " << ant.AntID;
    const int32_t start = ant.Graph.Props().StartID;
    // A StartID of -1 leaves only the ant's ID in the text. Any other start adds epoch and travel
    // length, and the city lines follow only when the start is a valid vertex index.
    if (start != -1) {
        s << "\n  Epoch " << ant.Curr_Epoch << "\n  Travel " << std::setprecision(5) << ant.TravelLength;
        if (start >= 0 && start < ant.Graph.VertexCount()) {
            const CVertex v = ant.Graph.Vertex(start);
            // The precision set on a stream persists, so it goes from 5 digits for the length to 4
            // for both coordinates.
            s << "\n  Start City " << v.name << "\n  Coords: X " << std::setprecision(4) << v.x << ",\n"
              << std::string(16, ' ') << "Y " << v.y;
        }
    }
    s << "\n";
    return s.str();
}

std::string CSnapshotTexts::SnapshotEpochText(int32_t epoch, const std::string& info) {
    // The info follows the number directly and must bring its own separator, whereas AntEpochText
    // inserts a comma and a space.
    return " Epoch " + std::to_string(epoch) + info;
}

std::string CSnapshotTexts::AntEpochText(int32_t epoch, const std::string& info) {
    return " Epoch " + std::to_string(epoch) + ", " + info;
}

std::string CSnapshotTexts::ColonyEpochText(int32_t epoch, const std::string& info, bool afterClick) {
    // The flag changes only the spacing before the comma; without it, epoch 7 and info "x" give "
    // Epoch 7 (After Pher Update), x".
    return " Epoch " + std::to_string(epoch) + " " + (afterClick ? "(After Pher Update) " : "(After Pher Update)") +
           ", " + info;
}
