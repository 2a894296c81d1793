/* The public header compiled as C; every call goes to the shared library by
 * name. No controller is reachable, so only the refusals are checked. */
#include <stdio.h>

#include "zentrac/zentrac.h"

static int failures = 0;

/* A failed check is printed and counted but does not end the run, so one run shows every check
   that fails. */
static void expect(int ok, const char* what)
{
    if (!ok) {
        fprintf(stderr, "failed: %s\n", what);
        ++failures;
    }
}

/* #call keeps the call as written in the source, so a failure prints that text, NULL included,
   without a label of its own. The call itself runs once. */
#define BAD(call) expect((call) == LINK_ERR_BAD_HANDLE, #call)

/* Every machine export on no handle: refused, outputs untouched. */
static void machine_checks(void)
{
    const double points[4] = {1, 2, 3, 4};
    const double speeds[2] = {5, 6};
    /* Start values other than 0, so that an export which clears its output before refusing is
       caught too. The calls share these variables and nothing resets them, so one comparison at
       the end serves the whole list. */
    double d[4] = {-1, -1, -1, -1};
    int32_t i = -1;
    uint8_t b = 0x77;
    uint8_t b2 = 0x77;
    AxisStateRecord record = {0};

    /* The record is filled by the library but laid out here by the caller's C compiler, so padding
       between its fields would misplace what the caller reads. */
    expect(sizeof(AxisStateRecord) == 14, "AxisStateRecord is 14 bytes");
    BAD(QMXLaserOn(NULL, 1));
    BAD(QMXLaserPower(NULL, 3, 1.0f, 1.0f));
    BAD(QMXMoveEdge(NULL, 0, 0, 0.0f, 0.0f, 0.0f, 0.0f));
    BAD(QMXPMove(NULL, 0, 10.0, 0));
    BAD(QMXVMove(NULL, 0, 1));
    BAD(QMXCheckDown(NULL, 0, &b));
    BAD(QMXHomeMove(NULL, 0));
    BAD(QMXIfHomeMoveing(NULL, 0, &b));
    BAD(QMXImdStop(NULL, 0));
    BAD(QMXEmgStop(NULL));
    BAD(QMXDecelStop(NULL, 0));
    BAD(QMXChangeSpeed(NULL, 0, 1.0));
    BAD(QMXGetPosition(NULL, 255, d));
    BAD(QMXGetWorkPosition(NULL, 255, d));
    BAD(QMXGetPositionPulses(NULL, 0, &i));
    BAD(QMXGetWorkOriginPosition(NULL, 0, d));
    BAD(QMXGetCurSpeed(NULL, 0, d));
    BAD(QMXSetPosition(NULL, 0, 1.0));
    BAD(QMXSetPositionPulses(NULL, 0, 1));
    /* The wait calls answer that they are not supported even without a handle, so BAD does not fit
       them. */
    expect(QMXWaitDown(NULL, 0) == LINK_ERR_NOT_SUPPORTED, "QMXWaitDown");
    expect(QMXWaitPoint(NULL, 1, 2, 3) == LINK_ERR_NOT_SUPPORTED, "QMXWaitPoint");
    expect(QMXWaitVectLength(NULL, 1.0) == LINK_ERR_NOT_SUPPORTED, "QMXWaitVectLength");
    BAD(QMXHandWheelSet(NULL, 0, 1, 0));
    BAD(QMXHandWheelMove(NULL, 0, 0));
    BAD(QMXAxisPause(NULL, 0));
    BAD(QMXVectMoveStart(NULL));
    BAD(QMXVectMoveEnd(NULL));
    BAD(QMXGetVectMoveState(NULL, &b));
    BAD(QMXGetVectMoveRemainSpace(NULL, &i));
    BAD(QMXVectMoveLine1(NULL, 0, 1.0, 1.0, 0));
    BAD(QMXVectMoveLine2(NULL, 0, 1.0, 1, 2.0, 1.0, 0));
    BAD(QMXVectMoveMultiLine2(NULL, 0, 1, 2, points, speeds, 0));
    BAD(QMXVectMoveArc(NULL, 0, 1, 1.0, 2.0, 3.0, 4.0, 0, 1.0, 0));
    BAD(QMXVectMoveSetSpeedLimition(NULL, 1.0));
    BAD(QMXGetCurRunVectLength(NULL, d));
    BAD(QMXVectMovePause(NULL));
    BAD(QMXVectMoveStop(NULL));
    BAD(QMXWriteOutBit(NULL, 1, 1));
    BAD(QMXWriteLed(NULL, 1, 1));
    BAD(QMXReadInBit(NULL, 1, &b));
    BAD(QMXReadOutBit(NULL, 1, &b));
    BAD(QMXWriteOutPort(NULL, 1, 2));
    BAD(QMXReadInPort(NULL, &i));
    BAD(QMXReadOutPort(NULL, &i));
    BAD(QMXReadEMGState(NULL, &b));
    BAD(QMXReadAxisStates(NULL, 0, &record));
    BAD(QMXReadHomeState(NULL, 0, &b));
    BAD(QMXReadAlarmState(NULL, 0, &b));
    BAD(QMXReadSdStates(NULL, 0, &b));
    BAD(QMXReadInpStates(NULL, 0, &b));
    BAD(QMXReadElStates(NULL, 0, &b, &b2));
    BAD(QMXReadHandWheelStates(NULL, 0, &b, &b2));
    BAD(QMXWritePwmDuty(NULL, 1, 1));
    BAD(QMXWriteDaOut(NULL, 1, 1));
    BAD(QMXWritePwmFreqency(NULL, 1, 1));
    BAD(QMXReadPwmDuty(NULL, 1, &i));
    BAD(QMXReadDaOut(NULL, 1, &i));
    BAD(QMXReadPwmFreqency(NULL, 1, &i));
    /* The first and last elements of d are compared, which catches a write of one value as well as
       one that fills the array. */
    expect(d[0] == -1 && d[3] == -1 && i == -1 && b == 0x77 && b2 == 0x77 && record.axis == 0, "outputs untouched");
}

/* Every password, identifier and maintenance export on no handle. */
static void maintenance_checks(void)
{
    uint16_t s = 0x7777;
    int32_t i = -1;
    char mac[ZENTRAC_MAC_CAPACITY] = "untouched";

    BAD(QMXEnterSetPassword(NULL, 1));
    BAD(QMXEnterEditPassword(NULL, 1));
    BAD(QMXEnterSuperPassword(NULL, 1));
    BAD(QMXClearEnteredPassword(NULL));
    BAD(QMXModifySetPassword(NULL, 1));
    BAD(QMXModifyEditPassword(NULL, 1));
    BAD(QMXModifySuperPassword(NULL, 1));
    BAD(QMXGetClientId(NULL, &s));
    BAD(QMXGetSoftwareId(NULL, &s));
    BAD(QMXGetHardwareId(NULL, &s));
    BAD(QMXGetSoftwareVersion(NULL, &i));
    BAD(QMXGetControllerID(NULL, &i));
    BAD(QMXSetControllerID(NULL, 1));
    BAD(QMXLowFormatNand(NULL));
    BAD(QMXResetController(NULL));
    BAD(QMXStartHardwareTest(NULL));
    BAD(QMXTestSoftware(NULL));
    BAD(QMXSetMac(NULL, "A1B2C3"));
    BAD(QMXGetMac(NULL, mac));
    /* Neither an empty string nor a hexadecimal address can begin with u, so the first character
       is enough to show a written mac. */
    expect(s == 0x7777 && i == -1 && mac[0] == 'u', "outputs untouched");
}

/* One Motion_ and MSetting_ export of each result convention on no handle. */
static void motion_checks(void)
{
    int32_t positions[2] = {-1, -1};
    uint16_t value = 0x7777;
    unsigned char flag = 0x77;
    const uint8_t axes[2] = {0, 1};
    const int32_t targets[2] = {100, -200};

    /* These return a code, so the bad handle has its own answer; the getters further down return
       the reading itself and can only give a fixed failure value. */
    BAD(Motion_Vmove_SetSpeed(NULL, 0, 94117));
    BAD(Motion_GetAllPulsePositon(NULL, positions));
    BAD(Motion_HandWheel_GetConfig(NULL, 0, &value, &flag));
    BAD(Motion_Liner_LineN(NULL, 1, 1000, 0, 2, axes, targets, 0));
    expect(positions[0] == -1 && value == 0x7777 && flag == 0x77, "Motion_ outputs untouched");
    expect(Motion_GetPulsePositon(NULL, 0) == 0, "Motion_GetPulsePositon");
    expect(Motion_CheckDown(NULL, 0) == 0, "Motion_CheckDown");
    expect(Motion_Vmove_GetDir(NULL, 0) == 0, "Motion_Vmove_GetDir");
    /* The failure value here is 1, where the other Motion_ getters of this list give 0. */
    expect(Motion_Liner_GetState(NULL, 0) == 1, "Motion_Liner_GetState");
    expect(Motion_Liner_GetRemainBufferSpace(NULL, 0) == 0, "Motion_Liner_GetRemainBufferSpace");
    /* The failure value follows the kind of result: -1 for a 32-bit value, 0xFF for a byte, 1 for
       a flag. */
    expect(MSetting_GetAcceleration(NULL, 1) == -1, "MSetting_GetAcceleration");
    expect(MSetting_GetZeroDir(NULL, 1) == 0xFF, "MSetting_GetZeroDir");
    expect(MSetting_GetIfScurve(NULL, 1) == 1, "MSetting_GetIfScurve");
    expect(MSetting_GetIfEMGValid(NULL) == 1, "MSetting_GetIfEMGValid");
    BAD(MSetting_SetAcceleration(NULL, 1, 5));
    BAD(MSetting_SetIfEMGValid(NULL, 1));
    /* This setter is marked One in msetting_parameters.h: any failure gives 1, so the result does
       not tell the cause. */
    expect(MSetting_SetIfSoftLimition(NULL, 0, 1) == 1, "MSetting_SetIfSoftLimition");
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
    /* 300 does not fit in one part of an IPv4 address. TcpTransport gives LINK_ERR_TCP_CONNECT for
       a bad address and a failed connect alike, so the code does not tell them apart. */
    expect(QMXOpenEth("300.1.1.1", &h) == LINK_ERR_TCP_CONNECT, "QMXOpenEth bad address");
    expect(QMXFastOpen(LINK_TYPE_TCP, "", 100, &h) == LINK_ERR_TCP_CONNECT, "QMXFastOpen empty");
    expect(QMXOpenEth2(0xFFFFFFFFu, &h) == LINK_ERR_TCP_CONNECT, "QMXOpenEth2 broadcast");
    /* h was passed to every open call above and never reset, so this covers them together. */
    expect(h == untouched, "handle untouched");

    expect(QMXClose(NULL) == LINK_ERR_BAD_HANDLE, "QMXClose");
    expect(QMXCheckConnect(NULL) == LINK_ERR_BAD_HANDLE, "QMXCheckConnect");
    expect(QMXSetTimeOut(NULL, 10) == LINK_ERR_BAD_HANDLE, "QMXSetTimeOut");
    expect(QMXGetTimeOut(NULL, &timeout) == LINK_ERR_BAD_HANDLE, "QMXGetTimeOut");
    expect(QMXGetAxises(NULL) == 0, "QMXGetAxises");
    expect(QMXGetProgress(NULL) == 0.0f, "QMXGetProgress");
    expect(QMXAbortTransfer(NULL) == LINK_ERR_BAD_HANDLE, "QMXAbortTransfer");
    /* Code 0 has no text: callers get a null pointer and must test for it before printing. */
    expect(QMXGetErrcodeDescription(0) == NULL, "QMXGetErrcodeDescription");
    expect(QMXGetState(NULL, &state) == LINK_ERR_BAD_HANDLE && state == 0x77, "QMXGetState");

    machine_checks();
    maintenance_checks();
    motion_checks();

    if (failures == 0)
        printf("C interface checks passed\n");
    /* The count itself would not do as exit status: only its low 8 bits reach the parent on Linux,
       and 256 failures would pass for success. */
    return failures == 0 ? 0 : 1;
}
