/*
 * Turns link result codes into messages; the unsupported and password cases read alike in both
 * directions, while the caller supplies the texts for success and for any other code.
 */
#include "brevan/brevan_texts.h"

#include "zentrac/zentrac.h"

namespace qm::brevan {

namespace {

QString CommonMessage(int result, const QString& ok, const QString& failed)
{
    switch (result) {
    case LINK_OK:
        return ok;
    case LINK_ERR_NOT_SUPPORTED:
        return QStringLiteral("控制器不支持");
    case LINK_ERR_PASSWORD:
        return QStringLiteral("此项功能有密码保护");
    default:
        return failed;
    }
}

} // namespace

QString UploadMessage(int result) { return CommonMessage(result, kUploaded, QStringLiteral("文件上传失败")); }

QString DownloadMessage(int result) { return CommonMessage(result, kDownloaded, QStringLiteral("文件下载失败")); }

} // namespace qm::brevan
