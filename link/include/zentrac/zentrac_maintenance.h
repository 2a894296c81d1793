/* Zentrac: the controller's passwords, identifiers and maintenance.
 * Included by zentrac.h.
 *
 * Entered passwords hold for the connection; a function that needs one not
 * yet entered gives LINK_ERR_PASSWORD. A wrong password gives a non-zero
 * result. Format and reset act at once, without asking. */
#ifndef ZENTRAC_ZENTRAC_MAINTENANCE_H
#define ZENTRAC_ZENTRAC_MAINTENANCE_H

#ifdef __cplusplus
extern "C" {
#endif

ZENTRAC_API int QMXEnterSetPassword(ControllerHandle handle, int32_t password);
ZENTRAC_API int QMXEnterEditPassword(ControllerHandle handle, int32_t password);
ZENTRAC_API int QMXEnterSuperPassword(ControllerHandle handle, int32_t password);
/* Forgets every password entered on this connection. */
ZENTRAC_API int QMXClearEnteredPassword(ControllerHandle handle);
ZENTRAC_API int QMXModifySetPassword(ControllerHandle handle, int32_t password);
ZENTRAC_API int QMXModifyEditPassword(ControllerHandle handle, int32_t password);
ZENTRAC_API int QMXModifySuperPassword(ControllerHandle handle, int32_t password);

ZENTRAC_API int QMXGetClientId(ControllerHandle handle, uint16_t* id);
ZENTRAC_API int QMXGetSoftwareId(ControllerHandle handle, uint16_t* id);
ZENTRAC_API int QMXGetHardwareId(ControllerHandle handle, uint16_t* id);
/* The firmware version. */
ZENTRAC_API int QMXGetSoftwareVersion(ControllerHandle handle, int32_t* version);
/* The controller's serial number. */
ZENTRAC_API int QMXGetControllerID(ControllerHandle handle, int32_t* id);
ZENTRAC_API int QMXSetControllerID(ControllerHandle handle, int32_t id);

/* Formats the controller's storage. */
ZENTRAC_API int QMXLowFormatNand(ControllerHandle handle);
/* Restarts the controller: the link is lost. */
ZENTRAC_API int QMXResetController(ControllerHandle handle);
ZENTRAC_API int QMXStartHardwareTest(ControllerHandle handle);
ZENTRAC_API int QMXTestSoftware(ControllerHandle handle);

/* The MAC address as text of at most ZENTRAC_MAC_SET_LIMIT bytes; it is
 * sent with its zero byte. QMXGetMac copies the controller's text into a
 * buffer of ZENTRAC_MAC_CAPACITY bytes, as it comes (the controller's zero
 * byte included); a longer text gives LINK_ERR_BUFFER_TOO_SMALL. */
#define ZENTRAC_MAC_CAPACITY 14
#define ZENTRAC_MAC_SET_LIMIT 4085
ZENTRAC_API int QMXSetMac(ControllerHandle handle, const char* text);
ZENTRAC_API int QMXGetMac(ControllerHandle handle, char* buffer);

#ifdef __cplusplus
}
#endif

#endif /* ZENTRAC_ZENTRAC_MAINTENANCE_H */
