#pragma once

#include "engine/CASTravelBase.h"
#include "engine/AlgorithmTable.h"

class CDlgParamBase;
class QWidget;

/** A new parameter dialog of the algorithm kind with owner as parent; null for the Ant System,
 *  which has no parameters of its own. */
CDlgParamBase* CreateParamsDialog(AlgKind kind, QWidget* owner);

/**
 * The hook with which CASTravelBase::EditParams opens the algorithm's parameter dialog, chosen by
 * GetName(), with owner as its parent. Each dialog is created the first time its algorithm is
 * edited and kept (it dies with owner). The Ant System, which has no parameters of its own, shows
 * "There are no additional alg params" and returns the cancel result, as does an algorithm
 * without a dialog.
 */
CASTravelBase::EditHook MakeEditParamsHook(QWidget* owner);
