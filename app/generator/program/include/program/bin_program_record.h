// One 36-byte work-program record and the program that holds them in order.
//
// In memory a record keeps its eight 32-bit value slots as raw words: a length
// or integer as its two's-complement bit pattern, a float bit for bit. The
// stored form (work file, download buffer) is written and read field by field,
// little-endian.
#pragma once

#include "program/bin_program_code.h"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

constexpr std::size_t kBinRecordSize = 36;
constexpr std::size_t kBinRecordValues = 8;

struct BinProgramRecord {
    std::int16_t Code = 0;
    std::int16_t Sub = 0;
    std::array<std::uint32_t, kBinRecordValues> V{}; // V1..V8

    friend bool operator==(const BinProgramRecord&, const BinProgramRecord&) = default;
};

inline std::uint32_t IntWord(std::int32_t v) { return static_cast<std::uint32_t>(v); }
inline std::uint32_t FloatWord(float v) { return std::bit_cast<std::uint32_t>(v); }
inline std::int32_t WordInt(std::uint32_t w) { return static_cast<std::int32_t>(w); }
inline float WordFloat(std::uint32_t w) { return std::bit_cast<float>(w); }

// The records of one work program in program order. The last record may be
// closed to merging of packed pairs (see AppendPackedMove); every append
// other than AppendSealed opens it again.
class BinProgram {
public:
    const std::vector<BinProgramRecord>& Records() const { return records_; }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    const BinProgramRecord& operator[](std::size_t i) const { return records_[i]; }
    const BinProgramRecord& back() const { return records_.back(); }

    void Append(const BinProgramRecord& record)
    {
        records_.push_back(record);
        lastSealed_ = false;
    }
    // Appends a record that no later packed pair may be merged into.
    void AppendSealed(const BinProgramRecord& record)
    {
        records_.push_back(record);
        lastSealed_ = true;
    }
    // The last record when a packed pair of this code may go into it.
    BinProgramRecord* PairTarget(std::int16_t code)
    {
        if (records_.empty() || lastSealed_)
            return nullptr;
        BinProgramRecord& last = records_.back();
        if (last.Code != code || last.Sub >= 4)
            return nullptr;
        return &last;
    }
    void Clear()
    {
        records_.clear();
        lastSealed_ = false;
    }
    void Reserve(std::size_t n) { records_.reserve(n); }

private:
    std::vector<BinProgramRecord> records_;
    bool lastSealed_ = false;
};

// Stored form of one record: exactly 36 bytes appended to out.
void EncodeBinRecord(const BinProgramRecord& record, std::vector<std::uint8_t>& out);
// Reads one record from the first 36 bytes; false when fewer bytes are given.
bool DecodeBinRecord(std::span<const std::uint8_t> bytes, BinProgramRecord* record);

// The records back to back, count x 36 bytes (the download buffer and the
// work file).
std::vector<std::uint8_t> SerializeProgram(const BinProgram& program);
// Whole records of a byte block: size / 36 of them; trailing bytes are ignored.
BinProgram ParseProgram(std::span<const std::uint8_t> bytes);
