/* Zentrac: block transfers, programs and run control, settings text,
 * firmware and controller files. Included by zentrac.h.
 *
 * "file" arguments are local paths; "name" arguments name the program or
 * file in the controller (at most 1024 characters for transfers, NULL for
 * none). Data arguments with a length of 0 give LINK_ERR_BAD_ARGUMENT; so
 * does a transfer over 131 070 000 bytes, before anything is sent. While a
 * transfer runs, QMXGetProgress reports the fraction done. Uploads to a
 * file replace the file only when the upload succeeded. */
#ifndef ZENTRAC_ZENTRAC_TRANSFERS_H
#define ZENTRAC_ZENTRAC_TRANSFERS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Work programs: stored under a name, into the temporary program, or into
 * memory to run at once. Text and binary forms send the same bytes. */
ZENTRAC_API int QMXDownProgram(ControllerHandle handle, const char* file, const char* name);
ZENTRAC_API int QMXDownMemProgram(ControllerHandle handle, const void* data, uint32_t length,
                                  const char* name);
ZENTRAC_API int QMXDownProgramToTemp(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownMemProgramToTemp(ControllerHandle handle, const void* data, uint32_t length);
ZENTRAC_API int QMXDownBinProgram(ControllerHandle handle, const char* file, const char* name);
ZENTRAC_API int QMXDownMemBinProgram(ControllerHandle handle, const void* data, uint32_t length,
                                     const char* name);
ZENTRAC_API int QMXDownBinProgramToTemp(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownMemBinProgramToTemp(ControllerHandle handle, const void* data, uint32_t length);
ZENTRAC_API int QMXDownProgramToRamAndRun(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownMemProgramToRamAndRun(ControllerHandle handle, const void* data, uint32_t length);
ZENTRAC_API int QMXUpProgram(ControllerHandle handle, const char* file, const char* name);
/* LINK_ERR_NOT_SUPPORTED, with no block fetched, when the program is larger
 * than capacity. */
ZENTRAC_API int QMXUpProgramToMem(ControllerHandle handle, void* buffer, uint32_t capacity,
                                  const char* name, uint32_t* size);

/* Settings texts. The ...ToMem uploads write to *size the bytes the buffer
 * holds; LINK_ERR_UPLOAD_FULL when the text does not fit (the buffer then
 * holds its first capacity bytes). */
ZENTRAC_API int QMXDownSetting(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownMemSetting(ControllerHandle handle, const void* data, uint32_t length);
ZENTRAC_API int QMXUpSetting(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXUpSettingToMem(ControllerHandle handle, void* buffer, uint32_t capacity, uint32_t* size);
ZENTRAC_API int QMXDownFactorySetting(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownMemFactorySetting(ControllerHandle handle, const void* data, uint32_t length);
ZENTRAC_API int QMXUpFactorySetting(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXUpFactorySettingToMem(ControllerHandle handle, void* buffer, uint32_t capacity,
                                         uint32_t* size);
ZENTRAC_API int QMXDownDefaultSetting(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownMemDefaultSetting(ControllerHandle handle, const void* data, uint32_t length);
ZENTRAC_API int QMXUpDefaultSetting(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXUpDefaultSettingToMem(ControllerHandle handle, void* buffer, uint32_t capacity,
                                         uint32_t* size);

/* The controller's password file. */
ZENTRAC_API int QMXUpPasswordFile(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXUpPasswordFileToMem(ControllerHandle handle, void* buffer, uint32_t capacity,
                                       uint32_t* size);
ZENTRAC_API int QMXDownPasswordFile(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownMemPasswordFile(ControllerHandle handle, const void* data, uint32_t length);

/* Files stored in the controller. */
ZENTRAC_API int QMXDownFile(ControllerHandle handle, const char* file, const char* name);
ZENTRAC_API int QMXDownMemFile(ControllerHandle handle, const void* data, uint32_t length, const char* name);
ZENTRAC_API int QMXUpFile(ControllerHandle handle, const char* file, const char* name);
ZENTRAC_API int QMXUpFileToMem(ControllerHandle handle, void* buffer, uint32_t capacity, const char* name,
                               uint32_t* size);

/* Listings write a zero-terminated name into a buffer of ZENTRAC_NAME_CAPACITY
 * bytes; a longer name gives LINK_ERR_BUFFER_TOO_SMALL and copies nothing.
 * An empty name ends a listing. *value (when not NULL) gets the controller's
 * value for the entry (the size of a program). */
#define ZENTRAC_NAME_CAPACITY 256
ZENTRAC_API int QMXFindFirstFile(ControllerHandle handle, char* name, int32_t* value);
ZENTRAC_API int QMXFindNextFile(ControllerHandle handle, char* name, int32_t* value);
ZENTRAC_API int QMXDeleteFile(ControllerHandle handle, const char* name);

/* Firmware from a *.wfz file: LINK_ERR_FIRMWARE_FILE for a file of the
 * wrong size or kind, LINK_ERR_FIRMWARE_HARDWARE for other hardware, both
 * before any of it is sent. The controller restarts after an update. */
ZENTRAC_API int QMXDownFirmWare(ControllerHandle handle, const char* file);
ZENTRAC_API int QMXDownFirmWare2(ControllerHandle handle, const char* file);

/* Programs and running. An empty name runs the current program. */
ZENTRAC_API int QMXRunProgramFile(ControllerHandle handle, const char* name);
ZENTRAC_API int QMXPause(ControllerHandle handle);
ZENTRAC_API int QMXStop(ControllerHandle handle);
ZENTRAC_API int QMXRunTempFile(ControllerHandle handle);
ZENTRAC_API int QMXContinueRun(ControllerHandle handle);
ZENTRAC_API int QMXCheckRemainProgramSpace(ControllerHandle handle, int32_t* space);
ZENTRAC_API int QMXCheckProgramStopReason(ControllerHandle handle, int32_t* reason);
ZENTRAC_API int QMXGetCurRunningLine(ControllerHandle handle, int32_t* line);
/* *exists = 0 when the program is absent; else 1 and *value (when not NULL)
 * gets the controller's value for it. */
ZENTRAC_API int QMXCheckProgramFile(ControllerHandle handle, const char* name, int32_t* exists,
                                    int32_t* value);
ZENTRAC_API int QMXFindFirstProgramFile(ControllerHandle handle, char* name, int32_t* value);
ZENTRAC_API int QMXFindNextProgramFile(ControllerHandle handle, char* name, int32_t* value);
ZENTRAC_API int QMXGetCurProgramFile(ControllerHandle handle, char* name, int32_t* value);
ZENTRAC_API int QMXRemoveAllProgramFiles(ControllerHandle handle);
ZENTRAC_API int QMXDeleteProgramFile(ControllerHandle handle, const char* name);
ZENTRAC_API int QMXSetCurProgramFile(ControllerHandle handle, const char* name);

/* Per-file parameters; the name is cut to its first 15 characters. */
ZENTRAC_API int QMXSetFileParaFloat(ControllerHandle handle, const char* name, uint16_t index, float value);
ZENTRAC_API int QMXSetFileParaInt(ControllerHandle handle, const char* name, uint16_t index, int32_t value);
ZENTRAC_API int QMXGetFileParaInt(ControllerHandle handle, const char* name, uint16_t index, int32_t* value);
ZENTRAC_API int QMXGetFileParaFloat(ControllerHandle handle, const char* name, uint16_t index, float* value);

/* The controller's IP address text into a buffer of 20 bytes, not
 * terminated by the library. */
ZENTRAC_API int QMXGetCurIpAddr(ControllerHandle handle, char* buffer);
/* The controller's message log appended into buffer; *total gets its
 * length. Not terminated by the library. */
ZENTRAC_API int QMXReadMessage(ControllerHandle handle, char* buffer, uint32_t capacity, uint32_t* total);
/* No checker exists: 0 for any text, message untouched. */
ZENTRAC_API int QMXCheckProgramSyntax(const char* text, char* message);

/* Settings as text. QMXCommand sends one line (with its zero byte) and
 * copies the reply, zero-terminated when it is shorter than capacity; a
 * capacity of 0 ignores the reply. Keys of the readers have at most 253
 * characters; their value text at most 255. Numbers are written and read
 * with '.' whatever the process locale. */
ZENTRAC_API int QMXCommand(ControllerHandle handle, const char* text, char* reply, uint32_t capacity);
ZENTRAC_API int QMXGetSettingString(ControllerHandle handle, const char* key, char* buffer, int32_t size);
/* A value that is not a number leaves *value unchanged (and returns 0). */
ZENTRAC_API int QMXGetSettingInt(ControllerHandle handle, const char* key, int32_t* value);
/* A value that is not a number reads as 0.0. */
ZENTRAC_API int QMXGetSettingDouble(ControllerHandle handle, const char* key, double* value);
/* Per-axis settings; axis 0 is key suffix 1. */
ZENTRAC_API int QMXSetZeroSpeed(ControllerHandle handle, uint8_t axis, int32_t value);
ZENTRAC_API int QMXGetZeroSpeed(ControllerHandle handle, uint8_t axis, int32_t* value);
ZENTRAC_API int QMXSetLocateSpeed(ControllerHandle handle, uint8_t axis, int32_t value);
ZENTRAC_API int QMXGetLocateSpeed(ControllerHandle handle, uint8_t axis, int32_t* value);
ZENTRAC_API int QMXSetLocateStartSpeed(ControllerHandle handle, uint8_t axis, int32_t value);
ZENTRAC_API int QMXGetLocateStartSpeed(ControllerHandle handle, uint8_t axis, int32_t* value);
ZENTRAC_API int QMXSetLocateAcceleration(ControllerHandle handle, uint8_t axis, int32_t value);
ZENTRAC_API int QMXGetLocateAcceleration(ControllerHandle handle, uint8_t axis, int32_t* value);
ZENTRAC_API int QMXSetLocateDeceleration(ControllerHandle handle, uint8_t axis, int32_t value);
ZENTRAC_API int QMXGetLocateDeceleration(ControllerHandle handle, uint8_t axis, int32_t* value);
ZENTRAC_API int QMXSetUnitPulses(ControllerHandle handle, uint8_t axis, double value);
ZENTRAC_API int QMXGetUnitPulses(ControllerHandle handle, uint8_t axis, double* value);

#ifdef __cplusplus
}
#endif

#endif /* ZENTRAC_ZENTRAC_TRANSFERS_H */
