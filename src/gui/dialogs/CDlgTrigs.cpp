/*
 * Connects the snapshot trigger controls to a CTrigsModel, which decides what is enabled and what
 * the result is. Init resets the model and writes it to the controls. A click on a radio button
 * reads the controls into the model, applies the choice and writes the model back; OK reads the
 * controls one last time.
 */
#include "dialogs/CDlgTrigs.h"

#include "controls/slider/CSliderGdiCtrlT.h"
#include "engine/CASTravelBase.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Indexed by choice number, so the order must match that of CTrigsModel::ChoiceText.
const char* const kRadioNames[CTrigsModel::ChoiceCount] = {"radioNoTriggers", "radioBestToDate",  "radioWorstToDate",
                                                           "radioAtEpoch",    "radioBeforeReset", "radioAfterMutation",
                                                           "radioNow"};

} // namespace

CDlgTrigs::CDlgTrigs(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Triggers For Graph Snapshots"));
    auto* root = new QVBoxLayout(this);

    auto* group = new QGroupBox(QStringLiteral("Triggers"), this);
    auto* radios = new QVBoxLayout(group);
    auto* buttons = new QButtonGroup(this);
    for (int32_t i = 0; i < CTrigsModel::ChoiceCount; ++i) {
        auto* r = new QRadioButton(QString::fromLatin1(CTrigsModel::ChoiceText(i)), group);
        r->setObjectName(QString::fromLatin1(kRadioNames[i]));
        // The button id is the choice number, which idClicked hands to OnChoice.
        buttons->addButton(r, i);
        radios->addWidget(r);
        m_radios[static_cast<size_t>(i)] = r;
    }
    // idClicked comes from user clicks and not from setChecked, so WriteControls can select a
    // button without calling OnChoice again.
    connect(buttons, &QButtonGroup::idClicked, this, [this](int id) { OnChoice(id); });

    auto* side = new QVBoxLayout;
    m_epoch = new SliderGdi::CSliderGdiCtrlT<int>(this);
    m_epoch->setObjectName(QStringLiteral("sliderTriggerEpoch"));
    m_epoch->SetCtrlID(IDC_EPOCH);
    m_epoch->SetCaption(QStringLiteral("Trigger Epoch"));
    m_epoch->setMinimumSize(300, 34);
    connect(m_epoch, &SliderGdi::CSliderGdiCtrl::sliderNotify, this,
            [this](SliderGdi::CSliderGdiCtrl*, int) { m_model.SetEpoch(m_epoch->GetValue()); });
    m_continue = new QCheckBox(QStringLiteral("Continue Run"), this);
    m_continue->setObjectName(QStringLiteral("checkContinueRun"));
    m_renew = new QCheckBox(QStringLiteral("Renew for Best, Worst, Rst or Mut"), this);
    m_renew->setObjectName(QStringLiteral("checkRenew"));
    m_resetText = new QLabel(this);
    m_resetText->setObjectName(QStringLiteral("textReset"));
    m_mutationText = new QLabel(this);
    m_mutationText->setObjectName(QStringLiteral("textMutation"));
    side->addWidget(m_epoch);
    side->addWidget(m_continue);
    side->addWidget(m_renew);
    side->addSpacing(8);
    side->addWidget(m_resetText);
    side->addWidget(m_mutationText);
    side->addStretch(1);

    auto* body = new QHBoxLayout;
    body->addWidget(group);
    body->addLayout(side, 1);
    root->addLayout(body);

    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    connect(box, &QDialogButtonBox::accepted, this, &CDlgTrigs::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgTrigs::reject);
    root->addWidget(box);

    // Comes last because Init writes to the controls made above. The values give the dialog a
    // consistent state until the owner calls Init with real ones.
    Init(0, 1000, false, false);
}

void CDlgTrigs::Init(int32_t currEpoch, int32_t maxRun, bool resetAllowed, bool mutationAllowed) {
    // The model goes first: the range, the enabled choices and the control states below are all
    // read from it.
    m_model.Init(currEpoch, maxRun, resetAllowed, mutationAllowed);
    const TriggerEpochRange r = m_model.Range();
    m_epoch->SetRange(0, r.First, r.Last, m_model.Epoch());
    m_resetText->setText(QString::fromStdString(CTrigsModel::ResetText(resetAllowed)));
    m_mutationText->setText(QString::fromStdString(CTrigsModel::MutationText(mutationAllowed)));
    for (int32_t i = 0; i < CTrigsModel::ChoiceCount; ++i) {
        m_radios[static_cast<size_t>(i)]->setEnabled(m_model.ChoiceEnabled(i));
    }
    WriteControls();
}

// Any way of closing other than OK, including Escape, counts as cancel.
int32_t CDlgTrigs::DoModal() {
    return exec() == QDialog::Accepted ? kDialogOk : kDialogCancel;
}

// The radio choice is not read here, because OnChoice has already passed it to the model at the
// click.
void CDlgTrigs::ReadControls() {
    m_model.SetContinueRun(m_continue->isChecked());
    m_model.SetRenew(m_renew->isChecked());
    m_model.SetEpoch(m_epoch->GetValue());
}

void CDlgTrigs::WriteControls() {
    // The check boxes are set from the model, so their signals are held back while this runs.
    const QSignalBlocker blockContinue(m_continue);
    const QSignalBlocker blockRenew(m_renew);
    // The button group is exclusive, so checking one button clears the previous one.
    m_radios[static_cast<size_t>(m_model.GetChoice())]->setChecked(true);
    m_continue->setChecked(m_model.ContinueRun());
    m_renew->setEnabled(m_model.RenewEnabled());
    m_renew->setChecked(m_model.Renew());
    m_epoch->setEnabled(m_model.SliderEnabled());
}

void CDlgTrigs::OnChoice(int32_t choice) {
    // Reading first keeps ticks and an epoch the user has just set; otherwise WriteControls would
    // put the model's older check box values back over them.
    ReadControls();
    m_model.Choose(choice);
    WriteControls();
}

void CDlgTrigs::accept() {
    // The check boxes have no connection of their own, so a tick made after the last radio click
    // reaches the model only here.
    ReadControls();
    QDialog::accept();
}
