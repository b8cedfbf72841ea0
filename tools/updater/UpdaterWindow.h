#pragma once

#include "update/EthernetUpdateFile.h"
#include "update/TftpClient.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QThread;
class TextTable;
class UpdateRunner;

// The updater's window over the update engine (UpdateRunner): one progress
// bar per operation, a log and the result. It closes by itself after a successful update; after a failure it
// stays open with the message until the user closes it. Closing ends the
// program with 0 after success and 1 otherwise. Its words come from texts (the
// language Brevant shows, passed with --language), the engine's log lines and
// reasons included.
class UpdaterWindow : public QWidget
{
    Q_OBJECT
public:
    // exitWhenDone: close as soon as the update has ended, also after a
    // failure (for scripts). timing: the transfers' time-outs.
    UpdaterWindow(const TextTable &texts, const EthernetUpdate::UpdatePlan &plan,
                  bool exitWhenDone, const TftpClient::Timing &timing = TftpClient::Timing());
    // A window that only reports why no update can run (the update file
    // cannot be used).
    UpdaterWindow(const TextTable &texts, const QString &failure, bool exitWhenDone);
    ~UpdaterWindow() override;

    // Starts the operations on a worker thread.
    void start();
    // A line for the log (and standard output).
    void note(const QString &text) { appendLog(text); }
    // The file that receives the outcome's message when the update has
    // ended (--result): the configurator that started the updater shows it.
    void setResultFile(const QString &path) { m_resultFile = path; }

    // How long the result of a successful update stays on screen.
    static constexpr int SuccessCloseDelayMs = 2000;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls(const QString &title, const QString &device,
                       const QStringList &operations);
    void appendLog(const QString &text);
    void finish(bool ok, const QString &message);

    const TextTable &m_texts;
    EthernetUpdate::UpdatePlan m_plan;
    TftpClient::Timing m_timing;
    bool m_exitWhenDone = false;
    QString m_resultFile;
    bool m_running = false;
    bool m_ok = false;
    UpdateRunner *m_runner = nullptr;
    QThread *m_thread = nullptr;

    QLabel *L_Title = nullptr;
    QLabel *L_Device = nullptr;
    QList<QProgressBar *> m_bars;
    QPlainTextEdit *M_Log = nullptr;
    QLabel *L_Result = nullptr;
    QPushButton *Btn_Close = nullptr;
};
