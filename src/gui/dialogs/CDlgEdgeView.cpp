/*
 * Pages through an ant's path and the edges of each city, with printing and a save request. Page
 * -1 is the path page, shown as text and map or as a table, and pages 0 to Cities() - 1 are the
 * city tables. The current page and the path table mode live in the table widget, and the
 * navigation methods build a page there, then update the buttons and the visible widgets.
 * ShowAntGraph supplies the data, and Redisplay brings a hidden dialog back at the page it was on.
 */
#include "dialogs/CDlgEdgeView.h"
#include "context/AppContext.h"

#include "engine/MutationReset.h"
#include "snapshot/CEdgeTable.h"
#include "views/CStCities.h"
#include "views/CStEdgeView.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPrinter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

enum class Picture { First, Previous, Next, Last, Print, Table, Save };

/** The button pictures, drawn here: arrows, a printer, a table and a disk. */
QIcon DrawPicture(Picture p) {
    QPixmap pm(32, 24);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(40, 40, 90), 1.5));
    g.setBrush(QColor(70, 110, 180));
    // Tip and base are x positions, so a tip smaller than the base points left. The triangle spans
    // y 4 to 20, centred on the 24 pixel height.
    auto triangle = [&](double tip, double base) {
        QPainterPath path;
        path.moveTo(tip, 12);
        path.lineTo(base, 4);
        path.lineTo(base, 20);
        path.closeSubpath();
        g.drawPath(path);
    };
    switch (p) {
    case Picture::First:
        g.drawRect(QRectF(7, 4, 3, 16));
        triangle(11, 24);
        break;
    case Picture::Previous:
        triangle(9, 22);
        break;
    case Picture::Next:
        triangle(23, 10);
        break;
    case Picture::Last:
        triangle(21, 8);
        g.drawRect(QRectF(22, 4, 3, 16));
        break;
    case Picture::Print:
        g.setBrush(Qt::white);
        g.drawRect(QRectF(10, 2, 12, 8));
        g.setBrush(QColor(150, 150, 160));
        g.drawRoundedRect(QRectF(5, 9, 22, 9), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(10, 15, 12, 7));
        break;
    case Picture::Table:
        g.setBrush(Qt::white);
        g.drawRect(QRectF(5, 3, 22, 18));
        for (double y : {9.0, 15.0}) {
            g.drawLine(QPointF(5, y), QPointF(27, y));
        }
        for (double x : {12.0, 19.0}) {
            g.drawLine(QPointF(x, 3), QPointF(x, 21));
        }
        break;
    case Picture::Save:
        g.drawRoundedRect(QRectF(6, 2, 20, 20), 2, 2);
        g.setBrush(Qt::white);
        g.drawRect(QRectF(10, 3, 12, 7));
        g.setBrush(QColor(40, 40, 90));
        g.drawRect(QRectF(11, 14, 10, 7));
        break;
    }
    return QIcon(pm);
}

QPushButton* PictureButton(QWidget* parent, Picture p, const char* name, int id, const QString& tip) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setIcon(DrawPicture(p));
    b->setIconSize(QSize(32, 24));
    b->setFixedSize(40, 30);
    // Buttons in a dialog are auto-default, so Enter would press the focused picture button
    // instead of the dialog's default.
    b->setAutoDefault(false);
    b->setToolTip(tip);
    b->setProperty("ctrlId", id);
    return b;
}

} // namespace

CDlgEdgePrint::CDlgEdgePrint(QPrinter* printer, QWidget* parent, const QString& warning, int32_t cities, int32_t page)
    : QPrintDialog(printer, parent) {
    setWindowTitle(QStringLiteral("Print Edges"));
    setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintSelection |
               QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    // Printed pages count from 1 and the path page comes first, so a page index is shifted by 2:
    // path page -1 is printed page 1, city 0 is page 2, and 50 cities give pages 1 to 51.
    setMinMax(1, cities + 1);
    setFromTo(page + 2, page + 2);
    auto* panel = new QWidget;
    // The panel's window title becomes the caption of its tab in the print dialog.
    panel->setWindowTitle(QStringLiteral("Warning"));
    auto* layout = new QVBoxLayout(panel);
    auto* heading = new QLabel(QStringLiteral("Edge tab of current screen page only: print the selection"), panel);
    auto* text = new QLabel(warning, panel);
    text->setObjectName(QStringLiteral("textWarning"));
    layout->addWidget(heading);
    layout->addWidget(text);
    layout->addStretch(1);
    setOptionTabs({panel});
}

CDlgEdgeView::CDlgEdgeView(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("dlgEdgeView"));
    setWindowTitle(QStringLiteral("Edge View"));
    setModal(false);

    m_btnFirst = PictureButton(this, Picture::First, "btnFirst", IDC_FIRST, QStringLiteral("First page"));
    m_btnPrev = PictureButton(this, Picture::Previous, "btnPrev", IDC_PREV, QStringLiteral("Previous page"));
    m_btnNext = PictureButton(this, Picture::Next, "btnNext", IDC_NEXT, QStringLiteral("Next page"));
    m_btnLast = PictureButton(this, Picture::Last, "btnLast", IDC_LAST, QStringLiteral("Last page"));
    m_btnPrint = PictureButton(this, Picture::Print, "btnPrint", IDC_PRINT, QStringLiteral("Print"));
    m_btnAsTable = PictureButton(this, Picture::Table, "btnViewAsTable", IDC_AS_TABLE, QStringLiteral("View As Table"));
    m_btnAsTable->setCheckable(true);
    m_lblAsTable = new QLabel(QStringLiteral("View As Table"), this);
    m_lblAsTable->setObjectName(QStringLiteral("labelViewAsTable"));
    // Hidden on the city pages, they keep their room so that the buttons after them stay put.
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnAsTable, m_lblAsTable}) {
        QSizePolicy policy = w->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        w->setSizePolicy(policy);
    }
    m_btnSave = PictureButton(this, Picture::Save, "btnSave", IDC_SAVE, QStringLiteral("Save"));

    m_table = new CStEdgeView(this);
    m_table->setObjectName(QStringLiteral("stEdgeView"));
    m_table->setMinimumSize(640, 560);
    // The dialog starts on the path page as text and map, so the table is hidden until a table is
    // asked for.
    m_table->hide();
    m_map = new CStCities(this);
    m_map->setObjectName(QStringLiteral("stCitiesEdgeView"));
    m_map->setFixedSize(420, 420);
    m_textLabel = new QLabel(this);
    m_textLabel->setObjectName(QStringLiteral("textAnt"));
    m_textLabel->setTextFormat(Qt::PlainText);
    m_textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_textLabel->setWordWrap(true);
    m_textLabel->setMinimumWidth(300);

    auto* buttons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{m_btnFirst, m_btnPrev, m_btnNext, m_btnLast, m_btnPrint,
                                                      m_btnAsTable, m_lblAsTable, m_btnSave}) {
        buttons->addWidget(w);
    }
    buttons->addStretch(1);
    auto* pathPage = new QHBoxLayout;
    pathPage->addWidget(m_textLabel, 1);
    pathPage->addWidget(m_map, 0, Qt::AlignTop);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cancel"));
    auto* root = new QVBoxLayout(this);
    root->addLayout(buttons);
    // The page below the buttons takes all the spare height, so the buttons stay at the top
    // whichever page shows.
    root->addLayout(pathPage, 1);
    root->addWidget(m_table, 1);
    root->addWidget(box);

    connect(m_btnFirst, &QPushButton::clicked, this, [this] { First(); });
    connect(m_btnPrev, &QPushButton::clicked, this, [this] { Previous(); });
    connect(m_btnNext, &QPushButton::clicked, this, [this] { Next(); });
    connect(m_btnLast, &QPushButton::clicked, this, [this] { Last(); });
    connect(m_btnAsTable, &QPushButton::toggled, this, [this](bool checked) { ViewAsTable(checked); });
    connect(m_btnPrint, &QPushButton::clicked, this, [this] { PrintEdges(); });
    // The dialog saves nothing itself; whoever receives the signal does the work.
    connect(m_btnSave, &QPushButton::clicked, this, [this] { emit saveRequested(); });
    connect(m_map, &CStCities::cityClicked, this, [this](int city) {
        // A negative number means that no city was hit, and the click is ignored.
        if (city >= 0) {
            GoToCity(city);
        }
    });
    connect(m_table, &CStEdgeView::targetClicked, this, [this] {
        // A click on the target follows the path to the next city; a negative number means there
        // is none, and the page stays.
        const int32_t next = m_table->NextCity();
        if (next >= 0) {
            ApplyFlags(m_table->GoToPage(next));
            m_table->setFocus();
        }
    });
    connect(box, &QDialogButtonBox::accepted, this, &CDlgEdgeView::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CDlgEdgeView::reject);
    // The path page comes first, so only Next and Last are enabled.
    ApplyFlags(12);
}

// Takes a new ant: the same five texts go to the table as separate entries and, joined, to the
// label. The joined text is kept for Redisplay, which sets the label again.
void CDlgEdgeView::ShowAntGraph(int32_t index, const CColony& snapshot, const std::string& entry,
                                const std::string& params) {
    const CAnt& ant = snapshot.AntAt(index);
    m_antIndex = index;
    const std::array<std::string, 5> texts{ant.AntText(entry), ant.Graph.PropsText(snapshot.Graph.VertexCount()),
                                           params, MutationText(Settings(), false), ResetText(Settings(), false)};
    m_table->SetData(ant.Travel_Path, ant.Graph, snapshot.Graph, texts);
    std::string joined;
    for (const std::string& t : texts) {
        joined += t;
    }
    m_text = QString::fromStdString(joined);
    m_textLabel->setText(m_text);
    m_map->m_state = CStCities::StateLayout;
    m_map->SetPath(ant.Graph.Props().CitiesExtent, ant.Travel_Path);
    ApplyFlags(12);
    // Only a visible dialog that is showing a table has to switch to text and map; a hidden one
    // chooses its widgets in Redisplay.
    if (isVisible() && m_table->isVisible()) {
        ShowTextAndMap();
    } else {
        m_map->update();
    }
    m_map->setFocus();
}

// Bits 1, 2, 4 and 8 enable First, Previous, Next and Last. So 12 suits the path page, 15 a city
// page in the middle and 3 the last city page. Bit 1 also tells a city page from the path page,
// and the table button shows only when it is clear.
void CDlgEdgeView::ApplyFlags(int32_t flags) {
    m_flags = flags;
    m_btnFirst->setEnabled((flags & 1) != 0);
    {
        // Unchecking would otherwise fire toggled and run ViewAsTable(false), which would end the
        // path table mode. ShowPathPage checks the button again when the mode is on, so it has to
        // run after this method.
        const QSignalBlocker block(m_btnAsTable);
        if ((flags & 1) == 0) {
            m_btnAsTable->setEnabled(true);
            m_btnAsTable->setChecked(false);
            m_btnAsTable->show();
            m_lblAsTable->show();
        } else {
            m_btnAsTable->setEnabled(false);
            m_btnAsTable->hide();
            m_lblAsTable->hide();
        }
    }
    m_btnPrev->setEnabled((flags & 2) != 0);
    m_btnNext->setEnabled((flags & 4) != 0);
    m_btnLast->setEnabled((flags & 8) != 0);
}

// A table already on screen gets no paint event from show(), so it is repainted at once. Its new
// content must therefore be built before this call.
void CDlgEdgeView::ShowTable() {
    m_textLabel->hide();
    m_map->hide();
    if (m_table->isVisible()) {
        m_table->repaint();
    } else {
        m_table->show();
    }
}

void CDlgEdgeView::ShowTextAndMap() {
    m_table->hide();
    m_textLabel->show();
    m_map->show();
}

// Restores the path page in the form last chosen. The button is checked with its signals blocked,
// because ViewAsTable would repeat the work done here.
void CDlgEdgeView::ShowPathPage() {
    if (m_table->PathTableMode()) {
        const QSignalBlocker block(m_btnAsTable);
        m_btnAsTable->setChecked(true);
        m_table->BuildPathTable();
        m_table->EnsureLayout();
        ShowTable();
    } else {
        ShowTextAndMap();
    }
}

// Does nothing while the dialog is open. Otherwise the button flags are worked out again from the
// table's page, and then the widgets for that page are shown.
void CDlgEdgeView::Redisplay() {
    if (!isHidden()) {
        return;
    }
    show();
    m_textLabel->setText(m_text);
    ApplyFlags(CEdgeTable::PageFlags(m_table->CurrentPage(), m_table->Cities()));
    if (m_table->CurrentPage() < 0) {
        ShowPathPage();
    } else {
        ShowTable();
    }
}

void CDlgEdgeView::First() {
    m_table->SetCurrentPage(-1);
    ApplyFlags(12);
    ShowPathPage();
}

// Going back from city 0 gives page -1, the path page, which needs no edge table. A city page
// reached this way has another after it, so all four buttons apply (15).
void CDlgEdgeView::Previous() {
    const int32_t page = m_table->CurrentPage() - 1;
    if (page >= 0) {
        m_table->BuildEdgeTable(page);
        ApplyFlags(15);
    } else {
        ApplyFlags(12);
    }
    m_table->SetCurrentPage(page);
    if (page < 0) {
        ShowPathPage();
    } else {
        // The previous page was a city page too, so the table is already showing and only needs
        // repainting.
        m_table->repaint();
        m_table->setFocus();
    }
}

void CDlgEdgeView::Next() {
    const int32_t page = m_table->CurrentPage() + 1;
    // Covers both the last city and an empty table, where page 0 is already past the end.
    if (page >= m_table->Cities()) {
        return;
    }
    m_table->BuildEdgeTable(page);
    m_table->EnsureLayout();
    m_table->SetCurrentPage(page);
    // With 5 cities, page 4 is the last and gets 3, while pages 0 to 3 get 15. With a single city,
    // page 0 gets 3 straight away.
    ApplyFlags(page + 1 == m_table->Cities() ? 3 : 15);
    ShowTable();
    m_table->setFocus();
}

void CDlgEdgeView::Last() {
    const int32_t page = m_table->Cities() - 1;
    // Without cities the last page would be -1, so the dialog stays where it is.
    if (page < 0) {
        return;
    }
    m_table->BuildEdgeTable(page);
    m_table->EnsureLayout();
    m_table->SetCurrentPage(page);
    ApplyFlags(3);
    ShowTable();
    m_table->setFocus();
}

// The choice is remembered in the table widget, so leaving the path page and returning brings back
// the same form.
void CDlgEdgeView::ViewAsTable(bool checked) {
    if (!checked) {
        m_table->SetPathTableMode(false);
        ShowTextAndMap();
        return;
    }
    m_table->SetPathTableMode(true);
    m_table->BuildPathTable();
    m_table->EnsureLayout();
    ShowTable();
}

// Numbers outside the table are ignored. The table takes the place of text and map first, then
// GoToPage moves it and returns the button flags for the new page.
void CDlgEdgeView::GoToCity(int32_t city) {
    if (city < 0 || city >= m_table->Cities()) {
        return;
    }
    if (m_table->isHidden()) {
        m_textLabel->hide();
        m_map->hide();
        m_table->show();
    }
    ApplyFlags(m_table->GoToPage(city));
}

// Turns the choice into page indexes and returns the result of the table's Print. All pages run
// from -1, the path page, to n - 1. A chosen range is shifted back by 2, so printed pages 1 to 3
// become -1 to 1.
int32_t CDlgEdgeView::PrintTo(QPrinter& printer, const PrintChoice& choice) {
    const int32_t n = m_table->Cities();
    int32_t first = -1;
    int32_t last = n - 1;
    if (choice.range == PrintChoice::Current) {
        first = last = m_table->CurrentPage();
    } else if (choice.range == PrintChoice::Pages) {
        first = choice.from - 2;
        last = choice.to - 2;
    }
    return m_table->Print(printer, first, last);
}

void CDlgEdgeView::PrintEdges() {
    const QString warning = QString::fromStdString(CEdgeTable::WarningText(m_table->Estimate()));
    QPrinter printer(QPrinter::HighResolution);
    PrintChoice choice;
    bool ok = false;
    // When m_printSetup is set it stands in for the dialog: it fills the printer and the choice,
    // and its result counts as the confirmation.
    if (m_printSetup) {
        ok = m_printSetup(printer, choice, warning);
    } else {
        CDlgEdgePrint dialog(&printer, this, warning, m_table->Cities(), m_table->CurrentPage());
        ok = dialog.exec() == QDialog::Accepted;
        if (ok) {
            switch (dialog.printRange()) {
            // Selection means the page on screen, as the dialog's warning tab says.
            case QAbstractPrintDialog::Selection:
            case QAbstractPrintDialog::CurrentPage:
                choice.range = PrintChoice::Current;
                break;
            case QAbstractPrintDialog::PageRange:
                choice.range = PrintChoice::Pages;
                choice.from = dialog.fromPage();
                choice.to = dialog.toPage();
                break;
            default:
                choice.range = PrintChoice::All;
                break;
            }
        }
    }
    // Without a printer and without a file there is nothing to print on.
    if (!ok || (!printer.isValid() && printer.outputFileName().isEmpty())) {
        return;
    }
    PrintTo(printer, choice);
}

// The signal goes out before the dialog hides, so receivers still find it open. Closing with the
// close box arrives in reject, while a plain hide() sends no signal.
void CDlgEdgeView::accept() {
    emit closedByUser();
    QDialog::accept();
}

void CDlgEdgeView::reject() {
    emit closedByUser();
    QDialog::reject();
}
