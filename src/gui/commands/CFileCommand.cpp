/*
 * Carries out the steps that save and load commands share. AskPath takes a start folder from
 * StartFolder, gets a path from the hook or the real dialog, and stores its folder so that
 * LastFolder finds it next time. The hook and the executable path are process-wide and shared by
 * all commands, while the remembered folders live in the program's settings.
 */
#include "commands/CFileCommand.h"

#include "files/CDataFolders.h"
#include "files/CGraphCompanions.h"

#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>

#include <iostream>
#include <string>
#include <vector>

namespace {

// A function-local static is built on first use, so the hook can be set at any point of start-up.
FileDialogHook& Hook() {
    static FileDialogHook hook;
    return hook;
}

QString& ExecutablePath() {
    static QString path;
    return path;
}

// QSettings cannot be copied; the object is built directly in the caller. Reads and writes must
// use the same two names to meet in one store.
QSettings ProgramSettings() {
    return QSettings(QStringLiteral("Myrvex"), QStringLiteral("Myrvex"));
}

} // namespace

void CFileCommand::SetDialogHook(FileDialogHook hook) {
    Hook() = std::move(hook);
}

void CFileCommand::SetExecutablePath(const QString& path) {
    ExecutablePath() = path;
}

QString CFileCommand::StartFolder() const {
    // An empty path set through SetExecutablePath brings back the running program's own path.
    const QString exe = ExecutablePath().isEmpty() ? QCoreApplication::applicationFilePath() : ExecutablePath();
    QString proposed = QString::fromStdString(CDataFolders::Propose(exe.toStdString(), m_def.Kind.Folder));
    // A proposed folder that does not exist cannot be started in; the platform's choice follows.
    if (!proposed.isEmpty() && QFileInfo(proposed).isDir()) {
        return proposed;
    }
    QString last = LastFolder(m_def.Kind.Folder);
    return last.isEmpty() ? QDir::homePath() : last;
}

QString CFileCommand::LastFolder(const char* folder) {
    const QSettings settings = ProgramSettings();
    // Order decides: the shared key is tried first, then the former keys in table order, and the
    // first that names an existing folder wins. A shared entry whose folder was deleted therefore
    // falls through to the former ones.
    std::vector<std::string> keys{CDataFolders::LastFolderKey(folder)};
    // A configuration from before the kinds shared their folder still knows where the user was;
    // the table lists each kind's save before its load.
    for (const FileCommandDef& c : FileCommandTable::All()) {
        if (c.FormerFolderKey != nullptr && c.Kind.Folder != nullptr && std::strcmp(c.Kind.Folder, folder) == 0) {
            keys.push_back(CDataFolders::LastFolderKey(c.FormerFolderKey));
        }
    }
    for (const std::string& key : keys) {
        QString last = settings.value(QString::fromStdString(key)).toString();
        if (!last.isEmpty() && QFileInfo(last).isDir()) {
            return last;
        }
    }
    return {};
}

// Only the shared key is written, and it holds the directory without the file: /data/maps/a.xml is
// stored as /data/maps.
void CFileCommand::RememberFolder(const char* folder, const QString& chosenFile) {
    ProgramSettings().setValue(QString::fromStdString(CDataFolders::LastFolderKey(folder)),
                               QFileInfo(chosenFile).absolutePath());
}

bool CFileCommand::HasXmlExtension(const QString& path) {
    return CGraphCompanions::HasXmlExtension(std::filesystem::path(path.toStdString()));
}

QString CFileCommand::RunFileDialog(QWidget* parent, bool save, const QString& title, const QString& folder,
                                    const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(defaultSuffix);
    // value(0) gives an empty string for an empty list, so callers need to test only for an empty
    // path.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString CFileCommand::AskPath() const {
    FileDialogRequest request;
    request.Save = m_def.Save;
    request.Title = QString::fromUtf8(m_def.Title);
    request.Folder = StartFolder();
    request.Filter = QString::fromUtf8(m_def.Filter);
    QString path;
    // A path from the hook is remembered just like one from the dialog, so it also changes the
    // stored folder. The extension is not checked here.
    if (Hook()) {
        path = Hook()(request);
    } else {
        path = RunFileDialog(m_ctx.Parent, request.Save, request.Title, request.Folder, request.Filter,
                             request.DefaultSuffix);
    }
    if (!path.isEmpty()) {
        RememberFolder(m_def.Kind.Folder, path);
    }
    return path;
}

int CFileCommand::Message(QMessageBox::Icon icon, const QString& text) const {
    return m_ctx.Message(icon, text);
}

// False covers both a line on the error stream and no message at all, so a caller cannot tell
// these apart by the return value.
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

// Without a LockColony function the result holds no mutex and guards nothing. The caller has to
// keep the returned lock in a variable for as long as it uses the colony, because a discarded one
// unlocks at once. The mutex is recursive, so the same thread may lock again while holding it.
std::unique_lock<std::recursive_mutex> CFileCommand::Lock() const {
    return m_ctx.LockColony ? m_ctx.LockColony() : std::unique_lock<std::recursive_mutex>();
}
