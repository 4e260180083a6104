#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <string>

#include "app/CommandLine.h"

class QLabel;
class QTimer;
class QWidget;

/**
 * The window's export commands that are not file formats of the program: "Copy Command Line"
 * (the myrvex-cli command that repeats the current colony, with a cities file where the seed cannot
 * make the cities again) and "Save Map As Image..." (the map as drawn).
 */
class CExportCommands {
public:
    /** Asks for a file to save into: title, folder, filters, default suffix; empty to cancel. */
    using AskSaveFile = std::function<QString(const QString& title, const QStringList& filters, const QString& suffix)>;
    /** Writes the cities file; the message to show, empty on success. */
    using WriteCities = std::function<QString(const QString& path)>;
    using Message = std::function<void(QMessageBox::Icon icon, const QString& text)>;

    CExportCommands(QWidget* window, Message message);

    /** Replaces the file dialog (tests). */
    void SetAskSaveFile(AskSaveFile ask) {
        m_ask = std::move(ask);
    }

    /** Builds the command and puts it on the clipboard; asks for a cities file first when the
     *  colony's cities cannot be made from the seed. Once copied, the window's status bar says so
     *  for a few seconds. Returns the command, empty when cancelled. */
    QString CopyCommandLine(CommandLineInput input, bool repeatsFromSeed, const WriteCities& writeCities);

    /** Saves widget's picture (the map) in a format the charts' image export offers. */
    void SaveMapImage(QWidget* map);
    /** The picture of map into path; the message to show, empty on success. */
    static QString SaveMapImageTo(QWidget* map, const QString& path);

    static constexpr const char* MsgInstance =
        "The colony is an imported TSPLIB instance: repeat it with myrvex-cli run --tsp and the instance's file.";
    static constexpr const char* MsgCopied = "Command line copied to the clipboard";
    /** How long the status bar shows that the command was copied. */
    static constexpr int NoticeMs = 4000;
    static constexpr const char* MsgNotFromSeed =
        "This colony was not made right after a seeding: the command repeats it only after choosing a fixed "
        "seed (Options > Random Seed...) and applying again.";

private:
    QString Ask(const QString& title, const QStringList& filters, const QString& suffix);
    /** Shows text at the right of the window's status bar for NoticeMs; nothing without a bar. */
    void Notice(const QString& text);

    QWidget* m_window;
    Message m_message;
    AskSaveFile m_ask;
    QLabel* m_notice = nullptr; ///< made on first use; the status bar owns it
    QTimer* m_noticeTimer = nullptr;
};
