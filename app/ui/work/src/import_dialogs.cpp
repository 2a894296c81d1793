#include "work/import_dialogs.h"

#include "workthread/job_starter.h"

#include <QFileDialog>
#include <QStringList>

QString QtFileFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split(QLatin1Char('|'));
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString name = parts[i].trimmed();
        const QString patterns = parts[i + 1].trimmed();
        if (name.isEmpty() && patterns.isEmpty())
            break;
        QString qtPatterns = patterns;
        qtPatterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(name, qtPatterns);
    }
    return out.join(QStringLiteral(";;"));
}

std::optional<ImportChoice> QtImportDialogs::ChooseFile(const std::string& filter)
{
    const QString chosen = QFileDialog::getOpenFileName(parent_, QString(), QString(), QtFileFilter(filter));
    if (chosen.isEmpty())
        return std::nullopt;
    ImportChoice choice;
    choice.path = std::filesystem::path(chosen.toLocal8Bit().toStdString());
    return choice;
}

void QtImportDialogs::RunBehindWaitDialog(const std::function<void()>& job)
{
    bool ran = false;
    WorkJob work;
    work.JobCode = JOB_UNITE_LINES;
    work.Body = [&job, &ran] {
        ran = true;
        job();
    };
    starter_.RunWorkJob(work, false);
    // A starter that refused (a job already runs) leaves the lines to be
    // joined here, so that the document never refills from an empty list.
    if (!ran)
        job();
}
