#include "dialogs/EditParamsHook.h"

#include "engine/CASTravelBase.h"
#include "dialogs/CDlgACS.h"
#include "dialogs/CDlgBWAS.h"
#include "dialogs/CDlgEAS.h"
#include "dialogs/CDlgMMAS.h"
#include "dialogs/CDlgRAS.h"
#include "dialogs/DlgMessage.h"
#include "engine/AlgorithmTable.h"

#include <QPointer>

#include <map>
#include <memory>
#include <string>

namespace {

using DialogFactory = CDlgParamBase* (*)(QWidget* owner);

template <typename Dlg> CDlgParamBase* Make(QWidget* owner) {
    return new Dlg(owner);
}

/** The parameter dialog of an algorithm of the table; an algorithm without a row (the Ant System)
 *  has none. */
struct AlgorithmDialog {
    AlgKind Kind;
    DialogFactory Create;
};

constexpr AlgorithmDialog kDialogs[] = {
    {AlgKind::EAS, &Make<CDlgEAS>},   {AlgKind::RAS, &Make<CDlgRAS>}, {AlgKind::MMAS, &Make<CDlgMMAS>},
    {AlgKind::BWAS, &Make<CDlgBWAS>}, {AlgKind::ACS, &Make<CDlgACS>},
};

DialogFactory FactoryOf(AlgKind kind) {
    for (const AlgorithmDialog& d : kDialogs) {
        if (d.Kind == kind) {
            return d.Create;
        }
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
