/*
 * Converts between the text of an INI value and the field a binding points to. std::visit picks
 * the overload by the pointer type, and where several kinds share the 32-bit integer, the kind
 * decides within it. Formatter and Applier must stay inverse to each other, or a saved file would
 * load differently.
 */
#include "key_binding.h"

#include "profile/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace qm::config {

namespace {

// The comment after the stored language number holds GBK "中文".
constexpr const char* kLanguageComment = "[0=\xD6\xD0\xCE\xC4 1=English]";

struct Formatter {
    const KeyBinding& binding;
    std::string operator()(const std::int32_t* v) const
    {
        // The file number is one less than what the Applier stores. The comment follows it without
        // a space, so reading relies on AtoiCompat stopping at the bracket.
        if (binding.kind == ValueKind::Language)
            return std::string(*v == LANGUAGE_CHINESE ? "0" : *v == LANGUAGE_ENGLISH ? "1" : "2") +
                   kLanguageComment;
        if (binding.kind == ValueKind::FlagAtoi || binding.kind == ValueKind::FlagText)
            return *v != 0 ? "1" : "0";
        return FormatInt(*v);
    }
    std::string operator()(const std::uint8_t* v) const { return FormatInt(*v); }
    std::string operator()(const double* v) const { return FormatFixed(*v, binding.digits); }
    std::string operator()(const float* v) const
    {
        return FormatFixed(static_cast<double>(*v), binding.digits);
    }
    std::string operator()(MachineNameRef name) const
    {
        const char* text = name.config->MachineName;
        // The length is bounded by the array size, so a name that fills the array without a
        // terminator is not read past its end.
        return std::string(text, ::strnlen(text, kMachineNameSize));
    }
};

// Converting a double beyond the float range is undefined, so 1e39 is turned into infinity
// explicitly. The sanitising step can then recognise it and put the default back.
float ToFloat(double d)
{
    if (std::isnan(d))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::fabs(d) > FLT_MAX)
        return d < 0 ? -std::numeric_limits<float>::infinity() : std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

struct Applier {
    const KeyBinding& binding;
    const std::string& value;
    void operator()(std::int32_t* v) const
    {
        switch (binding.kind) {
        case ValueKind::FlagAtoi:
            *v = AtoiCompat(value) != 0 ? 1 : 0;
            break;
        case ValueKind::FlagText:
            *v = value != "0" ? 1 : 0;
            break;
        case ValueKind::Language: {
            const int stored = AtoiCompat(value);
            // Stored 0 to 2 become 1 to 3; with another number, such as 7, the field keeps its
            // value.
            if (stored >= 0 && stored <= 2)
                *v = stored + 1;
            break;
        }
        default:
            *v = AtoiCompat(value);
            break;
        }
    }
    // Only the low eight bits are kept, so 300 becomes 44 and -1 becomes 255.
    void operator()(std::uint8_t* v) const
    {
        *v = static_cast<std::uint8_t>(static_cast<unsigned>(AtoiCompat(value)) & 0xFFu);
    }
    void operator()(double* v) const { *v = AtofCompat(value); }
    void operator()(float* v) const { *v = ToFloat(AtofCompat(value)); }
    void operator()(MachineNameRef name) const { SetMachineName(*name.config, value); }
};

} // namespace

std::string FormatValue(const KeyBinding& binding)
{
    return std::visit(Formatter{binding}, binding.field);
}

void ApplyValue(const KeyBinding& binding, const std::string& value)
{
    std::visit(Applier{binding, value}, binding.field);
}

// The match is exact, including case, and the first entry wins. The pointer refers into the table
// and is valid only while that table is unchanged.
const KeyBinding* FindKey(const KeyTable& table, const std::string& name)
{
    for (const KeyBinding& binding : table) {
        if (binding.key == name)
            return &binding;
    }
    return nullptr;
}

} // namespace qm::config
