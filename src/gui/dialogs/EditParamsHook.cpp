#include "dialogs/EditParamsHook.h"

#include "engine/CASTravelBase.h"
#include "dialogs/CDlgACS.h"
#include "dialogs/CDlgBWAS.h"
#include "dialogs/CDlgEAS.h"
#include "dialogs/CDlgMMAS.h"
#include "dialogs/CDlgRAS.h"
#include "dialogs/DlgMessage.h"
#include "params/AlgorithmTable.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>

namespace {

using DialogFactory = CDlgParamBase* (*)(QWidget* owner);

template <typename Dlg> CDlgParamBase* Make(QWidget* owner) {
    return new Dlg(owner);
}

/** The parameter dialog of each algorithm of the table; the Ant System has none. */
DialogFactory FactoryOf(AlgKind kind) {
    switch (kind) {
    case AlgKind::EAS:
        return &Make<CDlgEAS>;
    case AlgKind::RAS:
        return &Make<CDlgRAS>;
    case AlgKind::MMAS:
        return &Make<CDlgMMAS>;
    case AlgKind::BWAS:
        return &Make<CDlgBWAS>;
    case AlgKind::ACS:
        return &Make<CDlgACS>;
    case AlgKind::AS:
        break;
    }
    return nullptr;
}

/** The dialogs made so far, by algorithm name; they belong to the owner. */
struct DialogCache {
    QPointer<QWidget> owner;
    std::map<std::string, QPointer<CDlgParamBase>> dialogs;
};

} // namespace

CDlgParamBase* CreateParamsDialog(AlgKind kind, QWidget* owner) {
    const DialogFactory factory = FactoryOf(kind);
    return factory != nullptr ? factory(owner) : nullptr;
}

CASTravelBase::EditHook MakeEditParamsHook(QWidget* owner) {
    auto cache = std::make_shared<DialogCache>();
    cache->owner = owner;
    return [cache](CASTravelBase& alg) -> int32_t {
        const std::string name = alg.GetName();
        const AlgorithmDef* def = Params::FindAlgorithm(name);
        const DialogFactory factory = def != nullptr ? FactoryOf(def->Kind) : nullptr;
        if (factory == nullptr) {
            ShowDlgMessage(cache->owner, QMessageBox::NoIcon, QString::fromUtf8(CASTravelBase::NoParamsMessage()));
            return kDialogCancel;
        }
        // Without its owner a dialog would outlive the program's window.
        if (cache->owner.isNull()) {
            return kDialogCancel;
        }
        QPointer<CDlgParamBase>& dlg = cache->dialogs[name];
        if (dlg.isNull()) {
            dlg = factory(cache->owner);
        }
        return dlg->DoModal();
    };
}
