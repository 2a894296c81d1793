/*
 * Pins the byte layout of the layer record and the failure behaviour of its codec. Expected images
 * are built by hand, from a table of non-zero default bytes and a table of field offsets, so an
 * error made alike in the writer and the reader still shows. The tests then cover the default
 * record, the place of each named field, the survival of reserved bytes through decoding and
 * copying, and input that ends too early.
 */
#include "settings/layer_param_codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ToVector(const std::array<std::uint8_t, kLayerParamSize>& a) { return Bytes(a.begin(), a.end()); }

// Overwrites in place and does not grow buf, which must already reach offset + bytes.size().
void Put(Bytes& buf, std::size_t offset, const Bytes& bytes)
{
    std::copy(bytes.begin(), bytes.end(), buf.begin() + static_cast<std::ptrdiff_t>(offset));
}

// Stores the low size bytes of raw, lowest first: 0x41424302 with size 4 becomes 02 43 42 41.
void PutLe(Bytes& buf, std::size_t offset, std::uint64_t raw, int size)
{
    for (int i = 0; i < size; ++i)
        buf[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(raw >> (8 * i));
}

// Non-zero bytes of the default record, typed from the offset tables.
Bytes DefaultLayerGolden()
{
    const Bytes point1 = {0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xb9, 0x3f};
    const Bytes point8 = {0x9a, 0x99, 0x99, 0x99, 0x99, 0x99, 0xe9, 0x3f};
    // Each offset is that of the first non-zero byte, not of the field. The double 40.0 at field
    // offset 24 has six zero low bytes, so its entry starts at 30; 250.0 at 304 has five, so its
    // entry starts at 309.
    const std::pair<std::size_t, Bytes> nonZero[] = {
        {4, {0xff, 0xff, 0xff}}, {12, {0x01}},
        // cut: five doubles 40.0
        {30, {0x44, 0x40}}, {38, {0x44, 0x40}}, {46, {0x44, 0x40}}, {54, {0x44, 0x40}}, {62, {0x44, 0x40}},
        // engrave: 400.0, 50.0, 50.0, 0.1, DoubleDir, Blow, 2.5, 2.5
        {198, {0x79, 0x40}}, {206, {0x49, 0x40}}, {214, {0x49, 0x40}}, {216, point1},
        {232, {0x01}}, {236, {0x01}}, {254, {0x04, 0x40}}, {262, {0x04, 0x40}},
        // grade: 250.0, 80.0, 80.0, 30.0, 30.0, 0.8, 0.1, DoubleDir, Blow
        {309, {0x40, 0x6f, 0x40}}, {318, {0x54, 0x40}}, {326, {0x54, 0x40}}, {334, {0x3e, 0x40}},
        {342, {0x3e, 0x40}}, {344, point8}, {352, point1}, {368, {0x01}}, {372, {0x01}},
        // hole: 50.0, 50.0, 2.5, 0.8, Blow
        {446, {0x49, 0x40}}, {454, {0x49, 0x40}}, {462, {0x04, 0x40}}, {464, point8}, {476, {0x01}},
        // Times
        {544, {0x01}},
    };
    Bytes golden(608, 0);
    for (const auto& [offset, bytes] : nonZero)
        Put(golden, offset, bytes);
    return golden;
}

// Times starts at 7 before decoding, while the golden image holds 1, so the second comparison
// passes only if decoding really replaced the record.
TEST(LayerParamCodec, DefaultRecordMatchesHandTypedGolden)
{
    static_assert(kLayerParamSize == 608);
    const Bytes golden = DefaultLayerGolden();
    EXPECT_EQ(ToVector(EncodeLayerParam(LayerParam{})), golden);

    LayerParam decoded;
    decoded.Times = 7;
    ASSERT_TRUE(DecodeLayerParam(golden, decoded));
    EXPECT_EQ(ToVector(EncodeLayerParam(decoded)), golden);
}

enum Kind { I32, U32, U8, F64 };

// One named field: where it must lie in the image, its stored width, and a setter that takes raw
// bits so that fields of different types fit in one table.
struct FieldCase {
    const char* name;
    std::size_t offset;
    Kind kind;
    void (*set)(LayerParam&, std::uint64_t raw);
};

// A double takes raw as its bit pattern, since a numeric conversion would store other bytes;
// integer fields keep the low bits that fit.
template <typename T>
void Assign(T& field, std::uint64_t raw)
{
    if constexpr (std::is_same_v<T, double>)
        field = std::bit_cast<double>(raw);
    else
        field = static_cast<T>(raw);
}

// The member path is used twice: as text for failure messages and as the access in the setter. The
// lambda captures nothing, which lets it convert to the plain function pointer in FieldCase.
#define FIELD(off, kind, member) \
    FieldCase { #member, off, kind, [](LayerParam& p, std::uint64_t raw) { Assign(p.member, raw); } }

// Offsets count from the start of the whole record, not of the parameter block. A new named field
// needs a row here and its bytes taken out of the reserved ranges tested below.
const FieldCase kLayerFields[] = {
    FIELD(0, I32, InUse),
    FIELD(4, U32, Color),
    FIELD(8, I32, OrderKey),
    FIELD(12, I32, Output),
    FIELD(16, I32, WorkMode),
    FIELD(24, F64, CutParam.CutSpeed),
    FIELD(32, F64, CutParam.CutPower1),
    FIELD(40, F64, CutParam.CornerPower1),
    FIELD(48, F64, CutParam.CutPower2),
    FIELD(56, F64, CutParam.CornerPower2),
    FIELD(64, F64, CutParam.CutOverlap),
    FIELD(72, U8, CutParam.BlowMode),
    FIELD(80, F64, CutParam.DelayBeforeOpen),
    FIELD(88, F64, CutParam.DelayAfterOpen),
    FIELD(96, F64, CutParam.DelayBeforeClose),
    FIELD(104, F64, CutParam.DelayAfterClose),
    FIELD(192, F64, EngraveParam.EngraveSpeed),
    FIELD(200, F64, EngraveParam.EngravePower1),
    FIELD(208, F64, EngraveParam.EngravePower2),
    FIELD(216, F64, EngraveParam.EngraveStepLen),
    FIELD(232, I32, EngraveParam.DoubleDir),
    FIELD(236, I32, EngraveParam.Blow),
    FIELD(240, I32, EngraveParam.CircAdd),
    FIELD(244, I32, EngraveParam.OppoEngrave),
    FIELD(248, F64, EngraveParam.CirRadius),
    FIELD(256, F64, EngraveParam.CircularDistance),
    FIELD(304, F64, GradeParam.GradeSpeed),
    FIELD(312, F64, GradeParam.GradePower1),
    FIELD(320, F64, GradeParam.GradePower2),
    FIELD(328, F64, GradeParam.GradeMinPower1),
    FIELD(336, F64, GradeParam.GradeMinPower2),
    FIELD(344, F64, GradeParam.GradeLength),
    FIELD(352, F64, GradeParam.GradeStepLength),
    FIELD(368, I32, GradeParam.DoubleDir),
    FIELD(372, I32, GradeParam.Blow),
    FIELD(440, F64, HoleParam.HolePower1),
    FIELD(448, F64, HoleParam.HolePower2),
    FIELD(456, F64, HoleParam.Interval),
    FIELD(464, F64, HoleParam.LaserTime),
    FIELD(472, I32, HoleParam.HoleCenter),
    FIELD(476, I32, HoleParam.Blow),
    FIELD(544, I32, Times),
};

#undef FIELD

int SizeOf(Kind kind) { return kind == F64 ? 8 : kind == U8 ? 1 : 4; }

// A value unique to field i whose every byte is non-zero.
std::uint64_t DistinctRaw(Kind kind, std::size_t i)
{
    // Counting from 1 keeps the low byte non-zero for the first field. Color is at index 1, so it
    // gets 0x41424302. A U8 value fits its byte only while n is at most 127; BlowMode, at index
    // 11, gets 0x8C.
    const auto n = static_cast<std::uint64_t>(i + 1);
    switch (kind) {
    case U8: return 0x80 + n;
    case F64: return std::bit_cast<std::uint64_t>(1.0 / 3.0 + static_cast<double>(n));
    default: return 0x41424300 + n;
    }
}

TEST(LayerParamCodec, EveryNamedFieldLandsAtItsOffset)
{
    LayerParam layer;
    Bytes expected(608, 0);
    // The same raw value goes into the struct through the setter and into the expected image at
    // the typed offset, so the two meet only in the encoder.
    for (std::size_t i = 0; i < std::size(kLayerFields); ++i) {
        const FieldCase& f = kLayerFields[i];
        const std::uint64_t raw = DistinctRaw(f.kind, i);
        f.set(layer, raw);
        PutLe(expected, f.offset, raw, SizeOf(f.kind));
    }
    const Bytes encoded = ToVector(EncodeLayerParam(layer));
    ASSERT_EQ(encoded.size(), expected.size());
    // Comparing field by field first gives failures that name the field; the whole-image
    // comparison afterwards covers the bytes between fields.
    for (const FieldCase& f : kLayerFields) {
        const auto at = [&](const Bytes& b) {
            return Bytes(b.begin() + static_cast<std::ptrdiff_t>(f.offset),
                         b.begin() + static_cast<std::ptrdiff_t>(f.offset) + SizeOf(f.kind));
        };
        EXPECT_EQ(at(encoded), at(expected)) << f.name << " at " << f.offset;
    }
    EXPECT_EQ(encoded, expected) << "a field wrote outside its place";

    // Reading takes each field from the same place: decoding and encoding again is exact.
    LayerParam decoded;
    ASSERT_TRUE(DecodeLayerParam(expected, decoded));
    EXPECT_EQ(ToVector(EncodeLayerParam(decoded)), expected);
    EXPECT_EQ(decoded.Color, 0x41424302u);
}

TEST(LayerParamCodec, ReservedBytesSurviveDecodeCopyEncode)
{
    // Half-open ranges. They hold 335 bytes and the 42 named fields 273, which together make up
    // the 608 of the record.
    const std::pair<std::size_t, std::size_t> reserved[] = {
        {20, 24}, {73, 80}, {112, 192}, {224, 232}, {264, 304},
        {360, 368}, {376, 440}, {480, 544}, {548, 608},
    };
    Bytes stored = DefaultLayerGolden();
    for (const auto& [from, to] : reserved)
        std::fill(stored.begin() + static_cast<std::ptrdiff_t>(from), stored.begin() + static_cast<std::ptrdiff_t>(to), 0xA5);

    LayerParam decoded;
    ASSERT_TRUE(DecodeLayerParam(stored, decoded));
    // The record passes through an array element and a copy, so copying a LayerParam must keep its
    // reserved bytes as well.
    std::array<LayerParam, 2> table{};
    table[1] = decoded;
    const LayerParam copy = table[1];
    EXPECT_EQ(ToVector(EncodeLayerParam(copy)), stored);

    // Parameter blocks copied on their own carry their reserved bytes too.
    LayerParam other;
    other.CutParam = copy.CutParam;
    other.HoleParam = copy.HoleParam;
    const Bytes otherBytes = ToVector(EncodeLayerParam(other));
    // 73 is the first reserved byte of the cut block, 191 its last, and 543 the last of the hole
    // block. 224 belongs to the engrave block, which was not copied, so it keeps its default zero.
    EXPECT_EQ(otherBytes[73], 0xA5);
    EXPECT_EQ(otherBytes[191], 0xA5);
    EXPECT_EQ(otherBytes[543], 0xA5);
    EXPECT_EQ(otherBytes[224], 0x00);
}

TEST(LayerParamCodec, ShortInputFailsAndLeavesRecordUnchanged)
{
    const Bytes golden = DefaultLayerGolden();
    // Nothing at all, exactly the first field, and one byte short. At 607 the bytes of Times, at
    // 544, are present, so a reader that stored fields as it went would turn 42 into 1.
    for (std::size_t size : {std::size_t{0}, std::size_t{4}, std::size_t{607}}) {
        LayerParam layer;
        layer.Times = 42;
        EXPECT_FALSE(DecodeLayerParam(std::span(golden.data(), size), layer)) << size;
        EXPECT_EQ(layer.Times, 42) << size;
    }

    // Records back to back: the second is short, so the reader fails without consuming it.
    Bytes two = golden;
    two.insert(two.end(), golden.begin(), golden.end() - 1);
    qm::ByteReader in(two);
    LayerParam first;
    LayerParam second;
    second.Times = 42;
    EXPECT_TRUE(ReadLayerParam(in, first));
    EXPECT_FALSE(ReadLayerParam(in, second));
    EXPECT_FALSE(in.ok());
    // The position stays at the start of the short second record, right after the 608 bytes of the
    // first.
    EXPECT_EQ(in.offset(), 608u);
    EXPECT_EQ(second.Times, 42);
}

} // namespace
