// The main dialog both service tools build on: the link by COM port or IP
// address with the link state in the title, close link, the 500 ms timer,
// the log pane and the About action (F1 and the context menu, since the
// window manager owns the window menu). Control ids are object names
// ("idc1001"). No button is auto-default and Enter does nothing.
//
// Only the GUI thread touches the widgets and the link; Trace() may be
// called from any thread and queues its pane line to the GUI thread.
#pragma once

#include "toolframe/log_text.h"
#include "toolframe/service_link.h"

#include <QDialog>
#include <QString>

class QAction;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;

namespace qm::tools {

struct ToolTexts {
    QString prefix;        // of the title
    QString aboutEntry;    // the About action
    QString aboutCaption;
    QString aboutText;
};

// The title suffixes.
inline const QString kNotLinked = QStringLiteral("-未链接");
inline const QString kLinkOk = QStringLiteral("-链接成功");
inline const QString kLinkFailed = QStringLiteral("-链接失败");
inline const QString kLinkFailedText = QStringLiteral("链接失败");
// The controller's factory address; tests never link to it.
inline const QString kDefaultControllerAddress = QStringLiteral("192.168.0.100");

class ServiceDialog : public QDialog {
    Q_OBJECT
public:
    ServiceDialog(const ToolTexts& texts, QWidget* parent = nullptr);
    ~ServiceDialog() override;

    ServiceLink& Link() { return link_; }
    const QString& LogContents() const { return log_.Text(); }
    QAction* AboutAction() const { return about_; }

    // GUI thread only.
    void AppendLog(const QString& text);
    void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Any thread: stderr through the trace category at once, the pane on
    // the GUI thread.
    void TraceMessage(const char* format, ...) __attribute__((format(printf, 2, 3)));

    void SetTitleSuffix(const QString& suffix);

public slots:
    void OnLinkCom();
    void OnLinkEth();
    void OnCloseLink();
    void OnAbout();

protected:
    // The port the COM link uses; false when there is none to use (the
    // tool has said why).
    virtual bool ComPortToLink(int& port) = 0;
    // The tool's step after a successful link.
    virtual void AfterLink() {}
    // Every 500 ms.
    virtual void OnTimer() {}

    void keyPressEvent(QKeyEvent* event) override;
    void accept() override {}
    // A push button that is never auto-default.
    QPushButton* MakeButton(const QString& text, int id);
    void StartTimer();

    QLineEdit* ipEdit_ = nullptr;       // 1002
    QPushButton* linkCom_ = nullptr;    // 1001
    QPushButton* linkEth_ = nullptr;    // 1003
    QPushButton* closeLink_ = nullptr;  // 1005
    QPlainTextEdit* logPane_ = nullptr; // 1010

private:
    void LinkFailed();

    ToolTexts texts_;
    ServiceLink link_;
    LogText log_;
    QTimer* timer_ = nullptr;
    QAction* about_ = nullptr;
};

} // namespace qm::tools
