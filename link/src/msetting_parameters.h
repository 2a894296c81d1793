// The controller's motion parameters: number, name, value width (Int or
// Byte), axis argument (Axis, or None for the controller's own, sent as
// axis 0), getter result (Value, Byte or Flag) and setter result (Code, or
// One: 1 on any failure).
#pragma once

// clang-format off
#define ZENTRAC_MSETTING_PARAMETERS(X) \
    X(1, IfSoftLimitionFromEncoder, Byte, Axis, Flag, One) \
    X(2, Compensation, Int, Axis, Value, Code) \
    X(3, Acceleration, Int, Axis, Value, Code) \
    X(4, Deceleration, Int, Axis, Value, Code) \
    X(5, MotionAxisSpeed, Int, Axis, Value, Code) \
    X(6, ZeroSpeed, Int, Axis, Value, Code) \
    X(7, IfScurve, Byte, Axis, Flag, Code) \
    X(8, SCurveSet, Int, Axis, Value, Code) \
    X(9, IfSoftLimition, Byte, Axis, Flag, One) \
    X(10, MotionSoftLimitionPlus, Int, Axis, Value, Code) \
    X(11, MotionSoftLimitionDec, Int, Axis, Value, Code) \
    X(12, ZeroDir, Byte, Axis, Byte, Code) \
    X(13, ZeroMode, Byte, Axis, Byte, Code) \
    X(14, PulseOutSet, Byte, Axis, Byte, Code) \
    X(15, EncoderSet, Byte, Axis, Byte, Code) \
    X(16, IfDecStopWhenSoftLimit, Byte, None, Flag, Code) \
    X(17, IfDecStopWhenEl, Byte, None, Flag, Code) \
    X(18, LinerSpeedRatio, Int, Axis, Value, Code) \
    X(19, LinerSpeedVariable, Int, Axis, Value, Code) \
    X(20, LinerSpeed, Int, Axis, Value, Code) \
    X(21, LinerAcceleration, Int, Axis, Value, Code) \
    X(22, LinerDeceleration, Int, Axis, Value, Code) \
    X(23, IfLinerScurve, Byte, Axis, Flag, Code) \
    X(24, LinerSCurveSet, Int, Axis, Value, Code) \
    X(26, IfHOMEHighValid, Byte, Axis, Flag, Code) \
    X(27, IfINPHighValid, Byte, Axis, Flag, Code) \
    X(28, IfINPValid, Byte, Axis, Flag, Code) \
    X(29, IfSDHighValid, Byte, Axis, Flag, Code) \
    X(30, IfSDValid, Byte, Axis, Byte, Code) \
    X(31, IfAlarmHighValid, Byte, Axis, Flag, Code) \
    X(32, IfAlarmValid, Byte, Axis, Flag, Code) \
    X(33, IfERCHighValid, Byte, Axis, Flag, Code) \
    X(34, IfERCValid, Byte, Axis, Flag, Code) \
    X(35, ERCValidTimeus, Int, Axis, Value, Code) \
    X(36, ERCOffTimeus, Int, Axis, Value, Code) \
    X(37, IfELHighValid, Byte, Axis, Flag, Code) \
    X(38, IfEMGHighValid, Byte, None, Flag, Code) \
    X(39, IfELValid, Byte, Axis, Flag, Code) \
    X(41, HandWheelSet, Byte, Axis, Byte, Code) \
    X(42, GeneralInputFilterSet, Byte, None, Byte, Code) \
    X(43, IfEMGValid, Byte, None, Flag, Code) \
    X(44, SecialInFilterSet, Byte, Axis, Byte, Code) \
    X(45, StartSpeed, Int, Axis, Value, Code) \
    X(47, HomeEzTimes, Byte, Axis, Byte, Code) \
    X(48, IfCounterEnable, Byte, Axis, Flag, Code) \
    X(49, IfEzValid, Byte, Axis, Flag, Code) \
    X(50, IfEzHighValid, Byte, Axis, Flag, Code) \
    X(51, IfLatchHighValid, Byte, Axis, Flag, Code) \
    X(52, LatchSel, Byte, None, Byte, Code) \
    X(53, IfOutSpeakHighValid, Byte, None, Flag, Code) \
    X(54, IfLatchAll, Byte, None, Flag, Code)
// clang-format on
