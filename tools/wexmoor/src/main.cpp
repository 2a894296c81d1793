// Wexmoor: firmware updates of the controller.
#include "wexmoor/wexmoor_dialog.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    qm::wexmoor::WexmoorDialog dialog;
    dialog.exec();
    return 0;
}
