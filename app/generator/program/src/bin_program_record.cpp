/*
 * Translates records to and from their 36-byte stored form. SerializeProgram and ParseProgram walk
 * whole programs and leave each record to the encode and decode pair, which must visit Code, Sub
 * and the eight words in the same order.
 */
#include "program/bin_program_record.h"

#include "platform/byte_io.h"

void EncodeBinRecord(const BinProgramRecord& record, std::vector<std::uint8_t>& out)
{
    qm::ByteWriter writer(out);
    writer.i16(record.Code);
    writer.i16(record.Sub);
    for (std::uint32_t word : record.V)
        writer.u32(word);
}

bool DecodeBinRecord(std::span<const std::uint8_t> bytes, BinProgramRecord* record)
{
    if (bytes.size() < kBinRecordSize)
        return false;
    qm::ByteReader reader(bytes.first(kBinRecordSize));
    // Decoding fills a local record first, so the caller's record is unchanged when false is
    // returned.
    BinProgramRecord r;
    r.Code = reader.i16();
    r.Sub = reader.i16();
    for (std::uint32_t& word : r.V)
        word = reader.u32();
    if (!reader.ok())
        return false;
    *record = r;
    return true;
}

std::vector<std::uint8_t> SerializeProgram(const BinProgram& program)
{
    std::vector<std::uint8_t> out;
    out.reserve(program.size() * kBinRecordSize);
    for (const BinProgramRecord& record : program.Records())
        EncodeBinRecord(record, out);
    return out;
}

BinProgram ParseProgram(std::span<const std::uint8_t> bytes)
{
    BinProgram program;
    // Integer division drops an incomplete tail: 100 bytes give 2 records and leave 28 unread.
    const std::size_t count = bytes.size() / kBinRecordSize;
    program.Reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        BinProgramRecord record;
        DecodeBinRecord(bytes.subspan(i * kBinRecordSize, kBinRecordSize), &record);
        program.Append(record);
    }
    return program;
}
