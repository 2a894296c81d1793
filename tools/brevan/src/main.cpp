// Brevan: the controller's factory settings.
#include "brevan/brevan_dialog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qm::brevan::BrevanDialog dialog;
    dialog.exec();
    return 0;
}
