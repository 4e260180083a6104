#pragma once

#include <cstdint>
#include <string>

#include "engine/CAnt.h"
#include "engine/CGraphProps.h"

/** The item data of the "Updated Colony" entry: the colony's own graph after the update. */
inline constexpr int32_t kUpdatedColonyItem = 15;

/** The texts of the "Graph Snapshot" window. */
class CSnapshotTexts {
public:
    /** The window caption for the trigger flags in force; empty for flags without a caption. */
    static std::string Caption(int32_t trigFlags);
    /** The list entry of an ant index ("Ant 0" ... "WorstToDate") or of kUpdatedColonyItem
     *  ("Updated Colony"); empty for any other value. */
    static std::string EntryText(int32_t item);
    /** Text 1085: the graph name and five settings of the live colony, 4 significant digits. */
    static std::string AlgorithmText(const CGraphProps& props);
    /** Text 1121 for the entry text and its ant. */
    static std::string AntText(const std::string& entry, const CAnt& ant);
    /** Text 1086 right after a snapshot: " Epoch " + epoch, then the view's information text. */
    static std::string SnapshotEpochText(int32_t epoch, const std::string& info);
    /** Text 1086 for an ant entry: " Epoch " + epoch + ", " + information text. */
    static std::string AntEpochText(int32_t epoch, const std::string& info);
    /** Text 1086 for "Updated Colony"; a click in the view adds a space after the bracket. */
    static std::string ColonyEpochText(int32_t epoch, const std::string& info, bool afterClick);
};
