/*
 * Settles whether reset statistics can be kept, giving the user one chance to allow resets in the
 * dialog.
 */
#include "dialogs/ResetQuestion.h"
#include "context/AppContext.h"

#include "params/ProcessSettings.h"
#include "dialogs/CDlgRst.h"
#include "dialogs/DlgMessage.h"
#include "stats/CStatistics.h"

bool AskForReset(QWidget* parent, CDlgRst& dlg) {
    const bool bHasResets = (Settings().StatMask & StatBit(STAT_RST)) != 0;
    if (!CStatistics::ResetQuestionNeeded(Settings())) {
        return bHasResets;
    }
    ShowDlgMessage(parent, QMessageBox::NoIcon, QString::fromUtf8(CStatistics::MsgResetNotEnabled));
    dlg.DoModal();
    // The settings are examined again after the dialog, whatever button closed it, since only
    // their new state decides.
    if (CStatistics::DropResetsIfNotAllowed(Settings())) {
        ShowDlgMessage(parent, QMessageBox::NoIcon, QString::fromUtf8(CStatistics::MsgNoResetMode));
        return false;
    }
    return true;
}
