// Wexmoor's texts.
#pragma once

#include <QString>

namespace qm::wexmoor {

// The base dialog adds the link state, as in "laser固件升级-未链接".
inline const QString kTitlePrefix = QStringLiteral("laser固件升级");
inline const QString kAboutEntry = QStringLiteral("关于 Wexmoor(&A)...");
inline const QString kAboutCaption = QStringLiteral("关于 CNC固件升级");
inline const QString kAboutText = QStringLiteral("CNC 固件下载程序");
inline const QString kHint = QStringLiteral("提示");
inline const QString kNoDevice = QStringLiteral("没有选择设备");
inline const QString kCloseLinkFirst = QStringLiteral("请先关闭当前链接");
inline const QString kConnectFirst = QStringLiteral("connect first.请先链接");
// Shown when FirmwareDownload::Start returns false.
inline const QString kThreadFailed = QStringLiteral("os fator err");
// Only for LINK_ERR_FIRMWARE_HARDWARE; every other non-zero result shows kUpdateError.
inline const QString kMismatch = QStringLiteral("file mismatch. 文件不匹配.");
inline const QString kUpdateError = QStringLiteral("update error. 升级出错.");
inline const QString kUpdateDone = QStringLiteral("update sucess, 升级成功.");
// The update went out but the controller did not answer after its restart.
inline const QString kUpdateUnconfirmed =
    QStringLiteral("update sent, controller did not answer after reset. 固件已发送，控制器复位后未应答，请检查控制器.");
// Shown for Esc and for closing the window while a download is busy.
inline const QString kBusyRefusal = QStringLiteral("升级中，请勿关闭");
inline const QString kWaitCaption = QStringLiteral("等待复位");
// The wait dialog appends zero to three dots to this text, so it has to stay a prefix of what the
// label shows.
inline const QString kWaitText = QStringLiteral("wait to reset.不要断电，等待控制器自动复位");
// Qt separates the filters with two semicolons and reads the patterns from the parentheses.
inline const QString kFirmwareFilter = QStringLiteral("cnc firmware Files (*.wfz);;All Files (*)");

} // namespace qm::wexmoor
