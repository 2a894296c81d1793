/* Zentrac: the Motion_ family, direct single-axis and interpolation control
 * in small steps: stops, point and velocity moves, homing, the hand wheel,
 * the interpolation buffer, position compare and the encoder latches.
 * Included by zentrac.h.
 *
 * Axes are counted from 0; 255 addresses all axes. Positions, pulses and
 * speeds are the controller's signed 32-bit units. Each function is one
 * exchange and returns one of four results, named in its comment:
 *   code:  a LinkError (0 = success);
 *   value: the number asked for, 0 when the exchange fails;
 *   flag:  1 when the reply byte is non-zero, 0 when it is 0 or on failure;
 *   byte:  the reply byte, 0 on failure.
 * A value, flag or byte result cannot tell a failure from a real 0; use a
 * function with a code result to learn why a call failed. An invalid
 * handle sends nothing and gives LINK_ERR_BAD_HANDLE or the failure value.
 * Arguments whose meaning the controller leaves open keep their letters. */
#ifndef ZENTRAC_ZENTRAC_MOTION_H
#define ZENTRAC_ZENTRAC_MOTION_H

#ifdef __cplusplus
extern "C" {
#endif

/* Stops and the end of moves. */
ZENTRAC_API unsigned char Motion_CheckDown(ControllerHandle handle, uint8_t axis);   /* flag: 1 = finished */
ZENTRAC_API unsigned char Motion_CheckAllDown(ControllerHandle handle);              /* flag */
ZENTRAC_API int Motion_DeclStop(ControllerHandle handle, uint8_t axis);              /* code */
ZENTRAC_API int Motion_ImdStop(ControllerHandle handle, uint8_t axis);               /* code */
ZENTRAC_API int Motion_DeclStopAll(ControllerHandle handle);                         /* code */
ZENTRAC_API int Motion_ImdStopAll(ControllerHandle handle);                          /* code */
ZENTRAC_API int32_t Motion_GetStopReason(ControllerHandle handle, uint8_t axis);     /* value */

/* Positions. The Get...Positon readers take the value at the axis's place
 * of a reply holding one value per axis; an axis beyond the reply gives 0. */
ZENTRAC_API int32_t Motion_GetPulsePositon(ControllerHandle handle, uint8_t axis);   /* value */
/* code: writes at most QMXGetAxises() values and no more than the reply
 * holds; NULL gives LINK_ERR_BAD_ARGUMENT. */
ZENTRAC_API int Motion_GetAllPulsePositon(ControllerHandle handle, int32_t* positions);
ZENTRAC_API int32_t Motion_GetEncoderPositon(ControllerHandle handle, uint8_t axis); /* value */
ZENTRAC_API int Motion_SetPulsePositon(ControllerHandle handle, uint8_t axis, int32_t value); /* code */
/* code. Sends the same request as Motion_SetPulsePositon (code 13). */
ZENTRAC_API int Motion_SetEncoderPositon(ControllerHandle handle, uint8_t axis, int32_t value);
ZENTRAC_API int32_t Motion_GetAimPositon(ControllerHandle handle, uint8_t axis);     /* value */
/* value; axis 255 gives 0, although the request is sent. */
ZENTRAC_API int32_t Motion_GetCurSpeed(ControllerHandle handle, uint8_t axis);

/* Point moves: enter, set the target, start. */
ZENTRAC_API int Motion_Pmove_Enter(ControllerHandle handle, uint8_t axis);                    /* code */
ZENTRAC_API int Motion_Pmove_SetRelative(ControllerHandle handle, uint8_t axis, int32_t value); /* code */
ZENTRAC_API int Motion_Pmove_SetAbsolute(ControllerHandle handle, uint8_t axis, int32_t value); /* code */
ZENTRAC_API int32_t Motion_Pmove_GetRelative(ControllerHandle handle, uint8_t axis);          /* value */
ZENTRAC_API int32_t Motion_Pmove_GetAbsolute(ControllerHandle handle, uint8_t axis);          /* value */
ZENTRAC_API int Motion_Pmove_Start(ControllerHandle handle, uint8_t axis);                    /* code */

/* Velocity moves: enter, speed, direction, start; Motion_DeclStop ends one. */
ZENTRAC_API int Motion_Vmove_Enter(ControllerHandle handle, uint8_t axis);                    /* code */
ZENTRAC_API int Motion_Vmove_Start(ControllerHandle handle, uint8_t axis);                    /* code */
ZENTRAC_API int Motion_Vmove_SetSpeed(ControllerHandle handle, uint8_t axis, int32_t speed);  /* code */
ZENTRAC_API int Motion_Vmove_SetDir(ControllerHandle handle, uint8_t axis, uint8_t direction); /* code */
ZENTRAC_API int32_t Motion_Vmove_GetSpeed(ControllerHandle handle, uint8_t axis);             /* value */
ZENTRAC_API unsigned char Motion_Vmove_GetDir(ControllerHandle handle, uint8_t axis);         /* byte */

/* Homing. */
ZENTRAC_API int Motion_Home_FindOrigin(ControllerHandle handle, uint8_t axis);                /* code */
ZENTRAC_API unsigned char Motion_Home_IfHoming(ControllerHandle handle, uint8_t axis);        /* flag: 1 = homing */

/* Hand wheel. Motion_HandWheel_GetConfig, code: value from the first two
 * reply bytes, flag = 1 when the third is non-zero; a reply of fewer than
 * 3 bytes gives LINK_ERR_NO_TRANSPORT, a NULL output LINK_ERR_BAD_ARGUMENT;
 * outputs are written only on success. */
ZENTRAC_API int Motion_HandWheel_GetConfig(ControllerHandle handle, uint8_t axis, uint16_t* value,
                                           unsigned char* flag);
ZENTRAC_API int Motion_HandWheel_Set(ControllerHandle handle, uint8_t a, uint16_t value, uint8_t b); /* code */
ZENTRAC_API int Motion_HandWheel_Enter(ControllerHandle handle, uint8_t axis);                /* code */

/* Interpolation through the buffer. Motion_Liner_Enter, code: count bytes
 * (at most 32, else LINK_ERR_BAD_ARGUMENT). */
ZENTRAC_API int Motion_Liner_Enter(ControllerHandle handle, uint8_t a, int count, const uint8_t* axes);
ZENTRAC_API int Motion_Liner_AddAxis(ControllerHandle handle, uint8_t a, uint8_t b);          /* code */
ZENTRAC_API int Motion_Liner_DelAxis(ControllerHandle handle, uint8_t a, uint8_t b);          /* code */
ZENTRAC_API int Motion_Liner_Start(ControllerHandle handle, uint8_t a);                       /* code */
ZENTRAC_API int Motion_Liner_Pause(ControllerHandle handle, uint8_t a);                       /* code */
/* byte: the reply byte, 1 on failure. */
ZENTRAC_API unsigned char Motion_Liner_GetState(ControllerHandle handle, uint8_t a);
ZENTRAC_API unsigned char Motion_Liner_CheckDown(ControllerHandle handle, uint8_t a);         /* flag */
ZENTRAC_API int Motion_Liner_DeclStop(ControllerHandle handle, uint8_t a);                    /* code */
ZENTRAC_API int Motion_Liner_ImdStop(ControllerHandle handle, uint8_t a);                     /* code */
ZENTRAC_API int Motion_Liner_AddEnd(ControllerHandle handle, uint8_t a);                      /* code */
ZENTRAC_API uint16_t Motion_Liner_GetRemainBufferSpace(ControllerHandle handle, uint8_t a);   /* value */
ZENTRAC_API int32_t Motion_Liner_GetCurMark(ControllerHandle handle, uint8_t a);              /* value */
ZENTRAC_API int32_t Motion_Liner_GetCurSpeed(ControllerHandle handle, uint8_t a);             /* value */
ZENTRAC_API int Motion_Liner_AddSpeedLimition(ControllerHandle handle, uint8_t a, int32_t value); /* code */
/* code: count axes (each at most once) and their positions; a count of 0
 * sends nothing and gives 0; a repeated axis, a count above 255 or below 0,
 * or a NULL array with a count gives LINK_ERR_BAD_ARGUMENT. */
ZENTRAC_API int Motion_Liner_LineN(ControllerHandle handle, uint8_t a, int32_t b, uint8_t c, int count,
                                   const uint8_t* axes, const int32_t* positions, uint8_t d);
ZENTRAC_API int Motion_Liner_Arc(ControllerHandle handle, uint8_t a, int32_t b, uint8_t c, uint8_t d, uint8_t e,
                                 int32_t f, int32_t g, int32_t h, int32_t i, uint8_t j, uint8_t k); /* code */

/* Position compare. */
ZENTRAC_API int Motion_Compare_Config(ControllerHandle handle, uint8_t a, uint8_t b, uint8_t c); /* code */
ZENTRAC_API int Motion_Compare_ClearAllPoint(ControllerHandle handle);                           /* code */
ZENTRAC_API int Motion_Compare_AddPoint(ControllerHandle handle, int32_t a, uint8_t b, uint8_t c, int32_t d); /* code */
/* code; NULL gives LINK_ERR_BAD_ARGUMENT; written only on success. */
ZENTRAC_API int Motion_Compare_GetCurPoint(ControllerHandle handle, int32_t* point);
ZENTRAC_API int32_t Motion_Compare_GetPointsRunned(ControllerHandle handle);                     /* value */
ZENTRAC_API uint16_t Motion_Compare_GetPointsSpace(ControllerHandle handle);                     /* value */
/* code: a = (reply byte 0 non-zero), b = reply byte 1, c = (reply byte 2
 * non-zero); fewer than 3 bytes give LINK_ERR_NO_TRANSPORT, a NULL output
 * LINK_ERR_BAD_ARGUMENT; outputs are written only on success. */
ZENTRAC_API int Motion_Compare_GetConfig(ControllerHandle handle, unsigned char* a, unsigned char* b,
                                         unsigned char* c);

/* Encoder latch, EZ and counter flags. */
ZENTRAC_API int32_t Motion_Encoder_GetLatchPos(ControllerHandle handle, uint8_t axis);           /* value */
ZENTRAC_API unsigned char Motion_Encoder_GetLatchFlag(ControllerHandle handle, uint8_t axis);    /* byte */
ZENTRAC_API int Motion_Encoder_ClearLatchFlag(ControllerHandle handle, uint8_t axis);            /* code */
ZENTRAC_API unsigned char Motion_Encoder_GetEzFlag(ControllerHandle handle, uint8_t axis);       /* byte */
ZENTRAC_API int Motion_Encoder_ClearEzFlag(ControllerHandle handle, uint8_t axis);               /* code */
ZENTRAC_API unsigned char Motion_Encoder_GetCounterFlag(ControllerHandle handle, uint8_t axis);  /* byte */
ZENTRAC_API int Motion_Encoder_ResetCounterFlag(ControllerHandle handle, uint8_t axis);          /* code */

#ifdef __cplusplus
}
#endif

#endif /* ZENTRAC_ZENTRAC_MOTION_H */
