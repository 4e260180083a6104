#pragma once

class CDlgRst;
class QWidget;

/**
 * The question Apply asks before it creates the statistics: when the statistics mask holds the
 * "Resets" statistic (0x40) but resets are not allowed, says "Reset is not enabled.\nPlease Enable
 * the reset" and opens the "Restart Pheromones" dialog. If resets are still not allowed afterwards,
 * says "You choose not to use Reset mode" and takes 0x40 out of the mask. Returns whether the mask
 * still holds the "Resets" statistic.
 */
bool AskForReset(QWidget* parent, CDlgRst& dlg);
