#pragma once

class CRunEngine;
class QWidget;

/** Options > "Run Speed...": full speed (0, the default) or a limit in epochs per second, so that
 *  Stop, Step and the map can be followed during a run. The results do not change. */
namespace RunSpeed {

/** Asks for the limit and gives it to the engine; false when cancelled. */
bool Ask(QWidget* parent, CRunEngine& engine);

inline constexpr int kMaxLimit = 1000;

} // namespace RunSpeed
