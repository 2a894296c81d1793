/* Zentrac: direct machine control outside a work program: the laser and
 * the frame, single axes, vector moves, inputs and outputs, PWM and DA
 * channels. Included by zentrac.h.
 *
 * Axes are counted from 0; 255 means all axes where a function accepts it.
 * Distances, speeds and positions are doubles sent as 32-bit floats: a
 * value that is not finite or lies outside the float range gives
 * LINK_ERR_BAD_ARGUMENT before anything is sent, as does a NULL output or a
 * NULL array with a count above 0. Outputs are written only on success; a
 * reply too short for them gives LINK_ERR_NO_TRANSPORT. */
#ifndef ZENTRAC_ZENTRAC_MACHINE_H
#define ZENTRAC_ZENTRAC_MACHINE_H

#ifdef __cplusplus
extern "C" {
#endif

/* QMXReadAxisStates: the axis asked for and its 13 state bytes in order. */
typedef struct AxisStateRecord {
    uint8_t axis;
    uint8_t home;
    uint8_t alarm;
    uint8_t sd;
    uint8_t inp;
    uint8_t el[2];
    uint8_t hand_wheel[2];
    uint8_t other[5];
} AxisStateRecord;

/* Laser and frame. QMXLaserOn: 1 on, 0 off. QMXLaserPower: a mode (3 for
 * the control panel) and two values (the power twice). QMXMoveEdge traces
 * the clip box (flag non-zero) or the work area's frame (flag 0). */
ZENTRAC_API int QMXLaserOn(ControllerHandle handle, uint8_t on);
ZENTRAC_API int QMXLaserPower(ControllerHandle handle, uint8_t mode, float first, float second);
ZENTRAC_API int QMXMoveEdge(ControllerHandle handle, uint8_t flag, uint8_t mode, float a, float b, float c,
                            float d);

/* Single axes. QMXPMove moves by a distance (mode 0 for a step); QMXVMove
 * runs an axis until it is stopped. QMXCheckDown and QMXIfHomeMoveing take
 * the one byte the controller answers. QMXEmgStop stops all axes at once. */
ZENTRAC_API int QMXPMove(ControllerHandle handle, uint8_t axis, double distance, uint8_t mode);
ZENTRAC_API int QMXVMove(ControllerHandle handle, uint8_t axis, uint8_t direction);
ZENTRAC_API int QMXCheckDown(ControllerHandle handle, uint8_t axis, uint8_t* done);
ZENTRAC_API int QMXHomeMove(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int QMXIfHomeMoveing(ControllerHandle handle, uint8_t axis, uint8_t* homing);
ZENTRAC_API int QMXImdStop(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int QMXEmgStop(ControllerHandle handle);
ZENTRAC_API int QMXDecelStop(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int QMXChangeSpeed(ControllerHandle handle, uint8_t axis, double speed);

/* Position readers and QMXGetCurSpeed: for axis 255 the array gets
 * QMXGetAxises() values and must hold that many; for another axis its one
 * value goes into the first element. A reply that does not hold the values
 * asked for gives LINK_ERR_NO_TRANSPORT and leaves the array untouched. */
ZENTRAC_API int QMXGetPosition(ControllerHandle handle, uint8_t axis, double* positions);
ZENTRAC_API int QMXGetWorkPosition(ControllerHandle handle, uint8_t axis, double* positions);
ZENTRAC_API int QMXGetPositionPulses(ControllerHandle handle, uint8_t axis, int32_t* pulses);
ZENTRAC_API int QMXGetWorkOriginPosition(ControllerHandle handle, uint8_t axis, double* positions);
ZENTRAC_API int QMXGetCurSpeed(ControllerHandle handle, uint8_t axis, double* speeds);
ZENTRAC_API int QMXSetPosition(ControllerHandle handle, uint8_t axis, double position);
ZENTRAC_API int QMXSetPositionPulses(ControllerHandle handle, uint8_t axis, int32_t pulses);

/* Not supported by the controller: LINK_ERR_NOT_SUPPORTED at once, for any
 * handle, with nothing sent. */
ZENTRAC_API int QMXWaitDown(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int QMXWaitPoint(ControllerHandle handle, int32_t first, int32_t second, int32_t third);
ZENTRAC_API int QMXWaitVectLength(ControllerHandle handle, double length);

ZENTRAC_API int QMXHandWheelSet(ControllerHandle handle, uint8_t first, uint16_t value, uint8_t second);
ZENTRAC_API int QMXHandWheelMove(ControllerHandle handle, uint8_t first, uint8_t second);
ZENTRAC_API int QMXAxisPause(ControllerHandle handle, uint8_t axis);

/* Vector moves of axes 0 to 15, each axis given once. Points go with one
 * speed each; QMXVectMoveMultiLine2 takes two coordinates a point (axis 1's
 * first), sends them in pieces of at most 166 points and stops at the first
 * piece that fails, leaving the earlier pieces in the controller. */
ZENTRAC_API int QMXVectMoveStart(ControllerHandle handle);
ZENTRAC_API int QMXVectMoveEnd(ControllerHandle handle);
ZENTRAC_API int QMXGetVectMoveState(ControllerHandle handle, uint8_t* state);
ZENTRAC_API int QMXGetVectMoveRemainSpace(ControllerHandle handle, int32_t* space);
ZENTRAC_API int QMXVectMoveLine1(ControllerHandle handle, uint8_t axis, double position, double speed,
                                 uint8_t mode);
ZENTRAC_API int QMXVectMoveLine2(ControllerHandle handle, uint8_t axis1, double position1, uint8_t axis2,
                                 double position2, double speed, uint8_t mode);
ZENTRAC_API int QMXVectMoveMultiLine2(ControllerHandle handle, uint8_t axis1, uint8_t axis2, uint16_t count,
                                      const double* points, const double* speeds, uint8_t mode);
/* Equal axes give LINK_ERR_BAD_ARGUMENT. */
ZENTRAC_API int QMXVectMoveArc(ControllerHandle handle, uint8_t axis1, uint8_t axis2, double a, double b,
                               double c, double d, uint8_t kind, double value, uint8_t mode);
ZENTRAC_API int QMXVectMoveSetSpeedLimition(ControllerHandle handle, double speed);
ZENTRAC_API int QMXGetCurRunVectLength(ControllerHandle handle, double* length);
ZENTRAC_API int QMXVectMovePause(ControllerHandle handle);
ZENTRAC_API int QMXVectMoveStop(ControllerHandle handle);

/* Inputs and outputs. QMXWriteLed lights LED n through output bit 60 + n,
 * which is active low. */
ZENTRAC_API int QMXWriteOutBit(ControllerHandle handle, uint16_t bit, uint8_t level);
ZENTRAC_API int QMXWriteLed(ControllerHandle handle, uint8_t led, uint8_t on);
ZENTRAC_API int QMXReadInBit(ControllerHandle handle, uint16_t bit, uint8_t* level);
ZENTRAC_API int QMXReadOutBit(ControllerHandle handle, uint16_t bit, uint8_t* level);
ZENTRAC_API int QMXWriteOutPort(ControllerHandle handle, int32_t first, int32_t second);
ZENTRAC_API int QMXReadInPort(ControllerHandle handle, int32_t* value);
ZENTRAC_API int QMXReadOutPort(ControllerHandle handle, int32_t* value);
ZENTRAC_API int QMXReadEMGState(ControllerHandle handle, uint8_t* state);

/* Axis states: the whole record, or one or two of its bytes. */
ZENTRAC_API int QMXReadAxisStates(ControllerHandle handle, uint8_t axis, AxisStateRecord* record);
ZENTRAC_API int QMXReadHomeState(ControllerHandle handle, uint8_t axis, uint8_t* state);
ZENTRAC_API int QMXReadAlarmState(ControllerHandle handle, uint8_t axis, uint8_t* state);
ZENTRAC_API int QMXReadSdStates(ControllerHandle handle, uint8_t axis, uint8_t* state);
ZENTRAC_API int QMXReadInpStates(ControllerHandle handle, uint8_t axis, uint8_t* state);
ZENTRAC_API int QMXReadElStates(ControllerHandle handle, uint8_t axis, uint8_t* first, uint8_t* second);
ZENTRAC_API int QMXReadHandWheelStates(ControllerHandle handle, uint8_t axis, uint8_t* first, uint8_t* second);

/* PWM duty cycle and frequency and DA outputs of channel n. */
ZENTRAC_API int QMXWritePwmDuty(ControllerHandle handle, uint8_t channel, int32_t value);
ZENTRAC_API int QMXWriteDaOut(ControllerHandle handle, uint8_t channel, int32_t value);
ZENTRAC_API int QMXWritePwmFreqency(ControllerHandle handle, uint8_t channel, int32_t value);
ZENTRAC_API int QMXReadPwmDuty(ControllerHandle handle, uint8_t channel, int32_t* value);
ZENTRAC_API int QMXReadDaOut(ControllerHandle handle, uint8_t channel, int32_t* value);
ZENTRAC_API int QMXReadPwmFreqency(ControllerHandle handle, uint8_t channel, int32_t* value);

#ifdef __cplusplus
}
#endif

#endif /* ZENTRAC_ZENTRAC_MACHINE_H */
