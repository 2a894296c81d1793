/* Zentrac: the controller link library.
 *
 * Every function takes the ControllerHandle that an open function handed out
 * and returns a LinkError (0 = success) unless its comment says otherwise.
 * A handle stays valid until QMXClose; any call with a closed or unknown
 * handle returns LINK_ERR_BAD_HANDLE (or the neutral value stated). */
#ifndef ZENTRAC_ZENTRAC_H
#define ZENTRAC_ZENTRAC_H

#include <stdint.h>

#if defined(__GNUC__)
#define ZENTRAC_API __attribute__((visibility("default")))
#else
#define ZENTRAC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct ControllerLink* ControllerHandle;

/* Link types of QMXOpen and QMXFastOpen. */
#define LINK_TYPE_SERIAL 1
#define LINK_TYPE_TCP 2

#define LINK_TAG 0xF1F2F3F4u
#define DEFAULT_REPLY_TIMEOUT_MS 1500

/* LinkError: results of the functions below. */
enum LinkError {
    LINK_OK = 0,
    LINK_ERR_NO_TRANSPORT = 1,     /* no usable transport, or a garbled or short reply */
    LINK_ERR_BAD_ARGUMENT = 2,
    LINK_ERR_NO_REPLY = 3,
    LINK_ERR_RESOURCES = 6,
    LINK_ERR_SERIAL_OPEN = 7,
    LINK_ERR_TCP_CONNECT = 8,
    LINK_ERR_BAD_HANDLE = 9,
    LINK_ERR_TCP_SEND = 10,
    LINK_ERR_FIRMWARE_FILE = 12,
    LINK_ERR_NAME_TOO_LONG = 13,
    LINK_ERR_FIRMWARE_HARDWARE = 14,
    LINK_ERR_NOT_SUPPORTED = 15,
    LINK_ERR_PASSWORD = 16,
    LINK_ERR_STATUS_24 = 17,
    LINK_ERR_UPLOAD_FULL = 18,
    LINK_ERR_SERIAL_LOST = 20,
    LINK_ERR_CANCELLED = 21,       /* the transfer was stopped by QMXAbortTransfer */
    LINK_ERR_BUFFER_TOO_SMALL = 100,
    /* 100000 + n: any other non-zero controller status n. */
    LINK_ERR_STATUS_BASE = 100000,
    /* A controller status n for which 100000 + n overflows an int or is 0. */
    LINK_ERR_UNKNOWN_STATUS = 2147483647
};

/* ControllerState: the byte of QMXGetState; other values mean Connected. */
enum ControllerState {
    CONTROLLER_IDLE = 1,
    CONTROLLER_HOMING = 2,
    CONTROLLER_RUNNING = 3,
    CONTROLLER_PAUSING = 5,
    CONTROLLER_CLIPING = 21,
    CONTROLLER_EDGING = 22
};

/* Opening. text is "COM" and a port number for serial links, dotted IPv4
 * text for TCP links (port 502). The handle is written only on success.
 * A negative reply timeout counts as 0. */
ZENTRAC_API int QMXOpen(int32_t link_type, const char* text, ControllerHandle* handle);
ZENTRAC_API int QMXFastOpen(int32_t link_type, const char* text, int32_t timeout_ms,
                            ControllerHandle* handle);
ZENTRAC_API int QMXOpenCom(int32_t port, ControllerHandle* handle);
ZENTRAC_API int QMXPeakCom(int32_t port, int32_t timeout_ms, ControllerHandle* handle);
ZENTRAC_API int QMXOpenEth(const char* ip, ControllerHandle* handle);
/* address: IPv4 address in network byte order. */
ZENTRAC_API int QMXOpenEth2(uint32_t address, ControllerHandle* handle);

/* 0 for a TCP link; the presence check for a serial link. */
ZENTRAC_API int QMXCheckConnect(ControllerHandle handle);
ZENTRAC_API int QMXClose(ControllerHandle handle);

ZENTRAC_API int QMXSetTimeOut(ControllerHandle handle, int32_t timeout_ms);
ZENTRAC_API int QMXGetTimeOut(ControllerHandle handle, int32_t* timeout_ms);

/* The axis count read at open; 0 for an invalid handle. */
ZENTRAC_API int QMXGetAxises(ControllerHandle handle);
/* Fraction 0..1 of the block transfer under way; 0 for an invalid handle. */
ZENTRAC_API float QMXGetProgress(ControllerHandle handle);
/* Stops the block transfer under way on the link before its next block;
 * the transfer then returns LINK_ERR_CANCELLED. A download sends nothing
 * more (the controller keeps no part of it), an upload sends its abort
 * request. Takes no lock and returns at once; without a transfer under way
 * it does nothing. */
ZENTRAC_API int QMXAbortTransfer(ControllerHandle handle);
/* No text exists for any code: always NULL. */
ZENTRAC_API const char* QMXGetErrcodeDescription(int32_t code);

/* The controller's state byte (ControllerState); written only on success. */
ZENTRAC_API int QMXGetState(ControllerHandle handle, unsigned char* state);

/* Modbus coils (0x, bit 0 of the first byte is the start coil) and holding
 * registers (4x, host order), read and written with the standard functions.
 * A count of 0 sends nothing. Results are not mapped: 0, 1, 7, 9, 10, 20,
 * 501 (bad argument or a count one frame cannot carry), 502 (no reply), 503
 * (a reply that does not fit the request), 510, 520 + exception code. */
ZENTRAC_API int QMXModbus_Set0x(ControllerHandle handle, uint16_t start, uint16_t count,
                                const unsigned char* bits);
ZENTRAC_API int QMXModbus_Get0x(ControllerHandle handle, uint16_t start, uint16_t count,
                                unsigned char* bits);
ZENTRAC_API int QMXModbus_Get4x(ControllerHandle handle, uint16_t start, uint16_t count,
                                uint16_t* values);
ZENTRAC_API int QMXModbus_Set4x(ControllerHandle handle, uint16_t start, uint16_t count,
                                const uint16_t* values);

#ifdef __cplusplus
}
#endif

#include "zentrac/zentrac_transfers.h"
#include "zentrac/zentrac_machine.h"
#include "zentrac/zentrac_maintenance.h"
#include "zentrac/zentrac_motion.h"
#include "zentrac/zentrac_msetting.h"

#endif /* ZENTRAC_ZENTRAC_H */
