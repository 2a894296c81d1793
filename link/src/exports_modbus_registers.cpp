// Direct access to the controller's Modbus coils (0x) and holding
// registers (4x); the engine's codes are returned as they are.
#include "export_guard.h"
#include "modbus_master.h"
#include "zentrac/zentrac.h"

using zentrac::ModbusEngine;
using zentrac::WithLink;
using Link = zentrac::ControllerLink;

extern "C" {

// The four exports share one path: WithLink resolves the handle to a Link, exchange_engine lends
// its Modbus engine and timeout, and the master call's code comes back through both lambdas. start
// and count go on unchanged, with no 0x or 4x offset added.
ZENTRAC_API int QMXModbus_Set0x(ControllerHandle handle, std::uint16_t start, std::uint16_t count,
                                const unsigned char* bits)
{
    return WithLink(handle, [&](Link& link) {
        // Both lambdas capture the export's parameters by reference, so the exchange has to finish
        // before the export returns; it cannot be queued.
        return link.exchange_engine([&](ModbusEngine& engine, int timeout_ms) {
            return zentrac::MasterWriteCoils(engine, start, count, bits, timeout_ms);
        });
    });
}

// bits is the caller's buffer, filled by the read; the return value is a code and carries no coil
// data.
ZENTRAC_API int QMXModbus_Get0x(ControllerHandle handle, std::uint16_t start, std::uint16_t count,
                                unsigned char* bits)
{
    return WithLink(handle, [&](Link& link) {
        return link.exchange_engine([&](ModbusEngine& engine, int timeout_ms) {
            return zentrac::MasterReadCoils(engine, start, count, bits, timeout_ms);
        });
    });
}

// A Modbus register is 16 bits, so values needs one element per register, and a 32-bit quantity
// takes two.
ZENTRAC_API int QMXModbus_Get4x(ControllerHandle handle, std::uint16_t start, std::uint16_t count,
                                std::uint16_t* values)
{
    return WithLink(handle, [&](Link& link) {
        return link.exchange_engine([&](ModbusEngine& engine, int timeout_ms) {
            return zentrac::MasterReadRegisters(engine, start, count, values, timeout_ms);
        });
    });
}

ZENTRAC_API int QMXModbus_Set4x(ControllerHandle handle, std::uint16_t start, std::uint16_t count,
                                const std::uint16_t* values)
{
    return WithLink(handle, [&](Link& link) {
        return link.exchange_engine([&](ModbusEngine& engine, int timeout_ms) {
            return zentrac::MasterWriteRegisters(engine, start, count, values, timeout_ms);
        });
    });
}

} // extern "C"
