#include "dialogs/EditParamsHook.h"

#include "engine/CASTravelBase.h"
#include "dialogs/CDlgACS.h"
#include "dialogs/CDlgBWAS.h"
#include "dialogs/CDlgEAS.h"
#include "dialogs/CDlgMMAS.h"
#include "dialogs/CDlgRAS.h"
#include "dialogs/DlgMessage.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>

namespace {

using DialogFactory = CDlgParamBase* (*)(QWidget* owner);

template <typename Dlg> CDlgParamBase* Make(QWidget* owner) {
    return new Dlg(owner);
}

const std::map<std::string, DialogFactory>& Factories() {
    static const std::map<std::string, DialogFactory> factories = {
        {"Elitist Ant System", &Make<CDlgEAS>},  {"Ranked Ant System", &Make<CDlgRAS>},
        {"Min-Max Ant System", &Make<CDlgMMAS>}, {"Best-Worst Ant System", &Make<CDlgBWAS>},
        {"Ant Colony System", &Make<CDlgACS>},
    };
    return factories;
}

/** The dialogs made so far, by algorithm name; they belong to the owner. */
struct DialogCache {
    QPointer<QWidget> owner;
    std::map<std::string, QPointer<CDlgParamBase>> dialogs;
};

} // namespace

void InstallEditParamsHook(QWidget* owner) {
    auto cache = std::make_shared<DialogCache>();
    cache->owner = owner;
    CASTravelBase::SetEditHook([cache](CASTravelBase& alg) -> int32_t {
        const std::string name = alg.GetName();
        const auto factory = Factories().find(name);
        if (factory == Factories().end()) {
            ShowDlgMessage(cache->owner, QMessageBox::NoIcon, QString::fromUtf8(CASTravelBase::NoParamsMessage()));
            return kDialogCancel;
        }
        // Without its owner a dialog would outlive the program's window.
        if (cache->owner.isNull()) {
            return kDialogCancel;
        }
        QPointer<CDlgParamBase>& dlg = cache->dialogs[name];
        if (dlg.isNull()) {
            dlg = factory->second(cache->owner);
        }
        return dlg->DoModal();
    });
}

void RemoveEditParamsHook() {
    CASTravelBase::SetEditHook({});
}
