// The parameter tables against what the user meets: the dialogs' sliders and lists, the main
// window's sliders and myrvex-cli. Every key of every table is walked, so a range, precision or
// default changed in one place and not the others fails here.
#include "DlgTestUtil.h"
#include "TestContext.h"

#include "CliRun.h"
#include "app/CMyrvexDlg.h"
#include "cli/CliRunner.h"
#include "cli/CliSettings.h"
#include "controls/slider/CSliderGdiCtrl.h"
#include "dialogs/CDlgMut.h"
#include "dialogs/CDlgParamBase.h"
#include "dialogs/CDlgRes.h"
#include "dialogs/CDlgRst.h"
#include "dialogs/EditParamsHook.h"
#include "engine/CAlgRegistry.h"
#include "params/ProcessSettings.h"
#include "engine/AlgorithmTable.h"
#include "params/ParamTables.h"
#include "stats/StatisticTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>

#include <cmath>
#include <memory>
#include <set>
#include <string>

using SliderGdi::CSliderGdiCtrl;
using testsupport::RunCli;

namespace {

/** The number of cities the ranges that follow it are checked with. */
constexpr int32_t kCities = 20;

/** One step of a slider: 10^-precision, and 1 for whole numbers. */
double Step(const ParamDef& p) {
    // Added to or taken from a range end to get the nearest value outside it: with Precision 2 the
    // step is 0.01, so a range of 0..1 is probed at -0.01 and 1.01.
    return p.Type == ParamType::Int || p.Type == ParamType::Mask ? 1.0 : std::pow(10.0, -p.Precision);
}

/** A number as a user types it: shortest text that reads back within the step. */
std::string Text(double v) {
    // Twelve significant digits drop the rounding noise of the arithmetic on range ends: 0.1 -
    // 0.01 comes out as 0.09 and not as 0.09000000000000001. Whole numbers up to INT32_MAX, ten
    // digits, still print in full without an exponent.
    return QString::number(v, 'g', 12).toStdString();
}

/** The range as the messages are expected to name it, written out from Lo and Hi. */
std::string Range(const ParamDef& p) {
    // The upper end is asked for with kCities because it may depend on the number of cities. The
    // command lines checked against this text therefore have to use the same number where the
    // limit does depend on it.
    return Text(p.Lo) + ".." + Text(p.High(kCities));
}

/** The value type of the slider a parameter needs. */
int SliderType(const ParamDef& p) {
    // Real takes the default branch. Bool and Choice would land there too, but CheckDialogControl
    // asks for the slider type in its slider cases only.
    switch (p.Type) {
    case ParamType::Int:
        return SliderGdi::SliderTypeInt;
    case ParamType::Float:
        return SliderGdi::SliderTypeFloat;
    default:
        return SliderGdi::SliderTypeDouble;
    }
}

/** The control a dialog shows a parameter in: its object name is the key. */
QWidget* Control(QWidget* dlg, const ParamDef& p) {
    // The search goes through nested children as well and gives null when no object has that name,
    // which CheckDialogControl reports under the key.
    return dlg->findChild<QWidget*>(QString::fromUtf8(p.Key));
}

// Compares one control with its table entry, the kind of widget first and then its range, text and
// value. The QtTest macros return from this function only, so a caller that wants to stop at the
// first failure has to ask QTest::currentTestFailed().
void CheckDialogControl(QWidget* dlg, const ParamDef& p) {
    const QByteArray where = QByteArray(p.Key);
    QWidget* control = Control(dlg, p);
    QVERIFY2(control != nullptr, where.constData());
    const double expected = Params::Default(p);
    switch (p.Type) {
    case ParamType::Real:
    case ParamType::Int:
    case ParamType::Float: {
        auto* slider = qobject_cast<CSliderGdiCtrl*>(control);
        QVERIFY2(slider != nullptr, where.constData());
        QCOMPARE(slider->ValueType(), SliderType(p));
        QCOMPARE(slider->Precision(), p.Precision);
        QCOMPARE(slider->Minimum(), p.Lo);
        QCOMPARE(slider->Maximum(), p.High(kCities));
        QCOMPARE(slider->Caption(), QString::fromUtf8(p.Caption));
        // A default may lie above the limit that 20 cities allow, and the slider then stands at
        // the limit: a default of 25 with a limit of 20 is expected as 20.
        QCOMPARE(slider->GetValue(), std::min(expected, p.High(kCities)));
        break;
    }
    case ParamType::Bool: {
        auto* box = qobject_cast<QCheckBox*>(control);
        QVERIFY2(box != nullptr, where.constData());
        QCOMPARE(box->text(), QString::fromUtf8(p.Caption));
        QCOMPARE(box->isChecked(), expected != 0.0);
        break;
    }
    case ParamType::Choice: {
        auto* list = qobject_cast<QComboBox*>(control);
        QVERIFY2(list != nullptr, where.constData());
        QCOMPARE(list->count(), p.ChoiceCount);
        // The default of a choice is kept as a number, the index of the entry, so it is cast back
        // for the list.
        QCOMPARE(list->currentIndex(), static_cast<int>(expected));
        break;
    }
    // A mask has no single control under its key. Its buttons are checked one by one in
    // settingDialogsFollowTheirTables, so coming here means a mask was put into a table that is
    // walked generically.
    case ParamType::Mask:
        QFAIL(where.constData());
    }
}

/** myrvex-cli refuses value for the option with exit 2 and "OPTION: out of range, allowed RANGE". */
void CheckRefused(const std::vector<std::string>& args, const std::string& option, const std::string& range) {
    // The arguments start with the subcommand "run", unlike those given to CliRunner::ParseRun,
    // which begin after it.
    const testsupport::CliResult r = RunCli(args);
    const std::string expected = "myrvex-cli: " + option + ": out of range, allowed " + range + "\n";
    QCOMPARE(r.code, 2);
    QCOMPARE(QString::fromStdString(r.err), QString::fromStdString(expected));
    QVERIFY(r.out.empty());
}

} // namespace

// QtTest calls init() before and cleanup() after each test slot, so the tests don't depend on
// their order. They share no fields; what they have in common is the process-wide settings, which
// both calls reset.
class tst_ParamTables : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void tablesAreComplete();
    void algorithmDialogsFollowTheirTables();
    void settingDialogsFollowTheirTables();
    void mainWindowSlidersFollowTheirTable();
    void cliTakesEveryKeyWithinItsRangeOnly();
    void cliOptionsOfTheMainSlidersFollowTheirTable();
    void algorithmNamesAreTheRegistrysAndTheCli();
};

void tst_ParamTables::init() {
    ResetProcessSettings();
}

void tst_ParamTables::cleanup() {
    ResetProcessSettings();
}

void tst_ParamTables::tablesAreComplete() {
    // One set for all the tables: a key has to be unique across them and not just within its own,
    // since --set finds a parameter by the key alone.
    std::set<std::string> keys;
    const ParamTable groups[] = {Params::MutationTable(), Params::ResetTable(), Params::StatisticsTable(),
                                 Params::ResearchTable(), Params::MainSliderTable()};
    // A failing QVERIFY2 leaves this lambda and not the test, so the remaining tables are still
    // checked and their failures reported too.
    auto check = [&keys](ParamTable table) {
        for (const ParamDef* p : table) {
            QVERIFY2(keys.insert(p->Key).second, p->Key);
            QVERIFY2(std::string(p->Help).size() > 10, p->Key);
            // The range must hold at least one value even where its upper end follows the number
            // of cities.
            QVERIFY2(p->Lo <= p->High(kCities), p->Key);
        }
    };
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        check(alg.Params());
    }
    for (ParamTable table : groups) {
        check(table);
    }
    // --set reaches every table but the main sliders, which have options of their own.
    size_t settings = 0;
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        settings += alg.Params().size();
    }
    settings += Params::MutationTable().size() + Params::ResetTable().size() + Params::StatisticsTable().size() +
                Params::ResearchTable().size();
    // Compares the number of entries only. The uniqueness of the keys was checked above, so a
    // table left out of SettingsTable() shows up as a smaller count.
    QCOMPARE(Params::SettingsTable().size(), settings);
}

void tst_ParamTables::algorithmDialogsFollowTheirTables() {
    QWidget owner;
    for (const AlgorithmDef& alg : Params::Algorithms()) {
        // The dialog is a child of owner and also held by the unique_ptr. That works because it is
        // deleted at the end of each round, before owner, and a deleted QObject takes itself off
        // its parent's list.
        std::unique_ptr<CDlgParamBase> dlg(CreateParamsDialog(alg.Kind, &owner));
        // An algorithm without parameters has no dialog to open, so null is the right answer here
        // and a failure further down.
        if (alg.Params().empty()) {
            QVERIFY2(dlg == nullptr, alg.Name);
            continue;
        }
        QVERIFY2(dlg != nullptr, alg.Name);
        dlg->show();
        for (const ParamDef* p : alg.Params()) {
            CheckDialogControl(dlg.get(), *p);
            // CheckDialogControl can't end this test by itself, so without this check the loop
            // would go on through the other parameters and dialogs after a failure.
            if (QTest::currentTestFailed()) {
                return;
            }
        }
        dlg->reject();
    }
}

void tst_ParamTables::settingDialogsFollowTheirTables() {
    CDlgMut mut;
    mut.show();
    for (const ParamDef* p : Params::MutationTable()) {
        CheckDialogControl(&mut, *p);
    }
    mut.reject();

    // The callback tells the dialog the number of cities. It has to be kCities, as
    // CheckDialogControl expects the upper limits for that number.
    CDlgRst rst(nullptr, [] { return kCities; });
    rst.show();
    for (const ParamDef* p : Params::ResetTable()) {
        CheckDialogControl(&rst, *p);
    }
    rst.reject();

    CMyrvexDlg window;
    CDlgRes res(&window);
    res.show();
    CheckDialogControl(&res, Params::BranchTrsh);
    // The mask has one button per bit, the required bit first.
    int32_t all = 0;
    QCOMPARE(res.ButtonCount(), Stats::Statistics().size());
    for (size_t i = 0; i < res.ButtonCount(); ++i) {
        QCOMPARE(res.Button(i)->objectName(), QString::fromUtf8(Stats::Statistics()[i].Key));
        all |= Stats::Statistics()[i].Bit();
    }
    QCOMPARE(static_cast<double>(all), Params::StatMask.Hi);
    QCOMPARE(Stats::Statistics()[0].Bit(), Params::StatMask.RequiredBits);
    // The smallest mask is the required bit alone, and that is the default as well.
    QCOMPARE(Params::StatMask.Lo, static_cast<double>(Params::StatMask.RequiredBits));
    QCOMPARE(Params::Default(Params::StatMask), static_cast<double>(Params::StatMask.RequiredBits));
    res.reject();
}

void tst_ParamTables::mainWindowSlidersFollowTheirTable() {
    CMyrvexDlg window;
    const auto sliders = window.findChildren<CSliderGdiCtrl*>();
    for (const ParamDef* p : Params::MainSliderTable()) {
        const CSliderGdiCtrl* found = nullptr;
        for (const CSliderGdiCtrl* s : sliders) {
            // The main window's sliders are found by caption, as their object names are not the
            // table keys. Two sliders with the same caption would make the later one count.
            if (s->Caption() == QString::fromUtf8(p->Caption)) {
                found = s;
            }
        }
        QVERIFY2(found != nullptr, p->Key);
        QCOMPARE(found->Precision(), p->Precision);
        QCOMPARE(found->Minimum(), p->Lo);
        // Hi is taken directly and not through High(kCities): the limits of these sliders are
        // compared as the table has them.
        QCOMPARE(found->Maximum(), p->Hi);
        QCOMPARE(found->GetValue(), Params::Default(*p));
        QCOMPARE(found->ValueType(), SliderType(*p));
    }
}

void tst_ParamTables::cliTakesEveryKeyWithinItsRangeOnly() {
    for (const ParamDef* p : Params::SettingsTable()) {
        const std::string key = p->Key;
        const std::string set = "--set " + key;
        // Sends the value down two ways: Apply writes it into the settings that are returned, and
        // ParseRun must take it as an option. QFAIL can't be used in a lambda that returns a
        // value, so qFail records the error and the settings come back as far as they were filled;
        // the check after the switch then ends the test.
        auto accepted = [&key](const std::string& value) {
            ProcessSettings s;
            try {
                CliSettings::Apply(key, value, {kCities}, s);
                CliRunner::ParseRun({"--cities", std::to_string(kCities), "--set", key + "=" + value});
            } catch (const CliUsageError& e) {
                QTest::qFail(e.Message.c_str(), __FILE__, __LINE__);
            }
            return s;
        };
        switch (p->Type) {
        case ParamType::Real:
        case ParamType::Float:
        case ParamType::Int:
        case ParamType::Mask: {
            const double lo = p->Lo;
            const double hi = p->High(kCities);
            QCOMPARE(Params::Get(*p, accepted(Text(lo))), lo);
            QCOMPARE(Params::Get(*p, accepted(Text(hi))), hi);
            // One step beyond either end must be refused, while the ends themselves were accepted
            // above, so a limit off by a single step is noticed from both sides.
            for (const double outside : {lo - Step(*p), hi + Step(*p)}) {
                CheckRefused({"run", "--cities", std::to_string(kCities), "--set", key + "=" + Text(outside)}, set,
                             Range(*p) + (p->Type == ParamType::Mask ? " with bit 0x1 set" : ""));
            }
            break;
        }
        case ParamType::Bool: {
            QCOMPARE(Params::Get(*p, accepted("true")), 1.0);
            QCOMPARE(Params::Get(*p, accepted("false")), 0.0);
            // The word is required: 1 is refused although Params::Get reports true as 1.0.
            const auto r = RunCli({"run", "--set", key + "=1"});
            QCOMPARE(r.code, 2);
            QVERIFY(r.err.find(set + ": '1' is not allowed, allowed true or false") != std::string::npos);
            break;
        }
        case ParamType::Choice: {
            // A choice is given by its name and stored as its index, so the third name must read
            // back as 2.
            for (int32_t i = 0; i < p->ChoiceCount; ++i) {
                QCOMPARE(Params::Get(*p, accepted(p->ChoiceName(i))), static_cast<double>(i));
            }
            // The count is one past the last index: a list of three names is tried with "3". The
            // message is compared up to the first allowed name only.
            const auto r = RunCli({"run", "--set", key + "=" + std::to_string(p->ChoiceCount)});
            QCOMPARE(r.code, 2);
            QVERIFY2(r.err.find(set + ": '" + std::to_string(p->ChoiceCount) + "' is not allowed, allowed one of '" +
                                p->ChoiceName(0) + "'") != std::string::npos,
                     r.err.c_str());
            break;
        }
        }
        // Stops at the first parameter that fails and names it, since the comparisons above print
        // values without the key.
        if (QTest::currentTestFailed()) {
            qWarning() << "key" << p->Key;
            return;
        }
    }
}

void tst_ParamTables::cliOptionsOfTheMainSlidersFollowTheirTable() {
    for (const ParamDef* p : Params::MainSliderTable()) {
        // A main slider without an option of its own can't be given to myrvex-cli, so there is
        // nothing to compare.
        if (p->Option == nullptr) {
            continue;
        }
        const std::string option = std::string("--") + p->Option;
        const CliRunOptions defaults;
        for (const double end : {p->Lo, p->Hi}) {
            try {
                // ParseRun only reads the options, so the largest values can be tried without
                // carrying out a run of that size.
                CliRunner::ParseRun({option, Text(end)});
            } catch (const CliUsageError& e) {
                QFAIL(e.Message.c_str());
            }
        }
        for (const double outside : {p->Lo - Step(*p), p->Hi + Step(*p)}) {
            CheckRefused({"run", option, Text(outside)}, option, Range(*p));
        }
    }
    // The number of epochs is refused with a lower limit only, not with a range like the other
    // options, so the expected text is written here.
    CheckRefused({"run", "--epochs", Text(Params::Epochs.Lo - 1)}, "--epochs", ">= " + Text(Params::Epochs.Lo));
    QCOMPARE(CliRunner::ParseRun({"--epochs", Text(Params::Epochs.Hi)}).Epochs, INT32_MAX);
    // Without options the runner starts from the main window's defaults.
    const CliRunOptions o;
    QCOMPARE(static_cast<double>(o.Cities), Params::Default(Params::CitiesNum));
    QCOMPARE(static_cast<double>(o.Extent), Params::Default(Params::CitiesExtent));
    QCOMPARE(o.Alpha, Params::Default(Params::Alpha));
    QCOMPARE(o.Beta, Params::Default(Params::Beta));
    QCOMPARE(o.Evap, Params::Default(Params::Evap));
    // The runner's number of epochs is matched with the default of MaxTests, whereas the limits
    // checked above come from Params::Epochs.
    QCOMPARE(static_cast<double>(o.Epochs), Params::Default(Params::MaxTests));
}

void tst_ParamTables::algorithmNamesAreTheRegistrysAndTheCli() {
    const CAlgRegistry& registry = CAlgRegistry::Instance();
    const auto algs = Params::Algorithms();
    // The sizes are compared first because the loop uses one index for both lists. It also
    // requires the registry to name the algorithms in the order of the table.
    QCOMPARE(registry.Names().size(), algs.size());
    for (size_t i = 0; i < algs.size(); ++i) {
        QCOMPARE(QString::fromStdString(registry.Names()[i]), QString::fromUtf8(algs[i].Name));
        // The object made under a name must report that same name, so a registry entry that
        // creates another algorithm is caught.
        QCOMPARE(QString::fromStdString(CAlgRegistry::Instance().Create(algs[i].Name)->GetName()),
                 QString::fromUtf8(algs[i].Name));
        QCOMPARE(QString::fromStdString(CliRunner::ParseRun({"--alg", algs[i].Name}).Alg),
                 QString::fromUtf8(algs[i].Name));
    }
}

// The test class is declared in this source file, so the code moc generates for it has to be
// included at the end, after the class.
QTEST_MAIN(tst_ParamTables)
#include "tst_ParamTables.moc"
