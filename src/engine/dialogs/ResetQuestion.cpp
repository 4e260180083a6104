/*
 * Decides whether the reset statistic stays selected: its mask bit and RstAllowed must both be
 * set, and a refusal after the dialog clears the bit in the shared settings.
 */
#include "engine/dialogs/ResetQuestion.h"

#include "engine/ProcessSettings.h"
#include "engine/dialogs/CDlgRst.h"
#include "engine/dialogs/DlgMessage.h"

namespace {
constexpr int32_t kResetsStat = 0x40;
} // namespace

bool AskForReset(QWidget* parent, CDlgRst& dlg) {
    ProcessSettings& s = Settings();
    if ((s.StatMask & kResetsStat) == 0) {
        return false;
    }
    if (s.RstAllowed) {
        return true;
    }
    ShowDlgMessage(parent, QMessageBox::NoIcon, QStringLiteral("Reset is not enabled.\nPlease Enable the reset"));
    dlg.DoModal();
    // s refers to the live settings, so this second test sees what changed while the dialog was
    // open.
    if (s.RstAllowed) {
        return true;
    }
    ShowDlgMessage(parent, QMessageBox::NoIcon, QStringLiteral("You choose not to use Reset mode"));
    s.StatMask &= ~kResetsStat;
    return false;
}
