/*
 * Shows a modal dialog that starts at the engine's current limit and hands the new one back only
 * on acceptance, so cancelling leaves the engine untouched.
 */
#include "app/RunSpeed.h"

#include "run/CRunEngine.h"

#include <QInputDialog>

#include <cmath>

bool RunSpeed::Ask(QWidget* parent, CRunEngine& engine) {
    QInputDialog dlg(parent);
    dlg.setObjectName(QStringLiteral("dlgRunSpeed"));
    dlg.setWindowTitle(QStringLiteral("Run Speed"));
    dlg.setLabelText(QStringLiteral("Epochs per second (0: full speed):"));
    dlg.setInputMode(QInputDialog::IntInput);
    dlg.setIntRange(0, kMaxLimit);
    // The dialog holds whole numbers: a limit of 2.6 shows as 3, and accepting it unedited stores
    // 3.
    dlg.setIntValue(static_cast<int>(std::lround(engine.EpochsPerSecond())));
    dlg.setToolTip(QStringLiteral("Slows the run down so that it can be watched; the numbers stay the same"));
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    engine.SetEpochsPerSecond(dlg.intValue());
    return true;
}
