// Every MSetting_ export from the text table of the motion parameters: each
// row's getter and setter, found by name, send their messages, take their
// replies and give their failure values on a silent controller and with no
// handle. The two setters that give 1 on any failure are named apart.
#include <dlfcn.h>

#include <fstream>
#include <sstream>

#include "export_table.h"
#include "machine_fixture.h"

namespace {

using ztest::Row;

// Turns a text table into test rows: each line names a parameter, and its getter and setter are
// looked up by name at run time and called through a signature chosen from the line's words. The
// value word picks the setter's argument type, the axis word decides whether an axis is passed,
// and the result word picks the getter's return type and its expected values. The rows then run
// answered, without a handle and against silence, and a last suite writes and reads parameters on
// the simulated machine. A wrong word in the table therefore means a call through the wrong
// signature.
struct Parameter {
    int number;
    std::string name, value, axis, result;
};

std::vector<Parameter> parameters()
{
    // The path is fixed when the test is built. If the file cannot be opened the list is simply
    // empty; the check for 51 entries below is what notices it.
    std::ifstream in(QM_SOURCE_DIR "/link/tests/fixtures/msetting_parameters.txt");
    std::vector<Parameter> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        Parameter p;
        // Fields are separated by white space, so none of them may contain a space. A line that
        // ends early still adds an entry, with its remaining strings empty.
        fields >> p.number >> p.name >> p.value >> p.axis >> p.result;
        out.push_back(p);
    }
    return out;
}

bool one_on_failure(const std::string& name)
{
    // Compared with the bare name from the table, without the MSetting_Set prefix. This concerns
    // the setters alone; a getter's failure value follows from its result word.
    return name == "IfSoftLimition" || name == "IfSoftLimitionFromEncoder";
}

template <typename Function>
Function find_export(const std::string& name)
{
    // Searches the libraries already loaded into the process and gives null for an unknown name.
    // The cast is unchecked: the caller's Function must match the real signature, since the
    // compiler cannot compare them.
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name.c_str()));
}

std::string hex_byte(int v)
{
    char s[4];
    // Two digits and the closing zero fit the buffer because the mask keeps v to one byte: 43
    // gives 2B.
    std::snprintf(s, sizeof s, "%02X", v & 0xFF);
    return s;
}

// The getter of a parameter, called with axis 1 or with no axis.
ztest::Call getter(const Parameter& p)
{
    const std::string name = "MSetting_Get" + p.name;
    const bool axis = p.axis == "axis";
    // A value is returned as a 32-bit integer, and a byte or a flag as an unsigned char, so a
    // failure of 0xFF arrives as 255 and not as -1. A name that is not found leaves an empty call,
    // which the names test reports.
    if (p.result == "value") {
        if (axis) {
            if (auto f = find_export<std::int32_t (*)(ControllerHandle, std::uint8_t)>(name))
                return [f](ControllerHandle h, ztest::Outputs&) { return int(f(h, 1)); };
            return {};
        }
        if (auto f = find_export<std::int32_t (*)(ControllerHandle)>(name))
            return [f](ControllerHandle h, ztest::Outputs&) { return int(f(h)); };
        return {};
    }
    if (axis) {
        if (auto f = find_export<unsigned char (*)(ControllerHandle, std::uint8_t)>(name))
            return [f](ControllerHandle h, ztest::Outputs&) { return int(f(h, 1)); };
        return {};
    }
    if (auto f = find_export<unsigned char (*)(ControllerHandle)>(name))
        return [f](ControllerHandle h, ztest::Outputs&) { return int(f(h)); };
    return {};
}

// The setter of a parameter: -2 for an int parameter, 0x81 for a byte one.
ztest::Call setter(const Parameter& p)
{
    const std::string name = "MSetting_Set" + p.name;
    const bool axis = p.axis == "axis";
    // Both test values expose sign mistakes: -2 must go out as FE FF FF FF, while 0x81 has its top
    // bit set and must still go out as 81 00 00 00.
    if (p.value == "int") {
        if (axis) {
            if (auto f = find_export<int (*)(ControllerHandle, std::uint8_t, std::int32_t)>(name))
                return [f](ControllerHandle h, ztest::Outputs&) { return f(h, 1, -2); };
            return {};
        }
        if (auto f = find_export<int (*)(ControllerHandle, std::int32_t)>(name))
            return [f](ControllerHandle h, ztest::Outputs&) { return f(h, -2); };
        return {};
    }
    if (axis) {
        if (auto f = find_export<int (*)(ControllerHandle, std::uint8_t, unsigned char)>(name))
            return [f](ControllerHandle h, ztest::Outputs&) { return f(h, 1, 0x81); };
        return {};
    }
    if (auto f = find_export<int (*)(ControllerHandle, unsigned char)>(name))
        return [f](ControllerHandle h, ztest::Outputs&) { return f(h, 0x81); };
    return {};
}

const std::vector<Row>& rows()
{
    static const std::vector<Row> table = [] {
        std::vector<Row> out;
        for (const Parameter& p : parameters()) {
            // The address is the number, 0, the axis and 0. Parameter 3 on axis 1 gives 03 00 01
            // 00; a parameter without an axis has 00 in the axis place.
            const std::string address = hex_byte(p.number) + " 00 " + (p.axis == "axis" ? "01" : "00") + " 00";
            const bool value = p.result == "value";
            // 1234 is 4D2 hex, hence the reply D2 04 00 00. Bytes and flags share the reply 02 09
            // 09 09: a byte gives 2, a flag turns it into 1, and the 09s must not affect either.
            const int result = value ? 1234 : p.result == "byte" ? 2 : 1;
            const int failure = value ? -1 : p.result == "byte" ? 0xFF : 1;
            out.push_back({"MSetting_Get" + p.name, getter(p), "0A 00 01 00 ss ss " + address,
                           value ? "D2 04 00 00" : "02 09 09 09", result, "", failure, failure});
            // These setters give 1 both on silence and without a handle, where the others tell the
            // two apart by code.
            const bool one = one_on_failure(p.name);
            out.push_back({"MSetting_Set" + p.name, setter(p),
                           "0E 00 06 00 ss ss " + address + (p.value == "int" ? " FE FF FF FF" : " 81 00 00 00"), "",
                           0, "", one ? 1 : LINK_ERR_NO_REPLY, one ? 1 : LINK_ERR_BAD_HANDLE});
        }
        return out;
    }();
    return table;
}

TEST(MSettingNames, TheTableHoldsFiftyOneParametersAndEachExportExists)
{
    const auto list = parameters();
    ASSERT_EQ(list.size(), 51u);
    for (const Parameter& p : list) {
        // These three numbers are left out of the table, and the loop at the end checks that no
        // export carries them in its name either.
        EXPECT_NE(p.number, 25);
        EXPECT_NE(p.number, 40);
        EXPECT_NE(p.number, 46);
    }
    for (const Row& row : rows())
        EXPECT_TRUE(row.call) << row.name << " is not exported";
    for (const char* stem : {"Get", "Set"})
        for (int n : {25, 40, 46})
            EXPECT_EQ(dlsym(RTLD_DEFAULT, ("MSetting_" + std::string(stem) + std::to_string(n)).c_str()), nullptr);
}

class MSettingTable : public ztest::TransferTest {};

TEST_P(MSettingTable, EachExportSendsItsMessageAndTakesItsReply)
{
    ztest::expect_rows(controller_, handle_, rows());
}

TEST_P(MSettingTable, WithoutAHandleEachExportGivesItsFailureValue)
{
    ztest::expect_rows_without_handle(controller_, rows());
}

TEST_P(MSettingTable, GoldenFramesHold)
{
    // The setter's length is 0E, 14 bytes: header 6, address 4 and value 4. The getter has no
    // value and so 0A, 10 bytes.
    const std::vector<ztest::Golden> goldens = {
        {"MSetting_SetIfEMGValid", [](auto h, auto&) { return MSetting_SetIfEMGValid(h, 1); }, 11,
         "08 46 0E 00 06 00 0B 00 2B 00 00 00 01 00 00 00 4B 70"},
        {"MSetting_GetAcceleration", [](auto h, auto&) { return int(MSetting_GetAcceleration(h, 1)); }, 12,
         "08 46 0A 00 01 00 0C 00 03 00 01 00 2E 60"},
    };
    ztest::expect_goldens(controller_, handle_, goldens);
}

// A reply of fewer than 4 value bytes is a failed read.
TEST_P(MSettingTable, AShortReplyGivesTheFailureValues)
{
    // Replaces the parameter read, command 1 with a 10-byte request, by a successful status with
    // three bytes. The first byte is 05, so a getter that used what did arrive would give 5 or 1
    // instead of its failure value.
    controller_.set_command(1, {10, [](sim::ControllerModel&, const sim::Request&) {
        return sim::Answer{0, sim::from_hex("05 00 00")};
    }});
    EXPECT_EQ(MSetting_GetAcceleration(handle_, 1), -1);
    EXPECT_EQ(MSetting_GetZeroDir(handle_, 1), 0xFF);
    EXPECT_EQ(MSetting_GetIfSDValid(handle_, 1), 0xFF);
    EXPECT_EQ(MSetting_GetIfScurve(handle_, 1), 1);
    EXPECT_EQ(MSetting_GetLatchSel(handle_), 0xFF);
}

INSTANTIATE_TEST_SUITE_P(Link, MSettingTable, ztest::kBothTransports, ztest::transport_name);

class SilentMSettingTable : public ztest::TransferTest {};

TEST_P(SilentMSettingTable, OnASilentControllerEachExportGivesItsFailureValue)
{
    ztest::expect_rows_silent(controller_, handle_, rows());
}

INSTANTIATE_TEST_SUITE_P(Link, SilentMSettingTable, ::testing::Values(ztest::Transport::Tcp), ztest::transport_name);

// Against the simulator's parameter table: what a setter writes its getter
// reads back, per axis; the controller's own parameters have no axis.
class MSettingMachine : public ztest::MachineTest {};

TEST_P(MSettingMachine, WrittenParametersReadBackPerAxis)
{
    EXPECT_EQ(MSetting_SetAcceleration(handle_, 0, 5000), 0);
    EXPECT_EQ(MSetting_SetAcceleration(handle_, 2, -7), 0);
    EXPECT_EQ(MSetting_SetZeroDir(handle_, 1, 3), 0);
    EXPECT_EQ(MSetting_SetIfEMGValid(handle_, 0), 0);
    EXPECT_EQ(MSetting_GetAcceleration(handle_, 0), 5000);
    EXPECT_EQ(MSetting_GetAcceleration(handle_, 2), -7);
    // Axis 1 was not written and still reads 0, so the writes to axes 0 and 2 stayed on their own
    // axes.
    EXPECT_EQ(MSetting_GetAcceleration(handle_, 1), 0);
    EXPECT_EQ(MSetting_GetZeroDir(handle_, 1), 3);
    EXPECT_EQ(MSetting_GetIfEMGValid(handle_), 0);
    // An axis the controller does not have: its status, and the failure values.
    EXPECT_EQ(MSetting_SetAcceleration(handle_, 3, 1), 100004);
    EXPECT_EQ(MSetting_GetAcceleration(handle_, 3), -1);
    EXPECT_EQ(MSetting_GetIfScurve(handle_, 3), 1);
    // The controller's 100004 does not come through here: this setter replaces any failure by 1.
    EXPECT_EQ(MSetting_SetIfSoftLimition(handle_, 3, 1), 1);
    const auto stored = machine_.state().parameters;
    // The key is the parameter number and the axis. 5000 is 1388 hex, stored low byte first as 88
    // 13. For parameter 43 the value 0 could also be an unwritten default, so it matters that at()
    // throws when the entry is missing.
    EXPECT_EQ(stored.at({3, 0}), (std::array<std::uint8_t, 4>{0x88, 0x13, 0, 0}));
    EXPECT_EQ(stored.at({43, 0}), (std::array<std::uint8_t, 4>{}));
}

INSTANTIATE_TEST_SUITE_P(Link, MSettingMachine, ztest::kBothTransports, ztest::transport_name);

} // namespace
