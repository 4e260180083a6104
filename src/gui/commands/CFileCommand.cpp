#include "commands/CFileCommand.h"

#include "files/CDataFolders.h"
#include "files/CGraphCompanions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include <iostream>

namespace {

FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

QString& ExecutablePath() {
    static QString path;
    return path;
}

QSettings ProgramSettings() {
    return QSettings(QStringLiteral("Myrvex"), QStringLiteral("Myrvex"));
}

QString LastFolderKey(const char* key) {
    return QStringLiteral("Folders/") + QString::fromLatin1(key);
}

} // namespace

void CFileCommand::SetDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

void CFileCommand::SetExecutablePath(const QString& path) {
    ExecutablePath() = path;
}

QString CFileCommand::StartFolder() const {
    const QString exe = ExecutablePath().isEmpty() ? QCoreApplication::applicationFilePath() : ExecutablePath();
    QString proposed = QString::fromStdString(CDataFolders::Propose(exe.toStdString(), std::string(m_def.Subfolder)));
    // A proposed folder that does not exist cannot be started in; the platform's choice follows.
    if (!proposed.isEmpty() && QFileInfo(proposed).isDir()) {
        return proposed;
    }
    QString last = ProgramSettings().value(LastFolderKey(m_def.SettingsKey)).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        return last;
    }
    return QDir::homePath();
}

bool CFileCommand::HasXmlExtension(const QString& path) {
    return CGraphCompanions::HasXmlExtension(std::filesystem::path(path.toStdString()));
}

QString CFileCommand::AskPath() const {
    FileDialogRequest request;
    request.Save = m_def.Save;
    request.Title = QString::fromUtf8(m_def.Title);
    request.Folder = StartFolder();
    request.Filter = QString::fromUtf8(m_def.Filter);
    QString path;
    if (Hook()) {
        path = Hook()(request);
    } else {
        QFileDialog dialog(m_ctx.Parent, request.Title, request.Folder, request.Filter);
        dialog.setAcceptMode(request.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(request.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(request.DefaultSuffix);
        if (dialog.exec() == QDialog::Accepted) {
            path = dialog.selectedFiles().value(0);
        }
    }
    if (!path.isEmpty()) {
        ProgramSettings().setValue(LastFolderKey(m_def.SettingsKey), QFileInfo(path).absolutePath());
    }
    return path;
}

int CFileCommand::Message(QMessageBox::Icon icon, const QString& text) const {
    return m_ctx.Message(icon, text);
}

bool CFileCommand::ShowResult(const FileResult& result) const {
    const QString text = QString::fromStdString(result.Message);
    switch (result.Kind) {
    case FileMessageKind::ErrorBox:
        Message(QMessageBox::Critical, text);
        return true;
    case FileMessageKind::PlainBox:
        Message(QMessageBox::NoIcon, text);
        return true;
    case FileMessageKind::StdErrLine:
        std::cerr << result.Message << '\n';
        return false;
    case FileMessageKind::None:
        break;
    }
    return false;
}

std::unique_lock<std::recursive_mutex> CFileCommand::Lock() const {
    return m_ctx.LockColony ? m_ctx.LockColony() : std::unique_lock<std::recursive_mutex>();
}
