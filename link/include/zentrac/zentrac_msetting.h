/* Zentrac: the MSetting_ family, the controller's motion parameters read
 * and written one at a time: speeds, accelerations, S-curves, soft limits,
 * homing, pulse and encoder set-up, signal levels and enables, input
 * filters and linear interpolation. Included by zentrac.h.
 *
 * Each parameter has a number, a getter and a setter. A parameter travels
 * as 4 bytes: a signed 32-bit value, or a byte followed by three zero
 * bytes. Getters return one of three results, named in each comment:
 *   value: the number, -1 when the read fails;
 *   byte:  the value byte, 0xFF when the read fails;
 *   flag:  1 when the value byte is non-zero; a failed read reads as 1.
 * These cannot tell a failure from a real value. Setters return a LinkError
 * unless their comment says otherwise. Parameters without an axis argument
 * are the controller's own and travel with axis 0. Parameters 25, 40 and
 * 46 have no functions. */
#ifndef ZENTRAC_ZENTRAC_MSETTING_H
#define ZENTRAC_ZENTRAC_MSETTING_H

#ifdef __cplusplus
extern "C" {
#endif

/* 1: getter flag, 1 on failure; setter 0, or 1 on any failure. */
ZENTRAC_API unsigned char MSetting_GetIfSoftLimitionFromEncoder(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfSoftLimitionFromEncoder(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 2: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetCompensation(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetCompensation(ControllerHandle handle, uint8_t axis, int32_t value);
/* 3: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetAcceleration(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetAcceleration(ControllerHandle handle, uint8_t axis, int32_t value);
/* 4: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetDeceleration(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetDeceleration(ControllerHandle handle, uint8_t axis, int32_t value);
/* 5: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetMotionAxisSpeed(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetMotionAxisSpeed(ControllerHandle handle, uint8_t axis, int32_t value);
/* 6: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetZeroSpeed(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetZeroSpeed(ControllerHandle handle, uint8_t axis, int32_t value);
/* 7: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfScurve(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfScurve(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 8: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetSCurveSet(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetSCurveSet(ControllerHandle handle, uint8_t axis, int32_t value);
/* 9: getter flag, 1 on failure; setter 0, or 1 on any failure. */
ZENTRAC_API unsigned char MSetting_GetIfSoftLimition(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfSoftLimition(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 10: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetMotionSoftLimitionPlus(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetMotionSoftLimitionPlus(ControllerHandle handle, uint8_t axis, int32_t value);
/* 11: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetMotionSoftLimitionDec(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetMotionSoftLimitionDec(ControllerHandle handle, uint8_t axis, int32_t value);
/* 12: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetZeroDir(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetZeroDir(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 13: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetZeroMode(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetZeroMode(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 14: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetPulseOutSet(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetPulseOutSet(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 15: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetEncoderSet(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetEncoderSet(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 16: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfDecStopWhenSoftLimit(ControllerHandle handle);
ZENTRAC_API int MSetting_SetIfDecStopWhenSoftLimit(ControllerHandle handle, unsigned char value);
/* 17: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfDecStopWhenEl(ControllerHandle handle);
ZENTRAC_API int MSetting_SetIfDecStopWhenEl(ControllerHandle handle, unsigned char value);
/* 18: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetLinerSpeedRatio(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetLinerSpeedRatio(ControllerHandle handle, uint8_t axis, int32_t value);
/* 19: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetLinerSpeedVariable(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetLinerSpeedVariable(ControllerHandle handle, uint8_t axis, int32_t value);
/* 20: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetLinerSpeed(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetLinerSpeed(ControllerHandle handle, uint8_t axis, int32_t value);
/* 21: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetLinerAcceleration(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetLinerAcceleration(ControllerHandle handle, uint8_t axis, int32_t value);
/* 22: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetLinerDeceleration(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetLinerDeceleration(ControllerHandle handle, uint8_t axis, int32_t value);
/* 23: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfLinerScurve(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfLinerScurve(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 24: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetLinerSCurveSet(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetLinerSCurveSet(ControllerHandle handle, uint8_t axis, int32_t value);
/* 26: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfHOMEHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfHOMEHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 27: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfINPHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfINPHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 28: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfINPValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfINPValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 29: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfSDHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfSDHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 30: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfSDValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfSDValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 31: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfAlarmHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfAlarmHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 32: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfAlarmValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfAlarmValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 33: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfERCHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfERCHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 34: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfERCValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfERCValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 35: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetERCValidTimeus(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetERCValidTimeus(ControllerHandle handle, uint8_t axis, int32_t value);
/* 36: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetERCOffTimeus(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetERCOffTimeus(ControllerHandle handle, uint8_t axis, int32_t value);
/* 37: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfELHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfELHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 38: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfEMGHighValid(ControllerHandle handle);
ZENTRAC_API int MSetting_SetIfEMGHighValid(ControllerHandle handle, unsigned char value);
/* 39: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfELValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfELValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 41: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetHandWheelSet(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetHandWheelSet(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 42: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetGeneralInputFilterSet(ControllerHandle handle);
ZENTRAC_API int MSetting_SetGeneralInputFilterSet(ControllerHandle handle, unsigned char value);
/* 43: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfEMGValid(ControllerHandle handle);
ZENTRAC_API int MSetting_SetIfEMGValid(ControllerHandle handle, unsigned char value);
/* 44: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetSecialInFilterSet(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetSecialInFilterSet(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 45: getter value, -1 on failure; setter code. */
ZENTRAC_API int32_t MSetting_GetStartSpeed(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetStartSpeed(ControllerHandle handle, uint8_t axis, int32_t value);
/* 47: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetHomeEzTimes(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetHomeEzTimes(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 48: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfCounterEnable(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfCounterEnable(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 49: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfEzValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfEzValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 50: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfEzHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfEzHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 51: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfLatchHighValid(ControllerHandle handle, uint8_t axis);
ZENTRAC_API int MSetting_SetIfLatchHighValid(ControllerHandle handle, uint8_t axis, unsigned char value);
/* 52: getter byte, 0xFF on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetLatchSel(ControllerHandle handle);
ZENTRAC_API int MSetting_SetLatchSel(ControllerHandle handle, unsigned char value);
/* 53: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfOutSpeakHighValid(ControllerHandle handle);
ZENTRAC_API int MSetting_SetIfOutSpeakHighValid(ControllerHandle handle, unsigned char value);
/* 54: getter flag, 1 on failure; setter code. */
ZENTRAC_API unsigned char MSetting_GetIfLatchAll(ControllerHandle handle);
ZENTRAC_API int MSetting_SetIfLatchAll(ControllerHandle handle, unsigned char value);

#ifdef __cplusplus
}
#endif

#endif /* ZENTRAC_ZENTRAC_MSETTING_H */
