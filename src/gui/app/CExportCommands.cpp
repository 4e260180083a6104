/*
 * Carries out the clipboard and image exports of the main window. Both obtain a path through Ask,
 * where an empty string means cancelled, and report failures through the message callback given at
 * construction. Copying a command line may first write a cities file, then fills the clipboard and
 * shows a short notice in the status bar; saving the map checks the format before it grabs the
 * widget.
 */
#include "app/CExportCommands.h"

#include "controls/chart/CChartContainer.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>
#include <QTimer>
#include <QWidget>

CExportCommands::CExportCommands(QWidget* window, Message message) : m_window(window), m_message(std::move(message)) {}

QString CExportCommands::Ask(const QString& title, const QStringList& filters, const QString& suffix) {
    // A replacement set with SetAskSaveFile takes over completely, so no dialog is opened.
    if (m_ask) {
        return m_ask(title, filters, suffix);
    }
    QFileDialog dialog(m_window, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    // value(0) yields an empty string for an empty list, which callers treat like a cancel.
    return dialog.selectedFiles().value(0);
}

void CExportCommands::Notice(const QString& text) {
    if (m_notice == nullptr) {
        auto* bar = m_window->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
        if (bar == nullptr) {
            return;
        }
        // A part of its own at the right end, so the status texts beside it stay as they are.
        m_notice = new QLabel(bar);
        m_notice->setObjectName(QStringLiteral("statusNotice"));
        m_notice->setContentsMargins(4, 0, 4, 0);
        bar->addPermanentWidget(m_notice);
        // The timer is a child of the label, so both go together with the status bar.
        m_noticeTimer = new QTimer(m_notice);
        m_noticeTimer->setSingleShot(true);
        QObject::connect(m_noticeTimer, &QTimer::timeout, m_notice, &QLabel::hide);
    }
    m_notice->setText(text);
    m_notice->show();
    // Starting a running timer restarts it: a second notice after 3 seconds stays for its own full
    // 4000 ms.
    m_noticeTimer->start(NoticeMs);
}

QString CExportCommands::CopyCommandLine(CommandLineInput input, bool repeatsFromSeed, const WriteCities& writeCities) {
    // A cities file is needed when no TSPLIB file names the cities and the seed cannot generate
    // them again.
    if (input.TspFile.empty() && !CommandLine::SeedMakesTheCities(input.Apply.GenType)) {
        const QString path = Ask(QStringLiteral("Save the Cities for the Command Line"),
                                 {QStringLiteral("Cities (*.xml)")}, QStringLiteral("xml"));
        if (path.isEmpty()) {
            return {};
        }
        const QString error = writeCities(path);
        if (!error.isEmpty()) {
            m_message(QMessageBox::Critical, error);
            return {};
        }
        // An absolute path lets the command work from a different working directory.
        input.CitiesFile = QFileInfo(path).absoluteFilePath().toStdString();
    }
    QString command = QString::fromStdString(CommandLine::Build(input));
    QGuiApplication::clipboard()->setText(command);
    Notice(QString::fromLatin1(MsgCopied));
    // The warning comes after the copy, so the command is on the clipboard and is returned in this
    // case too.
    if (!repeatsFromSeed) {
        m_message(QMessageBox::Information, QString::fromLatin1(MsgNotFromSeed));
    }
    return command;
}

QString CExportCommands::SaveMapImageTo(QWidget* map, const QString& path) {
    const QString failed = QString::fromLatin1(CChartContainer::MsgSaveImageFailed);
    // The suffix selects the format, in the lower case Qt uses for format names: "Map.PNG" gives
    // "png". A path without a suffix is refused.
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    if (suffix.isEmpty() || !QImageWriter::supportedImageFormats().contains(suffix)) {
        return failed + QStringLiteral("Invalid Image Format");
    }
    // RGB32 has no alpha channel, so the written picture is opaque whatever the format supports.
    const QImage image = map->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(path, suffix);
    if (!writer.write(image)) {
        return failed + QStringLiteral("Unknown Error");
    }
    return {};
}

void CExportCommands::SaveMapImage(QWidget* map) {
    const QStringList filters = CChartContainer::ImageFilters();
    if (filters.isEmpty()) {
        m_message(QMessageBox::Critical,
                  QString::fromLatin1(CChartContainer::MsgSaveImageFailed) + QStringLiteral("Invalid Image Format"));
        return;
    }
    const QString path = Ask(QStringLiteral("Save Map As Image"), filters, QStringLiteral("bmp"));
    if (path.isEmpty()) {
        return;
    }
    const QString error = SaveMapImageTo(map, path);
    if (!error.isEmpty()) {
        m_message(QMessageBox::Critical, error);
    }
}
