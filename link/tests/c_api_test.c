/* The public header compiled as C; every call goes to the shared library by
 * name. No controller is reachable, so only the refusals are checked. */
#include <stdio.h>

#include "zentrac/zentrac.h"

static int failures = 0;

static void expect(int ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

int main(void)
{
    ControllerHandle h = (ControllerHandle)0;
    ControllerHandle untouched = (ControllerHandle)0;
    unsigned char state = 0x77;
    int32_t timeout = 0;

    expect(QMXOpen(3, "127.0.0.1", &h) == LINK_ERR_BAD_ARGUMENT && h == untouched, "QMXOpen type 3");
    expect(QMXOpenCom(0, &h) == LINK_ERR_SERIAL_OPEN, "QMXOpenCom 0");
    expect(QMXOpenCom(1025, &h) == LINK_ERR_SERIAL_OPEN, "QMXOpenCom 1025");
    expect(QMXPeakCom(1025, 300, &h) == LINK_ERR_SERIAL_OPEN, "QMXPeakCom 1025");
    expect(QMXOpenEth("300.1.1.1", &h) == LINK_ERR_TCP_CONNECT, "QMXOpenEth bad address");
    expect(QMXFastOpen(LINK_TYPE_TCP, "", 100, &h) == LINK_ERR_TCP_CONNECT, "QMXFastOpen empty");
    expect(QMXOpenEth2(0xFFFFFFFFu, &h) == LINK_ERR_TCP_CONNECT, "QMXOpenEth2 broadcast");
    expect(h == untouched, "handle untouched");

    expect(QMXClose(NULL) == LINK_ERR_BAD_HANDLE, "QMXClose");
    expect(QMXCheckConnect(NULL) == LINK_ERR_BAD_HANDLE, "QMXCheckConnect");
    expect(QMXSetTimeOut(NULL, 10) == LINK_ERR_BAD_HANDLE, "QMXSetTimeOut");
    expect(QMXGetTimeOut(NULL, &timeout) == LINK_ERR_BAD_HANDLE, "QMXGetTimeOut");
    expect(QMXGetAxises(NULL) == 0, "QMXGetAxises");
    expect(QMXGetProgress(NULL) == 0.0f, "QMXGetProgress");
    expect(QMXAbortTransfer(NULL) == LINK_ERR_BAD_HANDLE, "QMXAbortTransfer");
    expect(QMXGetErrcodeDescription(0) == NULL, "QMXGetErrcodeDescription");
    expect(QMXGetState(NULL, &state) == LINK_ERR_BAD_HANDLE && state == 0x77, "QMXGetState");

    if (failures == 0)
        printf("C interface checks passed\n");
    return failures == 0 ? 0 : 1;
}
