// Brevan's texts, and the message for each upload and download result.
#pragma once

#include <QString>

namespace qm::brevan {

// Start of the window title; with a file, ShowFileTitle makes it "Brevan 厂商设置 - /a/b.ini".
inline const QString kTitlePrefix = QStringLiteral("Brevan 厂商设置");
// Title suffix set when the state poll fails, just before the link is closed.
inline const QString kLinkLost = QStringLiteral("-链接出错");
inline const QString kFileTitle = QStringLiteral(" - ");
inline const QString kDialogCaption = QStringLiteral("Trelmar密码设置程序");
inline const QString kAboutEntry = QStringLiteral("关于 Brevan(&A)...");
inline const QString kAboutCaption = QStringLiteral("关于 Wexmoor");
inline const QString kAboutText = QStringLiteral("Trelmar密码设置程序");
inline const QString kPasswordCaption = QStringLiteral("请输入厂商密码");
inline const QString kWrongPassword = QStringLiteral("密码错误");
// Shown when a download is asked for without a link; an upload then ends silently.
inline const QString kNotLinked = QStringLiteral("没有链接到控制器");
inline const QString kUploaded = QStringLiteral("文件上传成功");
inline const QString kDownloaded = QStringLiteral("文件下载成功");
inline const QString kOpenFailed = QStringLiteral("文件打开失败!");
inline const QString kSaveFailed = QStringLiteral("文件保存失败!");
// Two filters parted by ";;"; FilePrompt sets the matching default suffix, "ini".
inline const QString kFileFilter = QStringLiteral("Set Files (*.ini);;All Files (*)");

// The message after QMXUpFactorySettingToMem and QMXDownMemFactorySetting.
QString UploadMessage(int result);
QString DownloadMessage(int result);

} // namespace qm::brevan
